// The caption runs: each caption shown only in its window, the panel's clips, the pause control
// locked for exactly the run, and handed back when the run's object is switched off midway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoryRig.h"

using namespace storytest;

namespace {

// One caption's expected time on screen. A time of 0 still means it is switched on by the run and
// must leave an event in the trace; only a negative time means no such event is expected.
struct Window {
    std::string caption;
    double shown;   // seconds after the start; -1: shown from the start
    double hidden;  // -1: stays
};

// One kind of run with the timetable it must keep. A caption listed in shownAtStart needs a window
// whose shown is -1, as Max1 and Alma1 of IIL6 have, because it is never switched on during the
// run.
struct CaptionCase {
    const char* type;
    std::vector<std::string> captions;  // the caption fields
    std::vector<std::string> shownAtStart;
    bool panel;        // TextOpen, TextClose, TextAnimationRoot
    double opensAt;    // when TextOpen plays
    double closesAt;   // when TextClose plays
    double lockedFor;  // seconds the pause control is untappable; 0: no pause control
    std::vector<Window> windows;
};

// Builds the scene for one case: an object per caption, the panel and pause control if the case
// has them, and last the "Run" object that carries the component and its links.
std::vector<Obj> CaptionScene(const CaptionCase& c) {
    // The component's JSON stays open here so that more links can be appended; the closing brace
    // is added when "Run" is pushed.
    std::string comp = std::string("{\"type\": \"") + c.type + "\"" + Links(c.captions);
    std::vector<Obj> objects;
    for (const auto& name : c.captions) {
        bool on =
            std::find(c.shownAtStart.begin(), c.shownAtStart.end(), name) != c.shownAtStart.end();
        objects.push_back({name, on});
    }
    if (c.panel) {
        comp += Link("TextOpen", "text_open") + Link("TextClose", "text_close") +
                Link("TextAnimationRoot", "TextAnimationRoot");
        objects.push_back({"TextAnimationRoot", true, kAnimation});
    }
    // TextIntroPlay has lockedFor 0, so it gets neither the object nor the link, and the tests
    // must not ask for "Pause" in its scene.
    if (c.lockedFor > 0) {
        comp += Link("Pause", "Pause");
        objects.push_back({"Pause", true, kCollider});
    }
    objects.push_back({"Run", true, comp + "}"});
    return objects;
}

// The table is static, so pointers and references to its entries stay valid between calls.
// TextIntroPlay has to remain the last entry, since the fade test fetches it with back().
const std::vector<CaptionCase>& Cases() {
    static const std::vector<CaptionCase> cases = {
        {"TextStart",
         {"TextLebel1", "TextLabel2", "TextLabel3", "Telefon", "UnFreez", "StartLogo"},
         {},
         true,
         0.8,
         16.5,
         17.5,
         {{"TextLebel1", 0.8, 6.3},
          {"TextLabel2", 6.3, 12.3},
          {"Telefon", 8.3, -1},
          {"TextLabel3", 12.3, 16.5},
          {"UnFreez", 16.5, -1},
          {"StartLogo", 17.5, -1}}},
        {"IIL4",
         {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"},
         {},
         true,
         0,
         105.9,
         105.9,
         {{"Text1", 1, 6},
          {"Text2", 6, 19.5},
          {"Text3", 19.5, 29.1},
          {"Text4", 29.1, 42.3},
          {"Text5", 42.3, 52.8},
          {"Text6", 52.8, 66.1},
          {"Text7", 66.1, 78.4},
          {"Text8", 78.4, 94.9},
          {"Text9", 94.9, 105.9}}},
        {"IIL6",
         {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Max1", "Max2", "Smert", "Alma1",
          "Alma2"},
         {"Max1", "Alma1"},
         true,
         0,
         59.2,
         59.2,
         {{"Text1", 1, 9},
          {"Text2", 9, 17},
          {"Text3", 17, 24},
          {"Text4", 24, 37.5},
          {"Text5", 37.5, 43.5},
          {"Max1", -1, 39.5},
          {"Smert", 39.5, -1},
          {"Max2", 39.5, -1},
          {"Alma1", -1, 43.5},
          {"Alma2", 44, -1},
          {"Text6", 44.2, 59.2}}},
        {"TextIntroPlay",
         {"Text1", "Text2", "Text3", "Text4"},
         {},
         false,
         0,
         0,
         0,
         {{"Text1", 0, 14}, {"Text2", 14, 28}, {"Text3", 28, 39}, {"Text4", 39, 61}}},
    };
    return cases;
}

TEST(StoryCaptions, EachCaptionShowsOnlyInItsWindowAndThePauseControlIsLockedForTheRun) {
    for (const CaptionCase& c : Cases()) {
        SCOPED_TRACE(c.type);
        StoryRig r(CaptionScene(c));
        double end = 0;
        // The latest time in the table, with -1 entries losing to the initial 0. For TextStart
        // this gives 17.5, so the scene runs to 18.5 before the windows are checked.
        for (const Window& win : c.windows) end = std::max({end, win.shown, win.hidden});
        // These checks read the collider as it is at that moment, so they come before the run to
        // the end. The captions are checked afterwards from recorded events.
        if (c.lockedFor > 0) {
            r.RunTo(0.05);
            EXPECT_FALSE(r.ColliderOn("Pause")) << "locked from the start";
            // Still locked just before the time and unlocked just after it pins the moment from
            // both sides: for TextStart, 17.5 give or take kSlack.
            r.RunTo(c.lockedFor - kSlack);
            EXPECT_FALSE(r.ColliderOn("Pause"));
            r.RunTo(c.lockedFor + kSlack);
            EXPECT_TRUE(r.ColliderOn("Pause")) << "unlocked at the end";
        }
        r.RunTo(end + 1);
        for (const Window& win : c.windows) {
            SCOPED_TRACE(win.caption);
            if (win.shown < 0) {
                // A negative result means the trace holds no such event.
                EXPECT_LT(r.Last("object-shown", win.caption), 0);
            } else {
                EXPECT_NEAR(r.Last("object-shown", win.caption), win.shown, kSlack);
                // Last alone would miss an earlier, wrong showing; a count of one rules out
                // flicker.
                EXPECT_EQ(r.Times("object-shown", win.caption).size(), 1u);
            }
            if (win.hidden < 0) {
                EXPECT_TRUE(r[win.caption].activeSelf());
            } else {
                EXPECT_NEAR(r.Last("object-hidden", win.caption), win.hidden, kSlack);
                EXPECT_FALSE(r[win.caption].activeSelf());
            }
        }
        if (c.panel) {
            auto played = r.Times("animation-played", "TextAnimationRoot");
            // Exactly two plays, opening then closing, so a repeated or skipped clip fails before
            // the times are compared.
            ASSERT_EQ(played.size(), 2u);
            EXPECT_NEAR(played[0], c.opensAt, kSlack);
            EXPECT_NEAR(played[1], c.closesAt, kSlack);
            auto& anim = *r["TextAnimationRoot"].GetComponent<Animation>();
            EXPECT_EQ(anim.clip->name, "text_close");
        }
    }
}

TEST(StoryCaptions, TextIntroPlayDarkensSlowlyAfterItsLastCaptionAndLoadsLevel3At67Seconds) {
    StoryRig r(CaptionScene(Cases().back()));
    r.RunTo(61 - kSlack);
    // At 61 seconds the last caption goes, and the fade direction must flip from -1 to 1 there,
    // not earlier.
    EXPECT_EQ(game::FadeInOut::fadeDir, -1);
    r.RunTo(61 + kSlack);
    EXPECT_EQ(game::FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(game::FadeInOut::fadeSpeed, 0.1f);
    r.RunTo(66.7);
    EXPECT_LT(test::LoadedAt(r.w().trace(), "LoadLevel3"), 0);
    r.RunTo(67.5);
    // The trace and the rig count time from different starts. World time minus the rig's now() is
    // that offset, and taking it away leaves seconds since the start of the run.
    EXPECT_NEAR(test::LoadedAt(r.w().trace(), "LoadLevel3") - (r.w().time() - r.now()), 67, kSlack);
}

// Switched off midway, a run that locked the pause control hands it back; disabling only the
// component lets the run go on (and keeps the control locked); the scene going away is quiet.
TEST(StoryCaptions, ARunSwitchedOffMidwayHandsThePauseControlBack) {
    // A moment to stop a run and the way to do it. The time must fall inside the lock, such as 40
    // of IIL6's 59.2 seconds, and type must name an entry of Cases(). The scene stop leaves before
    // pauseOnAfter is read.
    struct Stop {
        const char* type;
        double at;
        const char* how;  // "object", "component", "scene"
        bool pauseOnAfter;
    };
    const std::vector<Stop> stops = {
        {"TextStart", 5, "object", true}, {"IIL4", 30, "object", true},
        {"IIL6", 40, "object", true},     {"IIL4", 30, "component", false},
        {"TextStart", 5, "scene", false},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(std::string(s.type) + " stopped by " + s.how);
        const CaptionCase* c = nullptr;
        for (const auto& k : Cases())
            if (std::string(k.type) == s.type) c = &k;
        StoryRig r(CaptionScene(*c));
        r.RunTo(s.at);
        // Without a lock in force at the stop, finding the control on afterwards would prove
        // nothing.
        ASSERT_FALSE(r.ColliderOn("Pause"));
        if (std::string(s.how) == "object") {
            r["Run"].SetActive(false);
        } else if (std::string(s.how) == "component") {
            // Fetched through the base type, so one line serves whichever run the case names.
            r["Run"].GetComponent<Behaviour>()->SetEnabled(false);
        } else {
            SceneManager::LoadScene("LoadLevel3");
            r.w().Tick(2);
            EXPECT_EQ(r.Log().find("MissingReference"), std::string::npos) << r.Log();
            // The old scene's objects are not looked up after the load; the log is the only thing
            // checked here.
            continue;
        }
        r.w().Tick();
        EXPECT_EQ(r.ColliderOn("Pause"), s.pauseOnAfter);
        // Ten more seconds catch a late change. For the disabled IIL4 component this reaches 40,
        // well before its unlock at 105.9, so the control must still be locked.
        r.RunTo(s.at + 10);
        EXPECT_EQ(r.ColliderOn("Pause"), s.pauseOnAfter) << "nothing runs on after the stop";
    }
}

}  // namespace
