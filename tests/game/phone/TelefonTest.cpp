#include <gtest/gtest.h>

#include "framework/effects/VideoTapeFilter.h"
#include "game/phone/Telefon.h"
#include "support/Game.h"

using namespace engine;
using completiontest::LevelRun;
using test::kFrame;

namespace {
// The world owns the object; callers get a plain pointer that holds for as long as the object
// lives there.
GameObject* Obj(test::TestWorld& w, const std::string& name, bool active) {
    auto* o = &w.Create(name);
    o->SetActive(active);
    return o;
}
// Pausing is locked by disabling this collider while the object itself stays active, which is why
// PauseOn reads the collider and not the object.
GameObject* PauseControl(test::TestWorld& w) {
    auto* p = Obj(w, "Pause", true);
    p->AddComponent<BoxCollider>();
    return p;
}
Ref<AnimationClip> PanelClip(test::TestWorld& w, const std::string& name, float length) {
    auto clip = std::make_unique<AnimationClip>();
    clip->name = name;
    clip->length = length;
    // The pointer is taken before the move, which leaves `clip` empty. The asset database owns the
    // clip from then on, so the pointer is good while the database keeps it. The clip has no
    // curves; its length is what the sequences wait for.
    AnimationClip* ref = clip.get();
    w.app().Get<AssetDatabase>().Add("animations", std::move(clip));
    return ref;
}
bool PauseOn(GameObject* p) {
    return p->GetComponent<BoxCollider>()->enabled();
}
// Which of the captions is shown: its number from 1, 0 for none, -1 for more than one.
int Caption(const std::vector<Ref<GameObject>*>& labels) {
    // With labels 2 and 5 active, `shown` becomes 2 and then -1. A third active label leaves it at
    // -1, because -1 also counts as true in the condition.
    int shown = 0;
    for (size_t i = 0; i < labels.size(); ++i)
        if ((*labels[i])->activeSelf()) shown = shown ? -1 : static_cast<int>(i + 1);
    return shown;
}
// Game time at which each caption first appeared.
std::vector<double> CaptionTimes(test::TestWorld& w, const std::vector<Ref<GameObject>*>& labels,
                                 double seconds, std::function<void()> perFrame = {}) {
    // Times run from the moment of the call, and -1 marks a caption that never appeared. The first
    // sighting is kept, so a caption shown twice does not move its time.
    std::vector<double> at(labels.size(), -1);
    double start = w.time();
    while (w.time() - start < seconds) {
        w.Tick();
        int c = Caption(labels);
        EXPECT_GE(c, 0) << "two captions at once at " << w.time();
        // The test for c > 0 also keeps the -1 of an overlap away from the index, since a failed
        // EXPECT does not stop the loop.
        if (c > 0 && at[c - 1] < 0) at[c - 1] = w.time() - start;
        // Called after the captions are read, so the caller looks at the same frame.
        if (perFrame) perFrame();
    }
    return at;
}
}  // namespace

// Each object starts in the state opposite to the one the table waits for, so the first match is
// the change itself.
TEST(TimerTelefon, RingsAfterFiftySecondsAndOffersThePickUpFiveLater) {
    test::TestWorld w = test::CodeWorld();
    auto& t = w.Create("Timer").AddComponent<game::TimerTelefon>();
    t.TelefonON = Obj(w, "ON", false);
    t.TelefonOFF = Obj(w, "OFF", true);
    t.StrashniyZvuk = Obj(w, "Scary", false);
    t.Boom = Obj(w, "Boom", false);
    t.Shagi = Obj(w, "Shagi", false);
    t.PicapTelefon = Obj(w, "Picap", false);
    struct Step {
        double at;
        GameObject* obj;
        bool shown;
    } steps[] = {{10, t.Shagi.get(), true},         {45, t.Boom.get(), true},
                 {45, t.StrashniyZvuk.get(), true}, {50, t.TelefonON.get(), true},
                 {50, t.TelefonOFF.get(), false},   {55, t.PicapTelefon.get(), true}};
    // A step that never happens stays at -1 and fails its comparison below. The loop runs to 57
    // seconds, two past the last step at 55.
    std::vector<double> changedAt(std::size(steps), -1);
    double start = w.time();
    while (w.time() - start < 57) {
        w.Tick();
        for (size_t i = 0; i < std::size(steps); ++i)
            if (changedAt[i] < 0 && steps[i].obj->activeSelf() == steps[i].shown)
                changedAt[i] = w.time() - start;
    }
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_NEAR(changedAt[i], steps[i].at, 2 * kFrame) << steps[i].obj->name;
}

