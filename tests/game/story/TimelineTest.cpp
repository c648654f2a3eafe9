// The cinematics and the levels' scripted events as timelines: what each shows, hides, switches
// and destroys, and when, from its start or from the scene's call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StoryRig.h"
#include "game/story/Cinematics.h"
#include "game/story/LevelScripts.h"

using namespace storytest;

namespace {

// Shown and Hidden are about an object's own active flag, while Gone means that a lookup by name
// finds nothing, so an object that is merely switched off does not count as Gone. Darkening and
// Lightening belong to no object: they are read from the static fade state of FadeInOut.
enum class Is {
    Shown,
    Hidden,
    CameraOn,
    CameraOff,
    ColliderOn,
    ColliderOff,
    Gone,
    Darkening,
    Lightening,
    AnimatorOn,
    PortalOpen
};

// Rows are written as plain aggregates, so `speed` can be left out. It is compared for Darkening
// and Lightening alone, and those rows leave `object` empty because the fade is shared by the
// whole scene.
struct Check {
    double at;  // seconds after the start (or the call)
    std::string object;
    Is is;
    float speed = 0;  // of the fade
};

// One scene with its expected timeline. By convention the component under test sits on an object
// named "Run", which is where Call looks for it.
struct TimelineCase {
    const char* name;
    std::vector<Obj> objects;
    std::function<void(StoryRig&)> call;  // null: the component acts as it starts
    // The order matters because the rig can only run forward: a row with an earlier time than the
    // one before it would be checked at the time already reached, not at its own.
    std::vector<Check> checks;            // in time order
};

// Checks one row against the scene as it stands, without advancing time. The trace names the
// object and the time, since many rows of a case fail with otherwise identical messages.
void Expect(StoryRig& r, const Check& c) {
    SCOPED_TRACE(c.object + " at " + std::to_string(c.at));
    switch (c.is) {
        case Is::Shown:
        case Is::Hidden:
            // A destroyed object must not pass as Hidden, so it has to be found first. A failed
            // ASSERT leaves only this function, and RunCases goes on with the next row.
            ASSERT_TRUE(r.Has(c.object));
            EXPECT_EQ(r[c.object].activeSelf(), c.is == Is::Shown);
            break;
        case Is::CameraOn:
        case Is::CameraOff:
            EXPECT_EQ(r.CameraOn(c.object), c.is == Is::CameraOn);
            break;
        case Is::ColliderOn:
        case Is::ColliderOff:
            EXPECT_EQ(r.ColliderOn(c.object), c.is == Is::ColliderOn);
            break;
        case Is::Gone:
            EXPECT_FALSE(r.Has(c.object));
            break;
        case Is::Darkening:
        case Is::Lightening:
            // Direction 1 is darkening and -1 lightening. The speed is compared as well, because
            // the scenes fade at different rates: StartLevel6 darkens at 0.9 and lightens at 0.5.
            EXPECT_EQ(game::FadeInOut::fadeDir, c.is == Is::Darkening ? 1 : -1);
            EXPECT_FLOAT_EQ(game::FadeInOut::fadeSpeed, c.speed);
            break;
        case Is::AnimatorOn:
            EXPECT_TRUE(r[c.object].GetComponent<Animator>()->enabled());
            break;
        case Is::PortalOpen:
            EXPECT_TRUE(r[c.object].GetComponent<OcclusionPortal>()->open);
            break;
    }
}

// Runs each case; a check at time t is made at t (just after the step) and, where the state
// was different just before, the case lists that too.
void RunCases(const std::vector<TimelineCase>& cases) {
    // Each case gets a rig of its own, so neither objects nor elapsed time carry over from one
    // case to the next.
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoryRig r(c.objects);
        double offset = 0;
        if (c.call) {
            // The scene runs for half a second before the call, so the call meets a running scene.
            // The offset is then read from the clock instead of being taken as 0.5, because whole
            // frames may carry the run a little past that. With an offset of 0.5, a row at 10.7 is
            // checked at 11.2.
            r.RunTo(0.5);
            offset = r.now();
            c.call(r);
        }
        // A row at 0 after a call runs no frame at all, as its time equals the current one. Such
        // rows therefore prove that the call itself made the change, not a later update.
        for (const Check& k : c.checks) {
            r.RunTo(offset + k.at);
            Expect(r, k);
        }
        // Going on to use an object that has been destroyed shows up in the log, not in the object
        // states, so every case also searches its log for that error.
        EXPECT_EQ(r.Log().find("MissingReference"), std::string::npos) << r.Log();
    }
}

