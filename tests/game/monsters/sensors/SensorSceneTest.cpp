// Sensors as scenes build them: their fields by name, event lists bound to other objects,
// damage wired to HandleDamage.
#include <gtest/gtest.h>

#include "game/monsters/sensors/AudioSensor.h"
#include "game/monsters/sensors/DamageSensor.h"
#include "game/monsters/sensors/PlayerAudioSensorDataProvider.h"
#include "game/monsters/sensors/TouchSensor.h"
#include "game/monsters/sensors/VisualSensor.h"
#include "support/Game.h"
#include "support/World.h"

using namespace engine;

namespace {

// Stands in for the monster's behaviour: what the scene wires the sensors to.
class SenseProbe : public Behaviour {
  public:
    // The scene binds this to the damage sensor's HandleDamage, so a test can raise damage from
    // outside the sensor.
    Event<Sensors::DamageSensorDataProvider*> strike;
    // One log for all three handlers, so comparing it whole checks the order and the number of
    // calls as well as who was reported.
    std::vector<std::string> heard;
    // The handlers read the provider's object name, so they need a non-null provider. HandleDamage
    // passes a null damager on to its listeners, so strike must not be raised with null while Hurt
    // is bound.
    void Saw(Sensors::VisualSensorDataProvider* p) {
        heard.push_back("saw " + p->gameObject().name);
    }
    void Lost(Sensors::VisualSensorDataProvider* p) {
        heard.push_back("lost " + p->gameObject().name);
    }
    void Hurt(Sensors::DamageSensorDataProvider* p) {
        heard.push_back("hurt by " + p->gameObject().name);
    }
    // The scene text finds the event and the handlers by these strings, so a rename here must be
    // made in kMonsterScene too.
    static void Describe(ClassBuilder<SenseProbe>& c) {
        c.field("strike", &SenseProbe::strike)
            .method("Saw", &SenseProbe::Saw)
            .method("Lost", &SenseProbe::Lost)
            .method("Hurt", &SenseProbe::Hurt);
    }
};

// The player stands about 5.7 units from the monster (4 along x, 4 along z), inside the trigger
// radius of 10. The wall at z = 3 reaches from x = -20 to 20 and crosses the line between them at
// x = 3, but starts inactive, so sight is clear at first. The monster's events point at "brain"
// before that object appears in the list, and the "Lost" binding leaves out the component, so
// loading has to cope with both.
const char* kMonsterScene = R"({"objects": [
  { "id": "monster", "name": "Monster", "position": [0, 2, 0], "tag": "Monstr",
    "components": [
      { "type": "SphereCollider", "isTrigger": true, "radius": 10 },
      { "type": "Sensors.VisualSensor", "minHole": 0.2, "visibilityBlockers": ["Blocker"],
        "onBecomeVisible": [ { "target": "brain", "component": "SenseProbe", "method": "Saw" } ],
        "onBecomeInvisible": [ { "target": "brain", "method": "Lost" } ] },
      { "type": "Sensors.AudioSensor", "threshold": 2.5 },
      { "type": "Sensors.TouchSensor" },
      { "type": "Sensors.DamageSensor",
        "onDamage": [ { "target": "brain", "component": "SenseProbe", "method": "Hurt" } ] } ] },
  { "id": "brain", "name": "Brain", "components": [
      { "type": "SenseProbe", "strike": [ { "target": "monster",
          "component": "Sensors.DamageSensor", "method": "HandleDamage" } ] } ] },
  { "id": "player", "name": "Player", "tag": "Player", "position": [4, 2, 4],
    "components": [
      { "type": "CharacterController", "radius": 0.4, "height": 1.8 },
      { "type": "Sensors.VisualSensorDataProvider", "visibilityPoints": [[0, 0.6, 0], [0, 0, 0]] },
      { "type": "Sensors.DamageSensorDataProvider" } ] },
  { "id": "wall", "name": "Wall", "layer": "Blocker", "position": [0, 2, 3], "active": false,
    "components": [ { "type": "BoxCollider", "size": [40, 40, 0.2] } ] }
]})";

struct SensorScene : ::testing::Test {
    // The world is made inside the test body, which runs after this, so the class names are known
    // before any scene is loaded.
    void SetUp() override {
        sensortest::RegisterClasses();
        Registry().Register<SenseProbe>("SenseProbe");
    }
};

}  // namespace

