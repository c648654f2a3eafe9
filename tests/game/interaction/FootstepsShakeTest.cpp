// Footsteps per surface, the shake counter kept in the preference store, the key-press door.
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"
#include "game/interaction/Footsteps.h"
#include "tests/game/doors/DoorRig.h"

using namespace engine;
using doortest::DoorWorld;

namespace {

// Drives three components through simulated input: footsteps that follow the floor's tag, a shake
// counter backed by the preference store, and a door toggled with Q. Each fixture builds a world,
// wires its component and ticks once, so a test begins after start-up. Tests then queue keys or
// accelerations, tick so that they are processed, and read the audio source, the label, the store
// or the trace of played sounds and animations.
struct Walk : DoorWorld {
    GameObject& player = w.Create("Walker");
    AudioSource& as = player.Add<AudioSource>();
    game::FootStepSound& steps = player.AddComponent<game::FootStepSound>();

    Walk() {
        as.playOnAwake = false;
        steps.RayGo = &player;
        steps.AS = &as;
        steps.PitchWalk = 1;
        steps.PitchRun = 1.4f;
        steps.clipsMetal = {&test::AddClip(w.app(), "metal", 5)};
        steps.clipsGrass = {&test::AddClip(w.app(), "grass", 5)};
        steps.clipsWater = {&test::AddClip(w.app(), "water", 5)};
        Ground("MetalFloor", "Metal", 0);
        Ground("GrassFloor", "Grass", 20);
        Ground("PlainFloor", "Untagged", 40);
        player.transform().SetLocalPosition({0, 1, 0});
        w.Tick();
    }
    void Ground(const char* name, const char* tag, float x) {
        // Each floor is 10 wide and its top lies at y = 0, one unit below the walker. With centres
        // 20 apart the floors do not touch, so one jump changes the surface cleanly.
        GameObject& g = phystest::Box(w, name, {x, -0.5f, 0}, {10, 1, 10});
        g.tag = tag;
    }
    void At(float x) {
        // Moves in a single jump, then allows two frames for the new surface to be noticed.
        player.transform().SetLocalPosition({x, 1, 0});
        w.Tick(2);
    }
    // An empty result means silence, whether the source has stopped or has no clip.
    std::string Playing() { return as.isPlaying() && as.clip ? as.clip.get()->name : ""; }
};

TEST(FootStepSound, PlaysTheSurfacesClipsWhileAKeyIsHeld) {
    Walk d;
    d.w.Tick(2);
    EXPECT_EQ(d.Playing(), "") << "no key held";
    test::Key(d.w.app(), KeyCode::W, true);
    d.w.Tick(2);
    EXPECT_EQ(d.Playing(), "metal");
    EXPECT_FLOAT_EQ(d.as.pitch, 1);
    d.At(20);
    EXPECT_EQ(d.Playing(), "grass") << "the new surface takes over";
    EXPECT_EQ(d.steps.go, 0);
    EXPECT_EQ(d.steps.go2, 1);
    test::Key(d.w.app(), KeyCode::LeftShift, true);
    d.w.Tick(2);
    EXPECT_FLOAT_EQ(d.as.pitch, 1.4f) << "running";
    EXPECT_EQ(d.Playing(), "grass") << "only the pitch changes";
    d.At(40);
    EXPECT_EQ(d.Playing(), "") << "an untagged floor stops it";
    EXPECT_EQ(d.steps.go2, 0);
    // W is still held from before, so stepping back onto a tagged floor must restart the sound
    // without a new key press.
    d.At(0);
    EXPECT_EQ(d.Playing(), "metal");
    test::Key(d.w.app(), KeyCode::W, false);
    test::Key(d.w.app(), KeyCode::LeftShift, false);
    d.w.Tick();
    EXPECT_EQ(d.Playing(), "") << "releasing the keys stops it at once";
    EXPECT_FLOAT_EQ(d.as.pitch, 1);
}

void Accel(test::TestWorld& w, Vec3 a) {
    InputEvent e{InputEvent::Kind::Accel};
    e.accel = a;
    // Only queues the reading; it takes a later tick to process it.
    w.app().Get<InputState>().Queue(e);
}

struct ShakeWorld : DoorWorld {
    GameObject& host = w.Create("Shake");
    Text& label = w.Create("Counter").Add<Text>();
    game::Shake* shake = nullptr;

    explicit ShakeWorld(int stored = -1) {
        // Written before the component becomes active, since the count is read at its start. The
        // default of -1 writes nothing and leaves the key absent.
        if (stored >= 0) w.app().Get<PrefStore>().SetInt("AccelerationCounter", stored);
        host.SetActive(false);
        shake = &host.AddComponent<game::Shake>();
        shake->view.counter = &label;
        host.SetActive(true);
        w.Tick();
    }
    // Shakes hard every frame for `seconds`.
    void ShakeFor(double seconds) {
        // Adding 0.5 rounds to the nearest whole number of 0.02 s frames, so 0.3 gives 15 even if
        // the division lands just below it.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
            Accel(w, {0, 3, 0});
            w.Tick();
        }
    }
};

