#pragma once
#include <array>
#include <utility>

#include "engine/Engine.h"

namespace framework {

// Why the player was hurt. Monster strikes and damage volumes leave it unspecified.
enum class DamageKind { Unspecified, Melee, Fall, Environment };

constexpr auto EnumNames(DamageKind) {
    return std::array{std::pair{"Unspecified", DamageKind::Unspecified},
                      std::pair{"Melee", DamageKind::Melee}, std::pair{"Fall", DamageKind::Fall},
                      std::pair{"Environment", DamageKind::Environment}};
}

// One hit handed to a damage handler.
struct DamageData {
    float amount = 0;
    engine::Ref<engine::Transform> source;  // what dealt it; null when nobody in particular
    DamageKind kind = DamageKind::Unspecified;

    static void Describe(engine::ClassBuilder<DamageData>& c) {
        c.field("amount", &DamageData::amount)
            .field("source", &DamageData::source)
            .field("kind", &DamageData::kind);
    }
};

}  // namespace framework