// Wraps a component's method as the `call` of a case. T is deduced from the method pointer, which
// must take no arguments and return nothing. The component is fetched from "Run" when the call is
// made, because the scene does not exist yet while the table is being built.
template <class T>
std::function<void(StoryRig&)> Call(void (T::*op)()) {
    return [op](StoryRig& r) { (r["Run"].GetComponent<T>()->*op)(); };
}

// A pair of rows at `t - e` and `t + e` pins a step to a window of 0.4 s: for a step at 13.2 s the
// old state is required at 13.0 and the new one at 13.4. Where two steps lie 0.2 s apart this
// slack is too wide, so the row between them uses 0.1 instead.
constexpr double e = kSlack;  // just after a step; `t - e` is just before it

// Links gives each field the name of the object it points to, so an object in these scenes must be
// spelled exactly like the component's field, odd spellings included. A null call means the
// component starts its timeline by itself, and the times then count from the scene's start.
TEST(StoryTimeline, Cinematics) {
    // In StartLevel6 the darkening is checked at 17.6, between its start at 17.5 and the hand-over
    // at 17.7; adding `e` to 17.5 would land on the hand-over itself. SinemaScrept has half a
    // second between the same two steps, at 10 and 10.5, and its row at 10.1 also shows that the
    // cameras are still off while the screen darkens.
    RunCases({
        {"StartLevel6: the player's cameras and controls off, back 17.7 s later",
         {{"CamIntro", true, kCamera},
          {"PlayerCamera", true, kCamera},
          {"PlayerCameraWeapon", true, kCamera},
          {"PanelrootCamera", true, kCamera},
          {"Max", true},
          {"TargetM1", false},
          {"Pause", true, kCollider},
          {"Glava", false},
          {"CameraVR", true},
          {"Run", true,
           R"({"type": "StartLevel6")" +
               Links({"CamIntro", "PlayerCamera", "PlayerCameraWeapon", "PanelrootCamera", "Max",
                      "TargetM1", "Pause", "Glava", "CameraVR"}) +
               "}"}},
         nullptr,
         {{e, "PlayerCamera", Is::CameraOff},
          {e, "PlayerCameraWeapon", Is::CameraOff},
          {e, "PanelrootCamera", Is::CameraOff},
          {e, "CameraVR", Is::Hidden},
          {e, "Pause", Is::Hidden},
          {17.5 - e, "CamIntro", Is::Shown},
          {17.5 - e, "PlayerCamera", Is::CameraOff},
          {17.5 + 0.1, "Max", Is::Shown, 0},
          {17.5 + 0.1, "", Is::Darkening, 0.9f},
          {17.7 + e, "Max", Is::Hidden},
          {17.7 + e, "CamIntro", Is::Hidden},
          {17.7 + e, "Pause", Is::Shown},
          {17.7 + e, "CameraVR", Is::Shown},
          {17.7 + e, "TargetM1", Is::Shown},
          {17.7 + e, "PlayerCamera", Is::CameraOn},
          {17.7 + e, "PlayerCameraWeapon", Is::CameraOn},
          {17.7 + e, "PanelrootCamera", Is::CameraOn},
          {17.7 + e, "", Is::Lightening, 0.5f},
          {19.7 - e, "Glava", Is::Hidden},
          {19.7 + e, "Glava", Is::Shown}}},
        {"SinemaScrept: ten seconds of Max, then the captions and the player's cameras",
         {{"PlayerCamera", true, R"({"type": "Camera", "enabled": false})"},
          {"PlayerCamera1", true, R"({"type": "Camera", "enabled": false})"},
          {"PlayerCamera2", true, R"({"type": "Camera", "enabled": false})"},
          {"MaxScen", false},
          {"VideoCamera", true},
          {"TextScen", false},
          {"Run", true,
           R"({"type": "SinemaScrept")" +
               Links({"PlayerCamera", "PlayerCamera1", "PlayerCamera2", "MaxScen", "VideoCamera",
                      "TextScen"}) +
               "}"}},
         Call(&game::SinemaScrept::StartScen),
         {{0, "VideoCamera", Is::Hidden},
          {0, "MaxScen", Is::Shown},
          {10 - e, "MaxScen", Is::Shown},
          {10 + 0.1, "", Is::Darkening, 0.5f},
          {10 + 0.1, "PlayerCamera", Is::CameraOff},
          {10.5 + e, "MaxScen", Is::Hidden},
          {10.5 + e, "TextScen", Is::Shown},
          {10.5 + e, "PlayerCamera", Is::CameraOn},
          {10.5 + e, "PlayerCamera1", Is::CameraOn},
          {10.5 + e, "PlayerCamera2", Is::CameraOn},
          {10.5 + e, "", Is::Lightening, 0.3f}}},
        {"WimLevelIntro: the photo burns, the cinema plays, the end 109 s after the call",
         {{"Photo", true},
          {"PhotoDell", false},
          {"Sinema", false},
          {"StartText", false},
          {"ENDGame", false},
          {"DoorClose", false},
          {"Tady", true},
          {"Alma", true},
          {"Run", true,
           R"({"type": "WimLevelIntro")" +
               Links({"Photo", "PhotoDell", "Sinema", "StartText", "ENDGame", "DoorClose", "Tady",
                      "Alma"}) +
               "}"}},
         Call(&game::WimLevelIntro::StartIntro),
         {{0.5 - e, "Photo", Is::Shown},
          {0.5 + e, "Photo", Is::Hidden},
          {0.5 + e, "PhotoDell", Is::Shown},
          {0.5 + e, "Sinema", Is::Shown},
          {0.5 + e, "DoorClose", Is::Shown},
          {2 - e, "StartText", Is::Hidden},
          {2 + e, "StartText", Is::Shown},
          {109 - e, "ENDGame", Is::Hidden},
          {109 - e, "Alma", Is::Shown},
          {109 + e, "ENDGame", Is::Shown},
          {109 + e, "Tady", Is::Hidden},
          {109 + e, "Alma", Is::Hidden}}},
        {"StartIntroL3: the intro and the monsters' targets in place of the object",
         {{"Intro", false},
          {"TargetM", false},
          {"TartetM2", false},
          {"Object1", true},
          {"Run", true,
           R"({"type": "StartIntroL3")" + Links({"Intro", "TargetM", "TartetM2", "Object1"}) +
               "}"}},
         Call(&game::StartIntroL3::Picap),
         {{0, "Intro", Is::Shown},
          {0, "Object1", Is::Hidden},
          {0, "TargetM", Is::Shown},
          {0, "TartetM2", Is::Shown}}},
        {"StartIntroL6: the dialogue takes over; the target camera half a second later",
         {{"Alma", false},
          {"TargetM1", false},
          {"Max", false},
          {"Max2", false},
          {"PlayerCamera", true, kCamera},
          {"PlayerCamera1", true, kCamera},
          {"Pause", true, kCollider},
          {"Camera", true, kCollider},
          {"TargetCamera", false},
          {"StartDialog", false},
          {"Run", true,
           R"({"type": "StartIntroL6")" +
               Links({"Alma", "TargetM1", "Max", "Max2", "PlayerCamera", "PlayerCamera1", "Pause",
                      "Camera", "TargetCamera", "StartDialog"}) +
               "}"}},
         nullptr,
         {{e, "Pause", Is::ColliderOff},
          {e, "Camera", Is::ColliderOff},
          {e, "PlayerCamera", Is::CameraOff},
          {e, "PlayerCamera1", Is::CameraOff},
          {e, "StartDialog", Is::Shown},
          {e, "TargetM1", Is::Shown},
          {e, "Alma", Is::Shown},
          {e, "Max", Is::Shown},
          {e, "Max2", Is::Shown},
          {0.5 - 0.1, "TargetCamera", Is::Hidden},
          {0.5 + e, "TargetCamera", Is::Shown}}},
        {"Level6IntroWIn: the camera opens at 10 s, the level's end at 13.2 s",
         {{"CAmeraAnimationRoot", true, kAnimation},
          {"ENDLevel", false},
          {"Run", true,
           R"({"type": "Level6IntroWIn", "CameraOpen": "lid_open")" +
               Links({"CAmeraAnimationRoot", "ENDLevel"}) + "}"}},
         nullptr,
         {{13.2 - e, "ENDLevel", Is::Hidden}, {13.2 + e, "ENDLevel", Is::Shown}}},
    });
}

