/*
 * Runs the timed scene openings and the per-frame light flicker; the openings are sequences that
 * wait between steps, while the flicker counts frame time itself.
 */
#include "game/effects/Amnesia.h"

#include "game/flow/shared/FadeInOut.h"

namespace game {

engine::Sequence AmnesiaESY::Start() {
    FadeInOut::Darken(0.9f);
    co_await engine::Wait(1);
    FadeInOut::Lighten(0.5f);
}

engine::Sequence CameraStopEffect::Start() {
    co_await engine::Wait(7);
    Saund->SetActive(false);
    Saund2->SetActive(true);
    auto animation = RebonokAnimationRoot->GetComponentRef<engine::Animation>();
    animation->clip = RebenokRun;
    animation->Play();
    SV->SetActive(true);
}

void distortedLight::Update() {
    blinkIterator += engine::Time::deltaTime();
    if (blinkIterator < blinkFrequency) return;
    // Restarting part-way shortens the next wait: with a frequency of 2 the count restarts between
    // 0 and 1, leaving 1 to 2 seconds.
    blinkIterator = 0.5f * engine::Random::Range(0.0f, blinkFrequency);
    engine::Color c = myLight->color;
    float dr = c.r - distortColor.r, dg = c.g - distortColor.g, db = c.b - distortColor.b,
          da = c.a - distortColor.a;
    // A squared distance under a tiny limit counts as equal, so rounding in the stored colour does
    // not matter.
    bool isDistorted = dr * dr + dg * dg + db * db + da * da < 1e-10f;
    myLight->color = isDistorted ? baseColor : distortColor;
}

}  // namespace game
