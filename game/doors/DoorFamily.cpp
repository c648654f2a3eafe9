/*
 * Does the part of a door's motion that needs no template: Open and Close switch the handles off,
 * play sound and clip, wait for the clip's length and switch the handles on again.
 */
#include "game/doors/DoorFamily.h"

namespace game {

void DoorFields::SetHandles(DoorHandles h, bool on) {
    auto set = [on](engine::Ref<engine::GameObject>& handle) {
        handle->GetComponentRef<engine::Collider>()->SetEnabled(on);
    };
    // Touches just the handles that the row describes, so a door may leave the others unset.
    switch (h) {
        case DoorHandles::None:
            break;
        case DoorHandles::Single:
            set(DoorOFFpicap);
            break;
        case DoorHandles::First:
            set(DoorOFFpicap1);
            break;
        case DoorHandles::Both:
            set(DoorOFFpicap1);
            set(DoorOFFpicap2);
            break;
    }
}

void DoorFields::PlayMotion(const engine::Ref<engine::AudioClip>& sound, float volume,
                            const engine::Ref<engine::AnimationClip>& clip) {
    engine::Ref<engine::AudioSource> source =
        DoorAnimationRoot->GetComponentRef<engine::AudioSource>();
    source->clip = sound;
    source->PlayOneShot(sound, volume);
    engine::Ref<engine::Animation> anim = DoorAnimationRoot->GetComponentRef<engine::Animation>();
    // Play takes no clip, so the one to run is set first.
    anim->clip = clip;
    anim->Play();
}

}  // namespace game
