/*
 * Plays a clip and a one-shot together on one source and checks, through its Playable side, which
 * clip names are playing, whether anything is, and how that is described. The answers are read at
 * set moments on the unscaled clock, then again around stop and pause.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Playable.h"
#include "support/World.h"

using namespace engine;

namespace {

struct Moment {
    double at;  // seconds since the source started
    bool hum, creak, any;
    const char* described;
};

TEST(AudioSourcePlayable, AnswersByClipNameAsItsClipsPlayAndEnd) {
    test::TestWorld w;
    AudioClip hum, creak;
    hum.name = "hum";
    hum.length = 1;
    creak.name = "creak";
    creak.length = 0.5f;
    auto& src = w.Create("Radio").AddComponent<AudioSource>();
    src.clip = &hum;
    // Found through the component, the way a script's check finds it.
    const Playable* p = dynamic_cast<const Playable*>(static_cast<Component*>(&src));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->IsPlayingAny());
    EXPECT_EQ(p->DescribePlaying(), "stopped");

    src.Play();
    src.PlayOneShot(&creak);
    const double start = w.app().time().unscaledTime;
    // The creak ends at 0.5 s and the hum at 1 s, so the later moments lie 0.1 s past each end,
    // clear of frame rounding.
    const Moment moments[] = {
        {0.1, true, true, true, "playing 'hum', one-shot 'creak'"},
        {0.6, true, false, true, "playing 'hum'"},
        {1.1, false, false, false, "stopped"},
    };
    for (auto& m : moments) {
        // Runs only the gap left to the moment, measured from the clock, so rounding to frames
        // does not add up.
        w.RunFor(start + m.at - w.app().time().unscaledTime);
        EXPECT_EQ(p->IsPlayingClip("hum"), m.hum) << m.at;
        EXPECT_EQ(p->IsPlayingClip("creak"), m.creak) << m.at;
        EXPECT_EQ(p->IsPlayingAny(), m.any) << m.at;
        EXPECT_EQ(p->DescribePlaying(), m.described) << m.at;
    }
    // A one-shot alone, and a paused clip, which is not playing.
    src.PlayOneShot(&creak);
    EXPECT_EQ(p->DescribePlaying(), "playing one-shot 'creak'");
    // Clears the one-shot, so the checks below see the clip alone.
    src.Stop();
    src.Play();
    src.Pause();
    EXPECT_FALSE(p->IsPlayingClip("hum"));
    src.UnPause();
    EXPECT_TRUE(p->IsPlayingClip("hum"));
}

}  // namespace
