// Legacy animation: clip time per wrap mode, clips posing objects and fields, Play, Stop and
// CrossFade state, a door clip carrying its collider, and bad clip entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Registry.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimWorld;

namespace {

// Runs legacy animation clips in a small world whose frames last 0.1 s, and checks the resulting
// times, poses, playing states and recorded events. Clip JSON goes in through the world, an
// Animation component gets the clips by pointer, Play or CrossFade starts them, and Tick advances
// time and writes the pose. Wrapping, bound clips and curves are also called directly, with no
// component or frames. The playback and bad-entry tables build a new world per case, so clips,
// logs and event counts do not carry over.
struct WrapCase {
    WrapMode mode;
    float time, expected;
};

TEST(AnimationClipTime, WrapsPerMode) {
    // The clip is 2 long in these cases. At exactly 2, Once stays on the end while Loop is already
    // back at 0. Loop turns a negative time into one counted from the end, so -0.5 gives 1.5.
    // PingPong repeats after 4: time 3 is 1 on the way back, and 5 is 1 on the way out again.
    const WrapCase cases[] = {
        {WrapMode::Once, -1, 0},       {WrapMode::Once, 0, 0},     {WrapMode::Once, 2, 2},
        {WrapMode::Once, 3, 2},        {WrapMode::Default, 3, 2},  {WrapMode::ClampForever, 5, 2},
        {WrapMode::Loop, 0.5f, 0.5f},  {WrapMode::Loop, 2, 0},     {WrapMode::Loop, 3, 1},
        {WrapMode::Loop, -0.5f, 1.5f}, {WrapMode::PingPong, 1, 1}, {WrapMode::PingPong, 2, 2},
        {WrapMode::PingPong, 3, 1},    {WrapMode::PingPong, 4, 0}, {WrapMode::PingPong, 5, 1},
    };
    for (const WrapCase& c : cases)
        EXPECT_FLOAT_EQ(WrapTime(c.time, 2, c.mode), c.expected)
            << WrapModeName(c.mode) << " at " << c.time;
    // Length 0 needs its own case, because a remainder by zero would give NaN rather than a time.
    EXPECT_EQ(WrapTime(3, 0, WrapMode::Loop), 0) << "a clip of no length stays at 0";
}

struct PlayCase {
    const char* mode;
    // Zero frames checks the state right after Play, before time has moved.
    int frames;  // of 0.1 s
    float x;
    bool playing;
    bool finished;
};

// A clip moving x from 0 to 4 over 2 seconds, sampled at the ends and past the end.
TEST(AnimationClip, SampledAtTheEndsAndPastTheEndPerWrapMode) {
    // The clip moves x by 2 a second, so Loop after 25 frames is 0.5 s into its second round, at x
    // = 1, and PingPong is at 1.5 s on the way back, at x = 3. Once is read at 21 frames, not 20,
    // so that rounding in the summed 0.1 s steps cannot leave it just short of the end.
    // ClampForever holds the last pose but still counts as playing.
    const PlayCase cases[] = {
        {"Once", 0, 0, true, false},          {"Once", 10, 2, true, false},
        {"Once", 21, 4, false, true},         {"Once", 30, 4, false, true},
        {"Loop", 15, 3, true, false},         {"Loop", 25, 1, true, false},
        {"PingPong", 25, 3, true, false},     {"PingPong", 40, 0, true, false},
        {"ClampForever", 20, 4, true, false}, {"ClampForever", 35, 4, true, false},
    };
    for (const PlayCase& c : cases) {
        AnimWorld w;
        w.Clip(std::string(R"({"name":"slide","length":2,"wrapMode":")") + c.mode +
               R"(","curves":[{"property":"localPosition.x","keys":[[0,0],[2,4]]}]})");
        GameObject& g = w.Create("Slider");
        auto& a = g.Add<Animation>();
        a.AddClip(w.db().Find<AnimationClip>("slide"));
        ASSERT_TRUE(a.Play("slide"));
        w.Tick(c.frames);
        std::string what = std::string(c.mode) + " after " + std::to_string(c.frames) + " frames";
        EXPECT_NEAR(g.transform().localPosition().x, c.x, 1e-3) << what;
        EXPECT_EQ(a.IsPlaying("slide"), c.playing) << what;
        EXPECT_EQ(a.isPlaying(), c.playing) << what;
        // Finishing is recorded for Once alone, and a single time: 30 frames give the same count
        // as 21. Wrapping round in Loop or PingPong records neither an end nor another start.
        EXPECT_EQ(w.Count("animation-finished", "slide"), c.finished ? 1 : 0) << what;
        EXPECT_EQ(w.Count("animation-played", "slide"), 1) << what;
    }
}

