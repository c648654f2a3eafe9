/*
 * Drives coroutine sequences through a test world frame by frame and checks when and in what order
 * they resume, and when they end. The small behaviours here hold the coroutines, which write a
 * line into a log as they get past a wait, and the tests compare that log with the expected one.
 * Starting a sequence runs it up to its first wait inside the call; what follows needs Tick or
 * RunFor. The scheduler is asked directly for what still runs, since a stopped sequence writes
 * nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "support/World.h"

using namespace engine;

namespace {
// Records what a sequence did, by game time.
class Runner : public Behaviour {
  public:
    std::vector<std::string> steps;
    int invoked = 0;

    Sequence Waits(double seconds) {
        steps.push_back("begin");
        co_await Wait(seconds);
        steps.push_back("after wait");
    }
    Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            steps.push_back("frame " + std::to_string(Time::frameCount()));
        }
    }
    Sequence Endless() {
        for (;;) {
            co_await NextFrame();
            steps.push_back("tick");
        }
    }
    Sequence EndOfFrameStep() {
        co_await EndOfFrame();
        steps.push_back("end of frame");
    }
    Sequence FixedStepWait() {
        co_await FixedStep();
        steps.push_back("fixed");
    }
    // The lambda copies the pointer, not the flag, so it sees later changes; the flag must live as
    // long as the wait.
    Sequence UntilFlag(bool* flag) {
        co_await Until([flag] { return *flag; });
        steps.push_back("until");
    }
    Sequence Parent(Runner* other) {
        auto h = other->StartSequence(other->Waits(0.5));
        co_await h;
        steps.push_back("child done");
    }
    // StopAllSequences is an ordinary call and returns into the body, which goes on to the next
    // co_await. It is not resumed from there, so "never" is not written.
    Sequence StopsItself() {
        steps.push_back("a");
        StopAllSequences();
        co_await NextFrame();
        steps.push_back("never");
    }
    void Count() { ++invoked; }
    static void Describe(ClassBuilder<Runner>& c) { c.method("Count", &Runner::Count); }
};

struct Fixture : ::testing::Test {
    test::TestWorld w;
    GameObject& go = w.Create("Seq");
    Runner& r = go.Add<Runner>();
};
}  // namespace

using SequenceTest = Fixture;

TEST_F(SequenceTest, RunsAtOnceUpToItsFirstWaitAndResumesWhenDue) {
    r.StartSequence(r.Waits(1.0));
    EXPECT_EQ(r.steps, std::vector<std::string>{"begin"});
    // 0.95 s is short of the wait and 0.95 + 0.1 = 1.05 s is past it; margins of 0.05 s keep whole
    // frames of 1/60 s from deciding the result.
    w.RunFor(0.95);
    EXPECT_EQ(r.steps.size(), 1u);
    w.RunFor(0.1);
    EXPECT_EQ(r.steps.back(), "after wait");
}

TEST_F(SequenceTest, WaitsAreGameTimeAndFollowTheTimeScale) {
    Time::SetTimeScale(0.5f);
    r.StartSequence(r.Waits(1.0));
    // At half speed 1.9 real seconds are 0.95 s of game time, still short of 1.0; 0.15 more make
    // 2.05 and 1.025.
    w.RunFor(1.9);
    EXPECT_EQ(r.steps.size(), 1u);
    w.RunFor(0.15);
    EXPECT_EQ(r.steps.back(), "after wait");
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
    w.Tick();  // frame 1
    r.StartSequence(r.Frames(3));
    w.Tick(5);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"frame 2", "frame 3", "frame 4"}));
}

TEST_F(SequenceTest, EndOfFrameFixedStepAndUntil) {
    bool flag = false;
    r.StartSequence(r.EndOfFrameStep());
    r.StartSequence(r.FixedStepWait());
    r.StartSequence(r.UntilFlag(&flag));
    w.Tick(3);
    // The first frame (1/60 s) has no fixed step (0.02 s) yet; its end comes first.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"end of frame", "fixed"}));
    flag = true;
    // Until was false for three frames and is looked at again in this one, so setting the flag
    // alone is enough to release it.
    w.Tick();
    EXPECT_EQ(r.steps.back(), "until");
}

TEST_F(SequenceTest, AwaitingAHandleResumesWhenThatSequenceEnds) {
    auto& other = w.Create("Other").Add<Runner>();
    r.StartSequence(r.Parent(&other));
    w.RunFor(0.4);
    EXPECT_TRUE(r.steps.empty());
    w.RunFor(0.2);
    EXPECT_EQ(r.steps, std::vector<std::string>{"child done"});
}

TEST_F(SequenceTest, NamedStopStopsOnlyThatNameOnThisComponent) {
    // A second Runner on the same object, using the same sequence name: stopping by name must go
    // by component, not by object.
    auto& other = go.Add<Runner>();
    r.StartSequence("Close", r.Endless());
    r.StartSequence("Open", r.Endless());
    other.StartSequence("Close", other.Endless());
    w.Tick();
    r.StopSequences("Close");
    EXPECT_EQ(w.world().scheduler().CountFor(r), 1u);
    EXPECT_EQ(w.world().scheduler().CountFor(other), 1u);
    // What a tool shows as running on each component.
    EXPECT_EQ(w.world().scheduler().NamesFor(r), std::vector<std::string>{"Open"});
    EXPECT_EQ(w.world().scheduler().NamesFor(other), std::vector<std::string>{"Close"});
    size_t before = r.steps.size();
    w.Tick();
    EXPECT_EQ(r.steps.size(), before + 1);  // only "Open" still ticks
}

TEST_F(SequenceTest, StoppingEndsOnDeactivateAndDestroyButNotOnDisable) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, Runner&)> act;
        bool keepsRunning;
    };
    std::vector<Case> cases = {
        {"disable", [](GameObject&, Runner& b) { b.SetEnabled(false); }, true},
        {"deactivate", [](GameObject& g, Runner&) { g.SetActive(false); }, false},
        {"destroy", [](GameObject& g, Runner&) { Destroy(g); }, false},
        {"stop all", [](GameObject&, Runner& b) { b.StopAllSequences(); }, false},
    };
    for (auto& c : cases) {
        // A world of its own for each case, since destroying or deactivating would spoil the next
        // one.
        test::TestWorld tw;
        auto& g = tw.Create("G");
        auto& b = g.Add<Runner>();
        auto h = b.StartSequence(b.Endless());
        tw.Tick();
        c.act(g, b);
        // After the destroy case g and b may be gone, so only the handle is used from here on.
        tw.Tick(2);
        EXPECT_EQ(tw.world().scheduler().Running(h), c.keepsRunning) << c.name;
    }
}

TEST_F(SequenceTest, AStoppedSequenceNeverRunsAnotherLine) {
    r.StartSequence(r.StopsItself());
    w.Tick(3);
    EXPECT_EQ(r.steps, std::vector<std::string>{"a"});
    EXPECT_EQ(w.world().scheduler().CountFor(r), 0u);
}

TEST_F(SequenceTest, CannotStartOnAnInactiveObject) {
    go.SetActive(false);
    // Waits(1) is evaluated as the argument, yet "begin" is not logged: making a Sequence runs
    // none of its body, and a refused start gives a handle that tests false.
    auto h = r.StartSequence(r.Waits(1));
    EXPECT_FALSE(h);
    EXPECT_TRUE(r.steps.empty());
    EXPECT_TRUE(w.log().Contains("could not be started"));
}

TEST_F(SequenceTest, DelayedCallsSurviveStopAllSequencesAndCanBeCancelled) {
    // Both calls go by the string given in Describe. Delayed calls are kept apart from sequences,
    // so stopping all sequences leaves them in place.
    r.Invoke("Count", 0.5);
    r.InvokeRepeating("Count", 1.0, 1.0);
    r.StopAllSequences();
    w.RunFor(2.05);
    EXPECT_EQ(r.invoked, 3);  // 0.5, 1.0, 2.0
    r.CancelInvoke("Count");
    w.RunFor(2);
    EXPECT_EQ(r.invoked, 3);
    r.Invoke("NoSuchMethod", 0);
    w.Tick(2);
    EXPECT_TRUE(w.log().Contains("NoSuchMethod"));
}

TEST_F(SequenceTest, ManyIdleSequencesLeaveTheDueOnesOnTime) {
    std::vector<Runner*> many;
    for (int i = 0; i < 1000; ++i) {
        auto& b = go.Add<Runner>();
        b.StartSequence(b.Waits(100));
        // The pointers are used after many more Add calls on the same object, so a component's
        // address must not move.
        many.push_back(&b);
    }
    r.StartSequence(r.Waits(0.5));
    w.RunFor(0.6);
    EXPECT_EQ(r.steps.back(), "after wait");
    EXPECT_EQ(many.front()->steps.size(), 1u);
    EXPECT_EQ(w.world().scheduler().ActiveCount(), 1000u);
}

namespace {
// Writes "tag@frame" for each of `n` next-frame steps into a log shared by several sequences.
class Tagged : public Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    int startOnFrame = -1;  // starts `Steps("update", 1)` from its Update on that frame
    Sequence Steps(std::string tag, int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log->push_back(tag + "@" + std::to_string(Time::frameCount()));
        }
    }
    void Update() {
        // Runs before the sequences of the same frame are resumed, which lets the test make a wait
        // in the middle of a frame.
        if (Time::frameCount() == startOnFrame) StartSequence(Steps("update", 1));
    }
};
}  // namespace

TEST_F(SequenceTest, NextFrameWaitsResumeInTheOrderTheyWereMadeAndNeverInTheirOwnFrame) {
    std::vector<std::string> log;
    auto& a = w.Create("A").Add<Tagged>();
    auto& u = w.Create("U").Add<Tagged>();
    auto& c = w.Create("C").Add<Tagged>();
    a.log = u.log = c.log = &log;
    u.startOnFrame = 2;  // waits from frame 2's Update, before that frame's sequences
    a.StartSequence(a.Steps("a", 3));
    w.Tick(2);                         // frames 1 and 2
    c.StartSequence(c.Steps("c", 1));  // waits after frame 2's sequences
    w.Tick(2);
    // In frame 3 update comes before a because its wait was made in frame 2's Update, while a made
    // its own only on resuming later in that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "a@2", "update@3", "a@3", "c@3"}));
}

TEST_F(SequenceTest, AWaitOfADestroyedOwnerNeverResumesNorWakesTheSequenceReusingItsRecord) {
    auto& doomedObject = w.Create("Doomed");
    auto& doomed = doomedObject.Add<Runner>();
    auto old = doomed.StartSequence(doomed.Endless());
    w.Tick();
    w.world().DestroyImmediate(doomedObject);   // its next-frame wait is still queued
    auto fresh = r.StartSequence(r.Endless());  // may take the freed record
    w.Tick();
    // If the new sequence took the freed record, the old handle must still not pass for it.
    EXPECT_FALSE(w.world().scheduler().Running(old));
    EXPECT_TRUE(w.world().scheduler().Running(fresh));
    EXPECT_EQ(r.steps, std::vector<std::string>{"tick"});  // once, not again for the stale wait
}

namespace {
// Timed waits that write "tag@frame" into a shared log when they end.
class Timed : public Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    Sequence Once(std::string tag, double seconds) {
        co_await Wait(seconds);
        log->push_back(tag + "@" + std::to_string(Time::frameCount()));
    }
    // Waits each of `waits` in turn, as a flickering light does, noting (frame, id) each time.
    Sequence Loop(int id, std::vector<double> waits, std::vector<std::pair<int, int>>* out) {
        for (double s : waits) {
            co_await Wait(s);
            out->push_back({Time::frameCount(), id});
        }
    }
};
}  // namespace

TEST_F(SequenceTest, TimedWaitsDueInOneFrameResumeEarliestFirstThenInTheOrderMade) {
    std::vector<std::string> log;
    auto& t = w.Create("T").Add<Timed>();
    t.log = &log;
    struct Case {
        const char* tag;
        double seconds;
    };
    // Frames end at 1/60 s steps: 0.01 is due in frame 1; 0.02 to 0.03 in frame 2.
    for (Case k :
         {Case{"late", 0.03}, Case{"early", 0.02}, Case{"middle", 0.025}, Case{"early too", 0.02},
          Case{"never", std::nan("")}, Case{"first", 0.01}, Case{"now", 0}, Case{"overdue", -1}})
        t.StartSequence(t.Once(k.tag, k.seconds));
    // The starting order differs from the due order. A length of -1 is not raised to 0: otherwise
    // overdue and now would tie, and now, made earlier, would come first.
    w.Tick(3);
    EXPECT_EQ(log, (std::vector<std::string>{"overdue@1", "now@1", "first@1", "early@2",
                                             "early too@2", "middle@2", "late@2"}));
    EXPECT_EQ(w.world().scheduler().ActiveCount(), 1u) << "the NaN wait still waits";
}

TEST_F(SequenceTest, ManyLoopingTimedWaitsFollowTheClockExactlyAndStoppedOnesDropOut) {
    // 300 sequences waiting random lengths again and again, against a model of the rule: a wait
    // made at game time t for s seconds ends in the first later frame whose time reaches t + s;
    // those ending in one frame go earliest first, equal ones in the order they were made.
    constexpr int kSeqs = 300, kWaits = 12, kFrames = 90, kStopAt = 30;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> length(0.0, 0.12);
    std::vector<std::vector<double>> waits(kSeqs);
    for (auto& v : waits)
        for (int i = 0; i < kWaits; ++i) v.push_back(length(rng));
    std::vector<std::pair<int, int>> seen;
    std::vector<Timed*> owners;
    for (int id = 0; id < kSeqs; ++id) {
        auto& t = w.Create("T" + std::to_string(id)).Add<Timed>();
        t.StartSequence(t.Loop(id, waits[id], &seen));
        owners.push_back(&t);
    }
    w.Tick(kStopAt);
    for (int id = 0; id < kSeqs; id += 7) owners[id]->StopAllSequences();
    w.Tick(kFrames - kStopAt);

    // One open wait of the model: next is the index of the wait that follows it, madeIn the frame
    // in which it was made, 0 for those made before the first frame.
    struct Pending {
        double due;
        uint64_t order;
        int id, next, madeIn;
    };
    std::vector<Pending> pending;
    uint64_t order = 0;
    for (int id = 0; id < kSeqs; ++id) pending.push_back({waits[id][0], order++, id, 1, 0});
    std::vector<std::pair<int, int>> expected;
    double now = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        now += test::kFrame;
        // The owners are stopped after 30 ticks, so their waits go before frame 31: ids 0, 7 and
        // so on to 294, 43 of the 300.
        if (frame == kStopAt + 1)
            std::erase_if(pending, [](const Pending& p) { return p.id % 7 == 0; });
        std::vector<Pending> due, later;
        // A wait of almost no length made in this frame has to hold until the next one, hence
        // madeIn < frame. The 1e-7 absorbs rounding in the summed frame times.
        for (const Pending& p : pending)
            (p.madeIn < frame && p.due <= now + 1e-7 ? due : later).push_back(p);
        std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (const Pending& p : due) {
            expected.push_back({frame, p.id});
            // The next wait counts from this frame's time, not from the moment the last one was
            // due. A wait of 0.02 ends in frame 2 at 0.0333; another 0.02 is then due at 0.0533,
            // in frame 4, and not at 0.04, in frame 3.
            if (p.next < kWaits)
                later.push_back({now + waits[p.id][p.next], order++, p.id, p.next + 1, frame});
        }
        pending = std::move(later);
    }
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(seen, expected);
}
