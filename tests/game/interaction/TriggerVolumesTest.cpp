// The scripted trigger volumes: who fires them, what they switch, destroy, blur and push.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "framework/effects/Blur.h"
#include "game/interaction/TriggerVolumes.h"
#include "tests/game/doors/DoorRig.h"

using namespace engine;

namespace {

// A trigger volume at the origin and visitors that walk in and out of it.
struct Volume {
    // Declared before zone, which is created in this world.
    test::TestWorld w{doortest::Rig()};
    GameObject& zone = phystest::Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);

    // Starts outside at x = 10. The body is kinematic and has no gravity, so In and Out alone move
    // the visitor. Volumes judge it by its tag, except EventTrig, which goes by the name.
    GameObject& Visitor(const std::string& name, const std::string& tag) {
        GameObject& g = phystest::Ball(w, name, {10, 0, 0}, 0.25f);
        g.tag = tag;
        auto& rb = g.Add<Rigidbody>();
        rb.useGravity = false;
        rb.isKinematic = true;
        return g;
    }
    // Puts the visitor in the middle of the zone and gives physics two frames to report it, so a
    // test can check the result straight after the call.
    void In(GameObject& g) {
        g.transform().SetLocalPosition({0, 0, 0});
        w.Tick(2);
    }
    // A visitor has to leave this way before it can enter again, since staying inside is not a new
    // entry.
    void Out(GameObject& g) {
        g.transform().SetLocalPosition({10, 0, 0});
        w.Tick(2);
    }
    GameObject& Obj(const std::string& name, bool on) {
        GameObject& g = w.Create(name);
        g.SetActive(on);
        return g;
    }
    // Looks the object up by name, because a reference to a destroyed object must not be used. An
    // inactive object still counts as alive.
    bool Alive(const std::string& name) { return test::ObjectNamed(w.app(), name) != nullptr; }
};

// cls is the registered class name, tag the one visitor tag that fires it, and deletes tells
// whether the class has an objectsToDelete list.
struct ListCase {
    const char* cls;
    const char* tag;
    bool deletes;
};

const ListCase kListTriggers[] = {
    {"setActiveOnTriggerEnterI", "Player", false},
    {"TriggerFomka", "Lom", false},
    {"TriggerKey", "Key", true},
    {"TriggerMonstr", "Monstr", true},
    {"TriggerPlayer", "Player", true},
};

// Creates the component from its registered name, so one test can run over all the listed classes,
// and reaches their common fields through the shared base. The name must be registered and its
// class must derive from ObjectListFields.
game::ObjectListFields& AddList(Volume& v, const ListCase& c) {
    auto* t = dynamic_cast<game::ObjectListFields*>(
        &v.zone.AddComponent(*ClassRegistry::Get().Find(c.cls)));
    return *t;
}

TEST(ObjectListTriggers, FireForTheirTagOnlyAndRemoveThemselves) {
    for (const ListCase& c : kListTriggers) {
        SCOPED_TRACE(c.cls);
        // A fresh world for each class, since a volume that has fired is gone.
        Volume v;
        auto& t = AddList(v, c);
        std::vector<std::string> fields;
        for (auto& f : ClassRegistry::Get().Find(c.cls)->fields) fields.push_back(f.name);
        std::vector<std::string> expected = {"objectsToSet", "active", "selfDestroy"};
        // Goes in second place, as the field order is compared too: objectsToSet, objectsToDelete,
        // active, selfDestroy.
        if (c.deletes) expected.insert(expected.begin() + 1, "objectsToDelete");
        EXPECT_EQ(fields, expected);

        t.objectsToSet = {&v.Obj("Lamp", false), &v.Obj("Light", false)};
        // Filled in even for the classes that do not delete; there the crate has to survive.
        t.objectsToDelete = {&v.Obj("Crate", true)};
        for (const char* other : {"Player", "Lom", "Key", "Monstr", "Untagged"}) {
            // The right tag is left out of this round, because its visitor would fire the volume
            // and remove it before the real check.
            if (std::string(other) == c.tag) continue;
            GameObject& o = v.Visitor(std::string("Not") + other, other);
            v.In(o);
            v.Out(o);
        }
        EXPECT_FALSE(test::RequireObject(v.w.app(), "Lamp").activeSelf()) << "others do nothing";
        EXPECT_TRUE(v.Alive("Zone"));
        // active and selfDestroy still have their defaults here: the listed objects are switched
        // on and the volume goes away.
        v.In(v.Visitor("Right", c.tag));
        EXPECT_TRUE(test::RequireObject(v.w.app(), "Lamp").activeSelf());
        EXPECT_TRUE(test::RequireObject(v.w.app(), "Light").activeSelf());
        EXPECT_EQ(v.Alive("Crate"), !c.deletes);
        EXPECT_FALSE(v.Alive("Zone")) << "fired once and removed itself";
    }
}