class Lamp : public Behaviour {
  public:
    float intensity = 1;
    int flickers = 0;
    // The field names given here are the ones a curve's "property" refers to, so renaming one
    // breaks the clip that keys it.
    static void Describe(ClassBuilder<Lamp>& c) {
        c.field("intensity", &Lamp::intensity).field("flickers", &Lamp::flickers);
    }
};

TEST(AnimationClip, PosesChildrenByPathAndWritesFloatFields) {
    // The curve's "component" text has to match this registered name.
    Registry().Register<Lamp>("AnimTest.Lamp");
    AnimWorld w;
    // Paths start below the object that holds the Animation, so "Arm/Bulb" is the root's
    // grandchild. The last curve points at a child that does not exist, to show that it does not
    // stop the other three from working.
    w.Clip(R"({"name":"swing","length":1,"curves":[
        {"path":"Arm/Bulb","property":"localScale.y","keys":[[0,1],[1,3]]},
        {"path":"Arm","property":"localRotation.z","keys":[[0,0],[1,90]]},
        {"path":"Arm/Bulb","component":"AnimTest.Lamp","property":"intensity","keys":[[0,0],[1,5]]},
        {"path":"Arm/Gone","property":"localPosition.x","keys":[[0,0],[1,1]]}]})");
    GameObject& root = w.Create("Root");
    GameObject& arm = w.Create("Arm");
    arm.transform().SetParent(&root.transform());
    GameObject& bulb = w.Create("Bulb");
    bulb.transform().SetParent(&arm.transform());
    auto& lamp = bulb.Add<Lamp>();
    auto& a = root.Add<Animation>();
    // Play without a name starts the clip set here.
    a.clip = w.db().Find<AnimationClip>("swing");
    ASSERT_TRUE(a.Play());
    // Five frames reach the middle of the clip: scale 1 to 3 gives 2, rotation 0 to 90 gives 45,
    // and intensity 0 to 5 gives 2.5.
    w.Tick(5);
    EXPECT_NEAR(bulb.transform().localScale().y, 2, 1e-3);
    EXPECT_NEAR(bulb.transform().localScale().x, 1, 1e-6) << "unkeyed channels keep their value";
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 45, 1e-2);
    EXPECT_NEAR(lamp.intensity, 2.5f, 1e-3);
    EXPECT_NEAR(root.transform().localPosition().x, 0, 1e-6) << "the root has no curve";
    bool warned = false;
    for (auto& e : w.log().entries())
        warned |= e.text.find("no child \"Arm/Gone\"") != std::string::npos;
    EXPECT_TRUE(warned) << "a curve whose child does not exist is reported";
}

