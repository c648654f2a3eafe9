/*
 * Follows a source's sounds from start to end: pitch, looping, delay, pause, restart, seeking,
 * stopping, switching off and destruction. Tests act on the Speaker's source, let frames pass,
 * then compare the source's own state with the "sound-played" and "sound-stopped" traces and with
 * the number of voices on the device. A sound that ends or is stopped must leave no voice behind.
 * Lengths are in real seconds, with about a frame of tolerance.
 */
#include <gtest/gtest.h>

#include <limits>

#include "AudioTestSupport.h"

using namespace audiotest;

namespace {
struct EndCase {
    float length, pitch;
    double seconds;  // real seconds until the clip ends
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.length << " s at pitch " << c.pitch;
}
class ClipEnd : public ::testing::TestWithParam<EndCase> {};
}  // namespace

// The clip takes length / |pitch|: 0.6 s at pitch 1.5 ends after 0.4 s. At its end the play head
// returns to 0, the stop is traced once and the voice is released.
TEST_P(ClipEnd, EndsAfterItsLengthOverItsPitch) {
    auto c = GetParam();
    Speaker s(c.length);
    s.source->pitch = c.pitch;
    s.source->Play();
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_NEAR(s.RealSecondsUntilSilent(), c.seconds, kFrame + 1e-9);
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_FLOAT_EQ(s.source->time(), 0);
    EXPECT_EQ(s.Traced("sound-stopped", "hum"), 1);
    EXPECT_EQ(s.device().voiceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pitches, ClipEnd,
                         ::testing::Values(EndCase{1, 1, 1}, EndCase{1, 2, 0.5},
                                           EndCase{2, 0.5f, 4}, EndCase{0.6f, 1.5f, 0.4},
                                           EndCase{1, 0.3f, 1 / 0.3},
                                           EndCase{1, -2, 0.5}));  // backwards: same rate

// NaN and infinity behave like pitch 0: the source counts as playing but its play head stays put,
// so a bad value can't spoil the time or end the clip.
TEST(ClipEnd, AZeroOrInvalidPitchHoldsTheClip) {
    for (float pitch :
         {0.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Speaker s(0.5f);
        s.source->pitch = pitch;
        s.source->Play();
        s.w.RunFor(2);
        EXPECT_TRUE(s.source->isPlaying()) << pitch;
        EXPECT_FLOAT_EQ(s.source->time(), 0) << pitch;
    }
}

namespace {
struct LoopCase {
    float pitch;
    double runFor;
    float time;  // where in the 0.5 s clip it is then
};
class Loop : public ::testing::TestWithParam<LoopCase> {};
}  // namespace

TEST_P(Loop, WrapsAndKeepsPlaying) {
    auto c = GetParam();
    Speaker s(0.5f);
    s.source->loop = true;
    s.source->pitch = c.pitch;
    s.source->Play();
    s.w.RunFor(c.runFor);
    EXPECT_TRUE(s.source->isPlaying());
    // The position is runFor * pitch, wrapped at 0.5: 1.2 s at pitch 2 is 2.4 s of clip, which
    // lands on 0.4. The tolerance grows with pitch because one frame then moves the play head
    // further.
    EXPECT_NEAR(s.source->time(), c.time, 2 * kFrame * c.pitch);
    // Wrapping round is not a stop, so nothing is traced for it.
    EXPECT_EQ(s.Traced("sound-stopped", "hum"), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, Loop,
                         ::testing::Values(LoopCase{1, 1.2, 0.2f}, LoopCase{2, 1.2, 0.4f},
                                           LoopCase{0.5f, 1.3, 0.15f}));

// The current round is finished, not cut off: with 0.2 s of it played, 0.3 s remain.
TEST(Loop, TurningLoopOffLetsTheClipRunOut) {
    Speaker s(0.5f);
    s.source->loop = true;
    s.source->Play();
    s.w.RunFor(0.7);  // 0.2 into the second round
    s.source->loop = false;
    EXPECT_NEAR(s.RealSecondsUntilSilent(), 0.3, kFrame + 1e-9);
}

// The start is traced when the sound begins, not when PlayDelayed is called. After 0.6 s in all,
// the 0.5 s delay leaves the clip 0.1 s in, with 0.9 s to go.
TEST(PlayDelayed, StartsLateAndCountsAsPlayingMeanwhile) {
    Speaker s(1);
    s.source->PlayDelayed(0.5f);
    s.w.RunFor(0.4);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_FLOAT_EQ(s.source->time(), 0);
    EXPECT_EQ(s.Traced("sound-played", "hum"), 0) << "not sounding yet";
    s.w.RunFor(0.2);
    EXPECT_EQ(s.Traced("sound-played", "hum"), 1);
    EXPECT_NEAR(s.source->time(), 0.1, kFrame + 1e-6);
    EXPECT_NEAR(s.RealSecondsUntilSilent(), 0.9, kFrame + 1e-9);
}

// The call is dropped as a whole; the clip does not start at once instead.
TEST(PlayDelayed, ANegativeDelayIsRefusedWithAWarning) {
    Speaker s(1);
    s.source->PlayDelayed(-1);
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_TRUE(s.w.log().Contains("PlayDelayed"));
}

// The sound never began, so stopping it leaves neither a start nor a stop in the trace, and the
// cancelled start does not come later.
TEST(PlayDelayed, StopBeforeTheStartTracesNothing) {
    Speaker s(1);
    s.source->PlayDelayed(0.5f);
    s.w.RunFor(0.2);
    s.source->Stop();
    s.w.RunFor(1);
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.Traced("sound-played", "hum"), 0);
    EXPECT_EQ(s.Traced("sound-stopped", "hum"), 0);
}

// A paused source is not playing but keeps its place, and UnPause goes on from there with the rest
// of the clip.
TEST(Pause, KeepsTheTimeUntilUnPaused) {
    Speaker s(1);
    s.source->Play();
    s.w.RunFor(0.3);
    s.source->Pause();
    float at = s.source->time();
    EXPECT_NEAR(at, 0.3, kFrame + 1e-6);
    s.w.RunFor(1);
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_TRUE(s.source->paused());
    EXPECT_FLOAT_EQ(s.source->time(), at);
    s.source->UnPause();
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_NEAR(s.RealSecondsUntilSilent(), 1 - at, kFrame + 1e-6);
}

TEST(Pause, HoldsTheOneShotsToo) {
    Speaker s(1);
    AudioClip knock;
    knock.name = "knock";
    knock.length = 0.2f;
    s.source->PlayOneShot(&knock);
    s.source->Pause();
    // Five times the knock's 0.2 s, so it would be long gone if the pause did not hold it.
    s.w.RunFor(1);
    EXPECT_EQ(s.source->oneShotsPlaying(), 1);
    s.source->UnPause();
    s.w.RunFor(0.25);
    EXPECT_EQ(s.source->oneShotsPlaying(), 0);
}

// Both sounds are longer than the 0.1 s run, so Stop is what ends them, each with a trace of its
// own. The play head goes back to 0.
TEST(Stop, SilencesEverythingAndTracesEachSound) {
    Speaker s(1);
    AudioClip knock;
    knock.name = "knock";
    knock.length = 2;
    s.source->Play();
    s.source->PlayOneShot(&knock, 0.5f);
    s.w.RunFor(0.1);
    s.source->Stop();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.source->oneShotsPlaying(), 0);
    EXPECT_FLOAT_EQ(s.source->time(), 0);
    EXPECT_EQ(s.Traced("sound-stopped", "hum"), 1);
    EXPECT_EQ(s.Traced("sound-stopped", "knock"), 1);
    EXPECT_EQ(s.device().voiceCount(), 0u);
    s.source->Stop();  // nothing left to stop
    // Still the two from before: a Stop with nothing playing traces nothing.
    EXPECT_EQ(s.w.trace().OfKind("sound-stopped").size(), 2u);
}

// A second Play replaces the voice rather than adding one, so the count stays at 1 and the full
// second is ahead again. One-shots, in contrast, overlap.
TEST(Play, AgainRestartsTheClip) {
    Speaker s(1);
    s.source->Play();
    s.w.RunFor(0.5);
    s.source->Play();
    EXPECT_FLOAT_EQ(s.source->time(), 0);
    EXPECT_EQ(s.Traced("sound-played", "hum"), 2);
    EXPECT_EQ(s.device().voiceCount(), 1u);
    EXPECT_NEAR(s.RealSecondsUntilSilent(), 1, kFrame + 1e-9);
}

// The call is still traced, as "(no clip)", so a source left without a clip shows up in the trace.
TEST(Play, WithoutAClipPlaysNothing) {
    Speaker s(1);
    s.source->clip = nullptr;
    s.source->Play();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.Traced("sound-played", "(no clip)"), 1);
}