TEST(ObjectListTriggers, WithoutSelfDestroyFireOnEveryEntry) {
    Volume v;
    auto& t = AddList(v, kListTriggers[0]);
    t.selfDestroy = false;
    // With active false the volume switches its objects off, which is why the lamp starts lit.
    t.active = false;
    GameObject& lamp = v.Obj("Lamp", true);
    t.objectsToSet = {&lamp};
    GameObject& player = v.Visitor("Player", "Player");
    v.In(player);
    EXPECT_FALSE(lamp.activeSelf());
    // Lit again by hand, so going dark a second time can only come from the second entry.
    lamp.SetActive(true);
    v.Out(player);
    v.In(player);
    EXPECT_FALSE(lamp.activeSelf()) << "fired again";
    EXPECT_TRUE(v.Alive("Zone"));
}

// The three volumes end differently: TT switches its own object off, Trigger2OnOff destroys it,
// and TriggerMolniya stays and flips its pair at each entry.
TEST(SwitchTriggers, TTAndTrigger2OnOffFireOnceTriggerMolniyaFlipsOnEachEntry) {
    {
        Volume v;
        auto& t = v.zone.AddComponent<game::TT>();
        t.onl = &v.Obj("On", false);
        t.offl = &v.Obj("Off", true);
        // The monster is left inside; it must neither fire the volume nor keep the player's entry
        // from counting.
        v.In(v.Visitor("Monster", "Monstr"));
        EXPECT_FALSE(t.triggerEnter);
        v.In(v.Visitor("Player", "Player"));
        EXPECT_TRUE(t.triggerEnter);
        EXPECT_TRUE(t.onl->activeSelf());
        EXPECT_FALSE(t.offl->activeSelf());
        EXPECT_FALSE(v.zone.activeSelf()) << "switched itself off";
    }
    {
        Volume v;
        auto& t = v.zone.AddComponent<game::Trigger2OnOff>();
        t.onl = &v.Obj("On", false);
        t.onl1 = &v.Obj("On1", false);
        t.offl = &v.Obj("Off", true);
        v.In(v.Visitor("Player", "Player"));
        EXPECT_TRUE(test::RequireObject(v.w.app(), "On").activeSelf());
        EXPECT_TRUE(test::RequireObject(v.w.app(), "On1").activeSelf());
        EXPECT_FALSE(test::RequireObject(v.w.app(), "Off").activeSelf());
        EXPECT_FALSE(v.Alive("Zone"));
    }
    {
        Volume v;
        auto& t = v.zone.AddComponent<game::TriggerMolniya>();
        GameObject& on = v.Obj("On", false);
        GameObject& off = v.Obj("Off", true);
        t.onl = &on;
        t.offl = &off;
        GameObject& player = v.Visitor("Player", "Player");
        // From dark, three entries give lit, dark, lit. The checks come after Out, so they also
        // show that leaving flips nothing.
        for (bool lit : {true, false, true}) {
            v.In(player);
            v.Out(player);
            EXPECT_EQ(on.activeSelf(), lit);
            EXPECT_EQ(off.activeSelf(), !lit);
        }
    }
}

TEST(TriggerEffect, BlursTheViewWhileThePlayerIsInsideOnly) {
    Volume v;
    auto& t = v.zone.AddComponent<game::TriggerEffect>();
    GameObject& cam = v.w.Create("PlayerCamera");
    auto& blur = cam.AddComponent<framework::Blur>();
    // Off to begin with, so that a blur seen later was switched on by the volume.
    blur.SetEnabled(false);
    t.PlayerCamera = &cam;
    t.Serdce = &v.Obj("Serdce", false);
    GameObject& monster = v.Visitor("Monster", "Monstr");
    GameObject& player = v.Visitor("Player", "Player");
    v.In(monster);
    EXPECT_FALSE(blur.enabled());
    v.In(player);
    EXPECT_TRUE(t.triggerEnter);
    EXPECT_TRUE(blur.enabled());
    EXPECT_TRUE(t.Serdce->activeSelf());
    v.Out(monster);
    EXPECT_TRUE(blur.enabled()) << "another tag leaving changes nothing";
    v.Out(player);
    EXPECT_FALSE(t.triggerEnter);
    EXPECT_FALSE(blur.enabled());
    EXPECT_FALSE(t.Serdce->activeSelf());
}

TEST(PlayerEnterTrigger, RaisesItsEventForThePlayer) {
    Volume v;
    auto& t = v.zone.AddComponent<game::PlayerEnterTrigger>();
    // A count, not a flag, so that a second raise for the same entry would show.
    int raised = 0;
    t.onPlayerEnter.AddListener([&] { ++raised; });
    v.In(v.Visitor("Monster", "Monstr"));
    EXPECT_EQ(raised, 0);
    v.In(v.Visitor("Player", "Player"));
    EXPECT_EQ(raised, 1);
}

