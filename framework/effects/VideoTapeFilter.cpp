/*
 * Exposes the tape filter's strength and jitter to the class description by name.
 */
#include "framework/effects/VideoTapeFilter.h"

namespace framework {

void VideoTapeFilter::Describe(engine::ClassBuilder<VideoTapeFilter>& c) {
    c.field("intensity", &VideoTapeFilter::intensity).field("jitter", &VideoTapeFilter::jitter);
}

}  // namespace framework
