// The packed per-frame state of clips and animators: components destroyed, disabled, stopped
// or added while others play keep every other component's own time, pose and parameters; a
// component added in the middle of a frame is stepped in that frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/reflect/Registry.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimWorld;

namespace {

// x follows the clip's time one to one over ten seconds, looping.
constexpr const char* kSlide =
    R"({"name":"slide","length":10,"wrapMode":"Loop","curves":[{"property":"localPosition.x","keys":[[0,0],[10,10]]}]})";

// Disable and Enable switch the component, Deactivate and Activate its whole object. Both pause
// the animation, but by different routes, so the tables use both.
enum class Act { Disable, Enable, Destroy, Stop, Play, Deactivate, Activate };

// Ops run before the Tick of their frame, so {2, 0, Act::Destroy} removes object 0 after the ticks
// of frames 0 and 1 and before the third. Ops of the same frame run in list order, which is how a
// case sets the order of enabling.
struct Op {
    int frame;  // before this frame (of 0.1 s)
    int object;
    Act act;
};

// The text in what opens each failure message. Each frame scans the whole of ops, so only the
// order within one frame matters; an op at or past the test's kFrames would never run.
struct StorageCase {
    const char* what;
    std::vector<Op> ops;
};

// Five objects start the clip at different times (object i at i seconds); after each frame
// every object still there has the time, pose and playing state of its own history.
TEST(AnimationStorage, EachClipKeepsItsOwnStateWhileOthersComeAndGo) {
    const StorageCase cases[] = {
        {"the first destroyed (the last takes its place)", {{2, 0, Act::Destroy}}},
        {"the last destroyed", {{2, 4, Act::Destroy}}},
        {"one disabled and enabled again", {{1, 1, Act::Disable}, {4, 1, Act::Enable}}},
        {"two disabled, enabled in the other order",
         {{1, 0, Act::Disable}, {2, 3, Act::Disable}, {3, 0, Act::Enable}, {5, 3, Act::Enable}}},
        {"one stopped and played again", {{2, 2, Act::Stop}, {4, 2, Act::Play}}},
        {"an object deactivated, then destroyed while inactive",
         {{1, 1, Act::Deactivate}, {3, 1, Act::Destroy}, {4, 3, Act::Destroy}}},
        {"every one disabled, one destroyed, the rest enabled",
         {{1, 0, Act::Disable},
          {1, 1, Act::Disable},
          {1, 2, Act::Disable},
          {1, 3, Act::Disable},
          {1, 4, Act::Disable},
          {2, 2, Act::Destroy},
          {3, 4, Act::Enable},
          {3, 0, Act::Enable},
          {4, 1, Act::Enable},
          {4, 3, Act::Enable}}},
    };
    // The latest op comes before frame 5, so two ticks still follow it. Object 4 gets no further
    // than 4.7 s in seven ticks, so the ten-second loop never wraps and times compare directly.
    constexpr int kCount = 5, kFrames = 7;
    for (const StorageCase& c : cases) {
        AnimWorld w;
        AnimationClip& clip = w.Clip(kSlide);
        // These vectors are parallel and indexed by an Op's object. Nothing is erased from them
        // after a destroy, so an index means the same object throughout the case.
        std::vector<GameObject*> objects;
        std::vector<Animation*> anims;
        std::vector<AnimationState*> states;  // kept from the start: a state's handle lasts
        std::vector<float> expected;          // each clip's time; < 0 once destroyed
        std::vector<bool> playing, running;   // running: playing on an enabled, active object
        for (int i = 0; i < kCount; ++i) {
            GameObject& g = w.Create("Obj" + std::to_string(i));
            auto& a = g.Add<Animation>();
            a.AddClip(&clip);
            ASSERT_TRUE(a.Play("slide"));
            states.push_back(a.State("slide"));
            // The starts lie a second apart and seven ticks add at most 0.7 s, so a time or pose
            // taken from another object's entry falls well outside the 1e-3 tolerance.
            states.back()->time = static_cast<float>(i);
            objects.push_back(&g);
            anims.push_back(&a);
            expected.push_back(static_cast<float>(i));
            playing.push_back(true);
            running.push_back(true);
        }
        for (int f = 0; f < kFrames; ++f) {
            for (const Op& op : c.ops) {
                if (op.frame != f) continue;
                auto i = size_t(op.object);
                switch (op.act) {
                    case Act::Disable:
                        anims[i]->SetEnabled(false);
                        break;
                    case Act::Enable:
                        anims[i]->SetEnabled(true);
                        break;
                    case Act::Deactivate:
                        objects[i]->SetActive(false);
                        break;
                    case Act::Activate:
                        objects[i]->SetActive(true);
                        break;
                    case Act::Destroy:
                        // The object, its Animation and its state must not be touched after this.
                        // The -1 makes the checks below skip them, and no later op of a case may
                        // name the same object.
                        w.world().DestroyImmediate(*objects[i]);
                        expected[i] = -1;
                        break;
                    case Act::Stop:
                        // Stopping rewinds the clip, so playing it again starts from 0. Object 2
                        // goes from 2 to 2.2 in two ticks, drops to 0, stays there for frames 2
                        // and 3, and ends at 0.3 after frames 4 to 6.
                        anims[i]->Stop();
                        playing[i] = false;
                        expected[i] = 0;
                        break;
                    case Act::Play:
                        anims[i]->Play("slide");
                        playing[i] = true;
                        break;
                }
                // Asking the component covers its own switch and its object's alike. A destroyed
                // one cannot be asked, so expected is tested first; its old running flag is not
                // read again.
                if (expected[i] >= 0) running[i] = playing[i] && anims[i]->isActiveAndEnabled();
            }
            w.Tick();
            size_t live = 0;
            for (size_t i = 0; i < kCount; ++i) {
                if (expected[i] < 0) continue;
                if (running[i]) expected[i] += 0.1f;
                // Counts what the packed array should hold after this tick. With every one
                // disabled, that is 0 after frame 1, 2 after frame 3 and 4 after frame 4.
                live += running[i];
                std::string what = std::string(c.what) + ", object " + std::to_string(i) +
                                   " after frame " + std::to_string(f);
                // Disabling or deactivating must not change this answer: a paused clip still
                // reports that it is playing, and only Stop ends that.
                EXPECT_EQ(anims[i]->IsPlaying("slide"), playing[i]) << what;
                EXPECT_NEAR(states[i]->time, expected[i], 1e-3) << what;
                // The pose is compared for running clips only. After Stop the expected time is 0,
                // but the test makes no claim that the transform goes back with it.
                if (running[i]) {
                    EXPECT_NEAR(objects[i]->transform().localPosition().x, expected[i], 1e-3)
                        << what;
                }
            }
            EXPECT_EQ(w.app().Get<AnimationSystem>().clipRuns().size(), live)
                << c.what << ": the packed array holds the running clips only, after frame " << f;
        }
    }
}

// Each walker gets its own speed and a state time; destroying, disabling and enabling others
// leaves each one's parameters, state and time its own.
constexpr const char* kWalker = R"({"name":"walker",
  "parameters":[{"name":"Speed","type":"float"},{"name":"Stop","type":"trigger"}],
  "layers":[{"default":"Idle","states":[{"name":"Idle","length":10,"loop":true},
      {"name":"Walk","length":10,"loop":true}],
    "transitions":[
      {"from":"Idle","to":"Walk","conditions":[{"parameter":"Speed","mode":"Greater","threshold":0.5}]},
      {"from":"Walk","to":"Idle","conditions":[{"parameter":"Stop"}]}]}]})";

