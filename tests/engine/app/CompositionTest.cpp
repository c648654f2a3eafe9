// The composition root: subsystems plug into a run through Setup alone (classes, services,
// frame steps, asset kinds), and the services keep their making and unmaking order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "support/World.h"

using namespace engine;

namespace {

// Null means nobody is listening and Note drops the event. A test points this at its own local
// vector and sets it back to null before that vector goes out of scope, because Note may be called
// from destructors and frame steps.
std::vector<std::string>* g_events = nullptr;
void Note(std::string e) {
    if (g_events) g_events->push_back(std::move(e));
}

TEST(Services, FactoryRunsOnFirstGetOnlyAndUnmakingGoesNewestFirst) {
    struct First {
        ~First() { Note("~First"); }
    };
    struct Second {
        ~Second() { Note("~Second"); }
    };
    // Notes its making as well as its unmaking, since when the factory runs is the point of the
    // test.
    struct Lazy {
        Lazy() { Note("Lazy"); }
        ~Lazy() { Note("~Lazy"); }
    };
    // Declared outside the inner block so it outlives the Services object, whose destruction still
    // writes into it.
    std::vector<std::string> events;
    g_events = &events;
    {
        Services s;
        s.Emplace<First>();
        s.Factory<Lazy>([] { return std::make_unique<Lazy>(); });
        s.Emplace<Second>();
        // A registered factory already counts as having the service, though nothing has been made.
        // Has and TryGet differ here on purpose.
        EXPECT_TRUE(s.Has<Lazy>());
        EXPECT_EQ(s.TryGet<Lazy>(), nullptr) << "TryGet must not make a service";
        EXPECT_TRUE(events.empty());
        Lazy& a = s.Get<Lazy>();
        EXPECT_EQ(&a, &s.Get<Lazy>());
        EXPECT_EQ(&a, s.TryGet<Lazy>());
        // Get throws for a type nobody registered, where TryGet answers null for a service not
        // made yet.
        EXPECT_THROW(s.Get<std::string>(), std::logic_error);
        EXPECT_FALSE(s.Has<std::string>());
    }
    g_events = nullptr;
    // The lazy one was made last, so it goes first.
    EXPECT_EQ(events, (std::vector<std::string>{"Lazy", "~Lazy", "~Second", "~First"}));
}

// Equal orders keep the order of adding, so "a" (0) precedes "b" (0), and "late" (10) runs last
// although it was added first. The Render step must stay out of both the run and the names of
// Update.
TEST(FrameLoop, StepsRunByOrderThenByArrival) {
    FrameLoop loop;
    std::vector<std::string> ran;
    loop.Add(FramePhase::Update, 10, "late", [&] { ran.push_back("late"); });
    loop.Add(FramePhase::Update, 0, "a", [&] { ran.push_back("a"); });
    loop.Add(FramePhase::Update, 0, "b", [&] { ran.push_back("b"); });
    loop.Add(FramePhase::Render, 0, "elsewhere", [&] { ran.push_back("elsewhere"); });
    loop.Run(FramePhase::Update);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "late"}));
    EXPECT_EQ(loop.StepNames(FramePhase::Update), (std::vector<std::string>{"a", "b", "late"}));
}

// A subsystem written outside the engine: a component class, a service, a frame step between
// the components' Update and their LateUpdate, and an asset kind whose entries refer to another.
struct Counter {
    int frames = 0;
};
class Tone : public Asset {
  public:
    float pitch = 1;
};
class Chord : public Asset {
  public:
    Ref<Tone> root;
};
class Listener : public Behaviour {
  public:
    // Filled from the scene's JSON by asset name, through the field that Describe lists.
    Ref<Chord> chord;
    void Update() { Note("Update"); }
    void LateUpdate() { Note("LateUpdate"); }
    static void Describe(ClassBuilder<Listener>& c) { c.field("chord", &Listener::chord); }
};

