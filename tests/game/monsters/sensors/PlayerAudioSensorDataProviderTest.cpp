// The player's noise: loudness from distance and speed, through the framework's controller.
#include <gtest/gtest.h>

#include "game/monsters/sensors/AudioSensor.h"
#include "game/monsters/sensors/PlayerAudioSensorDataProvider.h"
#include "support/Game.h"

using namespace engine;
using Sensors::PlayerAudioSensorDataProvider;

namespace {

// Walks at a set velocity through the character controller, turning back every `turnFrames`.
class Walker : public Behaviour {
  public:
    Vec3 velocity;
    int turnFrames = 0;
    void Update() {
        if (turnFrames > 0 && ++frames_ % turnFrames == 0) velocity = -velocity;
        GetComponent<CharacterController>()->Move(velocity * Time::deltaTime());
    }

  private:
    int frames_ = 0;
};

struct PlayerNoise : ::testing::Test {
    sensortest::Registered registered;
    test::TestWorld w;

    // The player as the framework builds it: character controller, then the player's
    // controller, then the noise provider.
    PlayerAudioSensorDataProvider& MakePlayer(Vec3 at, Vec3 velocity = {}) {
        auto& go = w.Create("Player");
        go.transform().SetPosition(at);
        sensortest::Body(go);
        go.Add<framework::FirstPersonController>();
        go.Add<Walker>().velocity = velocity;
        return go.Add<PlayerAudioSensorDataProvider>();
    }
};

}  // namespace

TEST_F(PlayerNoise, LoudnessIsFalloffByDistanceTimesVolumeBySpeed) {
    // The default curves: 1 down to 0 over ten units; 0 up to 10 at five units a second.
    struct Case {
        float distance;
        Vec3 velocity;
        float expected;
    };
    const Case cases[] = {
        {0, {5, 0, 0}, 10},       // the only way to reach the default threshold
        {0, {0, 0, 0}, 0},        // standing still is silent at any distance
        {5, {2.5f, 0, 0}, 2.5f},  // half of each curve
        {2, {0, 0, 1}, 1.6f},     // 0.8 x 2
        {0, {0, -3, 4}, 10},      // the vertical part counts
        {0, {8, 0, 0}, 10},       // faster than the last key: its value
        {10, {5, 0, 0}, 0},       // at the last key of the falloff
        {25, {8, 0, 0}, 0},       // beyond the last key: its value
    };
    std::vector<PlayerAudioSensorDataProvider*> players;
    // Side by side near the origin, where positions keep their precision.
    float x = -20;
    for (const Case& c : cases) players.push_back(&MakePlayer({x += 5, 0, 0}, c.velocity));
    w.Tick(3);
    for (size_t i = 0; i < players.size(); ++i) {
        const Case& c = cases[i];
        auto& p = *players[i];
        ASSERT_TRUE(p.characterController);
        ASSERT_NEAR((p.characterController->velocity() - c.velocity).magnitude(), 0, 1e-3f);
        Vec3 listener = p.transform().position() + Vec3{c.distance, 0, 0};
        EXPECT_NEAR(p.GetVolume(listener), c.expected, 1e-3f)
            << "distance " << c.distance << ", speed " << c.velocity.magnitude();
    }
}

TEST_F(PlayerNoise, WithoutThePlayersControllerThePlayerIsSilent) {
    auto& go = w.Create("Player");
    sensortest::Body(go);
    go.Add<Walker>().velocity = {5, 0, 0};
    auto& p = go.Add<PlayerAudioSensorDataProvider>();
    w.Tick(3);
    EXPECT_FALSE(p.characterController);
    EXPECT_EQ(p.GetVolume(go.transform().position()), 0.f);

    // The controller is looked up when the provider is enabled, not on every query.
    auto& fpc = go.Add<framework::FirstPersonController>();
    w.Tick();
    EXPECT_EQ(p.GetVolume(go.transform().position()), 0.f);
    p.SetEnabled(false);
    p.SetEnabled(true);
    EXPECT_EQ(p.characterController.get(), &fpc);
    EXPECT_NEAR(p.GetVolume(go.transform().position()), 10.f, 1e-3f);
}

TEST_F(PlayerNoise, AMonsterHearsThePlayerRunningButNotStandingStill) {
    auto& monster = w.Create("Monster");
    sensortest::Volume(monster, 10);
    auto& ears = monster.Add<Sensors::AudioSensor>();
    ears.threshold = 3;
    int heard = 0;
    ears.OnDetected().AddListener([&](Sensors::AudioSensorDataProvider*) { ++heard; });

    // Four units away at five units a second: 0.6 x 10 = 6, loud enough.
    auto& runner = MakePlayer({0, 0, 4}, {5, 0, 0});
    runner.gameObject().GetComponent<Walker>()->turnFrames = 6;
    w.RunFor(1.5);
    EXPECT_GE(heard, 3);
    EXPECT_EQ(ears.dataProviders.size(), 1u);

    runner.gameObject().GetComponent<Walker>()->velocity = {};
    w.Tick(2);
    heard = 0;
    w.RunFor(1.5);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(ears.dataProviders.size(), 1u);
}
