/*
 * Boots a test application on JSON scenes held in C++ strings and checks how loading fills
 * components, refuses bad input and switches scenes. SceneDoor is the probe: its Describe names
 * the fields and methods that the JSON may use, and its Awake writes into the shared list g_awake.
 * The fixture registers that type and empties the list, so it has to run before a world boots.
 * Each test makes a content folder, then a world on it, then boots; a scene asked for later comes
 * in only as frames are ticked.
 */
#include <gtest/gtest.h>

#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"
#include "support/World.h"

using namespace engine;

namespace {
enum class DoorState { Closed, Open, Locked };
// The unnamed parameter only picks this overload by its type; its value is not read. Each pair
// ties the spelling used in scene JSON to an enumerator, so "Locked" loads as DoorState::Locked,
// while "Ajar", which has no pair, is refused.
constexpr auto EnumNames(DoorState) {
    return std::array{std::pair{"Closed", DoorState::Closed}, std::pair{"Open", DoorState::Open},
                      std::pair{"Locked", DoorState::Locked}};
}

// A plain record, used both as a single field and as vector elements. JSON keys must equal the
// strings given to Describe letter for letter, so "reciever" has to keep this spelling in
// kFullScene as well.
struct LockEffects {
    std::string reciever;
    std::string functionName;
    float delay = 0;
    static void Describe(ClassBuilder<LockEffects>& c) {
        c.field("reciever", &LockEffects::reciever)
            .field("functionName", &LockEffects::functionName)
            .field("delay", &LockEffects::delay);
    }
};

// Global because Awake runs during loading, before a test can get hold of a component. It outlives
// a test, so SetUp has to clear it.
std::vector<std::string> g_awake;

class SceneDoor : public Behaviour {
  public:
    // References are written as strings in JSON: an object's id for a GameObject or for a
    // component on it, an asset's name for a clip. "Sound": "door" therefore means the AudioSource
    // on the object with id door.
    Ref<GameObject> DoorAnimationRoot;
    Ref<AudioSource> Sound;
    Ref<AudioClip> openSound;
    float openvolum = 1;
    int code = 0;
    bool dclosed = true;
    std::string label;
    Vec3 offset;
    Color tint;
    Quat turn;
    DoorState state = DoorState::Closed;
    std::vector<int> combination;
    LockEffects effects;
    std::vector<LockEffects> more;
    LayerMask blockers;
    // Filled from a list of bindings, each naming a target object and a method; the component may
    // be left out, as the Ping binding does.
    Event<float> opened;
    float received = 0;
    int pinged = 0;

    void Awake() { g_awake.push_back(gameObject().name); }
    void Receive(float v) { received = v; }
    void Ping() { ++pinged; }
    static void Describe(ClassBuilder<SceneDoor>& c) {
        c.field("DoorAnimationRoot", &SceneDoor::DoorAnimationRoot)
            .field("Sound", &SceneDoor::Sound)
            .field("openSound", &SceneDoor::openSound)
            .field("openvolum", &SceneDoor::openvolum)
            .field("code", &SceneDoor::code)
            .field("dclosed", &SceneDoor::dclosed)
            .field("label", &SceneDoor::label)
            .field("offset", &SceneDoor::offset)
            .field("tint", &SceneDoor::tint)
            .field("turn", &SceneDoor::turn)
            .field("state", &SceneDoor::state)
            .field("combination", &SceneDoor::combination)
            .field("effects", &SceneDoor::effects)
            .field("more", &SceneDoor::more)
            .field("blockers", &SceneDoor::blockers)
            .field("opened", &SceneDoor::opened)
            .method("Receive", &SceneDoor::Receive)
            .method("Ping", &SceneDoor::Ping);
    }
};

// The door refers to hinge, its own child, and to bell, a later object, so ids can be resolved
// only after the objects further down have been read. The hinge has no SceneDoor and so adds
// nothing to g_awake.
const char* kFullScene = R"({
  // comments are allowed
  "objects": [
    { "id": "door", "name": "Door", "tag": "Player", "layer": "Blocker", "position": [0, 0, 4],
      "rotation": [0, 90, 0],
      "components": [
        { "type": "AudioSource" },
        { "type": "SceneDoor", "DoorAnimationRoot": "hinge", "Sound": "door", "openSound": "creak",
          "openvolum": 0.8, "code": 7, "dclosed": false, "label": "Front", "offset": [1, 2, 3],
          "tint": [1, 0, 0, 0.5], "turn": [0, 180, 0], "state": "Locked",
          "combination": [3, 1, 4], "effects": { "reciever": "safe", "functionName": "Open" },
          "more": [ { "functionName": "A" }, { "functionName": "B", "delay": 2 } ],
          "blockers": ["Blocker", "Default"],
          "opened": [ { "target": "bell", "component": "SceneDoor", "method": "Receive" },
                      { "target": "bell", "method": "Ping" } ] } ],
      "children": [ { "id": "hinge", "name": "Hinge", "active": false } ] },
    { "id": "bell", "name": "Bell", "components": [ { "type": "SceneDoor", "enabled": false } ] }
  ] })";