// With DestroyYesNo false, the entry shows NachObject and the exit starts a timed removal of both
// objects. With it true, neither happens and both stay.
TEST(EventTrig, ShowsOnEntryAndRemovesBothAfterTheWatchedObjectLeft) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "DestroyYesNo" : "active");
        Volume v;
        auto& t = v.zone.AddComponent<game::EventTrig>();
        GameObject& watched = v.Visitor("Ball", "Untagged");
        t.NachObject = &v.Obj("Nach", false);
        t.Trigger = &watched;
        t.TimeDestroy = 1;
        t.DestroyYesNo = disabled;
        // Carries the same tag as the watched ball, so the name is what tells them apart.
        GameObject& other = v.Visitor("Other", "Untagged");
        v.In(other);
        EXPECT_FALSE(t.NachObject->activeSelf()) << "only the watched object, by name";
        v.Out(other);
        v.In(watched);
        EXPECT_EQ(t.NachObject->activeSelf(), !disabled);
        v.Out(watched);
        // count reads 1 while the removal is pending and 0 once it has been done; with
        // DestroyYesNo true it reads 0 at both checks.
        EXPECT_EQ(t.count, disabled ? 0 : 1);
        // The two waits lie on either side of TimeDestroy = 1: about 0.9 s after the exit both
        // objects remain, and about 1.2 s after it they are gone.
        v.w.RunFor(0.9);
        EXPECT_TRUE(v.Alive("Nach"));
        v.w.RunFor(0.3);
        EXPECT_EQ(v.Alive("Nach"), disabled);
        EXPECT_EQ(v.Alive("Ball"), disabled);
        EXPECT_EQ(t.count, 0);
    }
}

TEST(ForceOBJ, PushesItsObjectOnceWhileThePlayerStaysInside) {
    Volume v;
    auto& t = v.zone.AddComponent<game::ForceOBJ>();
    // Stands at z = 20, clear of the zone and the visitor, and has no gravity, so its velocity
    // comes from the volume's push and not from a collision or a fall.
    GameObject& crate = phystest::Box(v.w, "Crate", {0, 0, 20});
    auto& body = crate.Add<Rigidbody>();
    body.useGravity = false;
    crate.Add<AudioSource>().playOnAwake = false;
    t.OBJPref = &crate.transform();
    t.OBJAction = &test::AddClip(v.w.app(), "thud");
    t.x = 50;
    GameObject& player = v.Visitor("Player", "Player");
    v.In(player);
    // The player stays inside for five more frames, in which the push and its sound must not
    // repeat.
    v.w.Tick(5);
    EXPECT_FALSE(v.Alive("Zone"));
    EXPECT_GT(body.velocity.x, 0.f) << "pushed along x";
    int sounds = 0;
    for (auto& e : v.w.trace().OfKind("sound-played")) sounds += e.detail == "thud";
    EXPECT_EQ(sounds, 1);
}

}  // namespace

namespace {

// A loose prop dropped on a floor from `height`.
struct Drop {
    test::TestWorld w{doortest::Rig()};
    GameObject& floor = phystest::Floor(w);
    GameObject& prop = phystest::Box(w, "Prop", {0, 5, 0}, {0.3f, 0.3f, 0.3f});
    game::mn_FallingObject* falling = nullptr;

    Drop(float height, float persistence) {
        // Inactive while it is put together, so the component finds its body, audio source and
        // settings in place when SetActive(true) enables it.
        prop.SetActive(false);
        prop.transform().SetLocalPosition({0, height, 0});
        // Frozen rotation and playOnAwake are the opposite of what the component should leave
        // behind, so the test can see that it changed both.
        prop.Add<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
        prop.Add<AudioSource>().playOnAwake = true;
        falling = &prop.AddComponent<game::mn_FallingObject>();
        // With 1 the collider stays on after the landing; with 0 it is switched off and the prop
        // drops through the floor.
        falling->m_Persistence = persistence;
        falling->m_BounceSounds = {&test::AddClip(w.app(), "clatter")};
        prop.SetActive(true);
    }
    // rfind starting at 0 can match only at the beginning, so this counts details that begin with
    // the clip's name.
    int Clatters() {
        int n = 0;
        for (auto& e : w.trace().OfKind("sound-played")) n += e.detail.rfind("clatter", 0) == 0;
        return n;
    }
};

TEST(mn_FallingObject, ClattersWhenHitHardAndKeepsItsColliderWhenTouchedGently) {
    Drop hard(3, 1);  // about 7 m/s at the floor
    EXPECT_EQ(hard.falling->m_Rigidbody->constraints, RigidbodyConstraints::None)
        << "constraints removed when enabled";
    EXPECT_FLOAT_EQ(hard.falling->m_Rigidbody->maxAngularVelocity, 100);
    EXPECT_FALSE(hard.prop.GetComponent<AudioSource>()->playOnAwake);
    // A fall of 3 m takes under 0.8 s at ordinary gravity (the square root of 2 x 3 / 9.81), so
    // this covers the landing and what follows.
    hard.w.RunFor(1.5);
    // At least one, because a bounce may clatter again.
    EXPECT_GE(hard.Clatters(), 1);
    EXPECT_TRUE(hard.prop.GetComponent<Collider>()->enabled()) << "persistence 1 keeps it";

    Drop gentle(0.2f, 0);  // about 1 m/s: no clatter, and with persistence 0 it falls through
    gentle.w.RunFor(1);
    EXPECT_EQ(gentle.Clatters(), 0);
    EXPECT_FALSE(gentle.prop.GetComponent<Collider>()->enabled());
}

}  // namespace