TEST(Animation, PlayStopAndCrossFadeKeepEachClipsState) {
    AnimWorld w;
    // Clip a holds x at 0 and b holds it at 10, so the object's x shows how far the blend has
    // gone, whatever time either clip is at.
    w.Clip(
        R"({"name":"a","length":1,"wrapMode":"Loop","curves":[{"property":"localPosition.x","keys":[[0,0],[1,0]]}]})");
    w.Clip(
        R"({"name":"b","length":1,"wrapMode":"Loop","curves":[{"property":"localPosition.x","keys":[[0,10],[1,10]]}]})");
    GameObject& g = w.Create("Thing");
    auto& an = g.Add<Animation>();
    an.clips = {w.db().Find<AnimationClip>("a"), w.db().Find<AnimationClip>("b")};
    an.clip = w.db().Find<AnimationClip>("a");

    EXPECT_FALSE(an.Play("missing")) << "an unknown clip is refused";
    EXPECT_EQ(an.State("missing"), nullptr);
    // A clip in the list has a state before it is first played, which lets callers set speed or
    // read length up front.
    ASSERT_NE(an.State("b"), nullptr);
    EXPECT_FLOAT_EQ(an.State("b")->length(), 1);

    an.Play("a");
    w.Tick(3);
    EXPECT_TRUE(an.IsPlaying("a"));
    EXPECT_FALSE(an.IsPlaying("b"));
    EXPECT_NEAR(an["a"]->time, 0.3f, 1e-4);
    EXPECT_NEAR(an["a"]->normalizedTime(), 0.3f, 1e-4);

    // Half a second into a one-second fade the two clips weigh the same.
    an.CrossFade("b", 1);
    w.Tick(5);
    EXPECT_TRUE(an.IsPlaying("a"));
    EXPECT_TRUE(an.IsPlaying("b"));
    EXPECT_NEAR(an["b"]->weight, 0.5f, 1e-4);
    EXPECT_NEAR(an["a"]->weight, 0.5f, 1e-4);
    // The bounds are wide on purpose: x must be a mix of 0 and 10, without fixing the exact blend.
    EXPECT_GT(g.transform().localPosition().x, 0.5f);
    EXPECT_LT(g.transform().localPosition().x, 9.5f);
    // This makes 1.1 s of a 1 s fade, one frame past its end, so rounding cannot leave a trace of
    // clip a.
    w.Tick(6);
    EXPECT_FALSE(an.IsPlaying("a")) << "the faded-out clip stops";
    EXPECT_NEAR(an["b"]->weight, 1, 1e-5);
    EXPECT_NEAR(g.transform().localPosition().x, 10, 1e-3);

    an["b"]->speed = 0;
    float held = an["b"]->time;
    w.Tick(3);
    EXPECT_FLOAT_EQ(an["b"]->time, held) << "speed 0 holds the clip";

    an.Stop("b");
    EXPECT_FALSE(an.isPlaying());
    EXPECT_FLOAT_EQ(an["b"]->time, 0) << "Stop rewinds";

    // A clip played backwards starts at its end.
    an["a"]->speed = -1;
    an.Play("a");
    EXPECT_FLOAT_EQ(an["a"]->time, 1);
    an.Stop();
    EXPECT_FALSE(an.IsPlaying("a"));
    // The reflected property is read through this pointer, so a null one has to end the test here.
    ASSERT_TRUE(an.classInfo());
    EXPECT_EQ(an.classInfo()->Read(&an, "isPlaying")->ToString(), "false");
}

TEST(Animation, PlaysItsDefaultClipAutomatically) {
    AnimWorld w;
    w.Clip(
        R"({"name":"idle","length":1,"wrapMode":"Loop","curves":[{"property":"localPosition.y","keys":[[0,0],[1,1]]}]})");
    for (bool automatic : {true, false}) {
        GameObject& g = w.Create(automatic ? "Auto" : "Manual");
        auto& an = g.Add<Animation>();
        an.clip = w.db().Find<AnimationClip>("idle");
        // Set after Add but before the first frame, and still obeyed: the choice to start is made
        // when the world ticks, not when the component is added.
        an.playAutomatically = automatic;
        w.Tick(2);
        EXPECT_EQ(an.IsPlaying("idle"), automatic) << g.name;
    }
}

