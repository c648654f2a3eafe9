/*
 * Describes the fields of the two cinematic classes, which each declare their own links, so a
 * template lists the seven they share.
 */
#include "game/flow/DeadLevel2Sinema.h"

namespace game {

using namespace engine;

namespace {
template <class T>
void DescribeCinematic(ClassBuilder<T>& c) {
    c.field("ElisStart", &T::ElisStart)
        .field("Camera1", &T::Camera1)
        .field("Camera2", &T::Camera2)
        .field("Camera3", &T::Camera3)
        .field("LevelSaund", &T::LevelSaund)
        .field("SinemaSatr", &T::SinemaSatr)
        .field("SinemaStop", &T::SinemaStop);
}
}  // namespace

void DeadLevel2Sinema::Describe(ClassBuilder<DeadLevel2Sinema>& c) {
    DescribeCinematic(c);
}

void DeadLevel2SPicap::Describe(ClassBuilder<DeadLevel2SPicap>& c) {
    // Only this class has a trigger object, so it stays out of the shared list.
    c.field("TriggerOBJ", &DeadLevel2SPicap::TriggerOBJ);
    DescribeCinematic(c);
    c.method("Picap", &DeadLevel2SPicap::Picap);
}

}  // namespace game
