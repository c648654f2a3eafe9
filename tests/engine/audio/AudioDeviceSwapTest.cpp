/*
 * Swaps a recording sound card into a mixer and checks that it takes over the volume and pause
 * already set, then gets the voices a source starts. Those voices live on the new card alone and
 * leave it as their clips end.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"

using namespace engine;

namespace {

// A sound card stand-in: what it was told to start, by clip.
struct RecordingDevice : NullAudioDevice {
    std::vector<std::string> started;
    VoiceId Start(const VoiceStart& v) override {
        started.push_back(v.clip);
        // The null device still keeps the voice, so voices are counted and run out as usual.
        return NullAudioDevice::Start(v);
    }
};

TEST(AudioDeviceSwap, SourcesPlayOnTheDeviceSwappedInWithTheMixersVolumeAndPause) {
    audiotest::Speaker s;
    AudioMixer& mixer = s.w.app().Get<AudioMixer>();
    // Set before the swap, so UseDevice has to carry both values over.
    mixer.SetVolume(0.4f);
    mixer.SetPaused(true);
    RecordingDevice card;
    mixer.UseDevice(card);
    EXPECT_FLOAT_EQ(card.masterVolume, 0.4f);
    EXPECT_TRUE(card.pausedAll);
    mixer.SetPaused(false);

    s.source->Play();
    s.source->PlayOneShot(&s.clip);
    ASSERT_EQ(card.started, (std::vector<std::string>{"hum", "hum"}))
        << "the device is told which clip each voice plays";
    EXPECT_EQ(card.voiceCount(), 2u);
    EXPECT_EQ(s.device().voiceCount(), 0u) << "nothing is left on the null device";
    s.w.Tick();
    EXPECT_TRUE(s.source->isPlaying());
    s.RealSecondsUntilSilent();
    EXPECT_EQ(card.voiceCount(), 0u);
}

}  // namespace