// A door on a hinge: the clip turns the hinge, the leaf's collider goes with it.
TEST(Animation, DoorClipMovesItsCollider) {
    AnimWorld w;
    w.Clip(
        R"({"name":"open","length":1,"curves":[{"property":"localRotation.y","keys":[[0,0],[1,90]]}]})");
    w.Clip(
        R"({"name":"close","length":1,"curves":[{"property":"localRotation.y","keys":[[0,90],[1,0]]}]})");
    GameObject& hinge = w.Create("Hinge");
    GameObject& leaf = w.Create("Leaf");
    leaf.transform().SetParent(&hinge.transform());
    // With the hinge at the origin the closed leaf covers x 0 to 1, y 0 to 2 and z -0.05 to 0.05.
    // A quarter turn swings its centre to x = 0 and its thin side across x, so it covers just
    // -0.05 to 0.05 there.
    leaf.transform().SetLocalPosition({0.5f, 1, 0});
    leaf.Add<BoxCollider>().size = {1, 2, 0.1f};
    auto& an = hinge.Add<Animation>();
    an.clips = {w.db().Find<AnimationClip>("open"), w.db().Find<AnimationClip>("close")};
    an.playAutomatically = false;

    auto blocked = [] {
        RaycastHit hit;
        // The ray runs along z at x = 0.5, y = 1, from z = -5 to 5, through the middle of the
        // closed leaf and well clear of the open one.
        return Physics::Raycast(Vec3{0.5f, 1, -5}, Vec3{0, 0, 1}, hit, 10);
    };
    w.Tick();
    EXPECT_TRUE(blocked()) << "the closed door stops the ray";
    an.Play("open");
    // Twelve frames run past the 1 s clip, so it has stopped by itself. The ray result below
    // relies on the hinge keeping the last pose after that.
    w.Tick(12);
    EXPECT_FALSE(an.isPlaying());
    EXPECT_FALSE(blocked()) << "the open door lets it through";
    an.Play("close");
    w.Tick(12);
    EXPECT_TRUE(blocked()) << "closed again";
    EXPECT_EQ(w.Count("animation-finished", "open"), 1);
    EXPECT_EQ(w.Count("animation-finished", "close"), 1);
    EXPECT_TRUE(w.trace().Has("animation-played", "Hinge"));
}

struct BadClip {
    const char* entry;
    // A part of the error text, enough to tell which check refused the entry.
    const char* message;
};

