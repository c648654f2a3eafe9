// A monster's hearing: one provider judged per frame, a 0.3-second pause between cycles.
#include <gtest/gtest.h>

#include "game/monsters/sensors/AudioSensor.h"
#include "support/Game.h"

using namespace engine;
using Sensors::AudioSensor;
using Sensors::AudioSensorDataProvider;
using sensortest::Recorder;

namespace {

// A provider of a set loudness, wherever the listener is.
class Noise : public AudioSensorDataProvider {
  public:
    float volume = 20;
    bool IsDetecting(Sensor&) override { return true; }
    float GetVolume(Vec3) override { return volume; }
};

// 0.3 seconds at the test world's 60 frames a second.
constexpr int64_t kPauseFrames = 18;

struct Hearing : sensortest::SensorWorld {
    AudioSensor* sensor = nullptr;
    Recorder<AudioSensorDataProvider> heard;

    void MakeMonster(float threshold = 10) {
        sensortest::Volume(monster, 5);
        sensor = &monster.Add<AudioSensor>();
        sensor->threshold = threshold;
        heard.Listen(sensor->OnDetected());
    }
    Noise& MakeNoise(Vec3 at, float volume = 20) {
        auto& go = w.Create("Noise");
        go.transform().SetPosition(at);
        sensortest::Body(go);
        auto& n = go.Add<Noise>();
        n.volume = volume;
        return n;
    }
};

}  // namespace

TEST(HearingThreshold, AProviderExactlyAtTheThresholdIsHeard) {
    sensortest::RegisterClasses();
    struct Case {
        float volume;
        bool heard;
    };
    for (Case c : {Case{9.999f, false}, Case{10, true}, Case{10.001f, true}, Case{0, false}}) {
        test::TestWorld cw;
        auto& m = cw.Create("Monster");
        sensortest::Volume(m, 5);
        auto& s = m.Add<AudioSensor>();
        Recorder<AudioSensorDataProvider> rec;
        rec.Listen(s.OnDetected());
        auto& go = cw.Create("Noise");
        go.transform().SetPosition({1, 0, 0});
        sensortest::Body(go);
        go.Add<Noise>().volume = c.volume;
        cw.RunFor(1);
        EXPECT_EQ(s.threshold, 10.f);
        ASSERT_EQ(s.dataProviders.size(), 1u) << c.volume;
        EXPECT_EQ(!rec.hits.empty(), c.heard) << c.volume;
    }
}

TEST_F(Hearing, OneProviderAFrameThenThePause) {
    MakeMonster();
    auto& a = MakeNoise({1, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return sensor->dataProviders.size() == 1; }));
    auto& b = MakeNoise({-1, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return sensor->dataProviders.size() == 2; }));
    heard.hits.clear();
    w.RunFor(2);
    ASSERT_GE(heard.hits.size(), 8u);
    // Find the start of a cycle (a), then expect a, b one frame apart, and the next a after
    // b's frame, the next-frame wait and the pause.
    size_t i = heard.hits[0].provider == &a ? 0 : 1;
    for (; i + 2 < heard.hits.size(); i += 2) {
        EXPECT_EQ(heard.hits[i].provider, &a);
        EXPECT_EQ(heard.hits[i + 1].provider, &b);
        EXPECT_EQ(heard.hits[i + 1].frame - heard.hits[i].frame, 1);
        EXPECT_EQ(heard.hits[i + 2].frame - heard.hits[i + 1].frame, 1 + kPauseFrames);
    }
}

TEST_F(Hearing, ALoudProviderIsHeardAgainEveryCycleAndNotAfterLeaving) {
    MakeMonster();
    auto& a = MakeNoise({1, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return !heard.hits.empty(); }));
    w.RunFor(1);
    ASSERT_GE(heard.hits.size(), 3u);
    for (size_t i = 1; i < heard.hits.size(); ++i)
        EXPECT_EQ(heard.hits[i].frame - heard.hits[i - 1].frame, 1 + kPauseFrames);
    a.transform().SetPosition({30, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return sensor->dataProviders.empty(); }));
    size_t before = heard.hits.size();
    w.RunFor(1);
    EXPECT_EQ(heard.hits.size(), before);
}

TEST_F(Hearing, ReEnablingStartsAFreshCycleAndKeepsTheProviders) {
    MakeMonster();
    auto& a = MakeNoise({1, 0, 0});
    MakeNoise({-1, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return sensor->dataProviders.size() == 2; }));
    ASSERT_TRUE(TickUntil([&] { return heard.Count(&a) > 0; }));
    w.Tick(5);  // into the pause
    ASSERT_TRUE(sensor->waitForSeconds.has_value());
    sensor->SetEnabled(false);
    EXPECT_FALSE(sensor->waitForSeconds.has_value());
    size_t before = heard.hits.size();
    w.RunFor(1);
    EXPECT_EQ(heard.hits.size(), before);  // silent while disabled
    EXPECT_EQ(sensor->dataProviders.size(), 2u);

    sensor->SetEnabled(true);
    EXPECT_TRUE(sensor->waitForSeconds.has_value());
    // The fresh cycle judges its first provider at once, the second on the next frame.
    ASSERT_EQ(heard.hits.size(), before + 1);
    EXPECT_EQ(heard.hits.back().frame, frame());
    w.Tick();
    ASSERT_EQ(heard.hits.size(), before + 2);
    // Then the pause, and one cycle only: the old one was stopped with the disable.
    w.Tick(static_cast<int>(kPauseFrames));
    EXPECT_EQ(heard.hits.size(), before + 2);
    w.Tick();
    EXPECT_EQ(heard.hits.size(), before + 3);
}

TEST_F(Hearing, DestroyedProvidersAreSkippedWithoutAFrameAndDroppedNextCycle) {
    MakeMonster();
    auto& a = MakeNoise({1, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return sensor->dataProviders.size() == 1; }));
    auto& b = MakeNoise({-1, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return sensor->dataProviders.size() == 2; }));
    auto& c = MakeNoise({0, 0, 1});
    ASSERT_TRUE(TickUntil([&] { return sensor->dataProviders.size() == 3; }));
    // When a is heard, b's provider goes; its collider stays, so nothing leaves the volume.
    bool armed = true;
    sensor->OnDetected().AddListener([&](AudioSensorDataProvider* p) {
        if (armed && p == &a) {
            armed = false;
            Destroy(b);
        }
    });
    heard.hits.clear();
    ASSERT_TRUE(TickUntil([&] { return heard.Count(&c) == 1; }, 60));
    ASSERT_EQ(heard.hits.size(), 2u);
    EXPECT_EQ(heard.hits[0].provider, &a);
    EXPECT_EQ(heard.hits[1].frame - heard.hits[0].frame, 1);  // b took no frame
    EXPECT_EQ(sensor->dataProviders.size(), 3u);              // dropped when the next cycle starts
    ASSERT_TRUE(TickUntil([&] { return heard.Count(&a) == 2; }, 60));
    EXPECT_EQ(sensor->dataProviders.size(), 2u);
    EXPECT_EQ(heard.hits.back().frame - heard.hits[1].frame, 1 + kPauseFrames);
    EXPECT_EQ(w.log().ErrorCount(), 0u);
}
