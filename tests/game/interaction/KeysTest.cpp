// Keys, notes and pick-ups: the key door and its shared counter, the found keys, the notes and
// the pick-ups that switch objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interaction/Keys.h"
#include "game/interaction/Notes.h"
#include "tests/game/doors/DoorRig.h"

using namespace engine;
using doortest::DoorWorld;

namespace {

// Follows a key from pick-up to door, then checks the notes and pick-ups around it, by sending
// message names and reading which objects are active and what the trace says was played. Door and
// key meet in the static KeyDoorOpen::mainCount: a door's start sets it to 1, the key's Picap
// brings it to 0, and doorkey opens only at 0. Because the counter is static, a second door's
// start locks the first again. The table-driven tests create their components by class name
// through the registry and link the scene objects through field pointers or field addresses.
struct KeyDoorWorld : DoorWorld {
    GameObject& hint = w.Create("KeyGUIOFF");
    GameObject& icon = w.Create("KeyGUION");
    GameObject& blocker = w.Create("DoorClose");
    GameObject& doorHost = w.Create("KeyDoor");
    game::KeyDoorOpen* door = nullptr;

    KeyDoorWorld() {
        hint.SetActive(false);
        icon.SetActive(false);
        AddDoor();
    }
    void AddDoor() {
        // The fields are filled before the tick that gives the door its first frame. That start
        // sets the shared counter to 1, so a door added after a pick-up would need its key again.
        door = &doorHost.AddComponent<game::KeyDoorOpen>();
        door->ObjectRootAnimation = &hinge;
        door->SaundObjectPlay = hinge.GetComponent<AudioSource>();
        door->SaundPlay = &creak;
        door->SaundPlayClose = &slam;
        door->AnimationPlay = &open;
        // The trace writes a sound as the clip's name and its volume, which is why the tests look
        // for "creak x0.8" and "slam x0.8".
        door->volume = 0.8f;
        door->DoorClose = &blocker;
        door->KeyGUIOFF = &hint;
        door->KeyGUION = &icon;
        w.Tick();
    }
    // The objects get fixed names that On() looks up, so one key per world keeps those lookups
    // unambiguous.
    game::KeyPicap& AddKey() {
        auto& k = w.Create("KeyHolder").AddComponent<game::KeyPicap>();
        for (auto [field, name] :
             std::vector<std::pair<Ref<GameObject> game::KeyPicap::*, const char*>>{
                 {&game::KeyPicap::Key, "Key"},
                 {&game::KeyPicap::TargetM1, "TargetM1"},
                 {&game::KeyPicap::TargetM2, "TargetM2"},
                 {&game::KeyPicap::DoorON1, "DoorON1"},
                 {&game::KeyPicap::DoorON2, "DoorON2"},
                 {&game::KeyPicap::DoorOFF1, "DoorOFF1"},
                 {&game::KeyPicap::DoorOFF2, "DoorOFF2"}}) {
            GameObject& g = w.Create(name);
            // The objects that a pick-up hides start on and the rest start off, so each expected
            // change shows as a flip.
            bool startsOn =
                std::string(name) == "Key" || std::string(name).rfind("DoorOFF", 0) == 0;
            g.SetActive(startsOn);
            k.*field = &g;
        }
        // The key shares the door's hint and icon: picking it up clears the hint left by a refused
        // attempt and shows the icon, which opening the door then hides.
        k.KeyGUIOFF = &hint;
        k.KeyGUION = &icon;
        return k;
    }
    bool On(const char* name) { return test::RequireObject(w.app(), name).activeSelf(); }
};

TEST(KeyDoorOpen, RefusesBeforeItsKeyAndOpensAfterIt) {
    KeyDoorWorld d;
    EXPECT_EQ(game::KeyDoorOpen::mainCount, 1);
    d.doorHost.SendMessage("doorkey");
    // With the counter at 1 the message takes the refusing path: hint and closing sound, but no
    // animation, and the blocker stays.
    EXPECT_TRUE(d.hint.activeSelf()) << "the missing-key hint";
    EXPECT_EQ(d.Played("sound-played", "slam x0.8"), 1);
    EXPECT_EQ(d.Played("animation-played", "open"), 0);
    EXPECT_TRUE(d.blocker.activeSelf());
    EXPECT_TRUE(DoorWorld::Blocked());

    game::KeyPicap& key = d.AddKey();
    key.gameObject().SendMessage("Picap");
    EXPECT_EQ(game::KeyDoorOpen::mainCount, 0);
    EXPECT_FALSE(d.On("Key"));
    EXPECT_FALSE(d.hint.activeSelf());
    EXPECT_TRUE(d.icon.activeSelf());
    EXPECT_TRUE(d.On("DoorON1") && d.On("DoorON2") && d.On("TargetM1"));
    EXPECT_FALSE(d.On("DoorOFF1") || d.On("DoorOFF2"));
    EXPECT_FALSE(d.On("TargetM2"));
    // TargetM2 follows TargetM1 by about one second, so it is still off after 0.9 s and on after
    // 1.1 s.
    d.RunFor(0.9);
    EXPECT_FALSE(d.On("TargetM2"));
    d.RunFor(0.2);
    EXPECT_TRUE(d.On("TargetM2"));

    // The same message as before; only the counter, now 0, sends it down the opening path.
    d.doorHost.SendMessage("doorkey");
    EXPECT_EQ(d.Played("sound-played", "creak x0.8"), 1);
    EXPECT_EQ(d.Played("animation-played", "open"), 1);
    EXPECT_FALSE(d.blocker.activeSelf());
    EXPECT_FALSE(d.icon.activeSelf());
    EXPECT_TRUE(d.door->dclosed) << "opening does not change dclosed";
    d.RunFor(1.2);
    EXPECT_FALSE(DoorWorld::Blocked()) << "the clip opened the leaf";
}

TEST(KeyDoorOpen, ANewKeyDoorLocksTheCounterAgain) {
    KeyDoorWorld d;
    d.AddKey().gameObject().SendMessage("Picap");
    ASSERT_EQ(game::KeyDoorOpen::mainCount, 0);
    // The next level's key door starts with its scene.
    GameObject& next = d.w.Create("NextKeyDoor");
    next.SetActive(false);
    next.AddComponent<game::KeyDoorOpen>();
    next.SetActive(true);
    d.w.Tick();
    EXPECT_EQ(game::KeyDoorOpen::mainCount, 1);
    // This door's key was picked up, but both doors read the one counter, so the second door's
    // start has locked it as well.
    d.door->opendoor();
    EXPECT_EQ(d.Played("animation-played", "open"), 0) << "locked again";
}

TEST(KeyDoorOpen, TheCounterIsSharedStateResetForEachRun) {
    {
        KeyDoorWorld d;
        d.AddKey().gameObject().SendMessage("Picap");
        EXPECT_EQ(game::KeyDoorOpen::mainCount, 0);
    }
    // No key door exists in this world, so the 1 comes from setting up a new run and not from a
    // door's start.
    test::TestWorld fresh{doortest::Rig()};
    EXPECT_EQ(game::KeyDoorOpen::mainCount, 1);
}

TEST(KeyDoorOpen, CloseAndTargetMSetDclosed) {
    KeyDoorWorld d;
    // Cleared by hand so that the next message can be seen to set it.
    d.door->dclosed = false;
    d.doorHost.SendMessage("doorkey");  // Close
    EXPECT_TRUE(d.door->dclosed);
    EXPECT_TRUE(d.hint.activeSelf());
    EXPECT_EQ(d.Played("sound-played", "slam x0.8"), 1);
    d.door->dclosed = false;
    d.doorHost.SendMessage("TargetM");
    EXPECT_TRUE(d.door->dclosed);
    // Still the one sound from the refusal: TargetM sets dclosed without playing anything.
    EXPECT_EQ(d.Played("sound-played", "slam x0.8"), 1);
}

// FindKey_1 and KeyPicapLL7 differ only in what openkey switches.
struct FoundKeyCase {
    const char* name;
    // The registered fields in their registered order; the comparison is exact, so a field added,
    // dropped or moved fails the test.
    std::vector<std::string> fields;
    // True when openkey also switches DoorOpenKay off and TartgetM on.
    bool target;
};

TEST(FoundKeys, DescribeTheirRowsAndShowTheNoteOnlyWhenTheSceneClearedDclosed) {
    const FoundKeyCase cases[] = {
        {"FindKey_1",
         {"Zametka", "FindKey", "dclosed", "KeyON", "TartgetM", "DoorOpenKay", "KeyP", "openSound",
          "SaundRoot"},
         true},
        {"KeyPicapLL7",
         {"Zametka", "FindKey", "dclosed", "KeyON", "KeyP", "openSound", "SaundRoot"},
         false},
    };
    for (const auto& c : cases) {
        for (bool dclosed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (dclosed ? " closed" : " open"));
            DoorWorld d;
            GameObject& host = d.w.Create("Found");
            // Created by registry name and reached through the shared base, so one test body
            // serves both classes. The cast gives null for a class that does not derive from it.
            auto* k = dynamic_cast<game::FoundKeyFields*>(
                &host.AddComponent(*ClassRegistry::Get().Find(c.name)));
            ASSERT_NE(k, nullptr);
            std::vector<std::string> described;
            for (auto& f : ClassRegistry::Get().Find(c.name)->fields) described.push_back(f.name);
            EXPECT_EQ(described, c.fields);
            // Links the base's object fields in both cases, including the two that KeyPicapLL7
            // does not register, so the test can check that its openkey leaves them alone.
            for (auto [field, name] :
                 std::vector<std::pair<Ref<GameObject> game::FoundKeyFields::*, const char*>>{
                     {&game::FoundKeyFields::Zametka, "Zametka"},
                     {&game::FoundKeyFields::FindKey, "FindKey"},
                     {&game::FoundKeyFields::KeyON, "KeyON"},
                     {&game::FoundKeyFields::TartgetM, "TartgetM"},
                     {&game::FoundKeyFields::DoorOpenKay, "DoorOpenKay"},
                     {&game::FoundKeyFields::KeyP, "KeyP"}}) {
                GameObject& g = d.w.Create(name);
                g.SetActive(std::string(name) == "KeyON" || std::string(name) == "DoorOpenKay" ||
                            std::string(name) == "KeyP");
                k->*field = &g;
            }
            k->SaundRoot = &d.hinge;
            k->openSound = &d.creak;
            // False lets the first Picap show the note, which then sets the flag to true; true
            // from the start means the note never appears.
            k->dclosed = dclosed;
            d.w.Tick();
            host.SendMessage("Picap");
            EXPECT_EQ(k->Zametka->activeSelf(), !dclosed);
            EXPECT_EQ(k->FindKey->activeSelf(), !dclosed);
            EXPECT_TRUE(k->dclosed);
            // Hidden by hand, so a second showing would be noticed.
            k->Zametka->SetActive(false);
            host.SendMessage("Picap");
            EXPECT_FALSE(k->Zametka->activeSelf()) << "never again";

            host.SendMessage("openkey");
            EXPECT_FALSE(k->KeyON->activeSelf());
            // For FindKey_1 the pair swaps; for KeyPicapLL7 both keep their starting state,
            // DoorOpenKay on and TartgetM off.
            EXPECT_EQ(k->DoorOpenKay->activeSelf(), !c.target);
            EXPECT_EQ(k->TartgetM->activeSelf(), c.target);

            host.SendMessage("KayPicap");
            // The key disappears and its sound plays between 0.25 and 0.35 s after the message, so
            // neither has happened yet here.
            d.RunFor(0.25);
            EXPECT_TRUE(k->KeyP->activeSelf());
            EXPECT_EQ(d.Played("sound-played", "creak x0.7"), 0);
            d.RunFor(0.1);
            EXPECT_FALSE(k->KeyP->activeSelf());
            EXPECT_EQ(d.Played("sound-played", "creak x0.7"), 1);
        }
    }
}