TEST(AnimationAssets, BadEntriesNameTheEntry) {
    const BadClip cases[] = {
        {R"({"name":"creak","wrapMode":"Forever","curves":[]})", "wrap mode \"Forever\""},
        {R"({"name":"creak","curves":[{"property":"position.x","keys":[[0,0]]}]})",
         "unknown property \"position.x\""},
        {R"({"name":"creak","curves":[{"property":"localScale.x","keys":[]}]})",
         "needs at least one key"},
        {R"({"name":"creak","length":-1})", "must not be negative"},
    };
    for (const BadClip& c : cases) {
        AnimWorld w;
        // The case's address goes into the name, so the cases of one run do not share a file.
        auto file = std::filesystem::temp_directory_path() /
                    ("nt-anim-" + std::to_string(reinterpret_cast<uintptr_t>(&c)) + ".json");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Load opens the file.
        std::ofstream(file) << R"({"animations":[)" << c.entry << "]}";
        try {
            w.db().Load(file.string());
            ADD_FAILURE() << "accepted " << c.entry;
        } catch (const SceneError& e) {
            std::string m = e.what();
            // EXPECT, not ASSERT: a failed ASSERT would return from the test and leave the
            // temporary file behind.
            EXPECT_NE(m.find("animations \"creak\""), std::string::npos) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
        std::filesystem::remove(file);
    }
}

TEST(Animation, PlaysItsClipsByTheNameOfTheirState) {
    AnimWorld w;
    AnimationClip& a = w.Clip(
        R"({"name":"a","length":1,"wrapMode":"Loop","curves":[{"property":"localPosition.x","keys":[[0,0],[1,1]]}]})");
    w.Clip(
        R"({"name":"b","length":1,"wrapMode":"Loop","curves":[{"property":"localPosition.x","keys":[[0,2],[1,2]]}]})");
    GameObject& g = w.Create("Thing");
    auto& an = g.Add<Animation>();
    an.clips = {w.db().Find<AnimationClip>("b")};
    // The state goes by the given name from here on; the clip's own name "a" no longer finds it.
    an.AddClip(&a, "alias");
    const Playable& p = an;
    EXPECT_FALSE(p.IsPlayingAny());
    EXPECT_EQ(p.DescribePlaying(), "stopped");
    an.Play("alias");
    w.Tick();
    EXPECT_TRUE(p.IsPlayingAny());
    EXPECT_TRUE(p.IsPlayingClip("alias"));
    EXPECT_FALSE(p.IsPlayingClip("a")) << "added under another name";
    EXPECT_EQ(p.DescribePlaying(), "playing 'alias'");
    an.CrossFade("b", 1);
    w.Tick();
    EXPECT_TRUE(p.IsPlayingClip("alias"));
    EXPECT_TRUE(p.IsPlayingClip("b"));
    // During a fade both clips are listed, and alias comes first although b was put in the list
    // before it.
    EXPECT_EQ(p.DescribePlaying(), "playing 'alias', 'b'");
    an.Stop();
    EXPECT_FALSE(p.IsPlayingAny());
}

// A clip keying some channels of a pose leaves the others where they are, at full weight and
// in a fade.
TEST(AnimationClip, KeysOnlyTheChannelsItHas) {
    AnimWorld w;
    AnimationClip& full = w.Clip(
        R"({"name":"full","length":1,"curves":[{"property":"localPosition.x","keys":[[0,1],[1,1]]},
        {"property":"localPosition.y","keys":[[0,2],[1,2]]},{"property":"localPosition.z","keys":[[0,3],[1,3]]}]})");
    AnimationClip& part = w.Clip(
        R"({"name":"part","length":1,"curves":[{"property":"localPosition.y","keys":[[0,9],[1,9]]},
        {"property":"localScale.x","keys":[[0,4],[1,4]]}]})");
    GameObject& g = w.Create("Thing");
    g.transform().SetLocalPosition({5, 6, 7});
    g.transform().SetLocalScale({1, 2, 3});
    // Sampling writes the pose at once, with no Animation and no frame. Only y and the x scale
    // have curves here, so x and z stay at 5 and 7.
    BoundClip(part, g, nullptr).Sample(0.5f);
    EXPECT_EQ(g.transform().localPosition(), (Vec3{5, 9, 7}));
    EXPECT_EQ(g.transform().localScale(), (Vec3{4, 2, 3}));
    BoundClip(full, g, nullptr).Sample(0.5f);
    EXPECT_EQ(g.transform().localPosition(), (Vec3{1, 2, 3}));
    // The first sample left the x scale at 4 and full has no scale curve, so it is put back to get
    // a known start for the fade.
    g.transform().SetLocalScale({1, 2, 3});
    // At weight 0.5 a keyed channel goes halfway from its present value to the clip's: y from 2 to
    // 9 gives 5.5, scale x from 1 to 4 gives 2.5.
    BoundClip(part, g, nullptr).Sample(0.5f, 0.5f);
    EXPECT_EQ(g.transform().localPosition(), (Vec3{1, 5.5f, 3}));
    EXPECT_EQ(g.transform().localScale(), (Vec3{2.5f, 2, 3}));
}

}  // namespace

// A curve sampled with a kept cursor gives what a fresh search gives, whichever way time moves:
// on, back, past either end, onto keys that share a time.
TEST(AnimationCurve, ACursorKeptBetweenSamplesChangesNoValue) {
    // Two keys at time 1 make a jump, where a kept cursor could settle on the wrong side. The
    // single key and the empty curve leave no pair of keys to search between.
    const std::vector<AnimationCurve> curves = {
        AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}, {2, 2}}),
        AnimationCurve({{0, 1}, {1, 2}, {1, 5}, {2, 1}, {3, 0}}, CurveInterpolation::Smooth),
        AnimationCurve({{1, 4}}),
        AnimationCurve(),
    };
    const std::vector<float> times = {0,    0.01f, 0.2f, 0.5f, 0.51f, 1, 1, 1.5f,  2.5f, 3,
                                      3.5f, 0.7f,  0.6f, -1,   0.99f, 2, 1, 0.25f, 2.9f};
    for (size_t c = 0; c < curves.size(); ++c) {
        // Reset per curve, because a position kept from one curve means nothing in the next, which
        // may have fewer keys.
        uint32_t cursor = 0;
        for (float t : times)
            EXPECT_FLOAT_EQ(curves[c].Evaluate(t, cursor), curves[c].Evaluate(t))
                << "curve " << c << " at " << t;
    }
}
