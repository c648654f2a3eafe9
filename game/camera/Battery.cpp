/*
 * Fills each battery to capacity in Start and, on PickUp, hands it to the camcorder's queue and
 * destroys the pick-up; BatteryStart does both in its Start.
 */
#include "game/camera/Battery.h"

#include "game/camera/CineCamera.h"

namespace game {

using namespace engine;

void Battery::Describe(ClassBuilder<Battery>& c) {
    c.field("Energy", &Battery::Energy);
}

void BatteryS::Describe(ClassBuilder<BatteryS>& c) {
    c.field("Energy", &BatteryS::Energy);
}

namespace {
// Needs a camcorder that has run Awake, since Instance() is null before. The battery is a member
// of the holder, so it is handed over before the object goes.
void GiveToCamcorder(Component& holder, const Battery& battery) {
    CineCamera::Instance()->AddBattery(battery);
    Destroy(holder.gameObject());
}
}  // namespace

void BatteryHolder::Start() {
    m_battery = Battery();
}

void BatteryHolder::PickUp() {
    GiveToCamcorder(*this, m_battery);
}

void BatteryHolder::Describe(ClassBuilder<BatteryHolder>& c) {
    c.field("m_battery", &BatteryHolder::m_battery).method("PickUp", &BatteryHolder::PickUp);
}

void BatteryStart::Start() {
    m_battery = Battery();
    PickUp();
}

void BatteryStart::PickUp() {
    GiveToCamcorder(*this, m_battery);
}

void BatteryStart::Describe(ClassBuilder<BatteryStart>& c) {
    c.field("m_battery", &BatteryStart::m_battery).method("PickUp", &BatteryStart::PickUp);
}

}  // namespace game
