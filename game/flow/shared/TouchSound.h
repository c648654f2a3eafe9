#pragma once
#include "engine/Engine.h"

namespace game {

// The menus' touch sound: the clip becomes the source's clip and plays once over whatever the
// source already plays.
inline void PlayTouchSound(const engine::Ref<engine::AudioSource>& source,
                           const engine::Ref<engine::AudioClip>& clip, float volume = 1) {
    source->clip = clip;
    source->PlayOneShot(clip, volume);
}

}  // namespace game