namespace {
struct SwitchCase {
    bool wholeObject;  // else only the component
    bool playOnAwake;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << (c.wholeObject ? "object" : "component") << (c.playOnAwake ? ", play on awake" : "");
}
class SwitchedOff : public ::testing::TestWithParam<SwitchCase> {};
}  // namespace

// Switching off the object or just the component has the same effect. Both sounds stop at once,
// and as the one-shot uses the same clip, "hum" is traced twice.
TEST_P(SwitchedOff, StopsAndPlaysOnAwakeAgainWhenBackOn) {
    auto c = GetParam();
    Speaker s(1);
    s.source->playOnAwake = c.playOnAwake;
    s.source->Play();
    s.source->PlayOneShot(&s.clip);
    s.w.RunFor(0.3);
    auto turn = [&](bool on) {
        if (c.wholeObject)
            s.source->gameObject().SetActive(on);
        else
            s.source->SetEnabled(on);
    };
    turn(false);
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.device().voiceCount(), 0u);
    EXPECT_EQ(s.Traced("sound-stopped", "hum"), 2);
    turn(true);
    // Only playOnAwake brings the clip back, from its beginning; a source that was merely playing
    // before stays silent.
    EXPECT_EQ(s.source->isPlaying(), c.playOnAwake);
    EXPECT_FLOAT_EQ(s.source->time(), 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchedOff,
                         ::testing::Values(SwitchCase{true, true}, SwitchCase{true, false},
                                           SwitchCase{false, true}, SwitchCase{false, false}));

