/*
 * A scene component that raises its start event, requests the full-screen movie and raises its
 * finish event from the movie's end callback. Describe binds the fields and Play to names.
 */
#include "engine/movie/VideoPlayer.h"

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

void VideoPlayer::Describe(ClassBuilder<VideoPlayer>& c) {
    c.field("mockupDelay", &VideoPlayer::mockupDelay)
        .field("playOnEnable", &VideoPlayer::playOnEnable)
        .field("path", &VideoPlayer::path)
        .field("backgroundColor", &VideoPlayer::backgroundColor)
        .field("controlMode", &VideoPlayer::controlMode)
        .field("scalingMode", &VideoPlayer::scalingMode)
        .field("onStartPlaying", &VideoPlayer::onStartPlaying)
        .field("onFinishPlaying", &VideoPlayer::onFinishPlaying)
        .method("Play", &VideoPlayer::Play);
}

void VideoPlayer::OnEnable() {
    if (playOnEnable) Play();
}

void VideoPlayer::Play() {
    onStartPlaying.Invoke();
    // The callback may run many frames later, or before this call returns when the clip is
    // missing, so it holds a Ref and tests it before raising the event.
    Ref<VideoPlayer> self(this);
    Handheld::PlayFullScreenMovie(path, backgroundColor, controlMode, scalingMode,
                                  [self](MovieEnd) {
                                      if (self) self->onFinishPlaying.Invoke();
                                  });
}

}  // namespace engine
