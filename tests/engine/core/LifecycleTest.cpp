/*
 * Checks when the engine calls a component's hooks, and when it calls none. The small components
 * below write each hook they get into the list behind g_calls, which the fixture points at its own
 * vector for the length of one test. A test changes the world, ticks it and compares the whole
 * list, so a missing, extra or misplaced call fails alike. Clearing the list between steps limits
 * the next comparison to what happened since.
 */
#include <gtest/gtest.h>

#include "support/World.h"

using namespace engine;

namespace {
// Null outside a test, and Note then drops the call.
std::vector<std::string>* g_calls = nullptr;
void Note(const std::string& s) {
    if (g_calls) g_calls->push_back(s);
}

class Probe : public Behaviour {
  public:
    std::string id = "p";
    void Awake() { Note(id + ".Awake"); }
    void OnEnable() { Note(id + ".OnEnable"); }
    void Start() { Note(id + ".Start"); }
    void Update() { Note(id + ".Update"); }
    void LateUpdate() { Note(id + ".LateUpdate"); }
    void OnDisable() { Note(id + ".OnDisable"); }
    void OnDestroy() { Note(id + ".OnDestroy"); }
};

class UpdateOnly : public Behaviour {
  public:
    void Update() { Note("u.Update"); }
};
class Spawner : public Behaviour {
  public:
    // Adds its component only in the first Update and keeps the pointer, so the test can ask
    // whether that one has started.
    void Update() {
        if (!spawned) spawned = &gameObject().AddComponent<UpdateOnly>();
    }
    UpdateOnly* spawned = nullptr;
};
class DataOnly : public Component {};
}  // namespace

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(Lifecycle, AwakeEnableStartUpdateInFrameOrder) {
    test::TestWorld w;
    auto& p = w.Create("A").Add<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    calls.clear();
    w.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
    calls.clear();
    p.SetEnabled(false);
    w.Tick();
    // The full comparison also shows that the tick after disabling added no Update or LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable"}));
}

// A part with no hooks at all is started as it is enabled (a big scene of colliders costs its
// first frame nothing); one with only an Update still waits for the next frame's start pass.
TEST_F(Lifecycle, HooklessPartsStartAtOnceUpdatersWaitForTheNextFrame) {
    test::TestWorld w;
    auto& data = w.Create("Data").Add<DataOnly>();
    EXPECT_TRUE(data.started());
    auto& spawner = w.Create("Spawner").Add<Spawner>();
    w.Tick();
    ASSERT_NE(spawner.spawned, nullptr);
    EXPECT_FALSE(spawner.spawned->started());
    EXPECT_TRUE(calls.empty()) << "made during Update, it does not update in that frame";
    w.Tick();
    EXPECT_TRUE(spawner.spawned->started());
    EXPECT_EQ(calls, (std::vector<std::string>{"u.Update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
    test::TestWorld w;
    auto& go = w.Create("A");
    go.SetActive(false);
    go.Add<Probe>();
    w.Tick();
    EXPECT_TRUE(calls.empty());
    go.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    w.Tick();
    // The list was not cleared, so entries 0 and 1 are still Awake and OnEnable.
    EXPECT_EQ(calls.at(2), "p.Start");
}

TEST_F(Lifecycle, DestroyIsDeferredAndRefsGoNull) {
    test::TestWorld w;
    auto& go = w.Create("A");
    go.Add<Probe>();
    Ref<GameObject> ref(go);
    w.Tick();
    calls.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // removed after LateUpdate, not at once
    w.Tick();
    EXPECT_FALSE(ref);
    // The object marked for destruction still gets its full frame, and OnDisable comes before
    // OnDestroy.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}