struct SceneFixture : ::testing::Test {
    void SetUp() override {
        Registry().Register<SceneDoor>("SceneDoor");
        g_awake.clear();
    }
};
}  // namespace

using SceneLoad = SceneFixture;

TEST_F(SceneLoad, FillsEveryKindOfFieldAndWakesInFileOrder) {
    // The folder is declared before the world, so it is destroyed after it and its files last as
    // long as the world.
    test::ContentFolder c(test::Scenes{{"Main", kFullScene}});
    test::TestWorld w({c.dir(), {}});
    ASSERT_TRUE(w.app().Boot());
    GameObject* door = GameObject::Find("Door");
    ASSERT_TRUE(door);
    auto* d = door->GetComponent<SceneDoor>();
    ASSERT_TRUE(d);
    EXPECT_EQ(door->tag, "Player");
    EXPECT_EQ(door->layer, 8);
    EXPECT_EQ(d->DoorAnimationRoot->name, "Hinge");
    EXPECT_FALSE(d->DoorAnimationRoot->activeSelf());
    EXPECT_EQ(d->Sound.get(), door->GetComponent<AudioSource>());
    EXPECT_EQ(d->openSound->length, 1.5f);
    EXPECT_FLOAT_EQ(d->openvolum, 0.8f);
    EXPECT_EQ(d->code, 7);
    EXPECT_FALSE(d->dclosed);
    EXPECT_EQ(d->label, "Front");
    EXPECT_EQ(d->offset, Vec3(1, 2, 3));
    EXPECT_EQ(d->tint, Color(1, 0, 0, 0.5f));
    // A half turn about y sends forward, z = 1, to z = -1. Comparing the rotated vector avoids the
    // two signs under which a quaternion describes the same turn.
    EXPECT_NEAR((d->turn * Vec3::forward()).z, -1.f, 1e-5);
    EXPECT_EQ(d->state, DoorState::Locked);
    EXPECT_EQ(d->combination, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(d->effects.reciever, "safe");
    ASSERT_EQ(d->more.size(), 2u);
    EXPECT_FLOAT_EQ(d->more[1].delay, 2.f);
    // Layer names become bits: Blocker is layer 8 and Default layer 0, so the mask is 256 + 1 =
    // 257.
    EXPECT_EQ(d->blockers.value, (1u << 8) | 1u);
    EXPECT_NEAR(door->transform().position().z, 4.f, 1e-6);
    // Awake goes object by object in file order; the disabled bell still wakes.
    EXPECT_EQ(g_awake, (std::vector<std::string>{"Door", "Bell"}));
    auto* bell = GameObject::Find("Bell")->GetComponent<SceneDoor>();
    EXPECT_FALSE(bell->enabled());
    d->opened.Invoke(2.5f);
    EXPECT_FLOAT_EQ(bell->received, 2.5f);
    EXPECT_EQ(bell->pinged, 1);  // a method without a parameter answers an event with one
}

TEST_F(SceneLoad, BadScenesAreRefusedWithWhereAndWhatAndTheRunningSceneStays) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<const char*> mentions;
    };
    std::vector<Case> cases = {
        {"malformed", R"({"objects": [ {"name": "A", } )", {"Bad.json", "malformed JSON"}},
        {"unknown type",
         R"({"objects":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})",
         {"Bad.json", "object 'A'", "unknown component type \"NoSuchThing\""}},
        {"unknown field",
         R"({"objects":[{"name":"A","components":[{"type":"SceneDoor","nope":1}]}]})",
         {"object 'A'", "component SceneDoor", "field 'nope'", "unknown field"}},
        {"wrong type",
         R"({"objects":[{"name":"A","components":[{"type":"SceneDoor","code":"x"}]}]})",
         {"object 'A'", "component SceneDoor", "field 'code'", "expected a whole number"}},
        {"dangling id",
         R"({"objects":[{"name":"A","components":[{"type":"SceneDoor","DoorAnimationRoot":"ghost"}]}]})",
         {"field 'DoorAnimationRoot'", "no object with id \"ghost\""}},
        {"unknown asset",
         R"({"objects":[{"name":"A","components":[{"type":"SceneDoor","openSound":"boom"}]}]})",
         {"field 'openSound'", "no AudioClip asset named \"boom\""}},
        {"missing component",
         R"({"objects":[{"id":"a","name":"A","components":[{"type":"SceneDoor","Sound":"a"}]}]})",
         {"field 'Sound'", "has no AudioSource component"}},
        {"bad enum",
         R"({"objects":[{"name":"A","components":[{"type":"SceneDoor","state":"Ajar"}]}]})",
         {"field 'state'", "unknown value \"Ajar\""}},
        {"record field",
         R"({"objects":[{"name":"A","components":[{"type":"SceneDoor","effects":{"x":1}}]}]})",
         {"field 'effects'", "unknown field \"x\" in record"}},
        {"event method",
         R"({"objects":[{"id":"a","name":"A","components":[{"type":"SceneDoor","opened":[{"target":"a","method":"Fly"}]}]}]})",
         {"field 'opened'", "method \"Fly\""}},
        {"unknown tag", R"({"objects":[{"name":"A","tag":"Ghost"}]})", {"unknown tag \"Ghost\""}},
        {"duplicate id", R"({"objects":[{"id":"a"},{"id":"a"}]})", {"id \"a\" is used twice"}},
    };
    for (auto& k : cases) {
        test::ContentFolder c(
            test::Scenes{{"Good", R"({"objects":[{"name":"Keeper"}]})"}, {"Bad", k.text}});
        test::TestWorld w({c.dir(), {}});
        ASSERT_TRUE(w.app().Boot("Good"));
        Prefs::SetInt("Level", 3);
        Prefs::Save();
        // True even for a bad scene: the result says only that the name is known. The refusal
        // shows in the log and in the scene that stays active.
        EXPECT_TRUE(SceneManager::LoadScene("Bad"));
        w.Tick(2);
        EXPECT_EQ(w.app().Get<engine::SceneManager>().active().name, "Good") << k.name;
        EXPECT_TRUE(GameObject::Find("Keeper")) << k.name;
        EXPECT_EQ(Prefs::GetInt("Level"), 3) << k.name;
        // Stops here if nothing was logged, since back() on an empty list is undefined. The
        // refusal has to be the last entry for the search below to find it.
        ASSERT_GE(w.log().ErrorCount(), 1u) << k.name;
        std::string msg = w.log().entries().back().text;
        for (auto* m : k.mentions)
            EXPECT_NE(msg.find(m), std::string::npos) << k.name << ": " << msg;
    }
}