TEST(ZapiskaLevel, TheNoteCannotBeTappedWhileOpen) {
    DoorWorld d;
    auto& n = d.w.Create("Note").AddComponent<game::ZapiskaLevel>();
    n.ZAPOBJ = &d.handle;
    n.Zapiska = &d.w.Create("Zapiska");
    n.Zapiska->SetActive(false);
    n.openSound = &d.creak;
    n.closeSound = &d.slam;
    n.Source = &d.hinge;
    d.w.Tick();
    n.Picap();
    // Opening the note switches off the handle it was tapped through, and closing has to switch it
    // back on or the note could not be opened again.
    EXPECT_FALSE(d.HandleOn(d.handle));
    EXPECT_TRUE(n.Zapiska->activeSelf());
    EXPECT_EQ(d.Played("sound-played", "creak x0.6"), 1);
    n.closePicap();
    EXPECT_TRUE(d.HandleOn(d.handle));
    EXPECT_FALSE(n.Zapiska->activeSelf());
    EXPECT_EQ(d.Played("sound-played", "slam x0.6"), 1);
}

TEST(Opisanie1Level1, EachTapTogglesTheNote) {
    DoorWorld d;
    auto& n = d.w.Create("Opisanie").AddComponent<game::Opisanie1Level1>();
    n.Zapiska1 = &d.w.Create("Zapiska1");
    n.Zapiska1->SetActive(false);
    d.w.Tick();
    // Three taps cover showing, hiding and showing again, with dclosed as the opposite of what is
    // visible after each.
    for (bool shown : {true, false, true}) {
        n.gameObject().SendMessage("opendoor");
        EXPECT_EQ(n.Zapiska1->activeSelf(), shown);
        EXPECT_EQ(n.dclosed, !shown);
    }
}