// The steps object is due after 10 counted seconds. The stopped stretch of 20 would be long enough
// to show it if the timer ran on, and the 11 afterwards are enough by themselves.
TEST(TimerTelefon, DoesNotCountWhileTimeIsStopped) {
    test::TestWorld w = test::CodeWorld();
    auto& t = w.Create("Timer").AddComponent<game::TimerTelefon>();
    t.Shagi = Obj(w, "Shagi", false);
    Time::SetTimeScale(0);
    w.RunFor(20);
    EXPECT_FALSE(t.Shagi->activeSelf());
    // The time scale is static and not part of this world. It must go back to 1 for the timer to
    // count, and so that tests run later do not find time stopped.
    Time::SetTimeScale(1);
    w.RunFor(11);
    EXPECT_TRUE(t.Shagi->activeSelf());
}

TEST(TelefonONOFF, StopsTheRingingPhone) {
    test::TestWorld w = test::CodeWorld();
    auto& t = w.Create("Stop").AddComponent<game::TelefonONOFF>();
    t.TelefonON = Obj(w, "ON", true);
    t.TelefonOFF = Obj(w, "OFF", false);
    t.TriggerTelefon = Obj(w, "Trigger", true);
    t.TriggerTelefon->AddComponent<BoxCollider>().isTrigger = true;
    // No frame passes between the message and the checks, so the whole switch has to happen inside
    // the handler. The trigger object loses its collider and is not itself checked for being
    // hidden.
    t.gameObject().SendMessage("Picap");
    EXPECT_FALSE(t.TriggerTelefon->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(t.TelefonON->activeSelf());
    EXPECT_TRUE(t.TelefonOFF->activeSelf());
}

// The component is added to an inactive object, so its sequence begins when the host is switched
// on and not when the fields are filled.
TEST(TelefonOtvet, ElevenCaptionsInOrderThenTheCamcorderAndBatteries) {
    test::TestWorld w = test::CodeWorld();
    auto& host = w.Create("Call");
    host.SetActive(false);
    auto& t = host.AddComponent<game::TelefonOtvet>();
    // Pointers to the component's own reference fields, so one loop can fill them and Caption can
    // later read whatever they refer to.
    std::vector<Ref<GameObject>*> labels = {&t.Label1, &t.Label2,  &t.Label3, &t.Label4,
                                            &t.Label5, &t.Label6,  &t.Label7, &t.Label8,
                                            &t.Label9, &t.Label10, &t.Label11};
    for (size_t i = 0; i < labels.size(); ++i)
        *labels[i] = Obj(w, "Label" + std::to_string(i + 1), false);
    for (auto* f : {&t.CameraON, &t.Batt1, &t.Batt2, &t.CameraPoisk, &t.Zadanie, &t.OFFTelefon})
        *f = Obj(w, "After", false);
    t.CameraOFF = Obj(w, "CameraOFF", true);
    t.TextAnimationRoot = Obj(w, "Panel", true);
    t.TextAnimationRoot->AddComponent<Animation>();
    t.TextOpen = PanelClip(w, "open", 0.5f);
    t.TextClose = PanelClip(w, "close", 0.5f);
    t.Pause = PauseControl(w);
    // A frame with the host still off shows that the pause is not locked before the call begins.
    w.Tick();
    EXPECT_TRUE(PauseOn(t.Pause.get())) << "waits to be switched on";
    host.SetActive(true);
    double lastPauseOff = -1;
    double start = w.time();
    // No frame runs between taking `start` and this call, so the pause time and the caption times
    // are measured from the same moment. The last locked frame is kept, which gives the time of
    // release once the sequence is over.
    auto at = CaptionTimes(w, labels, 92, [&] {
        if (!PauseOn(t.Pause.get())) lastPauseOff = w.time() - start;
    });
    // The first caption comes at 3.5 seconds, and caption i + 2 comes kCaptionWaits[i] after
    // caption i + 1. The eleven waits add up to 87.1, so the sum ends at 90.6, when the pause is
    // released. The 92 seconds watched leave a little over a second after that.
    double expected = 3.5;
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_NEAR(at[i], expected, 2 * kFrame) << "Label" << i + 1;
        expected += game::TelefonOtvet::kCaptionWaits[i];
    }
    EXPECT_NEAR(expected, 90.6, 1e-3);
    EXPECT_NEAR(lastPauseOff, 90.6, 2 * kFrame);
    EXPECT_EQ(Caption(labels), 0);
    EXPECT_FALSE(t.CameraOFF->activeSelf());
    for (auto* f : {&t.CameraON, &t.Batt1, &t.Batt2, &t.CameraPoisk, &t.Zadanie, &t.OFFTelefon})
        EXPECT_TRUE((*f)->activeSelf());
    // The panel's clip at the end is the closing one, so the text strip was shut after the last
    // caption.
    EXPECT_EQ(t.TextAnimationRoot->GetComponent<Animation>()->clip.get(), t.TextClose.get());
}

