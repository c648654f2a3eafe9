/*
 * Runs the tap on the options control as a coroutine that swaps two views behind a dark screen.
 */
#include "game/flow/options/Options.h"

#include "game/flow/shared/FadeInOut.h"
#include "game/flow/shared/TouchSound.h"

namespace game {

using namespace engine;

Sequence Options::OnMouseDown() {
    PlayTouchSound(Sound, touchSound);
    Ref<Collider> control = Buttn->GetComponentRef<Collider>();
    control->SetEnabled(false);
    FadeInOut::Darken(0.5f);
    co_await Wait(1);
    // CAM2 comes on before CAM1 goes off, so the swap has no moment with both views off.
    CAM2->SetActive(true);
    FadeInOut::Lighten(0.5f);
    control->SetEnabled(true);
    CAM1->SetActive(false);
}

void Options::Describe(ClassBuilder<Options>& c) {
    c.field("CAM1", &Options::CAM1)
        .field("CAM2", &Options::CAM2)
        .field("Buttn", &Options::Buttn)
        .field("touchSound", &Options::touchSound)
        .field("Sound", &Options::Sound);
}

}  // namespace game
