/*
 * Plays a random clip at a random pitch, as a static helper and as a component that supplies the
 * helper's arguments from its fields.
 */
#include "framework/audio/AudioUtility.h"

#include <algorithm>

namespace framework {

using namespace engine;

AudioClip* AudioUtility::PlayRandomClip(AudioSource* source,
                                        const std::vector<Ref<AudioClip>>& clips, Vec2 pitchRange,
                                        float volumeScale) {
    if (!source || clips.empty()) return nullptr;
    // The size is passed as an exclusive upper end: three clips give index 0, 1 or 2.
    int i = Random::Range(0, static_cast<int>(clips.size()));
    AudioClip* clip = clips[static_cast<size_t>(i)].get();
    // An empty slot has used up the clip draw but not the pitch draw, and the source's pitch is
    // left as it was.
    if (!clip) {
        Log::Warning("audio utility on " + source->gameObject().Path() + ": clip " +
                     std::to_string(i) + " of the list is missing");
        return nullptr;
    }
    // The ends may come in either order: (1.2, 0.8) draws from 0.8 to 1.2. The pitch stays on the
    // source afterwards.
    source->pitch =
        Random::Range(std::min(pitchRange.x, pitchRange.y), std::max(pitchRange.x, pitchRange.y));
    source->PlayOneShot(clip, volumeScale);
    return clip;
}

void RandomClipPlayer::Play() {
    AudioSource* s = source ? source.get() : gameObject().GetComponent<AudioSource>();
    if (!s) {
        Log::Warning("RandomClipPlayer on " + gameObject().Path() + " has no audio source");
        return;
    }
    AudioUtility::PlayRandomClip(s, clips, pitchRange, volumeScale);
}

void RandomClipPlayer::Describe(ClassBuilder<RandomClipPlayer>& c) {
    c.field("source", &RandomClipPlayer::source)
        .field("clips", &RandomClipPlayer::clips)
        .field("pitchRange", &RandomClipPlayer::pitchRange)
        .field("volumeScale", &RandomClipPlayer::volumeScale)
        .method("Play", &RandomClipPlayer::Play);
}

}  // namespace framework
