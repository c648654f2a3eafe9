#pragma once
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace Decorations {

// Something that can be hurt.
class IDestroyable {
  public:
    virtual ~IDestroyable() = default;
    virtual void GetDamage(float damage, engine::Vec3 position) = 0;
};

// (damage amount, position of the hit)
class OnDecorationDamageKeltEvent : public engine::Event<float, engine::Vec3> {};
class OnDecorationDestroyed : public engine::Event<float, engine::Vec3> {};

// Health of an object, kept as a percentage of its maximum. Alive above 0.01 per cent; only
// Restore brings a destroyed object back.
class Destructable : public engine::Behaviour, public IDestroyable {
  public:
    float maxHealth = 100;
    float currentHealthPercent = 100;
    OnDecorationDamageKeltEvent onDamage;
    OnDecorationDestroyed onDestroyed;
    engine::Event<> onRespawn;

    static constexpr float kDestroyedPercent = 0.01f;

    OnDecorationDamageKeltEvent& OnDamage() { return onDamage; }
    float HealthAmount() const { return maxHealth * currentHealthPercent / 100; }
    void SetHealthAmount(float v) {
        // Multiplied first, so whole amounts of a whole maximum give exact percentages.
        currentHealthPercent = std::clamp(v * 100 / maxHealth, 0.f, 100.f);
    }
    bool IsDestroyed() const { return currentHealthPercent <= kDestroyedPercent; }

    void Restore() {
        SetHealthAmount(maxHealth);
        onRespawn.Invoke();
    }
    void GetDamage(float damage, engine::Vec3 position) override {
        if (IsDestroyed()) return;
        SetHealthAmount(HealthAmount() - damage);
        onDamage.Invoke(damage, position);
        if (IsDestroyed()) onDestroyed.Invoke(damage, position);
    }

    static void Describe(engine::ClassBuilder<Destructable>& c) {
        c.field("maxHealth", &Destructable::maxHealth)
            .field("currentHealthPercent", &Destructable::currentHealthPercent)
            .field("onDamage", &Destructable::onDamage)
            .field("onDestroyed", &Destructable::onDestroyed)
            .field("onRespawn", &Destructable::onRespawn)
            .method("Restore", &Destructable::Restore)
            .method("GetDamage", &Destructable::GetDamage)
            .property("HealthAmount", &Destructable::HealthAmount)
            .property("IsDestroyed", &Destructable::IsDestroyed);
    }
};

// Heals a Destructable on its object over time; a destroyed one stays destroyed.
class Regenerator : public engine::Behaviour {
  public:
    float amount = 1;  // health points per second
    engine::Ref<Destructable> destructable;

    void OnEnable() { destructable = GetComponentRef<Destructable>(); }
    void Update() {
        float h = destructable->HealthAmount();
        if (std::abs(h) <= 1e-6f) return;
        destructable->SetHealthAmount(h + amount * engine::Time::deltaTime());
    }

    static void Describe(engine::ClassBuilder<Regenerator>& c) {
        c.field("amount", &Regenerator::amount).field("destructable", &Regenerator::destructable);
    }
};

}  // namespace Decorations
