/*
 * Tests methods of up to two parameters called by name through MethodInfo. Hurtable records what
 * its methods receive, so the tests can tell a call that ran from one that was refused. Argument
 * types and count are checked before the method runs, and call2 reports the outcome as a bool. The
 * last test takes the same kind of method through an event's persistent listener.
 */
#include <gtest/gtest.h>

#include "support/World.h"

using namespace engine;

namespace {
// The fields start at zero or empty and change only through the methods below, so an unchanged
// field means that no call went through.
class Hurtable : public Behaviour {
  public:
    float taken = 0;
    Vec3 at{};
    int pings = 0;
    int code = 0;
    std::string note;
    Event<float, Vec3> hurt;

    void Damage(float amount, Vec3 where) {
        taken += amount;
        at = where;
    }
    void Note(int c, std::string n) {
        code = c;
        note = std::move(n);
    }
    void Ping() { ++pings; }
    void Code(int c) { code = c; }

    static void Describe(ClassBuilder<Hurtable>& c) {
        c.field("hurt", &Hurtable::hurt)
            .method("Damage", &Hurtable::Damage)
            .method("Note", &Hurtable::Note)
            .method("Ping", &Hurtable::Ping)
            .method("Code", &Hurtable::Code);
    }
};
}  // namespace

TEST(TwoParameterMethods, AreDescribedWithTheirParameterTypes) {
    const ClassInfo& ci = InfoOf<Hurtable>();
    const MethodInfo* damage = ci.FindMethod("Damage");
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->arity, 2);
    // These are names of the parameter types, not of the parameters: Damage declares amount and
    // where.
    EXPECT_EQ(damage->paramNames, (std::vector<std::string>{"float", "vector3"}));
    EXPECT_EQ(ci.FindMethod("Note")->paramNames, (std::vector<std::string>{"int", "string"}));
    EXPECT_TRUE(ci.FindMethod("Ping")->paramNames.empty());
    EXPECT_EQ(ci.FindMethod("Code")->paramNames, (std::vector<std::string>{"int"}));
}

TEST(TwoParameterMethods, TakeTwoFittingArgumentsAndNothingElse) {
    test::TestWorld w;
    auto& h = w.Create("Crate").AddComponent<Hurtable>();
    const ClassInfo& ci = *h.classInfo();
    const MethodInfo& damage = *ci.FindMethod("Damage");
    // This good call comes first on purpose: taken is now 2, so a misfit that slipped through
    // would show as another total.
    EXPECT_TRUE(damage.call2(&h, Value(2), Value(Vec3{1, 2, 3})));  // an int widens to float
    EXPECT_FLOAT_EQ(h.taken, 2.f);
    EXPECT_EQ(h.at, (Vec3{1, 2, 3}));

    // Each row must be refused as a whole. An empty Value stands for an argument that isn't given.
    struct Misfit {
        const char* method;
        Value a, b;
    } misfits[] = {
        {"Damage", Value("lots"), Value(Vec3{})},  // text for a float
        {"Damage", Value(1.f), Value(2.f)},        // a float for a vector
        {"Damage", Value(1.f), Value{}},           // one argument short
        {"Note", Value(1.5f), Value("x")},         // a float does not narrow to int
        {"Ping", Value(1), Value{}},               // no parameters, one argument
        {"Code", Value(1), Value(2)},              // one parameter, two arguments
    };
    for (auto& m : misfits)
        EXPECT_FALSE(ci.FindMethod(m.method)->call2(&h, m.a, m.b))
            << m.method << "(" << m.a.ToString() << ", " << m.b.ToString() << ")";
    EXPECT_FLOAT_EQ(h.taken, 2.f) << "a misfit calls nothing";
    EXPECT_EQ(h.code, 0);
    EXPECT_EQ(h.pings, 0);
    // The one-argument entry never fits a method of two.
    EXPECT_FALSE(damage.call(&h, Value(1.f)));

    EXPECT_TRUE(ci.FindMethod("Note")->call2(&h, Value(7), Value("seven")));
    EXPECT_EQ(h.code, 7);
    EXPECT_EQ(h.note, "seven");
    // Two empty values count as no arguments, which suits Ping; a value followed by an empty one
    // suits Code.
    EXPECT_TRUE(ci.FindMethod("Ping")->call2(&h, Value{}, Value{}));
    EXPECT_TRUE(ci.FindMethod("Code")->call2(&h, Value(4), Value{}));
    EXPECT_EQ(h.pings, 1);
    EXPECT_EQ(h.code, 4);
}

TEST(TwoParameterMethods, SceneBoundListenersTakeBothArgumentsOfTheEvent) {
    test::TestWorld w;
    auto& go = w.Create("Crate");
    auto& h = go.AddComponent<Hurtable>();
    // Names the target object and method as data instead of code. With nullopt in the last place,
    // the method receives the event's own two arguments, 1.5 and the vector.
    h.hurt.persistent.push_back(PersistentCall{Ref<GameObject>(&go), "", "Damage", std::nullopt});
    h.hurt.Invoke(1.5f, Vec3{0, 1, 0});
    EXPECT_FLOAT_EQ(h.taken, 1.5f);
    EXPECT_EQ(h.at, (Vec3{0, 1, 0}));
    // A misfit or missing receiver could be reported without throwing, so the log is checked too.
    EXPECT_EQ(w.log().ErrorCount(), 0u);
}