TEST(Play, OnAwakeStartsTheClip) {
    test::TestWorld w(TenMsFrames());
    auto& obj = w.Create("Radio");
    // Inactive while the source is added, so that it wakes only after its clip is set.
    obj.SetActive(false);
    AudioClip clip;
    clip.name = "static";
    clip.length = 1;
    auto& src = obj.Add<AudioSource>();
    src.clip = &clip;
    EXPECT_FALSE(src.isPlaying());
    obj.SetActive(true);
    EXPECT_TRUE(src.isPlaying());
}

namespace {
struct DetailCase {
    float pitch, volumeScale;
    bool oneShot;
    const char* detail;
};
class SoundTrace : public ::testing::TestWithParam<DetailCase> {};
}  // namespace

// Scale and pitch are added to the clip's name only where they differ from 1, the scale first:
// "hum x0.5 pitch 1.25".
TEST_P(SoundTrace, NamesTheClipWithItsScaleAndPitch) {
    auto c = GetParam();
    Speaker s(1);
    s.source->pitch = c.pitch;
    if (c.oneShot)
        s.source->PlayOneShot(&s.clip, c.volumeScale);
    else
        s.source->Play();
    auto played = s.w.trace().OfKind("sound-played");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].subject, "Speaker");
    EXPECT_EQ(played[0].detail, c.detail);
}

INSTANTIATE_TEST_SUITE_P(Details, SoundTrace,
                         ::testing::Values(DetailCase{1, 1, false, "hum"},
                                           DetailCase{0.3f, 1, false, "hum pitch 0.3"},
                                           DetailCase{1, 0.7f, true, "hum x0.7"},
                                           DetailCase{1.25f, 0.5f, true, "hum x0.5 pitch 1.25"}));

// A time set on a stopped source is where the next Play starts, and it serves for that one start.
// From 0.75 s of a 1 s clip, 0.25 s remain. On a playing source it moves the play head directly.
TEST(SetTime, MovesThePlayHeadAndSetsTheNextStart) {
    Speaker s(1);
    s.source->SetTime(0.75f);
    EXPECT_FLOAT_EQ(s.source->time(), 0.75f);
    s.source->Play();
    EXPECT_FLOAT_EQ(s.source->time(), 0.75f);
    EXPECT_NEAR(s.RealSecondsUntilSilent(), 0.25, kFrame + 1e-6);
    s.source->Play();  // a later Play starts from the beginning again
    s.source->SetTime(0.5f);
    EXPECT_FLOAT_EQ(s.source->time(), 0.5f);
    s.source->SetTime(-1);  // refused
    EXPECT_FLOAT_EQ(s.source->time(), 0.5f);
}

TEST(Destroy, StopsTheSourcesVoices) {
    Speaker s(5);
    s.source->Play();
    s.source->PlayOneShot(&s.clip);
    EXPECT_EQ(s.device().voiceCount(), 2u);
    s.w.world().Destroy(s.source->gameObject());
    // The voices are checked only after two frames, which gives the destruction time to be carried
    // out.
    s.w.Tick(2);
    EXPECT_EQ(s.device().voiceCount(), 0u);
}

// Reads the play state through the class description, where values come back as text, and checks
// that the playback methods can be found by name.
TEST(Describe, ShowsPlayStateByName) {
    Speaker s(1);
    const ClassInfo* info = s.source->classInfo();
    ASSERT_NE(info, nullptr);
    auto prop = [&](const char* name) -> const PropertyInfo* {
        for (auto& p : info->properties)
            if (p.name == name) return &p;
        // Null for an unknown name, which the assertions below test before they use the getter.
        return nullptr;
    };
    ASSERT_NE(prop("isPlaying"), nullptr);
    ASSERT_NE(prop("time"), nullptr);
    EXPECT_EQ(prop("isPlaying")->get(s.source).ToString(), "false");
    s.source->Play();
    s.w.RunFor(0.5);
    EXPECT_EQ(prop("isPlaying")->get(s.source).ToString(), "true");
    for (const char* m : {"Play", "PlayDelayed", "Stop", "Pause", "UnPause", "SetTime"}) {
        bool found = false;
        for (auto& mi : info->methods) found |= mi.name == m;
        EXPECT_TRUE(found) << m;
    }
}
