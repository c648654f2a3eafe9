#pragma once
#include "engine/Engine.h"
#include "framework/damage/DamageData.h"

namespace framework {

// The player's health. Monsters hand it damage records; damage volumes broadcast "Damage" with
// an amount. When the health runs out, `OnDeath` is raised once: the level scene binds it to
// switch on its death object (an ObjectSwitch on that object, or any other listener).
class DamageHandler : public engine::Behaviour {
  public:
    float health = 1;
    engine::Event<float> OnDamage;  // the amount of every hit taken
    engine::Event<> OnDeath;
    DamageData lastDamage;  // the last hit taken

    // The "Damage" message: a hit of `amount` from nobody in particular.
    void Damage(float amount);
    // A hit with its source and kind. Ignored once dead, while switched off, and when the
    // amount is not positive.
    void ApplyDamage(const DamageData& hit);

    bool IsDead() const { return dead_; }

    static void Describe(engine::ClassBuilder<DamageHandler>& c);

  private:
    bool dead_ = false;
};

}  // namespace framework
