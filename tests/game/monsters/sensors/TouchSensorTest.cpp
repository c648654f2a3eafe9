// Touch and damage: providers entering and leaving a touch zone, damage relayed to listeners.
#include <gtest/gtest.h>

#include "game/monsters/sensors/DamageSensor.h"
#include "game/monsters/sensors/TouchSensor.h"
#include "support/Game.h"

using namespace engine;
using Sensors::TouchSensor;
using Sensors::TouchSensorDataProvider;
using sensortest::Recorder;

namespace {

// The fixture puts a touch sensor on a monster with a trigger sphere and moves a character body in
// and out of it. Moving the body and ticking lets the physics report the contact; the sensor then
// updates its provider list and raises its events, which the two recorders collect. The tests
// compare those records with the list after each move, so every move must be followed by Settle.
// The damage test at the end needs neither physics nor frames, as it calls the sensor directly.
struct TouchZone : ::testing::Test {
    sensortest::Registered registered;
    test::TestWorld w;
    GameObject& monster = w.Create("Monster");
    // Members are initialised in the order declared, so this must stay below monster, which
    // MakeSensor uses. The recorders come later still, which is why they are attached in SetUp.
    TouchSensor& sensor = MakeSensor();
    Recorder<TouchSensorDataProvider> started, ended;

    TouchSensor& MakeSensor() {
        sensortest::Volume(monster, 2);
        return monster.Add<TouchSensor>();
    }
    void SetUp() override {
        started.Listen(sensor.OnTouchStart());
        ended.Listen(sensor.OnTouchEnd());
    }
    GameObject& MakeToucher(Vec3 at) {
        auto& go = w.Create("Player");
        go.transform().SetPosition(at);
        sensortest::Body(go);
        return go;
    }
    // Enough fixed steps for triggers to report a move.
    void Settle() { w.Tick(4); }
};

// The sphere has radius 2 about the origin, and the body is 0.4 in radius: at x = 1 it is inside,
// and at x = 10 its near side is at 9.6, well clear.
const Vec3 kInside{1, 0, 0}, kOutside{10, 0, 0};

}  // namespace

TEST_F(TouchZone, StartOncePerEntryAndEndOncePerExit) {
    auto& go = MakeToucher(kOutside);
    go.Add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};  // two colliders enter together
    auto* p = &go.Add<TouchSensorDataProvider>();
    Settle();
    EXPECT_TRUE(started.hits.empty());
    // The second round shows that leaving resets the state, so a return counts as a new entry.
    for (int round = 1; round <= 2; ++round) {
        go.transform().SetPosition(kInside);
        Settle();
        EXPECT_EQ(started.Count(p), static_cast<size_t>(round));
        ASSERT_EQ(sensor.providers.size(), 1u);
        EXPECT_EQ(sensor.providers[0].get(), p);
        w.Tick(10);  // staying raises nothing more
        EXPECT_EQ(started.Count(p), static_cast<size_t>(round));
        go.transform().SetPosition(kOutside);
        Settle();
        EXPECT_EQ(ended.Count(p), static_cast<size_t>(round));
        EXPECT_TRUE(sensor.providers.empty());
    }
}

TEST_F(TouchZone, AProviderThatWasNeverListedRaisesNoEnd) {
    // It enters without a provider and gets one while inside.
    auto& go = MakeToucher(kInside);
    // The entry has to be reported while there is still no provider to find, so this comes before
    // the Add.
    Settle();
    auto* p = &go.Add<TouchSensorDataProvider>();
    w.Tick(10);
    EXPECT_TRUE(started.hits.empty());
    go.transform().SetPosition(kOutside);
    Settle();
    // The end event depends on the provider being listed, not on the collider's exit alone.
    EXPECT_TRUE(ended.hits.empty());
    // Its next entry is an entry like any other.
    go.transform().SetPosition(kInside);
    Settle();
    EXPECT_EQ(started.Count(p), 1u);
}

TEST_F(TouchZone, ObjectsWithoutAProviderAreIgnored) {
    MakeToucher(kInside);
    Settle();
    EXPECT_TRUE(sensor.providers.empty());
    EXPECT_TRUE(started.hits.empty());
}

TEST(DamageRelay, HandleDamageRelaysTheDamagerToTheListeners) {
    sensortest::RegisterClasses();
    test::TestWorld w;
    auto& sensor = w.Create("Monster").Add<Sensors::DamageSensor>();
    auto& damager = w.Create("Player").Add<Sensors::DamageSensorDataProvider>();
    std::vector<Sensors::DamageSensorDataProvider*> got;
    sensor.OnDamage().AddListener([&](Sensors::DamageSensorDataProvider* p) { got.push_back(p); });
    sensor.HandleDamage(&damager);
    // A null damager is relayed like any other, so listeners of this event must be ready for null.
    sensor.HandleDamage(nullptr);
    EXPECT_EQ(got, (std::vector<Sensors::DamageSensorDataProvider*>{&damager, nullptr}));
}
