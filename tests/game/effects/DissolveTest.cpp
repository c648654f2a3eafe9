// The dissolve family: what starts each member, the power falling from its start value, where
// it stops and what the lifetime ends in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/effects/Dissolve.h"
#include "support/Game.h"

using namespace engine;
using game::DissolveFields;

namespace {

constexpr float kScale = DissolveFields::kPowerScale, kBase = DissolveFields::kPowerBase;
// One frame as a float, so that the expected powers are worked out in the same precision as the
// burn.
constexpr float kDt = static_cast<float>(test::kFrame);

// One object that can burn, with everything a member may link to.
struct Burner {
    test::TestWorld w = test::CodeWorld();
    Shader dissolveShader;
    Shader plain;
    Texture noise;
    // Takes the address of plain, which must therefore be declared above it; in the same way the
    // objects below need the world to exist first.
    Material material{&plain};
    AudioClip flash, hum;
    GameObject& obj = w.Create("Burner");
    GameObject& zvuk = w.Create("Zvuk");
    GameObject& zvuk1 = w.Create("Zvuk1");
    GameObject& humObj = w.Create("Hum");
    GameObject& player = w.Create("Player");
    GameObject& stranger = w.Create("Stranger");
    // Pointers rather than references, because the sources are added in the constructor body,
    // after the members are initialised.
    AudioSource* source = nullptr;
    AudioSource* sourcee = nullptr;

