#include <gtest/gtest.h>

#include "support/World.h"

using namespace engine;

namespace {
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
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable"}));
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
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}
