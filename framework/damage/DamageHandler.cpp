#include "framework/damage/DamageHandler.h"

#include <fmt/format.h>

#include <algorithm>

namespace framework {

using namespace engine;

void DamageHandler::Damage(float amount) {
    ApplyDamage(DamageData{amount, nullptr, DamageKind::Unspecified});
}

void DamageHandler::ApplyDamage(const DamageData& hit) {
    if (dead_ || !isActiveAndEnabled() || !(hit.amount > 0)) return;
    lastDamage = hit;
    health = std::max(0.f, health - hit.amount);
    OnDamage.Invoke(hit.amount);
    // Judged after the listeners: one may have healed the player, or dealt a fatal hit of its
    // own (and raised the death already).
    if (health <= 0 && !dead_) {
        dead_ = true;
        Trace::Add("player-died", gameObject().Path(), fmt::format("last hit {}", hit.amount));
        OnDeath.Invoke();
    }
}

void DamageHandler::Describe(ClassBuilder<DamageHandler>& c) {
    c.field("health", &DamageHandler::health)
        .field("OnDamage", &DamageHandler::OnDamage)
        .field("OnDeath", &DamageHandler::OnDeath)
        .field("lastDamage", &DamageHandler::lastDamage)
        .method("Damage", &DamageHandler::Damage);
}

}  // namespace framework