    Burner() {
        dissolveShader.name = "Custom/Dissolve";
        flash.name = "flash";
        flash.length = 1;
        hum.name = "hum";
        hum.length = 10;
        obj.AddComponent<MeshRenderer>().SetSharedMaterial(&material);
        zvuk1.AddComponent<BoxCollider>().isTrigger = true;
        // The tag is what separates the two visitors: player and stranger otherwise carry the same
        // kind of collider.
        player.tag = "Player";
        player.AddComponent<SphereCollider>();
        stranger.AddComponent<SphereCollider>();
        source = &obj.AddComponent<AudioSource>();
        sourcee = &humObj.AddComponent<AudioSource>();
        source->playOnAwake = sourcee->playOnAwake = false;
    }
    // Fills in every link, whether or not T makes use of it, so one setup serves the whole family.
    // The fields are set before any frame runs. zvuk is switched before the component is added,
    // which lets a caller start with it off and see whether the member turns it on.
    template <class T>
    T& Add(bool zvukActive = true) {
        zvuk.SetActive(zvukActive);
        auto& m = obj.AddComponent<T>();
        m.dissolveShader = &dissolveShader;
        m.dissolvePattern = &noise;
        m.dissolveEmissionColor = Color(1, 0.5f, 0, 1);
        m.zvuk = &zvuk;
        m.zvuk1 = &zvuk1;
        m.flashLightClip = &flash;
        m.source = source;
        m.flashLightClipp = &hum;
        m.sourcee = sourcee;
        return m;
    }
    // Reaches through obj, so it may be called only while the object stands; tests that let the
    // lifetime run out check alive() first.
    Material& own() { return *obj.GetComponent<MeshRenderer>()->material(); }
    float power() { return own().GetFloat(DissolveFields::kPower); }
    // Searches by name instead of touching obj, which makes it usable after the object has been
    // destroyed.
    bool alive() { return w.world().Find("Burner") != nullptr; }
    // The press lasts one frame. The release is sent after that frame, so the caller's next Tick
    // is the one that takes it up.
    void Click() {
        test::Key(w.app(), KeyCode::Mouse0, true);
        w.Tick();
        test::Key(w.app(), KeyCode::Mouse0, false);
    }
};

// Returns the shared base so that members of different types fit the one signature of Case::add,
// and leaves zvuk switched on.
template <class T>
DissolveFields& AddAs(Burner& b) {
    return b.Add<T>();
}

struct Case {
    const char* name;
    std::function<DissolveFields&(Burner&)> add;
    std::function<void(Burner&, DissolveFields&)> go;  // before the first counted frame
    // Whether the member puts the dissolve shader, rim and pattern on the material; when false it
    // burns on the material as it finds it.
    bool setsUp;
    // The power below which the burn halts. It is checked only for rows that outlive the lifetime,
    // as the others are gone before reaching it.
    float stop;
    bool destroyedAtLifetime;
    bool zvukOffAtEnd;  // otherwise zvuk is as it was (or switched on at start, DSAvto1)
    bool zvukOnAtStart;
};

void Nothing(Burner&, DissolveFields&) {}
// The downcast is unchecked: T must be the type that add created in the same row. The same holds
// for the two helpers below.
template <class T>
void CallSS(Burner&, DissolveFields& m) {
    static_cast<T&>(m).SS();
}
// Calls the handler directly with the player's collider, so no movement or physics step is needed
// to cause the entry.
template <class T>
void PlayerEnters(Burner& b, DissolveFields& m) {
    static_cast<T&>(m).OnTriggerEnter(*b.player.GetComponent<Collider>());
}
// The pointer has to enter before the click, because DVTest ignores a release made while the
// pointer is elsewhere.
void ClickOn(Burner& b, DissolveFields& m) {
    static_cast<game::DVTest&>(m).OnMouseEnter();
    b.Click();
}

const std::vector<Case>& Members() {
    using namespace game;
    // The values after the two functions follow the order of Case. DS1, for example, sets up its
    // material, has the stop value 0.2, is destroyed at its lifetime, leaves zvuk off at the end
    // and doesn't switch it on at the start.
    static const std::vector<Case> cases = {
        {"DissolveOnSceneLoad", AddAs<DissolveOnSceneLoad>, Nothing, false, -0.5f, false, false,
         false},
        {"DS", AddAs<DS>, CallSS<DS>, true, 0.2f, true, false, false},
        {"DS1", AddAs<DS1>, CallSS<DS1>, true, 0.2f, true, true, false},
        {"DSAvto", AddAs<DSAvto>, Nothing, true, 0.2f, true, false, false},
        {"DSAvto1", [](Burner& b) -> DissolveFields& { return b.Add<DSAvto1>(false); }, Nothing,
         true, 0.2f, false, false, true},
        {"DSTrigger", AddAs<DSTrigger>, PlayerEnters<DSTrigger>, true, 0.2f, true, true, false},
        {"DVTest", AddAs<DVTest>, ClickOn, true, 0.2f, true, true, false},
        {"DVTriggerNOT", AddAs<DVTriggerNOT>, PlayerEnters<DVTriggerNOT>, true, 0.2f, false, false,
         false},
        {"DVTriggerProsto", AddAs<DVTriggerProsto>, PlayerEnters<DVTriggerProsto>, true, 0.2f, true,
         true, false},
    };
    return cases;
}

TEST(Dissolve, EachMemberBurnsFromItsStartAndEndsAsItsRowSays) {
    for (const Case& c : Members()) {
        SCOPED_TRACE(c.name);
        // A new world for each row, since many rows end with the burner destroyed.
        Burner b;
        DissolveFields& m = c.add(b);
        c.go(b, m);
        // Frame 1 takes up the request (or the start) and burns once.
        b.w.Tick();
        ASSERT_TRUE(m.dissolve);
        // The power falls by kScale times the speed of 0.1 times the elapsed time; a single frame
        // takes off about 0.0013.
        EXPECT_NEAR(b.power(), kBase - kScale * 0.1f * kDt, 1e-5);
        if (c.setsUp) {
            EXPECT_EQ(b.own().shader(), &b.dissolveShader);
            EXPECT_EQ(b.own().GetColor(DissolveFields::kRimColor), Color(1, 0.5f, 0, 1));
            EXPECT_FLOAT_EQ(b.own().GetFloat(DissolveFields::kRimThickness), -0.05f);
            EXPECT_EQ(b.own().GetTexture(DissolveFields::kPattern), &b.noise);
            Vec2 offset = b.own().GetTextureOffset(DissolveFields::kPattern);
            EXPECT_GE(offset.x, 1);
            EXPECT_LE(offset.x, 10);
            EXPECT_GE(offset.y, 1);
            EXPECT_LE(offset.y, 10);
        } else {
            EXPECT_EQ(b.own().shader(), &b.plain) << "the material keeps its own shader";
        }
        if (c.zvukOnAtStart) {
            EXPECT_TRUE(b.zvuk.activeSelf()) << "switched on as it starts";
        }
        // At 5 seconds every member still stands, 0.0783 a second lower.
        b.w.Tick(299);
        ASSERT_TRUE(b.alive());
        // 1 + 299 frames make five seconds, so the power is about 0.39 below its start.
        EXPECT_NEAR(b.power(), kBase - kScale * 0.1f * 300 * kDt, 1e-4);
        EXPECT_TRUE(b.zvuk.activeSelf());
        // Past the 5.1-second lifetime.
        b.w.Tick(12);
        // 312 frames are 5.2 seconds. zvuk is an object of its own and can still be read after the
        // burner has gone.
        EXPECT_EQ(b.alive(), !c.destroyedAtLifetime);
        EXPECT_EQ(b.zvuk.activeSelf(), !c.zvukOffAtEnd);
        if (c.destroyedAtLifetime) continue;
        // The others burn on until the power passes their stop value, and stay there.
        b.w.RunFor(20);
        // Twenty more seconds would lower the power by about 1.57 if nothing stopped it, so the
        // flag must have been cleared on the way.
        EXPECT_FALSE(m.dissolve);
        float last = b.power();
        EXPECT_LT(last, c.stop);
        // Being less than one frame's step under the stop value means that the frame before was
        // still above it. The extra one per cent absorbs float rounding.
        EXPECT_GT(last, c.stop - kScale * 0.1f * kDt * 1.01f) << "stops on the first frame below";
        b.w.Tick(30);
        EXPECT_FLOAT_EQ(b.power(), last);
        EXPECT_TRUE(b.alive());
    }
}

TEST(Dissolve, DSAvto1SwitchesItsSoundOnWhenItStarts) {
    Burner b;
    b.Add<game::DSAvto1>(false);
    // Still off here, so the switch comes with the first frame and not with adding the component.
    EXPECT_FALSE(b.zvuk.activeSelf());
    b.w.Tick();
    EXPECT_TRUE(b.zvuk.activeSelf());
}

// The lifetime ends at a power that depends on where `sliceAmount` started.
TEST(Dissolve, AHigherStartBurnsFromAHigherPowerAndIsDestroyedOnTime) {
    for (float slice : {0.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(slice);
        Burner b;
        auto& m = b.Add<game::DS>();
        // Each unit of sliceAmount raises the whole curve by kScale: 0.5 starts about 0.39 higher
        // and is still that much higher after 300 frames. The lifetime counts time and not power,
        // so all three are destroyed within the same 12 frames.
        m.sliceAmount = slice;
        m.SS();
        b.w.Tick(300);
        EXPECT_NEAR(b.power(), kBase + kScale * (slice - 0.1f * 300 * kDt), 1e-4);
        EXPECT_TRUE(m.dissolve);
        b.w.Tick(12);
        EXPECT_FALSE(b.alive());
    }
}

TEST(Dissolve, ARequestWithdrawnInTheSameFrameStartsNothing) {
    Burner b;
    auto& ds = b.Add<game::DS1>();
    ds.SS();
    ds.SSS();
    b.w.Tick(120);
    EXPECT_FALSE(ds.dissolve);
    EXPECT_EQ(b.own().shader(), &b.plain);
    // The property exists only once a burn has written it, so its absence shows that not even one
    // step was taken.
    EXPECT_FALSE(b.own().HasProperty(DissolveFields::kPower));
    EXPECT_FALSE(b.zvuk1.GetComponent<Collider>()->enabled()) << "SS() takes the collider at once";
    EXPECT_TRUE(b.alive());
}

// Checks a trigger member in three stages: a stranger enters, the player enters, the player enters
// again. humsUntilEntry tells whether the second source plays from the start; in either case it
// must be silent after the player's entry.
template <class T>
void FiresOnce(const char* name, bool humsUntilEntry) {
    SCOPED_TRACE(name);
    Burner b;
    T& m = b.Add<T>();
    b.w.Tick();
    EXPECT_EQ(b.sourcee->isPlaying(), humsUntilEntry);
    m.OnTriggerEnter(*b.stranger.GetComponent<Collider>());
    b.w.Tick(10);
    EXPECT_FALSE(m.dissolve) << "only the player sets it off";
    EXPECT_FALSE(b.source->isPlaying());
    m.OnTriggerEnter(*b.player.GetComponent<Collider>());
    // No frame has run since the entry, so the handler itself has to start the flash and stop the
    // hum.
    EXPECT_TRUE(b.source->isPlaying());
    EXPECT_EQ(b.source->clip.get(), &b.flash);
    EXPECT_FALSE(b.sourcee->isPlaying());
    b.w.Tick(60);
    EXPECT_TRUE(m.triggerEnter);
    float power = b.power();
    // Silenced by hand so that a second start of the sound could be noticed.
    b.source->Stop();
    m.OnTriggerEnter(*b.player.GetComponent<Collider>());
    EXPECT_FALSE(b.source->isPlaying()) << "a second entry plays nothing";
    b.w.Tick();
    // After 60 frames the power is about 0.078 below its start. A restart would jump back up by
    // that much, while the allowed difference is a single step.
    EXPECT_NEAR(b.power(), power - kScale * 0.1f * kDt, 1e-5) << "and does not restart the burn";
}

TEST(Dissolve, TriggerMembersFireOnceAndOnlyForThePlayer) {
    FiresOnce<game::DSTrigger>("DSTrigger", true);
    FiresOnce<game::DVTriggerNOT>("DVTriggerNOT", false);
    FiresOnce<game::DVTriggerProsto>("DVTriggerProsto", false);
}

TEST(Dissolve, DVTestSetsUpAgainAtEachClickWithoutStartingOver) {
    Burner b;
    auto& m = b.Add<game::DVTest>();
    // Keeps the lifetime from destroying the object during the eight or so seconds this test
    // needs.
    m.LifeTime = 100;
    b.Click();
    b.w.Tick();
    EXPECT_FALSE(m.dissolve) << "a release away from the object does nothing";
    m.OnMouseEnter();
    b.Click();
    b.w.Tick();
    EXPECT_TRUE(m.dissolve);
    b.w.RunFor(7);
    ASSERT_FALSE(m.dissolve);
    float stopped = b.power();
    EXPECT_LT(stopped, 0.2f);
    // Putting the plain shader back works as a marker: only another setup can replace it with the
    // dissolve shader.
    b.own().SetShader(&b.plain);
    b.Click();
    b.w.Tick();
    EXPECT_EQ(b.own().shader(), &b.dissolveShader) << "set up again";
    EXPECT_FALSE(m.dissolve) << "and stopped again on that very frame";
    // The click sets the burn going again, but the power carries on from where it stood. It is
    // already under 0.2, so one step is taken and the burn ends in the same frame.
    EXPECT_NEAR(b.power(), stopped - kScale * 0.1f * kDt, 1e-5);
    m.OnMouseExit();
    b.own().SetShader(&b.plain);
    b.Click();
    b.w.Tick();
    EXPECT_EQ(b.own().shader(), &b.plain) << "the pointer left";
}

TEST(Dissolve, EachMemberDescribesOnlyItsRow) {
    // Has to come before the InfoOf calls below, which read the class descriptions.
    test::RegisterGameClasses();
    struct Row {
        const ClassInfo& info;
        std::vector<std::string> fields;
    };
    // Burner::Add can set the full range of links on each of these types, yet each describes only
    // the fields listed here. The comparison covers order as well as names, so reordering a
    // description fails too.
    const std::vector<Row> rows = {
        {InfoOf<game::DissolveOnSceneLoad>(), {"dissolveSpeed", "sliceAmount", "dissolve"}},
        {InfoOf<game::DSAvto>(),
         {"dissolveShader", "dissolvePattern", "dissolveEmissionColor", "dissolveSpeed", "LifeTime",
          "RespawnTime", "sliceAmount", "dissolve", "start"}},
        {InfoOf<game::DSTrigger>(),
         {"dissolveShader", "dissolvePattern", "dissolveEmissionColor", "dissolveSpeed", "LifeTime",
          "RespawnTime", "sliceAmount", "dissolve", "starts", "triggerEnter", "zvuk",
          "flashLightClip", "source", "flashLightClipp", "sourcee"}},
        {InfoOf<game::DVTriggerNOT>(),
         {"dissolveShader", "dissolvePattern", "dissolveEmissionColor", "dissolveSpeed",
          "sliceAmount", "dissolve", "starts", "triggerEnter", "flashLightClip", "source"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.info.name);
        std::vector<std::string> described;
        for (auto& f : r.info.fields) described.push_back(f.name);
        EXPECT_EQ(described, r.fields);
    }
    EXPECT_TRUE(InfoOf<game::DS>().FindMethod("SS"));
    EXPECT_TRUE(InfoOf<game::DS1>().FindMethod("SSS"));
    EXPECT_FALSE(InfoOf<game::DSAvto>().FindMethod("SS"));
}

}  // namespace