TEST_F(SceneLoad, UnknownSceneNamesAreRefusedAndNeverBecomePaths) {
    test::ContentFolder c(test::Scenes{{"Main", R"({"objects":[{"name":"Keeper"}]})"}});
    // A scene that is not among the known names: if a name were used as a path, Leaked could turn
    // up.
    c.Write("Secret.json", R"({"objects":[{"name":"Leaked"}]})");
    test::TestWorld w({c.dir(), {}});
    ASSERT_TRUE(w.app().Boot());
    for (const char* name : {"Nowhere", "../Secret", "scenes/Main.json", "Secret"}) {
        EXPECT_FALSE(SceneManager::LoadScene(name)) << name;
        // A refused asynchronous load still returns an operation, already done and failed, so a
        // caller looping on isDone does not hang.
        auto op = SceneManager::LoadSceneAsync(name);
        EXPECT_TRUE(op->isDone && op->failed) << name;
        EXPECT_TRUE(w.log().Contains(std::string("Scene '") + name + "' couldn't be loaded"))
            << name;
    }
    w.Tick(3);
    EXPECT_EQ(w.app().Get<engine::SceneManager>().active().name, "Main");
    EXPECT_FALSE(GameObject::Find("Leaked"));
}

namespace {
class Loader : public Behaviour {
  public:
    std::vector<float> progress;
    bool resumed = false;
    // The name is taken by value because the coroutine outlives the call: a reference parameter
    // could dangle after the first co_await.
    Sequence Go(std::string name) {
        auto op = SceneManager::LoadSceneAsync(name);
        while (!op->isDone) {
            progress.push_back(op->progress);
            co_await NextFrame();
        }
        resumed = true;
    }
};
}  // namespace

