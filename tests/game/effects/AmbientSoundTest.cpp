// The sound changers, the gramophone, the narrated event, the clock and the dust stages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/effects/AmbientSound.h"
#include "support/Game.h"

using namespace engine;

namespace {

// Tests components that switch sounds and objects on a timer or on use, in worlds built in code
// with clips of known length. The two sound changers share one table-driven test, since they
// differ only in whether the source itself also plays in the first stage. The gramophone,
// narration, clock and dust components each have a test of their own. Timed changes are sampled on
// both sides of the moment they are due.
struct ChangerCase {
    const char* name;
    std::function<Behaviour&(GameObject&, AudioSource&, AudioClip&, AudioClip&)> add;
    std::function<void(Behaviour&)> saund;
    bool sourceInFirstStage;
};

// Fills in the fields that both changer classes have under the same names. It returns the
// Behaviour base, which is all that the table's signature can name.
template <class T>
Behaviour& AddChanger(GameObject& host, AudioSource& source, AudioClip& one, AudioClip& two) {
    auto& m = host.AddComponent<T>();
    m.SaundPlay = &source;
    m.Sound1 = &one;
    m.Sound2 = &two;
    m.openvolum = 0.6f;
    m.openvolum2 = 0.3f;
    return m;
}

TEST(SoundChange, SecondStageExactlyTheLengthOfSound2LaterThenTheChangerGoes) {
    const std::vector<ChangerCase> cases = {
        {"SmenaSaund1_1", AddChanger<game::SmenaSaund1_1>,
         [](Behaviour& b) {
             // Saund() is not part of Behaviour, so the row casts back to its own type. The cast
             // holds because add and saund in one row name the same class. Calling Saund() only
             // makes the sequence; StartSequence runs it.
             static_cast<game::SmenaSaund1_1&>(b).StartSequence(
                 static_cast<game::SmenaSaund1_1&>(b).Saund());
         },
         false},
        {"SaundJenjLS1", AddChanger<game::SaundJenjLS1>,
         [](Behaviour& b) {
             static_cast<game::SaundJenjLS1&>(b).StartSequence(
                 static_cast<game::SaundJenjLS1&>(b).Saund());
         },
         true},
    };
    for (const ChangerCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w = test::CodeWorld();
        AudioClip one, two;
        one.name = "one";
        // The lengths are far apart on purpose: waiting for Sound1 instead of Sound2 would take 20
        // s, not 2.5 s, and fail the checks below.
        one.length = 20;
        two.name = "two";
        two.length = 2.5f;
        GameObject& speaker = w.Create("Speaker");
        AudioSource& source = speaker.AddComponent<AudioSource>();
        source.playOnAwake = false;
        GameObject& host = w.Create("Changer");
        Behaviour& m = c.add(host, source, one, two);
        w.Tick();
        c.saund(m);
        EXPECT_EQ(source.clip.get(), &two);
        EXPECT_EQ(source.oneShotsPlaying(), 1);
        w.Tick();
        // Both changers play Sound2 as a one-shot. SaundJenjLS1 also starts the source itself,
        // which adds a second entry to the trace.
        EXPECT_EQ(test::CountOf(w.trace(), "sound-played", "Speaker"),
                  c.sourceInFirstStage ? 2 : 1);
        // One tick plus 2.45 s falls just short of the 2.5 s length of Sound2; the 0.1 s further
        // on goes past it.
        w.RunFor(2.45);
        EXPECT_TRUE(w.world().Find("Changer")) << "still in its first stage";
        EXPECT_EQ(source.clip.get(), &two);
        w.RunFor(0.1);
        EXPECT_EQ(source.clip.get(), &one);
        // The whole changer object is removed, not just its component. Sound1 plays on because the
        // source sits on Speaker, another object.
        EXPECT_FALSE(w.world().Find("Changer"));
        w.Tick();
        EXPECT_TRUE(source.isPlaying());
        EXPECT_GE(source.oneShotsPlaying(), 1) << "Sound1 once as a one-shot";
    }
}

TEST(GramafonL3, PlaysItsRecordFor17AndAHalfSecondsAfterEachUse) {
    test::TestWorld w = test::CodeWorld();
    auto& m = w.Create("Gramophone").AddComponent<game::GramafonL3>();
    m.Saund1S = &w.Create("Other");
    m.Saund2S = &w.Create("Record");
    m.Saund2S->SetActive(false);
    // The first use needs no call: the component swaps the two objects when it starts, and its
    // 17.5 s wait begins here.
    w.Tick();
    EXPECT_FALSE(m.Saund1S->activeSelf());
    EXPECT_TRUE(m.Saund2S->activeSelf());
    w.RunFor(10);
    m.Gramafon();  // a second wait; the first still switches back first
    // About 17.55 s after the start, so the first wait has just ended. The use at 10 s neither
    // restarted it nor cancelled it.
    w.RunFor(7.55);
    EXPECT_TRUE(m.Saund1S->activeSelf());
    EXPECT_FALSE(m.Saund2S->activeSelf());
    // Puts the playing state back by hand, since the second wait would otherwise switch objects
    // that are already switched.
    m.Saund1S->SetActive(false);
    m.Saund2S->SetActive(true);
    // 7.55 + 9.9 = 17.45 s after the second use, with nothing switched yet; the 0.1 s below passes
    // 17.5 s.
    w.RunFor(9.9);
    EXPECT_FALSE(m.Saund1S->activeSelf());
    w.RunFor(0.1);
    EXPECT_TRUE(m.Saund1S->activeSelf()) << "the second wait ends 17.5 s after its use";
    EXPECT_FALSE(m.Saund2S->activeSelf());
}

TEST(AudioPlayLevel, PlaysTheNarrationOnceAndShowsItsCaption) {
    test::TestWorld w = test::CodeWorld();
    AudioClip talk;
    talk.name = "talk";
    talk.length = 4;
    auto& m = w.Create("Event").AddComponent<game::AudioPlayLevel>();
    auto& source = m.gameObject().AddComponent<AudioSource>();
    source.playOnAwake = false;
    // A low starting volume shows that the component sets it to 1 itself.
    source.volume = 0.2f;
    m.SaundLevel = &source;
    m.Aidio1 = &talk;
    m.AudioText1 = &w.Create("Caption");
    m.AudioText1->SetActive(false);
    w.Tick();
    m.Sobitie1();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip.get(), &talk);
    EXPECT_FLOAT_EQ(source.volume, 1);
    EXPECT_TRUE(m.AudioText1->activeSelf());
    // Longer than the 4 s clip, so the source has stopped by itself, while nothing hides the
    // caption.
    w.RunFor(5);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(m.AudioText1->activeSelf()) << "the caption stays";
}

