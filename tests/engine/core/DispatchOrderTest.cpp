// The order of the lifecycle hooks when the world changes while it is dispatching them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/World.h"

using namespace engine;

namespace {

std::vector<std::string>* g_order = nullptr;

// Writes down every hook it gets; a test can hang an action on Awake or Update.
class Step : public Behaviour {
  public:
    std::string id = "?";
    std::function<void(Step&)> onAwake, onUpdate;
    void Awake() {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() { Note("OnEnable"); }
    void Start() { Note("Start"); }
    void Update() {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() { Note("OnDisable"); }
    void OnDestroy() { Note("OnDestroy"); }

  private:
    void Note(const char* hook) {
        if (g_order) g_order->push_back(id + "." + hook);
    }
};

// Named before it wakes, for steps added from another hook.
class Inner : public Step {
  public:
    Inner() { id = "inner"; }
};

using Order = std::vector<std::string>;

// A world whose steps have all started, and what they did since.
struct Scene {
    Order order;
    test::TestWorld w;
    Scene() { g_order = &order; }
    ~Scene() { g_order = nullptr; }

    Step& Add(const std::string& id, GameObject* parent = nullptr) {
        auto& go = w.Create(id);
        if (parent) go.transform().SetParent(&parent->transform());
        auto& s = go.Add<Step>();
        s.id = id;
        return s;
    }
    // Runs the frame in which the steps start, and forgets it.
    void Settle() {
        w.Tick();
        order.clear();
    }
    Order Frame() {
        order.clear();
        w.Tick();
        return order;
    }
};

TEST(DispatchOrder, DestroyAndDisableDuringUpdate) {
    struct Case {
        const char* name;
        std::function<void(Step& victim)> act;  // A's Update does it to B, which updates after A
        Order frame, next;
    };
    const std::vector<Case> cases = {
        // Destroying is deferred to the end of the frame: B still updates in this one.
        {"destroy object",
         [](Step& b) { Destroy(b.gameObject()); },
         {"A.Update", "B.Update", "B.OnDisable", "B.OnDestroy"},
         {"A.Update"}},
        {"destroy component",
         [](Step& b) { Destroy(b); },
         {"A.Update", "B.Update", "B.OnDisable", "B.OnDestroy"},
         {"A.Update"}},
        // Switching off takes effect at once: B hears of it and is skipped.
        {"disable",
         [](Step& b) { b.SetEnabled(false); },
         {"A.Update", "B.OnDisable"},
         {"A.Update"}},
        {"deactivate object",
         [](Step& b) { b.gameObject().SetActive(false); },
         {"A.Update", "B.OnDisable"},
         {"A.Update"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scene s;
        Step& a = s.Add("A");
        Step& b = s.Add("B");
        s.Settle();
        bool once = true;
        a.onUpdate = [&](Step&) {
            if (std::exchange(once, false)) k.act(b);
        };
        EXPECT_EQ(s.Frame(), k.frame);
        EXPECT_EQ(s.Frame(), k.next);
    }
}

TEST(DispatchOrder, DestroyingAnEarlierStepDuringUpdateSkipsNoOther) {
    Scene s;
    Step& a = s.Add("A");
    Step& b = s.Add("B");
    s.Add("C");
    s.Settle();
    // Once: in the next frame `a` is gone.
    engine::Ref<engine::GameObject> victim = a.gameObject();
    b.onUpdate = [&](Step&) {
        if (victim) Destroy(*victim);
    };
    EXPECT_EQ(s.Frame(), (Order{"A.Update", "B.Update", "C.Update", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(s.Frame(), (Order{"B.Update", "C.Update"}));
}

TEST(DispatchOrder, ComponentAddedInAwakeWakesAtOnceAndStartsWithTheOthers) {
    Scene s;
    s.w.Create("Host").Add<Step>();  // woken earlier, not yet started
    s.order.clear();
    auto& host = s.w.Create("Parent");
    host.SetActive(false);
    auto& outer = host.Add<Step>();
    outer.id = "outer";
    outer.onAwake = [](Step& self) { self.gameObject().Add<Inner>(); };
    host.SetActive(true);
    // The added one wakes and is enabled inside its adder's Awake, so it starts and updates
    // before it.
    EXPECT_EQ(s.order, (Order{"outer.Awake", "inner.Awake", "inner.OnEnable", "outer.OnEnable"}));
    EXPECT_EQ(s.Frame(), (Order{"?.Start", "inner.Start", "outer.Start", "?.Update", "inner.Update",
                                "outer.Update"}));
}

TEST(DispatchOrder, DeactivatingAParentDisablesItThenItsChildrenInOrder) {
    Scene s;
    Step& root = s.Add("Root");
    Step& a = s.Add("A", &root.gameObject());
    s.Add("A1", &a.gameObject());
    s.Add("B", &root.gameObject());
    s.Settle();
    root.gameObject().SetActive(false);
    EXPECT_EQ(s.order, (Order{"Root.OnDisable", "A.OnDisable", "A1.OnDisable", "B.OnDisable"}));
    EXPECT_EQ(s.Frame(), Order{});
    s.order.clear();
    root.gameObject().SetActive(true);
    EXPECT_EQ(s.order, (Order{"Root.OnEnable", "A.OnEnable", "A1.OnEnable", "B.OnEnable"}));
}

TEST(DispatchOrder, DestroyingAComponentLeavesTheRestOfItsObject) {
    Scene s;
    auto& go = s.w.Create("Both");
    auto& keep = go.Add<Step>();
    keep.id = "keep";
    auto& drop = go.Add<Step>();
    drop.id = "drop";
    s.Settle();
    Ref<Step> dropped(drop);
    Destroy(drop);
    EXPECT_TRUE(dropped) << "gone before the end of the frame";
    EXPECT_EQ(s.Frame(), (Order{"keep.Update", "drop.Update", "drop.OnDisable", "drop.OnDestroy"}));
    EXPECT_FALSE(dropped);
    EXPECT_EQ(go.GetComponents<Step>().size(), 1u);
    EXPECT_EQ(s.Frame(), (Order{"keep.Update"}));
}

TEST(DispatchOrder, DelayedDestroyWaitsItsTime) {
    Scene s;
    Step& a = s.Add("A");
    s.Settle();
    Ref<GameObject> obj(a.gameObject());
    const double at = s.w.time() + 0.5;
    Destroy(a.gameObject(), 0.5);
    while (obj && s.w.time() < at + 1) {
        EXPECT_LT(s.w.time(), at + 1e-9) << "destroyed late";
        s.w.Tick();
    }
    EXPECT_FALSE(obj);
    EXPECT_GE(s.w.time(), at - 1e-9) << "destroyed early";
    EXPECT_EQ(s.order.back(), "A.OnDestroy");
}

}  // namespace