TEST(AnimationStorage, EachAnimatorKeepsItsOwnStateWhileOthersComeAndGo) {
    // No case has an op at frame 0, and the sums below depend on that: each even walker must run
    // in the first frame to enter Walk there.
    const StorageCase cases[] = {
        {"the first destroyed", {{2, 0, Act::Destroy}}},
        {"one disabled and enabled again", {{1, 2, Act::Disable}, {4, 2, Act::Enable}}},
        {"all but the last disabled, the last destroyed, the others enabled",
         {{1, 0, Act::Disable},
          {1, 1, Act::Disable},
          {1, 2, Act::Disable},
          {1, 3, Act::Disable},
          {2, 4, Act::Destroy},
          {3, 3, Act::Enable},
          {3, 1, Act::Enable},
          {4, 0, Act::Enable},
          {4, 2, Act::Enable}}},
        {"an object deactivated and activated", {{1, 1, Act::Deactivate}, {3, 1, Act::Activate}}},
    };
    constexpr int kCount = 5, kFrames = 6;
    for (const StorageCase& c : cases) {
        AnimWorld w;
        AnimatorController& ctrl = w.Controller(kWalker);
        std::vector<GameObject*> objects;
        std::vector<Animator*> animators;
        std::vector<float> expected;  // seconds in the current state; < 0 once destroyed
        std::vector<bool> running;
        for (int i = 0; i < kCount; ++i) {
            GameObject& g = w.Create("Walker" + std::to_string(i));
            auto& a = g.Add<Animator>();
            a.controller = &ctrl;
            // Even ones walk from the first frame; each has a speed of its own.
            a.SetFloat("Speed", i % 2 == 0 ? 1.0f + float(i) : 0.1f * float(i));
            // The start is given as a fraction of the state: 0.1 * i of the ten-second Idle is i
            // seconds, which is the value expected begins with.
            a.Play("Idle", 0, 0.1f * float(i));
            objects.push_back(&g);
            animators.push_back(&a);
            expected.push_back(float(i));
            running.push_back(true);
        }
        for (int f = 0; f < kFrames; ++f) {
            for (const Op& op : c.ops) {
                if (op.frame != f) continue;
                auto i = size_t(op.object);
                switch (op.act) {
                    case Act::Disable:
                        animators[i]->SetEnabled(false);
                        break;
                    case Act::Enable:
                        animators[i]->SetEnabled(true);
                        break;
                    case Act::Deactivate:
                        objects[i]->SetActive(false);
                        break;
                    case Act::Activate:
                        objects[i]->SetActive(true);
                        break;
                    case Act::Destroy:
                        w.world().DestroyImmediate(*objects[i]);
                        break;
                    // Stop and Play have no meaning in this test, and its cases don't use them.
                    default:
                        break;
                }
                // The act decides first, because a destroyed animator can't be asked whether it is
                // enabled.
                if (op.act == Act::Destroy)
                    expected[i] = -1;
                else
                    running[i] = animators[i]->isActiveAndEnabled();
            }
            w.Tick();
            for (size_t i = 0; i < kCount; ++i) {
                if (expected[i] < 0) continue;
                std::string what = std::string(c.what) + ", walker " + std::to_string(i) +
                                   " after frame " + std::to_string(f);
                // Speeds of 1, 3 and 5 pass the transition's threshold of 0.5, while 0.1 and 0.3
                // don't, so the index alone tells the state.
                bool walks = i % 2 == 0;
                // A walker enters Walk at the end of its first frame, at the time 0.
                if (running[i]) expected[i] = walks && f == 0 ? 0 : expected[i] + 0.1f;
                // Paused walkers are checked too: speed and state must survive, and the time must
                // stand still. Walker 2, disabled before frame 1 and enabled before frame 4, reads
                // 0 until then and 0.1 after that frame.
                EXPECT_FLOAT_EQ(animators[i]->GetFloat("Speed"),
                                walks ? 1.0f + float(i) : 0.1f * float(i))
                    << what;
                EXPECT_EQ(animators[i]->currentState(), walks ? "Walk" : "Idle") << what;
                EXPECT_NEAR(animators[i]->GetCurrentAnimatorStateInfo(0).normalizedTime * 10,
                            expected[i], 1e-3)
                    << what;
            }
        }
        // A trigger set on one reaches only that one, wherever its run sits now.
        for (size_t i = 0; i < kCount; ++i)
            if (expected[i] >= 0 && i % 2 == 0) {
                // The first surviving even walker is chosen, since only Walk has a transition on
                // Stop. By now each case has enabled its survivors again, so the next tick steps
                // it.
                animators[i]->SetTrigger("Stop");
                break;
            }
        // One tick only: the chosen walker still has a Speed above 0.5, so a later frame could
        // take it from Idle back to Walk.
        w.Tick();
        int idle = 0;
        for (size_t i = 0; i < kCount; ++i)
            if (expected[i] >= 0) idle += animators[i]->currentState() == "Idle";
        // The odd survivors were idle all along, and the triggered walker adds one. With object 0
        // destroyed, walkers 1 and 3 make two and walker 2 is the third.
        int expectedIdle = 0;
        for (size_t i = 0; i < kCount; ++i) expectedIdle += expected[i] >= 0 && i % 2 == 1;
        EXPECT_EQ(idle, expectedIdle + 1) << c.what;
    }
}