TEST(TelefonPicapL1, HidesThePhoneAndShowsTheText) {
    test::TestWorld w = test::CodeWorld();
    auto& t = w.Create("P").AddComponent<game::TelefonPicapL1>();
    t.Telefon = Obj(w, "Telefon", true);
    t.TextLevel = Obj(w, "TextLevel", false);
    t.Saund = Obj(w, "Saund", false);
    // Called directly with no frame afterwards: the three switches must be done when the call
    // returns.
    t.Picap();
    EXPECT_FALSE(t.Telefon->activeSelf());
    EXPECT_TRUE(t.TextLevel->activeSelf());
    EXPECT_TRUE(t.Saund->activeSelf());
}

TEST(TelefonPicap, PickUpSoundThenTheDoorAndButton) {
    test::TestWorld w = test::CodeWorld();
    auto& t = w.Create("P").AddComponent<game::TelefonPicap>();
    t.TelefonObject = Obj(w, "Telefon", true);
    t.TelefonCnopca = Obj(w, "Cnopca", false);
    t.DoorOpen = Obj(w, "DoorOpen", false);
    t.DoorClose = Obj(w, "DoorClose", true);
    t.SaundRazgovor = &Obj(w, "Src", true)->AddComponent<AudioSource>();
    t.PicapSaund = &test::AddClip(w.app(), "picap", 1.2f);
    t.gameObject().SendMessage("Picap");
    EXPECT_FALSE(t.TelefonObject->activeSelf());
    EXPECT_EQ(t.SaundRazgovor->clip.get(), t.PicapSaund.get());
    // The door waits for the pick-up sound of 1.2 seconds. This run stops three frames short of
    // that and the next goes two frames past it, so the opening has to fall within those five
    // frames.
    w.RunFor(1.2 - 3 * kFrame);
    EXPECT_FALSE(t.DoorOpen->activeSelf());
    w.RunFor(5 * kFrame);
    EXPECT_TRUE(t.DoorOpen->activeSelf());
    EXPECT_TRUE(t.TelefonCnopca->activeSelf());
    EXPECT_FALSE(t.DoorClose->activeSelf());
}

// The screen counts as dark when both cameras are off, and the hum is expected to be on for just
// as long.
TEST(TelefonPicap, Liza2BlacksTheScreenOutThreeTimes) {
    test::TestWorld w = test::CodeWorld();
    auto& t = w.Create("P").AddComponent<game::TelefonPicap>();
    t.Camera1 = &Obj(w, "C1", true)->AddComponent<Camera>();
    t.Camera2 = &Obj(w, "C2", true)->AddComponent<Camera>();
    t.Ispug = Obj(w, "Ispug", false);
    t.SaundGHUM = Obj(w, "GHUM", false);
    t.Horror1 = Obj(w, "Horror1", true);
    t.SaundObjectPlay = &Obj(w, "Src", true)->AddComponent<AudioSource>();
    t.SaundPlay = &test::AddClip(w.app(), "scare");
    t.volume = 0.6f;
    t.gameObject().SendMessage("Liza2");
    std::vector<double> darkFor;
    // The first dark spell starts inside the message, before any frame, so the clock is started
    // here and not in the loop.
    double since = w.time();
    bool dark = !t.Camera1->enabled();
    EXPECT_TRUE(dark);
    EXPECT_TRUE(t.Ispug->activeSelf());
    for (int i = 0; i < 120; ++i) {
        w.Tick();
        bool now = !t.Camera1->enabled();
        EXPECT_EQ(now, !t.Camera2->enabled());
        EXPECT_EQ(now, t.SaundGHUM->activeSelf());
        // Both edges restart the clock, but a length is stored just when a dark spell ends, so the
        // lit gaps are left out.
        if (now != dark) {
            if (dark) darkFor.push_back(w.time() - since);
            since = w.time();
            dark = now;
        }
        // A spell that ends in this frame has already been stored above. Horror1 must therefore
        // stay until the third spell is over, and is free to vanish in that same frame.
        if (darkFor.size() < 3) {
            EXPECT_TRUE(t.Horror1->activeSelf());
        }
    }
    ASSERT_EQ(darkFor.size(), 3u);
    EXPECT_NEAR(darkFor[0], 0.15, 2 * kFrame);
    EXPECT_NEAR(darkFor[1], 0.15, 2 * kFrame);
    EXPECT_NEAR(darkFor[2], 0.5, 2 * kFrame);
    EXPECT_FALSE(t.Horror1->activeSelf());
    EXPECT_EQ(t.SaundObjectPlay->clip.get(), t.SaundPlay.get());
}