// The class is registered on each call, but services, frame steps and asset kinds are touched only
// when the setup is running.
void RegisterChords(Setup& s) {
    s.classes.Register<Listener>("Listener");
    if (!s.running()) return;
    // The frame step below holds this reference, so the counter must stay in place for as long as
    // the step can run.
    Counter& counter = s.services().Emplace<Counter>();
    // Order 5 puts the step after the components' Update and before their LateUpdate, which the
    // expected events confirm.
    s.frame().Add(FramePhase::Update, 5, "chords.count", [&counter] {
        ++counter.frames;
        Note("count");
    });
    AssetDatabase& db = s.services().Get<AssetDatabase>();
    // Listed first in the file, read after the tones it names.
    db.RegisterKind("chords", {"tones"}, [](const nlohmann::json& j, AssetDatabase& db) {
        auto c = std::make_unique<Chord>();
        // Finds the tone only because "tones" is declared as a kind this one needs and is
        // therefore read earlier.
        c->root = db.Find<Tone>(j.at("root").get<std::string>());
        // A wrong name fails the load here, so a finished chord never carries an empty root.
        if (!c->root) throw SceneError("no tone named " + j.at("root").get<std::string>());
        return std::unique_ptr<Asset>(std::move(c));
    });
    db.RegisterKind("tones", {}, [](const nlohmann::json& j, AssetDatabase&) {
        auto t = std::make_unique<Tone>();
        t->pitch = j.at("pitch").get<float>();
        return std::unique_ptr<Asset>(std::move(t));
    });
}

TEST(Composition, AModuleAddsClassesServicesFrameStepsAndAssetKinds) {
    // The scene names chord "minor", which names tone "a" with pitch 0.5, so one lookup from the
    // component crosses both asset kinds.
    test::ContentFolder content(
        test::Scenes{{"Hall", R"({"objects":[{"id":"l","name":"L","components":[
              {"type":"Listener","chord":"minor"}]}]})"}});
    content.Write("assets.json", R"({"chords":[{"name":"minor","root":"a"}],
                                     "tones":[{"name":"a","pitch":0.5}]})");
    Application::Options o{content.dir(), {}};
    o.modules = {&RegisterChords};
    std::vector<std::string> events;
    g_events = &events;
    {
        Application app(o);
        ASSERT_TRUE(app.Boot());
        auto* l = app.world().Find("L")->GetComponent<Listener>();
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->chord);
        EXPECT_FLOAT_EQ(l->chord->root->pitch, 0.5f);
        app.RunFrames(2);
        EXPECT_EQ(app.Get<Counter>().frames, 2);
    }
    g_events = nullptr;
    // Two frames give the same three events twice, and the counter stands at 2.
    EXPECT_EQ(events, (std::vector<std::string>{"Update", "count", "LateUpdate", "Update", "count",
                                                "LateUpdate"}));
}

TEST(Composition, AssetKindsThatNeedEachOtherInACircleAreRefusedByName) {
    test::ContentFolder content(test::Scenes{{"Hall", R"({"objects":[]})"}});
    content.Write("assets.json", R"({"eggs":[{"name":"e"}],"hens":[{"name":"h"}]})");
    Application::Options o{content.dir(), {}};
    // Each kind needs the other, so no reading order can satisfy both.
    o.modules = {[](engine::Setup& s) {
        if (!s.running()) return;
        auto make = [](const nlohmann::json&, AssetDatabase&) { return std::make_unique<Asset>(); };
        s.services().Get<AssetDatabase>().RegisterKind("eggs", {"hens"}, make);
        s.services().Get<AssetDatabase>().RegisterKind("hens", {"eggs"}, make);
    }};
    try {
        // The constructor itself has to throw, as Boot is not called in this test.
        Application app(o);
        FAIL() << "a circle of asset kinds was accepted";
    } catch (const SceneError& e) {
        // The message must name both the circle and the file, so that a content author can find
        // the entry.
        EXPECT_NE(std::string(e.what()).find("circle"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("assets.json"), std::string::npos) << e.what();
    }
}

}  // namespace