// Adds an Animation (or an Animator) to its object in its Update, plays it at once, and
// destroys another animated object in the same frame.
class Spawner : public Behaviour {
  public:
    // Set by the test before the first Update; a null one of clip, controller or victim skips its
    // part.
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;
    GameObject* victim = nullptr;
    Animation* added = nullptr;
    Animator* addedAnimator = nullptr;
    void Update() {
        // The results double as the mark that the work is done, so later frames add nothing. This
        // needs clip or controller to be set.
        if (added || addedAnimator) return;
        if (clip) {
            added = &gameObject().Add<Animation>();
            added->AddClip(clip);
            added->Play("slide");
        }
        if (controller) {
            addedAnimator = &gameObject().Add<Animator>();
            // The controller is set only after Add, so the animator must be able to start with one
            // that arrives later in the same Update.
            addedAnimator->controller = controller;
        }
        // The tables above destroy between ticks; here it happens within one, just after new
        // components were added.
        if (victim) World::Current()->Destroy(*victim);
    }
    static void Describe(ClassBuilder<Spawner>&) {}
};

TEST(AnimationStorage, AComponentAddedInTheFrameIsSteppedInThatFrame) {
    Registry().Register<Spawner>("AnimTest.Spawner");
    AnimWorld w;
    AnimationClip& clip = w.Clip(kSlide);
    AnimatorController& ctrl = w.Controller(kWalker);
    GameObject& victim = w.Create("Victim");
    auto& va = victim.Add<Animation>();
    va.AddClip(&clip);
    va.Play("slide");
    victim.Add<Animator>().controller = &ctrl;
    GameObject& keeper = w.Create("Keeper");
    auto& ka = keeper.Add<Animation>();
    ka.AddClip(&clip);
    ka.Play("slide");
    // Far from the 0 at which the other clips start, so a mix-up of entries shows at once.
    ka.State("slide")->time = 5;
    // Victim and keeper are already running when the Spawner appears, so its Update changes arrays
    // that are in use.
    w.Tick();
    auto& sp = w.Create("Spawner").Add<Spawner>();
    sp.clip = &clip;
    sp.controller = &ctrl;
    sp.victim = &victim;
    w.Tick();
    ASSERT_NE(sp.added, nullptr);
    EXPECT_NEAR(sp.added->State("slide")->time, 0.1f, 1e-4) << "played and stepped this frame";
    EXPECT_NEAR(sp.gameObject().transform().localPosition().x, 0.1f, 1e-4);
    ASSERT_NE(sp.addedAnimator, nullptr);
    // One step of 0.1 s in a state ten seconds long is 0.01 in normalized time.
    EXPECT_NEAR(sp.addedAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.01f, 1e-4);
    w.Tick();
    // Three ticks from 5: one before the Spawner existed, the one that destroyed the victim, and
    // one after.
    EXPECT_NEAR(ka.State("slide")->time, 5.3f, 1e-4) << "the victim's end moved nothing else";
    EXPECT_NEAR(keeper.transform().localPosition().x, 5.3f, 1e-4);
    EXPECT_NEAR(sp.added->State("slide")->time, 0.2f, 1e-4);
    auto& sys = w.app().Get<AnimationSystem>();
    // The keeper's and the Spawner's clips remain, and of the animators only the Spawner's: both
    // of the victim's runs are gone.
    EXPECT_EQ(sys.clipRuns().size(), 2u);
    EXPECT_EQ(sys.animatorRuns().size(), 1u);
}

