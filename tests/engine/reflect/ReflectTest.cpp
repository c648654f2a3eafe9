/*
 * Tests the engine's reflection layer through small behaviours that describe their own fields,
 * methods and properties. Each Describe function hands names and member pointers to a
 * ClassBuilder, and the tests then reach those members by name: through SendMessage, through
 * copies made by Instantiate, or through ClassInfo reads. Tests that need running objects build a
 * TestWorld first, advance it with Tick or RunFor, and look for reported errors in its log. Event
 * listeners, seeded random numbers and the reset of static state between worlds are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/World.h"

using namespace engine;

namespace {
// Shared fixture for the message, missing link, event and copy tests. hits and updates are plain
// counters left out of Describe, so the tests read them directly.
class Target : public Behaviour {
  public:
    Ref<GameObject> Partner;
    Ref<Transform> Hinge;
    float health = 100;
    int hits = 0;
    int updates = 0;
    std::vector<int> codes;
    Event<float, Vec3> hurt;

    void Damage(float amount) { health -= amount; }
    void Hit() { ++hits; }
    void Update() {
        // Counted before the link is used, so the counter still advances on a tick where the next
        // line throws.
        ++updates;
        Partner->SetActive(true);  // a required link: throws when missing
    }
    Sequence Open() {
        // The co_await makes this a coroutine: hits rises only once the wait is over, not when the
        // method is called.
        co_await Wait(1);
        ++hits;
    }
    static void Describe(ClassBuilder<Target>& c) {
        // Fields are listed in the order they are declared above. A field described after one that
        // it precedes in the class makes registration throw, so moving a member means moving its
        // entry here too.
        c.field("Partner", &Target::Partner)
            .field("Hinge", &Target::Hinge)
            .field("health", &Target::health)
            .field("codes", &Target::codes)
            .field("hurt", &Target::hurt)
            .method("Damage", &Target::Damage)
            .method("Hit", &Target::Hit)
            .method("Open", &Target::Open);
    }
};

// Has no links that could fail, so its count shows whether other objects keep updating while a
// Target throws.
class Quiet : public Behaviour {
  public:
    int updates = 0;
    void Update() { ++updates; }
};

// The counter is static and would outlive a world; the sharedReset callback is what puts it back
// to 0.
struct Shared {
    static inline int counter = 0;
    static void Describe(ClassBuilder<Shared>& c) {
        c.sharedReset([] { counter = 0; });
    }
};
}  // namespace

TEST(Broadcast, ReachesEveryComponentWithTheMethodAndConvertsTheArgument) {
    test::TestWorld w;
    auto& go = w.Create("Monster");
    auto& a = go.Add<Target>();
    auto& b = go.Add<Target>();
    a.Partner = &go;
    b.Partner = &go;
    go.SendMessage("Damage", Value(0.25f), SendMessageOptions::DontRequireReceiver);
    // Both messages reach both components: 100 - 0.25 - 2 = 97.75.
    go.SendMessage("Damage", Value(2));  // an int widens to float
    EXPECT_FLOAT_EQ(a.health, 97.75f);
    EXPECT_FLOAT_EQ(b.health, 97.75f);
    go.SendMessage("Hit", Value(5.f));  // no parameter still answers a message with one
    EXPECT_EQ(a.hits, 1);
    go.SendMessage("Nobody", Value{}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(w.log().ErrorCount(), 0u);
    // The same unanswered message as before, but without DontRequireReceiver it is logged.
    go.SendMessage("Nobody");
    EXPECT_TRUE(w.log().Contains("SendMessage Nobody has no receiver on 'Monster'"));
    // Text can't become a float, so the misfit is logged and Damage isn't run: health stays at
    // 97.75 below.
    go.SendMessage("Damage", Value("lots"));
    EXPECT_TRUE(w.log().Contains("does not fit"));
    EXPECT_FLOAT_EQ(a.health, 97.75f);
    // A method returning a sequence runs as one.
    go.SendMessage("Open");
    // Just past the one unit that Open waits, so its increment takes hits from 1 to 2.
    w.RunFor(1.1);
    EXPECT_EQ(a.hits, 2);
}

TEST(MissingLinks, AreReportedWithFieldComponentAndObjectAndTheGameGoesOn) {
    test::TestWorld w;
    auto& go = w.Create("Door");
    auto& t = go.Add<Target>();  // Partner never set
    auto& q = w.Create("Other").Add<Quiet>();
    w.Tick(3);
    // Update threw on all three ticks and was still called again on the next one; a failing
    // component isn't switched off.
    EXPECT_EQ(t.updates, 3);
    EXPECT_EQ(q.updates, 3);
    EXPECT_TRUE(w.log().Contains("the field 'Partner'"));
    EXPECT_TRUE(w.log().Contains("on 'Door'"));
    // A destroyed target reads as null, and the report names it again.
    auto& partner = w.Create("Partner");
    t.Partner = &partner;
    w.Tick();
    // Taken after a tick with a valid link, so a higher count later can only come from the time
    // after Destroy.
    size_t before = w.log().ErrorCount();
    Destroy(partner);
    w.Tick(2);
    EXPECT_FALSE(t.Partner);
    EXPECT_GT(w.log().ErrorCount(), before);
}

TEST(EventLists, CodeListenersAreRemovableAndRaisingUsesASnapshot) {
    test::TestWorld w;
    auto& t = w.Create("T").Add<Target>();
    std::vector<std::string> calls;
    int owner = 0;
    // The owner address and the name given after the lambda form the key that RemoveListener uses
    // further down.
    t.hurt.AddListener([&](float d, Vec3) { calls.push_back("first " + std::to_string(int(d))); },
                       &owner, "first");
    t.hurt.AddListener([&](float, Vec3) {
        calls.push_back("second");
        // Added while raising: runs from the next raise on.
        t.hurt.AddListener([&](float, Vec3) { calls.push_back("late"); });
    });
    t.hurt.Invoke(3, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "second"}));
    t.hurt.RemoveListener(&owner, "first");
    calls.clear();
    t.hurt.Invoke(1, {});
    // The second raise runs the "late" listener added by the first. "second" adds another one
    // during this raise too, which again has to wait, so "late" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
    // A throwing listener is reported and the rest still run.
    t.hurt.RemoveAllListeners();
    calls.clear();
    // Registered before the "after" listener, so that one runs only if the exception is caught per
    // listener instead of ending the raise.
    t.hurt.AddListener([&](float, Vec3) { throw MissingReference(nullptr, "GameObject"); });
    t.hurt.AddListener([&](float, Vec3) { calls.push_back("after"); });
    t.hurt.Invoke(1, {});
    EXPECT_EQ(calls, std::vector<std::string>{"after"});
    EXPECT_TRUE(w.log().Contains("MissingReference"));
}

TEST(Instantiate, CopiesTheHierarchyAndRemapsLinksInsideIt) {
    test::TestWorld w;
    auto& root = w.Create("Monster");
    auto& arm = w.Create("Arm");
    arm.transform().SetParent(&root.transform());
    // Made inactive so the test can check that the copied arm keeps its own active state.
    arm.SetActive(false);
    auto& outside = w.Create("Outside");
    auto& t = root.Add<Target>();
    t.Partner = &outside;        // outside the copy: kept
    t.Hinge = &arm.transform();  // inside: points at the copy's arm
    t.health = 42;
    t.codes = {1, 2};
    auto& copy = Instantiate(root, Vec3(5, 0, 0), Quat::identity());
    auto* ct = copy.GetComponent<Target>();
    ASSERT_TRUE(ct);
    EXPECT_EQ(copy.name, "Monster(Clone)");
    EXPECT_FLOAT_EQ(ct->health, 42);
    EXPECT_EQ(ct->codes, (std::vector<int>{1, 2}));
    EXPECT_EQ(ct->Partner.get(), &outside);
    ASSERT_TRUE(ct->Hinge);
    // Being different from the original arm isn't enough; the next check also requires the link to
    // lead to the arm under the new root.
    EXPECT_NE(ct->Hinge.get(), &arm.transform());
    EXPECT_EQ(ct->Hinge->parent(), &copy.transform());
    EXPECT_FALSE(ct->Hinge->gameObject().activeSelf());
    EXPECT_EQ(copy.transform().position(), Vec3(5, 0, 0));
}

TEST(ClassState, EveryApplicationStartsFromTheInitialValues) {
    // Registers the descriptor before the first world exists, so its reset callback is known by
    // then.
    InfoOf<Shared>();
    {
        test::TestWorld w;
        // Leaves a changed value behind. The check after the second world is built holds whether
        // the reset happens when one world ends or when the next begins.
        Shared::counter = 5;
    }
    test::TestWorld w2;
    EXPECT_EQ(Shared::counter, 0);
}

namespace described {
// Declared a, b, c; each descriptor lists some of them in some order.
struct Row {
    int a = 0;
    float b = 0;
    std::string c;
};
struct InOrder : Row {
    // Skipping b is allowed: only the relative order of the listed fields counts, and a still
    // comes before c.
    static void Describe(ClassBuilder<InOrder>& k) { k.field("a", &Row::a).field("c", &Row::c); }
};
struct Swapped : Row {
    static void Describe(ClassBuilder<Swapped>& k) { k.field("b", &Row::b).field("a", &Row::a); }
};
struct Derived : Row {
    int d = 0;
    static void Describe(ClassBuilder<Derived>& k) {
        // c is inherited from Row, and base members come before the class's own, so listing it
        // after d is out of order.
        k.field("d", &Derived::d).field("c", &Row::c);
    }
};
}  // namespace described

TEST(Describe, FieldsOutOfDeclarationOrderAreAnErrorNamingClassAndField) {
    EXPECT_EQ(InfoOf<described::InOrder>().fields.size(), 2u);
    struct Case {
        std::function<void()> add;
        const char* message;
    };
    // Registration is wrapped in a lambda so that it throws inside the try block below, not while
    // the table is being built.
    for (const Case& k : std::vector<Case>{
             {[] { Registry().Register<described::Swapped>(); },
              "class described.Swapped: field 'a' is described after 'b' but declared before it"},
             {[] { Registry().Register<described::Derived>(); },
              "class described.Derived: field 'c' is described after 'd' but declared before it"},
         }) {
        try {
            k.add();
            ADD_FAILURE() << "registered: " << k.message;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), k.message);
        }
    }
}

TEST(Describe, RegisterDerivesTheNameFromTheCppNameAndNamespace) {
    EXPECT_EQ(Registry().Register<described::InOrder>().name, "described.InOrder");
    // Compares addresses: lookup by name and by type must give the same ClassInfo object.
    EXPECT_EQ(Registry().Find("described.InOrder"), &InfoOf<described::InOrder>());
    // The engine's, the framework's and the game's own namespaces are left out.
    EXPECT_EQ(InfoOf<BoxCollider>().name, "BoxCollider");
}

TEST(RandomRanges, IntegersExcludeTheTopFloatsIncludeBoth) {
    test::TestWorld w;
    Random::InitState(7);
    std::set<int> ints;
    // Start at the opposite ends so that the draws pull lo down and hi up.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        ints.insert(Random::Range(0, 3));
        float f = Random::Range(0.f, 1.f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    // An empty range returns its lower bound, although the top is otherwise excluded.
    EXPECT_EQ(Random::Range(4, 4), 4);
    // Same seed, same run.
    Random::InitState(99);
    float a = Random::value();
    Random::InitState(99);
    EXPECT_EQ(a, Random::value());
}

namespace {
class Gauge : public engine::Behaviour {
  public:
    float level = 0.25f;
    std::string label = "fuel";
    std::vector<int> marks;
    // Computed from level on each call, so a read by name follows the field: false at 0.25, true
    // once level is 1.
    bool isFull() const { return level >= 1; }
    static void Describe(engine::ClassBuilder<Gauge>& c) {
        c.field("level", &Gauge::level)
            .field("label", &Gauge::label)
            .field("marks", &Gauge::marks)
            .property("isFull", &Gauge::isFull);
    }
};
}  // namespace

TEST(ReflectRead, FieldsAndPropertiesReadByNameAsValues) {
    test::TestWorld w;
    auto& g = w.Create("G").AddComponent<Gauge>();
    const engine::ClassInfo& ci = *g.classInfo();
    EXPECT_EQ(ci.Read(&g, "level")->ToString(), engine::Value(0.25f).ToString());
    EXPECT_EQ(ci.Read(&g, "label")->ToString(), engine::Value("fuel").ToString());
    EXPECT_EQ(ci.Read(&g, "isFull")->ToString(), engine::Value(false).ToString());
    g.level = 1;
    EXPECT_EQ(ci.Read(&g, "isFull")->ToString(), engine::Value(true).ToString());
    // A list is described but has no single value; an unknown name is not there at all.
    ASSERT_TRUE(ci.Read(&g, "marks").has_value());
    // Two kinds of nothing: a described list gives a present result holding an empty Value, while
    // an unknown name gives no result.
    EXPECT_TRUE(ci.Read(&g, "marks")->empty());
    EXPECT_FALSE(ci.Read(&g, "nothing").has_value());
}