TEST(Shake, CountsOneShakePerPeriodAndShowsIt) {
    ShakeWorld d;
    EXPECT_EQ(d.label.text(), "0");
    d.ShakeFor(0.3);
    // Lets the half-second period that holds the shake run out, since the shake is counted once
    // for the period and not once per frame.
    d.w.RunFor(0.5);
    EXPECT_EQ(d.shake->accelerationCounter, 1);
    EXPECT_EQ(d.label.text(), "1");
    d.w.RunFor(2);
    EXPECT_EQ(d.shake->accelerationCounter, 1) << "gentle periods count nothing";
    d.ShakeFor(2.1);  // a long shake: once per half second
    d.w.RunFor(0.6);
    // Starting from 1, four or five more are accepted: 2.1 s spans 4.2 half-second periods, and
    // the shake may begin anywhere within one.
    EXPECT_GE(d.shake->accelerationCounter, 5);
    EXPECT_LE(d.shake->accelerationCounter, 6);
}

TEST(Shake, StartsFromTheStoredCountAndStoresEachShakeAsItIsCounted) {
    ShakeWorld d(7);
    EXPECT_EQ(d.shake->accelerationCounter, 7);
    EXPECT_EQ(d.label.text(), "7");
    d.ShakeFor(0.3);
    d.w.RunFor(0.5);
    ASSERT_EQ(d.shake->accelerationCounter, 8);
    // Stored at once: the counter lives to the end of the game, which destroys nothing.
    EXPECT_EQ(d.w.app().Get<PrefStore>().GetInt("AccelerationCounter"), 8);
    // A later scene's copy removes itself and leaves the count alone.
    GameObject& copy = d.w.Create("Shake2");
    // Added while the first counter is still alive; the two ticks let the copy's removal take
    // effect.
    copy.AddComponent<game::Shake>();
    d.w.Tick(2);
    EXPECT_EQ(test::ObjectNamed(d.w.app(), "Shake2"), nullptr);
    EXPECT_EQ(d.shake->accelerationCounter, 8);
    EXPECT_EQ(d.w.app().Get<PrefStore>().GetInt("AccelerationCounter"), 8);
    // Overwritten so that the write on destruction shows: without this the store would hold 8
    // already.
    d.w.app().Get<PrefStore>().SetInt("AccelerationCounter", 0);
    Destroy(d.host);  // and written once more when destroyed
    d.w.Tick(2);
    EXPECT_EQ(d.w.app().Get<PrefStore>().GetInt("AccelerationCounter"), 8);
}

TEST(Shake, ResetCounterClearsTheStoredCount) {
    ShakeWorld d(4);
    d.host.SendMessage("ResetCounter");
    EXPECT_EQ(d.label.text(), "0");
    // The key itself has to go; a stored 0 would not pass.
    EXPECT_FALSE(d.w.app().Get<PrefStore>().HasKey("AccelerationCounter"));
}

struct KeyDoor : DoorWorld {
    GameObject& eye = w.Create("Eye");
    game::Door& door = eye.AddComponent<game::Door>();
    GameObject& lock = phystest::Box(w, "Lock", {-3, 1, 3});

    KeyDoor() {
        eye.transform().SetLocalPosition({-3, 1, 0});
        lock.tag = "Lock";
        door._AudioSource = hinge.GetComponent<AudioSource>();
        door.audioClipLock = &creak;
        door._Animation = hinge.GetComponent<Animation>();
        door.animationOpenClip = &open;
        door.animationCloseClip = &close;
        // The lock's centre is 3 units ahead of the eye, so a ray of 5 reaches it.
        door.RayDistance = 5;
        door.NameTagLock = "Lock";
        w.Tick();
    }
    // Press and release fall on separate frames, so the next call counts as a new press.
    void PressQ() {
        test::Key(w.app(), KeyCode::Q, true);
        w.Tick();
        test::Key(w.app(), KeyCode::Q, false);
        w.Tick();
    }
};

TEST(Door, QTogglesTheDoorWhileTheRayHitsTheLockAndNotWhileItMoves) {
    KeyDoor d;
    d.PressQ();
    EXPECT_EQ(d.Played("animation-played", "open"), 1);
    EXPECT_EQ(d.door.num, 1);
    d.PressQ();  // still playing
    EXPECT_EQ(d.Played("animation-played", "close"), 0);
    // Long enough for the clip to finish, which frees the door for the next press.
    d.RunFor(1.2);
    EXPECT_FALSE(DoorWorld::Blocked());
    d.PressQ();
    EXPECT_EQ(d.Played("animation-played", "close"), 1);
    EXPECT_EQ(d.door.num, 0);
    int sounds = 0;
    for (auto& e : d.w.trace().OfKind("sound-played")) sounds += e.detail == "creak";
    // One sound for opening and one for closing; the press made while the door was moving added
    // none.
    EXPECT_EQ(sounds, 2);
    d.RunFor(1.2);
    // The door is idle again and the lock is still in front, so only the changed tag can stop this
    // press. The count of 1 below is the opening from the start of the test.
    d.lock.tag = "Untagged";
    d.PressQ();
    EXPECT_EQ(d.Played("animation-played", "open"), 1) << "another tag: ignored";
}

}  // namespace