TEST_F(SceneLoad, AsyncLoadProgressRisesOverFramesAndPersistentObjectsSurvive) {
    test::ContentFolder c(test::Scenes{{"A", R"({"objects":[{"name":"InA"}]})"},
                                       {"B", R"({"objects":[{"name":"InB"}]})"}});
    test::TestWorld w({c.dir(), {}});
    ASSERT_TRUE(w.app().Boot("A"));
    std::vector<std::string> loaded;
    w.app().Get<engine::SceneManager>().sceneLoaded.push_back(
        [&](const SceneInfo& s) { loaded.push_back(s.name); });
    auto& keeper = w.Create("Keeper");
    // Loader has to sit on an object that survives the switch, because destroying the object would
    // end its sequence half way.
    DontDestroyOnLoad(keeper);
    auto& l = keeper.Add<Loader>();
    l.StartSequence(l.Go("B"));
    w.Tick(6);
    EXPECT_EQ(w.app().Get<engine::SceneManager>().active().name, "B");
    EXPECT_FALSE(GameObject::Find("InA"));
    EXPECT_TRUE(GameObject::Find("InB"));
    EXPECT_TRUE(l.resumed);
    // Guards front() and back(). Since is_sorted also accepts equal samples, the strict comparison
    // is what proves a rise.
    ASSERT_GE(l.progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(l.progress.begin(), l.progress.end()));
    EXPECT_LT(l.progress.front(), l.progress.back());
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});
}

TEST_F(SceneLoad, ImmediateLoadSwitchesAtTheEndOfTheFrame) {
    test::ContentFolder c(test::Scenes{{"A", R"({"objects":[{"name":"InA"}]})"},
                                       {"B", R"({"objects":[{"name":"InB"}]})"}});
    test::TestWorld w({c.dir(), {}});
    ASSERT_TRUE(w.app().Boot("A"));
    SceneManager::LoadScene("B");
    // LoadScene only notes the request: until the frame runs, A stays active and its objects can
    // still be found.
    EXPECT_EQ(w.app().Get<engine::SceneManager>().active().name, "A");
    EXPECT_TRUE(GameObject::Find("InA"));
    w.Tick();
    EXPECT_EQ(w.app().Get<engine::SceneManager>().active().name, "B");
    EXPECT_TRUE(w.trace().Has("scene-loaded", "B"));
}