// Cross-fading components beside solo ones: a clip fading out ends and leaves the array while
// the others go on, and a state read through a handle kept from before sees its own values.
TEST(AnimationStorage, AFadeEndingMovesNoOtherClipsState) {
    AnimWorld w;
    AnimationClip& slide = w.Clip(kSlide);
    // The curve is flat and drives y, while slide drives x. So y reads 7 at full weight whatever
    // the clip's time, and neither clip hides the other.
    AnimationClip& hold = w.Clip(
        R"({"name":"hold","length":1,"wrapMode":"Loop","curves":[{"property":"localPosition.y","keys":[[0,7],[1,7]]}]})");
    std::vector<Animation*> anims;
    for (int i = 0; i < 3; ++i) {
        auto& a = w.Create("Obj" + std::to_string(i)).Add<Animation>();
        a.AddClip(&slide);
        a.AddClip(&hold);
        a.Play("slide");
        a.State("slide")->time = float(i);
        anims.push_back(&a);
    }
    // Both handles are taken before the fade, so they must still reach their own states after a
    // run has left the array.
    AnimationState* fading = anims[0]->State("slide");
    AnimationState* last = anims[2]->State("slide");
    anims[0]->CrossFade("hold", 0.2f);
    // The fade lasts two ticks of 0.1 s, and the third takes it clearly past its end. The solo
    // clips gain 0.3 s meanwhile: 1 becomes 1.3 and 2 becomes 2.3.
    w.Tick(3);
    EXPECT_FALSE(anims[0]->IsPlaying("slide")) << "faded out";
    EXPECT_FLOAT_EQ(fading->time, 0) << "an ended clip rewinds";
    EXPECT_TRUE(anims[0]->IsPlaying("hold"));
    EXPECT_NEAR(anims[0]->gameObject().transform().localPosition().y, 7, 1e-4);
    EXPECT_NEAR(last->time, 2.3f, 1e-4) << "the other clips keep their own time";
    EXPECT_NEAR(anims[1]->State("slide")->time, 1.3f, 1e-4);
    // One run for each object: hold on the first and slide on the other two. A faded clip left
    // behind would make it four.
    EXPECT_EQ(w.app().Get<AnimationSystem>().clipRuns().size(), 3u);
}

}  // namespace