// The pick-ups that only switch objects: what each shows and hides.
struct SwitchCase {
    const char* cls;
    // Each name serves twice, as the registered field and as the object created for it.
    std::vector<const char*> shown, hidden;
};

TEST(PickUps, ShowAndHideTheirObjects) {
    const SwitchCase cases[] = {
        {"KeyLevel_3", {"KeyOFF", "KeyGUI"}, {}},
        {"KasetaPicap",
         {"KasetaONPanelroot", "TVEcranON", "TextVHS"},
         {"KasetaOFFPanelroot", "VHS"}},
        {"PicapKey", {"KeyON", "DoorOpen"}, {"KeyOFF", "DoorClose", "KeyPicap"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        test::TestWorld w{doortest::Rig()};
        GameObject& host = w.Create("Host");
        const ClassInfo& info = *ClassRegistry::Get().Find(c.cls);
        Component& comp = host.AddComponent(info);
        // Creates an object in the given starting state and stores it in the component's field of
        // the same name, found through the registry.
        auto link = [&](const char* name, bool on) {
            GameObject& g = w.Create(name);
            g.SetActive(on);
            // A failed ASSERT leaves only this lambda, so an unknown field name is reported and
            // the test goes on with the next name.
            ASSERT_TRUE(info.FindField(name)) << name;
            // The registry hands out a const address. The component itself is not const, so
            // casting that away to write the reference is allowed.
            auto* slot = static_cast<const Ref<GameObject>*>(info.FindField(name)->address(&comp));
            *const_cast<Ref<GameObject>*>(slot) = &g;
        };
        for (const char* s : c.shown) link(s, false);
        for (const char* h : c.hidden) link(h, true);
        // Makes the table complete: a registered field that appears in neither list fails here.
        EXPECT_EQ(info.fields.size(), c.shown.size() + c.hidden.size());
        w.Tick();
        host.SendMessage("Picap");
        for (const char* s : c.shown)
            EXPECT_TRUE(test::RequireObject(w.app(), s).activeSelf()) << s;
        for (const char* h : c.hidden)
            EXPECT_FALSE(test::RequireObject(w.app(), h).activeSelf()) << h;
    }
}

TEST(LevelTexts, ShowWhenTheSceneStarts) {
    DoorWorld d;
    GameObject& host = d.w.Create("Texts");
    // Inactive until the fields are linked, because both components act as soon as they start.
    host.SetActive(false);
    auto& t2 = host.AddComponent<game::TXTLevel2>();
    t2.AudioText1 = &d.w.Create("AudioText1");
    t2.AudioText1->SetActive(false);
    auto& k5 = host.AddComponent<game::KeyInfoL5>();
    k5.TextLebel1 = &d.w.Create("TextLebel1");
    k5.TextLebel1->SetActive(false);
    k5.TextOpen = &d.open;
    k5.TextClose = &d.close;
    k5.TextAnimationRoot = &d.hinge;
    host.SetActive(true);
    d.w.Tick();
    EXPECT_TRUE(t2.AudioText1->activeSelf());
    EXPECT_TRUE(k5.TextLebel1->activeSelf());
    EXPECT_EQ(d.Played("animation-played", "open"), 1);
    // The text stays up for about five seconds: still shown after 4.9 s, then hidden by 5.1 s,
    // with the closing clip played in between.
    d.RunFor(4.9);
    EXPECT_TRUE(k5.TextLebel1->activeSelf());
    EXPECT_EQ(d.Played("animation-played", "close"), 0);
    d.RunFor(0.2);
    EXPECT_FALSE(k5.TextLebel1->activeSelf());
    EXPECT_EQ(d.Played("animation-played", "close"), 1);
}

}  // namespace