// A played clip is an event in the trace and not a state that Is can express, so the camera's
// opening has a test of its own beside the table's case for the same component.
TEST(StoryTimeline, Level6IntroWInPlaysTheCameraClipAtTenSeconds) {
    StoryRig r({{"CAmeraAnimationRoot", true, kAnimation},
                {"ENDLevel", false},
                {"Run", true,
                 R"({"type": "Level6IntroWIn", "CameraOpen": "lid_open")" +
                     Links({"CAmeraAnimationRoot", "ENDLevel"}) + "}"}});
    // Eleven seconds is past the clip at 10 s but before the level's end at 13.2 s, so the count
    // covers the opening alone.
    r.RunTo(11);
    auto played = r.Times("animation-played", "CAmeraAnimationRoot");
    // This must be an ASSERT, as the next line reads the first element and an empty list would be
    // indexed out of range.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NEAR(played[0], 10, kSlack);
    // The scene gives the Animation no clip, so the name found here can only have come from the
    // component's `CameraOpen`.
    EXPECT_EQ(r["CAmeraAnimationRoot"].GetComponent<Animation>()->clip->name, "lid_open");
}

// The figures' animators are switched off in the scene, so AnimatorOn shows that the component
// turned them on. Gone is used in place of Hidden because the figure is destroyed and not just
// switched off; where "Run" is listed too, the component's own object goes with her.
TEST(StoryTimeline, FiguresAppearPlayAndLeave) {
    // Builds the "Run" object for a figure's component, with the link to "Elis" that they share.
    // `extra` is appended straight after that link, so it must be empty or begin with a comma, as
    // the results of Link and Links do.
    auto figure = [](const char* type, std::string extra) {
        return Obj{"Run", true,
                   std::string("{\"type\": \"") + type + "\", \"Elis\": \"Elis\"" + extra + "}"};
    };
    RunCases({
        {"AlmaBeg: the effect at 4 s, gone at 5 s",
         {{"Elis", true, kAnimator}, {"Effect", false}, figure("AlmaBeg", Links({"Effect"}))},
         nullptr,
         {{e, "Elis", Is::AnimatorOn},
          {4 - e, "Effect", Is::Hidden},
          {4 + e, "Effect", Is::Shown},
          {5 - e, "Elis", Is::Shown},
          {5 + e, "Elis", Is::Gone},
          {5 + e, "Run", Is::Gone}}},
        {"AlmaBegv2: her sound, gone at 5 s",
         {{"Elis", true, kAnimator},
          {"Speaker", true, kAudio},
          figure("AlmaBegv2", Link("ElisSound", "moan") + Link("ElisSaund1", "Speaker"))},
         nullptr,
         {{e, "Elis", Is::AnimatorOn},
          {5 - e, "Run", Is::Shown},
          {5 + e, "Elis", Is::Gone},
          {5 + e, "Run", Is::Gone}}},
        {"AlmaL4: her sound object with her, gone at 2 s",
         {{"Elis", true, kAnimator}, {"Saund", false}, figure("AlmaL4", Links({"Saund"}))},
         nullptr,
         {{e, "Saund", Is::Shown}, {2 - e, "Elis", Is::Shown}, {2 + e, "Elis", Is::Gone}}},
        {"AlmaWelkL5: gone at 3 s",
         {{"Elis", true, kAnimator}, figure("AlmaWelkL5", "")},
         nullptr,
         {{e, "Elis", Is::AnimatorOn},
          {3 - e, "Elis", Is::Shown},
          {3 + e, "Elis", Is::Gone},
          {3 + e, "Run", Is::Gone}}},
    });
}