// The collider that takes the use is on a different object from the animation and the sound, so
// each must be reached through its own reference.
TEST(ClockAnim, OpensOnceAndTakesItsUseVolumeAway) {
    test::TestWorld w = test::CodeWorld();
    AnimationClip open;
    open.name = "ClockOpen";
    open.length = 1;
    AudioClip sound;
    sound.name = "creak";
    sound.length = 1;
    auto& m = w.Create("Clock").AddComponent<game::ClockAnim>();
    m.TriggerClock = &w.Create("Use");
    Collider& use = m.TriggerClock->AddComponent<BoxCollider>();
    m.ClockAnimationRoot = &w.Create("ClockRoot");
    Animation& anim = m.ClockAnimationRoot->AddComponent<Animation>();
    AudioSource& audio = m.ClockAnimationRoot->AddComponent<AudioSource>();
    audio.playOnAwake = false;
    m.ClockOpen = &open;
    m.openSound = &sound;
    w.Tick();
    m.Picap();
    EXPECT_FALSE(use.enabled());
    EXPECT_EQ(anim.clip.get(), &open);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_EQ(audio.clip.get(), &sound);
    EXPECT_TRUE(audio.isPlaying());
}

// The stages are separate objects, so switching off the timer's object stops the sequence without
// hiding those already shown.
TEST(DustTimer, StagesEveryThreeSecondsAndStopsWhereItIsWhenSwitchedOff) {
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted);
        test::TestWorld w = test::CodeWorld();
        auto& m = w.Create("Dust").AddComponent<game::DustTimer>();
        GameObject* d[5];
        for (int i = 0; i < 5; ++i) {
            d[i] = &w.Create("Dust" + std::to_string(i + 1));
            d[i]->SetActive(false);
        }
        m.Dust1 = d[0];
        m.Dust2 = d[1];
        m.Dust3 = d[2];
        m.Dust4 = d[3];
        m.Dust5 = d[4];
        w.Tick();
        // Counts the active stages from the first on and fails if one is active after a gap. With
        // Dust1 and Dust3 on but Dust2 off, it returns 1 and reports index 2.
        auto shown = [&] {
            int n = 0;
            while (n < 5 && d[n]->activeSelf()) ++n;
            for (int i = n; i < 5; ++i) EXPECT_FALSE(d[i]->activeSelf()) << i;
            return n;
        };
        // The first stage comes with the start, not after the first 3 s.
        EXPECT_EQ(shown(), 1);
        w.RunFor(3.05);
        EXPECT_EQ(shown(), 2);
        if (interrupted) {
            m.gameObject().SetActive(false);
            w.RunFor(10);
            EXPECT_EQ(shown(), 2) << "the stages shown stay, no more come";
            continue;
        }
        // About 9 s in, with stages at 0, 3, 6 and 9 s, so four are shown; the last comes at 12 s.
        w.RunFor(6);
        EXPECT_EQ(shown(), 4);
        w.RunFor(3);
        EXPECT_EQ(shown(), 5);
    }
}

}  // namespace