// Two components work in a chain: the pick-up handles the message and switches on the dialog
// object, whose own component then starts the captions.
TEST(TelefonRazgovorL11, ThePickUpStartsTwelveCaptionsThenTheEndOfTheGame) {
    test::TestWorld w = test::CodeWorld();
    auto& up = w.Create("Up").AddComponent<game::TelefonUPL11>();
    auto& dialog = w.Create("Dialog");
    dialog.SetActive(false);
    auto& t = dialog.AddComponent<game::TelefonRazgovorL11>();
    std::vector<Ref<GameObject>*> labels = {&t.Label1, &t.Label2,  &t.Label3,  &t.Label4,
                                            &t.Label5, &t.Label6,  &t.Label7,  &t.Label8,
                                            &t.Label9, &t.Label10, &t.Label11, &t.Label12};
    for (size_t i = 0; i < labels.size(); ++i)
        *labels[i] = Obj(w, "Label" + std::to_string(i + 1), false);
    t.SaundENDTelefon = Obj(w, "EndSound", false);
    t.TextAnimationRoot = Obj(w, "Panel", true);
    t.TextAnimationRoot->AddComponent<Animation>();
    t.TextOpen = PanelClip(w, "open", 0.5f);
    t.TextClose = PanelClip(w, "close", 0.5f);
    t.Anfriz = Obj(w, "Anfriz", false);
    t.ENDGame = Obj(w, "ENDGame", false);
    t.SaundOFF = Obj(w, "SaundOFF", true);
    t.SaundON = Obj(w, "SaundON", false);
    // Both share one pause control. The pick-up is seen to lock it at once, and it must be free
    // again when the dialog has ended.
    t.Pause = up.Pause = PauseControl(w);
    up.DialgStart = &dialog;
    up.TelefonUP = Obj(w, "TelefonUP", true);
    up.ZVUKTelefon = Obj(w, "ZVUK", false);
    w.Tick();
    up.gameObject().SendMessage("Picap");
    EXPECT_FALSE(PauseOn(t.Pause.get()));
    EXPECT_TRUE(up.ZVUKTelefon->activeSelf());
    EXPECT_FALSE(up.TelefonUP->activeSelf());
    double endAt = -1, start = w.time();
    auto at = CaptionTimes(w, labels, 80, [&] {
        // Caught in the first frame where ENDGame shows, so the other end switches are checked for
        // happening together with it and not merely by the end of the run.
        if (t.ENDGame->activeSelf() && endAt < 0) {
            endAt = w.time() - start;
            EXPECT_TRUE(t.Anfriz->activeSelf());
            EXPECT_TRUE(t.SaundON->activeSelf());
            EXPECT_FALSE(t.SaundOFF->activeSelf());
        }
    });
    // The same running sum as for the other call: caption 1 at 3.5 seconds, caption 2 at 3.5 +
    // kCaptionWaits[0], and so on. After the twelfth wait the end follows one second later.
    double expected = 3.5;
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_NEAR(at[i], expected, 2 * kFrame) << "Label" << i + 1;
        expected += game::TelefonRazgovorL11::kCaptionWaits[i];
    }
    EXPECT_NEAR(endAt, expected + 1, 2 * kFrame);
    EXPECT_TRUE(PauseOn(t.Pause.get()));
    EXPECT_EQ(Caption(labels), 0);
}