TEST(StoryTimeline, TheSecondFigurePlaysHerSoundOnItsSourceOnce) {
    StoryRig r({{"Elis", true, kAnimator},
                {"Speaker", true, kAudio},
                {"Run", true,
                 R"({"type": "AlmaBegv2", "Elis": "Elis", "ElisSound": "moan",
                     "ElisSaund1": "Speaker"})"}});
    // Six seconds is past the moment at 5 s when the figure and the component's object are gone,
    // so a count of one covers the component's whole life. The source has playOnAwake off and
    // cannot add a sound of its own.
    r.RunTo(6);
    auto played = r.Times("sound-played", "Speaker");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NEAR(played[0], 0, kSlack);
}

TEST(StoryTimeline, TheBodySoundsEvery20Point8SecondsUntilItsObjectIsSwitchedOff) {
    StoryRig r({{"Trup", true, kAnimator},
                {"Speaker", true, kAudio},
                {"Run", true,
                 R"({"type": "TrupAnimatorON", "Trup": "Trup", "ZvukSource": "Speaker",
                     "playSound": "moan"})"}});
    r.RunTo(0.1);
    EXPECT_TRUE(r["Trup"].GetComponent<Animator>()->enabled());
    // The sounds are due at 0, 20.8, 41.6 and 62.4 s, so 63 s takes in exactly four; the next
    // would come at 83.2 s.
    r.RunTo(63);
    auto played = r.Times("sound-played", "Speaker");
    ASSERT_EQ(played.size(), 4u);
    // The tolerance is 0.8 s, wider than elsewhere, because each wait can end a frame late and the
    // delays add up from one sound to the next.
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_NEAR(played[i], 20.8 * static_cast<double>(i), 4 * kSlack) << "sound " << i;
    r["Run"].SetActive(false);
    // Left running, the component would sound again at about 83.2 and 104 s, so an unchanged count
    // at 110 s shows that switching the object off ended the repetition.
    r.RunTo(110);
    EXPECT_EQ(r.Times("sound-played", "Speaker").size(), 4u);
}

// AnimatorStart takes its time from the scene, so the 6 in `PauseOBJ` and the 6 in its rows must
// be changed together. Its body ends up Hidden, which requires the object still to exist, unlike
// the figures above.
TEST(StoryTimeline, LevelScripts) {
    // The rows at 0 must hold as soon as the called method returns. Scripty2L5 is checked on both
    // sides of its wait: at 0.4 s the finished picture still stands, although cube and door went
    // at once, and at 0.7 s the burning one has replaced it.
    RunCases({
        {"AnimatorStart: the body sounds once and goes after PauseOBJ",
         {{"Trup", true, kAnimator},
          {"Speaker", true, kAudio},
          {"Run", true,
           R"({"type": "AnimatorStart", "Trup": "Trup", "ZvukSource": "Speaker",
               "playSound": "moan", "PauseOBJ": 6})"}},
         nullptr,
         {{e, "Trup", Is::AnimatorOn}, {6 - e, "Trup", Is::Shown}, {6 + e, "Trup", Is::Hidden}}},
        {"AutoAnimationTouch: portal open, the blocker gone",
         {{"Lid", true, std::string(kAnimation)},
          {"Speaker", true, kAudio},
          {"DoorClose", true},
          {"Portal", true, R"({"type": "OcclusionPortal", "open": false})"},
          {"Run", true,
           R"({"type": "AutoAnimationTouch", "ObjectRootAnimation": "Lid",
               "SaundObjectPlay": "Speaker", "SaundPlay": "creak", "AnimationPlay": "lid_open",
               "volume": 0.6, "DoorClose": "DoorClose", "OccluBox": "Portal"})"}},
         Call(&game::AutoAnimationTouch::Picap),
         {{0, "Portal", Is::PortalOpen}, {0, "DoorClose", Is::Hidden}}},
        {"Script1L5: the finished picture",
         {{"KartinaStart", true},
          {"KartinaEND", false},
          {"Run", true, R"({"type": "Script1L5")" + Links({"KartinaStart", "KartinaEND"}) + "}"}},
         Call(&game::Script1L5::qest),
         {{0, "KartinaStart", Is::Hidden}, {0, "KartinaEND", Is::Shown}}},
        {"Scripty2L5: cube and door at once, the burning picture half a second later",
         {{"DoorClose", true},
          {"CubeQest", true},
          {"KartinaEND", true},
          {"KartinaGorit", false},
          {"Run", true,
           R"({"type": "Scripty2L5")" +
               Links({"DoorClose", "CubeQest", "KartinaEND", "KartinaGorit"}) + "}"}},
         Call(&game::Scripty2L5::qest),
         {{0, "CubeQest", Is::Hidden},
          {0, "DoorClose", Is::Hidden},
          {0.5 - 0.1, "KartinaEND", Is::Shown},
          {0.5 - 0.1, "KartinaGorit", Is::Hidden},
          {0.5 + e, "KartinaEND", Is::Hidden},
          {0.5 + e, "KartinaGorit", Is::Shown}}},
    });
}

// Two components share the scene to show the difference between them: one plays its clip as it
// starts, the other waits for Picap. The table's case for AutoAnimationTouch covers the portal and
// the blocker, and this test covers the clip and the sound.
TEST(StoryTimeline, TouchedAnimationsPlayTheirClipAndSound) {
    StoryRig r({{"Lid", true, kAnimation},
                {"Speaker", true, kAudio},
                {"DoorClose", true},
                {"Portal", true, R"({"type": "OcclusionPortal", "open": false})"},
                {"Run", true,
                 R"({"type": "AutoAnimationTouch", "ObjectRootAnimation": "Lid",
                     "SaundObjectPlay": "Speaker", "SaundPlay": "creak",
                     "AnimationPlay": "lid_open", "volume": 0.6, "DoorClose": "DoorClose",
                     "OccluBox": "Portal"})"},
                {"Shelf", true, kAnimation},
                {"Auto", true,
                 R"({"type": "AutoAnimL2", "ObjectRootAnimation": "Shelf",
                     "AnimationPlay": "lid_open"})"}});
    r.RunTo(0.2);
    EXPECT_EQ(r.Times("animation-played", "Shelf").size(), 1u) << "AutoAnimL2 plays as it starts";
    // Checked before the call, so that the clip found playing on "Lid" afterwards is known to come
    // from Picap.
    EXPECT_TRUE(r.Times("animation-played", "Lid").empty());
    r["Run"].GetComponent<game::AutoAnimationTouch>()->Picap();
    r.w().Tick();
    EXPECT_TRUE(r["Lid"].GetComponent<Animation>()->IsPlaying("lid_open"));
    auto& source = *r["Speaker"].GetComponent<AudioSource>();
    EXPECT_EQ(source.clip->name, "creak");
    // The "creak" clip lasts 1.5 s, so one frame after the call it is still playing and is counted
    // as a one-shot.
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    bool atVolume = false;
    // The volume is looked for in the text of the trace event, where 0.6 appears as "x0.6". One
    // matching event on "Speaker" is enough, so a change to the trace's wording or to the scene's
    // `volume` needs a change here.
    for (const auto& ev : r.w().trace().OfKind("sound-played"))
        atVolume |= ev.subject == "Speaker" && ev.detail.find("x0.6") != std::string::npos;
    EXPECT_TRUE(atVolume) << "played at the component's volume";
}

// The level opening switched off midway: the player gets the cameras, the controls and the
// pause control back, and the screen lightens if it had begun to darken.
TEST(StoryTimeline, AnOpeningSwitchedOffMidwayHandsControlBack) {
    // The two times fall in different phases of the opening: at 5.0 s the screen has not begun to
    // darken, and 17.6 s lies between the darkening at 17.5 and the normal hand-over at 17.7.
    for (double at : {5.0, 17.6}) {
        SCOPED_TRACE(at);
        StoryRig r({{"CamIntro", true, kCamera},
                    {"PlayerCamera", true, kCamera},
                    {"PlayerCameraWeapon", true, kCamera},
                    {"PanelrootCamera", true, kCamera},
                    {"Max", true},
                    {"TargetM1", false},
                    {"Pause", true, kCollider},
                    {"Glava", false},
                    {"CameraVR", true},
                    {"Run", true,
                     R"({"type": "StartLevel6")" +
                         Links({"CamIntro", "PlayerCamera", "PlayerCameraWeapon", "PanelrootCamera",
                                "Max", "TargetM1", "Pause", "Glava", "CameraVR"}) +
                         "}"}});
        r.RunTo(at);
        // Confirms that the opening still holds the camera; if it had already handed it back, the
        // checks below would pass without proving anything.
        ASSERT_FALSE(r.CameraOn("PlayerCamera"));
        // No frame runs between this and the checks that follow, so control has to be handed back
        // during the switching off itself and not by a later update.
        r["Run"].SetActive(false);
        for (const char* cam : {"PlayerCamera", "PlayerCameraWeapon", "PanelrootCamera"})
            EXPECT_TRUE(r.CameraOn(cam)) << cam;
        EXPECT_TRUE(r["CameraVR"].activeSelf());
        EXPECT_TRUE(r["Pause"].activeSelf());
        EXPECT_FALSE(r["CamIntro"].activeSelf());
        // The fade direction is static and the opening has not touched it by 5 s, so it is only
        // checked where the darkening had begun.
        if (at > 17.5) {
            EXPECT_EQ(game::FadeInOut::fadeDir, -1) << "lightening again";
        }
        // An uninterrupted opening shows "Glava" at 19.7 s, so by 25 s any step still pending
        // would have shown itself.
        r.RunTo(25);
        EXPECT_FALSE(r["Glava"].activeSelf()) << "the opening does not go on";
        EXPECT_TRUE(r.CameraOn("PlayerCamera"));
    }
}

}  // namespace
