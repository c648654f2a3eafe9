/*
 * Plays sources on the null audio device in simulated frames and checks how time scale, pitch,
 * pause, mute, volume and distance shape what is heard and for how long. A test builds a Speaker,
 * changes the source or the global listener state, lets frames pass, then reads the source's time
 * or the voice on the device. Voices are looked up by number in order of starting, so a clip
 * played first is 1 and a one-shot after it is 2. Durations are compared to within about a frame,
 * since time moves in whole frames.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"

using namespace audiotest;

namespace {
struct ScaleCase {
    float timeScale, pitch;
    double gameSeconds;  // game time the 1 s clip lasts
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << "time scale " << c.timeScale << ", pitch " << c.pitch;
}
class TimeScale : public ::testing::TestWithParam<ScaleCase> {};
}  // namespace

// Sounds run on real time; a game slows them with the time scale by giving them that pitch, as
// the finale does (time scale 0.3 and pitch 0.3: the clip keeps pace with the slowed game).
TEST_P(TimeScale, SlowsASoundThroughItsPitch) {
    auto c = GetParam();
    Speaker s(1);
    Time::SetTimeScale(c.timeScale);
    s.source->pitch = c.pitch;
    s.source->Play();
    double begin = s.w.time();
    s.RealSecondsUntilSilent();
    // Real length is 1 / pitch, and game time is that times the time scale. With both at 0.3 the
    // clip lasts 3.33 real seconds, which is 1 game second; with pitch left at 1 it lasts 1 real
    // second, or 0.3 of game time.
    EXPECT_NEAR(s.w.time() - begin, c.gameSeconds, kFrame + 1e-6);
    // The time scale is static, so it is put back to keep it from leaking into later tests.
    Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Finale, TimeScale,
                         ::testing::Values(ScaleCase{1, 1, 1}, ScaleCase{0.3f, 0.3f, 1},
                                           ScaleCase{0.3f, 1, 0.3}, ScaleCase{0.5f, 0.5f, 1}));

TEST(TimeScale, APitchChangeMidwayTakesEffectFromThatFrame) {
    Speaker s(1);
    s.source->Play();
    s.w.RunFor(0.5);
    s.source->pitch = 0.25f;  // the remaining 0.5 s of clip take 2 s
    EXPECT_NEAR(s.RealSecondsUntilSilent(), 2, kFrame + 1e-6);
}

TEST(Listener, PauseHoldsEverySourceAndKeepsThemPlaying) {
    Speaker s(1);
    auto& other = s.w.Create("Other").Add<AudioSource>();
    other.clip = &s.clip;
    s.source->Play();
    other.Play();
    s.w.RunFor(0.2);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    // Both positions are kept before the pause, to show that neither moves while 2 s go by.
    float a = s.source->time(), b = other.time();
    s.w.RunFor(2);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_TRUE(other.isPlaying());
    EXPECT_FLOAT_EQ(s.source->time(), a);
    EXPECT_FLOAT_EQ(other.time(), b);
    AudioListener::SetPause(false);
    // About 0.8 s is left, so the 2 s spent paused did not use up any of the clip.
    EXPECT_NEAR(s.RealSecondsUntilSilent(), 1 - a, kFrame + 1e-6);
}

TEST(Listener, VolumeIsGlobalAndKeptInRange) {
    Speaker s(1);
    // Volumes are clamped to 0..1: 2 becomes 1 and -1 becomes 0. The device shows the clamped
    // value without a frame in between.
    for (auto [set, got] : {std::pair{0.4f, 0.4f}, {2.f, 1.f}, {-1.f, 0.f}}) {
        AudioListener::SetVolume(set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), got);
        EXPECT_FLOAT_EQ(s.device().masterVolume, got);
    }
}

TEST(Listener, IsWhereTheDeviceHearsFrom) {
    Speaker s(1);
    auto& ears = s.w.Create("Ears");
    ears.Add<AudioListener>();
    ears.transform().SetPosition({3, 1, -2});
    s.source->gameObject().transform().SetPosition({0, 0, 5});
    s.source->spatialBlend = 1;
    s.source->Play();
    // One frame passes after everything is placed, and by then the device must know both the
    // listener's and the source's position.
    s.w.Tick();
    EXPECT_FLOAT_EQ(s.device().listenerPosition.x, 3);
    EXPECT_FLOAT_EQ(s.device().listenerPosition.z, -2);
    auto* v = s.device().Find(1);
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->position.z, 5);
    EXPECT_FLOAT_EQ(v->spatialBlend, 1);
}

namespace {
struct ShotCase {
    float volume, scale;
    bool mute;
    float heard;  // the voice's volume on the device
};
class OneShot : public ::testing::TestWithParam<ShotCase> {};
}  // namespace

// The 3 s clip outlasts the 0.4 s knock, so the single stop in the trace belongs to the one-shot.
// It still plays at 0.38 s and is gone at 0.42 s.
TEST_P(OneShot, PlaysAtTheScaledVolumeAndEndsOnItsOwn) {
    auto c = GetParam();
    Speaker s(3);
    AudioClip knock;
    knock.name = "knock";
    knock.length = 0.4f;
    s.source->volume = c.volume;
    s.source->mute = c.mute;
    s.source->Play();
    s.source->PlayOneShot(&knock, c.scale);
    EXPECT_EQ(s.source->oneShotsPlaying(), 1);
    // Volume times scale: 0.5 and 0.5 give 0.25, and mute gives 0 whatever the others are.
    EXPECT_FLOAT_EQ(s.device().Find(2)->volume, c.heard);
    EXPECT_EQ(s.source->clip.get(), &s.clip) << "a one-shot leaves the clip alone";
    s.w.RunFor(0.38);
    EXPECT_EQ(s.source->oneShotsPlaying(), 1);
    s.w.RunFor(0.04);
    EXPECT_EQ(s.source->oneShotsPlaying(), 0);
    EXPECT_EQ(s.w.trace().OfKind("sound-stopped").size(), 1u);
    EXPECT_TRUE(s.source->isPlaying()) << "the clip plays on";
}

INSTANTIATE_TEST_SUITE_P(Volumes, OneShot,
                         ::testing::Values(ShotCase{1, 1, false, 1},
                                           ShotCase{0.5f, 0.5f, false, 0.25f},
                                           ShotCase{0.8f, 1, true, 0}));

// The shots start at 0 and 0.5 s. At 1.02 s the first has ended and the second is 0.52 s in, which
// leaves 0.48 s.
TEST(OneShot, SeveralOverlapAndAloneMakeTheSourcePlay) {
    Speaker s(1);
    s.source->PlayOneShot(&s.clip);
    s.w.RunFor(0.5);
    s.source->PlayOneShot(&s.clip);
    EXPECT_EQ(s.source->oneShotsPlaying(), 2);
    EXPECT_TRUE(s.source->isPlaying());
    s.w.RunFor(0.52);
    EXPECT_EQ(s.source->oneShotsPlaying(), 1);
    EXPECT_NEAR(s.RealSecondsUntilSilent(), 0.48, kFrame + 1e-6);
}

// A null clip starts no voice, and the log warning names the call.
TEST(OneShot, WithoutAClipIsAWarning) {
    Speaker s(1);
    s.source->PlayOneShot(static_cast<AudioClip*>(nullptr));
    EXPECT_EQ(s.source->oneShotsPlaying(), 0);
    EXPECT_TRUE(s.w.log().Contains("PlayOneShot"));
}

// Mute only sets the voice's volume to 0; its time goes on. Unmuting therefore resumes at 0.4 s,
// not at the point of muting.
TEST(Mute, SilencesButKeepsTheTimeRunning) {
    Speaker s(1);
    s.source->Play();
    s.source->mute = true;
    s.w.RunFor(0.4);
    EXPECT_FLOAT_EQ(s.device().Find(1)->volume, 0);
    EXPECT_NEAR(s.source->time(), 0.4, kFrame + 1e-6);
    EXPECT_TRUE(s.source->isPlaying());
    s.source->mute = false;
    s.source->volume = 0.6f;
    s.w.Tick();
    EXPECT_FLOAT_EQ(s.device().Find(1)->volume, 0.6f);
    // The extra frame of tolerance covers the Tick above, which has already used up part of the
    // 0.6 s.
    EXPECT_NEAR(s.RealSecondsUntilSilent(), 0.6, 2 * kFrame + 1e-6);
}

TEST(Device, IsTheNullDeviceAsAService) {
    Speaker s(1);
    // The cast to the base type makes both sides the same pointer type, so the test compares
    // identity.
    EXPECT_EQ(&s.w.app().Get<AudioDevice>(), static_cast<AudioDevice*>(&s.device()));
}

namespace {
struct HeardCase {
    float blend, distance, heard;
};
void PrintTo(const HeardCase& c, std::ostream* os) {
    *os << "blend " << c.blend << " at " << c.distance;
}
class Heard : public ::testing::TestWithParam<HeardCase> {};
}  // namespace

// Volume 0.5, heard in full up to 2 m, held at its 20 m level beyond.
TEST_P(Heard, FallsOffWithDistanceForTheSpatialPart) {
    auto c = GetParam();
    Speaker s(5);
    s.w.Create("Ears").Add<AudioListener>();
    s.source->gameObject().transform().SetPosition({0, 0, c.distance});
    s.source->volume = 0.5f;
    s.source->spatialBlend = c.blend;
    s.source->minDistance = 2;
    s.source->maxDistance = 20;
    s.source->Play();
    s.w.Tick();
    EXPECT_NEAR(s.device().Heard(1), c.heard, 1e-5);
}

// The spatial level is volume * minDistance / distance: at 4 m, 0.5 * 2 / 4 = 0.25. At 40 m the
// distance is held at 20, giving 0.05. Blend mixes the flat and the spatial level, so half of each
// at 4 m is 0.375, and blend 0 ignores distance.
INSTANTIATE_TEST_SUITE_P(Distances, Heard,
                         ::testing::Values(HeardCase{0, 10, 0.5f}, HeardCase{1, 1, 0.5f},
                                           HeardCase{1, 4, 0.25f}, HeardCase{1, 40, 0.05f},
                                           HeardCase{0.5f, 4, 0.375f}));

TEST(Heard, NothingWhilePausedOrGone) {
    Speaker s(0.5f);
    s.source->Play();
    AudioListener::SetVolume(0.5f);
    // The source's full volume times the global 0.5.
    EXPECT_FLOAT_EQ(s.device().Heard(1), 0.5f);
    s.source->Pause();
    EXPECT_FLOAT_EQ(s.device().Heard(1), 0);
    s.source->UnPause();
    AudioListener::SetPause(true);
    EXPECT_FLOAT_EQ(s.device().Heard(1), 0);
    AudioListener::SetPause(false);
    s.w.RunFor(0.6);
    // The 0.5 s clip has run out, and a voice that is gone is heard at 0.
    EXPECT_FLOAT_EQ(s.device().Heard(1), 0);
}