// Hanging up and answering run in one level, one after the other, to show that the first leaves
// the phone in a state from which the second still works.
TEST(TelefonUpravlenie, HangingUpLocksThenRingsAgainAndAnsweringEndsInTheEND) {
    LevelRun run(R"({"objects": []})");
    auto obj = [&](const char* name, bool active) { return &run.Create(name, "Untagged", active); };
    auto& t = run.Create("Panel").AddComponent<game::TelefonUpravlenie>();
    t.PlayerCamera = &obj("PlayerCamera", true)->AddComponent<Camera>();
    auto& tape = t.PlayerCamera->gameObject().AddComponent<framework::VideoTapeFilter>();
    tape.SetEnabled(false);
    t.ZvukSource = &obj("Src", true)->AddComponent<AudioSource>();
    t.PolojitSound = &test::AddClip(run.app(), "click");
    t.OtvetitSound = obj("OtvetitSound", false);
    t.TelefonZvonokAnimation = obj("Ringing", true);
    t.Otvet = obj("Otvet", true);
    t.Otvet2 = obj("Otvet2", false);
    t.Polojit = obj("Polojit", true);
    t.TelefonText = obj("TelefonText", true);
    t.ObjectRootAnimationBG = obj("Strip", true);
    t.ObjectRootAnimationBG->AddComponent<Animation>();
    // Like PanelClip, the pointer is taken first and the database then takes over the clip.
    auto clip = [&](const char* name, float len) {
        auto c = std::make_unique<AnimationClip>();
        c->name = name;
        c->length = len;
        AnimationClip* r = c.get();
        run.app().Get<AssetDatabase>().Add("animations", std::move(c));
        return r;
    };
    // These lengths enter the times expected below: 0.5 to lock, 3 seconds locked, 0.4 to unlock.
    t.SpriteBGNizBloc = clip("lock", 0.5f);
    t.SpriteBGNizUnloc = clip("unlock", 0.4f);
    t.Zamok = obj("Zamok", false);
    t.DinamikON = obj("DinamikON", false);
    t.ReverZone = obj("ReverZone", false);
    run.Tick();
    t.gameObject().SendMessage("Brake");
    double start = run.time();
    double controlsBack = -1, textBack = -1;
    while (run.time() - start < 5) {
        run.Tick();
        // Otvet and TelefonText both start active, so Brake must have hidden them by the first
        // frame; otherwise a time close to 0 would be stored here.
        if (controlsBack < 0 && t.Otvet->activeSelf()) controlsBack = run.time() - start;
        if (textBack < 0 && t.TelefonText->activeSelf()) textBack = run.time() - start;
        // The lock should show from 0.5 to 3.5 seconds; the window is a tenth narrower at both
        // ends to keep clear of the frames where it changes.
        if (run.time() - start > 0.6 && run.time() - start < 3.4) {
            EXPECT_TRUE(t.Zamok->activeSelf());
        }
    }
    // The controls return at 3.9 seconds, when the unlocking clip ends, and the text follows 0.3
    // later at 4.2.
    EXPECT_NEAR(controlsBack, 0.5 + 3 + 0.4, 3 * kFrame);
    EXPECT_NEAR(textBack, 0.5 + 3 + 0.4 + 0.3, 3 * kFrame);
    EXPECT_FALSE(t.Zamok->activeSelf());
    EXPECT_TRUE(t.Polojit->activeSelf());
    // Answering after the ring-again still ends the game.
    t.gameObject().SendMessage("ActiveTelefon");
    double answered = run.time();
    EXPECT_FALSE(t.Otvet->activeSelf());
    EXPECT_TRUE(t.Otvet2->activeSelf());
    EXPECT_TRUE(t.DinamikON->activeSelf());
    double tapeOn = -1, darkAt = -1;
    while (run.scene() == "Level" && run.time() - answered < 12) {
        run.Tick();
        // The tick may have replaced the level. The filter and the phone belong to the old scene,
        // so they must not be read after that.
        if (run.scene() != "Level") break;
        if (tapeOn < 0 && tape.enabled()) {
            tapeOn = run.time() - answered;
            EXPECT_TRUE(t.OtvetitSound->activeSelf());
        }
        // The fade is held in static fields, so it can be read without a fader object. Direction 1
        // marks the start of the darkening.
        if (darkAt < 0 && game::FadeInOut::fadeDir == 1) {
            darkAt = run.time() - answered;
            EXPECT_FLOAT_EQ(game::FadeInOut::fadeSpeed, 0.3f);
        }
    }
    EXPECT_EQ(run.scene(), "TheEND");
    EXPECT_NEAR(tapeOn, 2, 2 * kFrame);
    EXPECT_NEAR(darkAt, 7.3, 2 * kFrame);
    // The END scene loads two seconds after the darkening begins: 7.3 + 2 = 9.3, within the 12
    // seconds the loop allows.
    EXPECT_NEAR(run.LoadedAt("TheEND") - answered, 9.3, 3 * kFrame);
}