TEST_F(SensorScene, SceneBoundListenersHearTheSensors) {
    // Declared before the world, so the folder is destroyed after it and outlasts the application
    // that loads from it.
    test::ContentFolder content(test::Scenes{{"Level", kMonsterScene}});
    test::TestWorld w({content.dir(), {}});
    ASSERT_TRUE(w.app().Boot());
    auto* monster = GameObject::Find("Monster");
    auto* player = GameObject::Find("Player");
    auto* probe = GameObject::Find("Brain")->GetComponent<SenseProbe>();
    ASSERT_TRUE(monster && player && probe);
    auto* sight = monster->GetComponent<Sensors::VisualSensor>();
    EXPECT_FLOAT_EQ(sight->minHole, 0.2f);
    // The scene gives layer names and the field holds a bit mask: "Blocker" is layer 8, so the
    // value is 1 << 8 = 256.
    EXPECT_EQ(sight->visibilityBlockers.value, sensortest::kBlockers);
    EXPECT_FLOAT_EQ(monster->GetComponent<Sensors::AudioSensor>()->threshold, 2.5f);
    auto* looks = player->GetComponent<Sensors::VisualSensorDataProvider>();
    EXPECT_EQ(looks->VisiblityPointsCount(), 2);
    // The point comes back as written in the scene, without the player's position (4, 2, 4) added.
    EXPECT_EQ(looks->GetVisibilityPoint(0), Vec3(0, 0.6f, 0));

    w.Tick(5);
    // Exactly one entry after five frames: staying in view does not raise the event again.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"saw Player"}));
    // Inactive objects are not found by name.
    for (auto* go : w.world().Objects())
        if (go->name == "Wall") go->SetActive(true);
    // The player has not moved and is still inside the trigger, so the loss comes from the wall
    // alone.
    w.Tick(5);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"saw Player", "lost Player"}));

    // The call runs from strike through HandleDamage and onDamage to Hurt before Invoke returns,
    // which is why no tick is needed before the check.
    probe->strike.Invoke(player->GetComponent<Sensors::DamageSensorDataProvider>());
    EXPECT_EQ(probe->heard.back(), "hurt by Player");
    EXPECT_EQ(w.log().ErrorCount(), 0u);
}

TEST_F(SensorScene, DescriptorsListTheFieldsInDeclarationOrder) {
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    // The lists include fields the sensors fill while running, such as dataProviders and visible,
    // and not just those a scene would set. An empty list means the class is registered without
    // fields of its own or inherited ones in its descriptor.
    const Case cases[] = {
        {"Sensor", {}},
        {"Sensors.VisualSensor",
         {"minHole", "onBecomeVisible", "onBecomeInvisible", "visibilityBlockers", "dataProviders",
          "potentiallyVisible", "visible"}},
        {"Sensors.AudioSensor", {"threshold", "onDetected", "dataProviders"}},
        {"Sensors.TouchSensor", {"onTouchStart", "onTouchEnd", "providers"}},
        {"Sensors.DamageSensor", {"onDamage"}},
        {"Sensors.PlayerAudioSensorDataProvider",
         {"falloff", "runVolumeBySpeed", "characterController"}},
        {"Sensors.VisualSensorDataProvider", {"visibilityPoints"}},
        {"Sensors.TouchSensorDataProvider", {}},
        {"Sensors.DamageSensorDataProvider", {}},
    };
    for (const Case& c : cases) {
        const ClassInfo* info = Registry().Find(c.type);
        // A missing class ends the test here, since the lines below read through the pointer.
        ASSERT_TRUE(info) << c.type;
        EXPECT_TRUE(info->create) << c.type << " can be placed in scenes";
        std::vector<std::string> names;
        for (auto& f : info->fields) names.push_back(f.name);
        // Whole lists are compared, so a field that is added, dropped or moved fails until the
        // table is changed to match.
        EXPECT_EQ(names, c.fields) << c.type;
    }
    // The base classes are registered so they can be looked up by name, but have no create
    // function, so Find succeeds while create tests false.
    for (const char* abstract : {"Sensors.SensorDataProvider", "Sensors.AudioSensorDataProvider"}) {
        const ClassInfo* info = Registry().Find(abstract);
        ASSERT_TRUE(info) << abstract;
        EXPECT_FALSE(info->create) << abstract << " is never attached itself";
    }
}
