// A monster's sight in real physics worlds: a trigger sphere for the field of view, walls on a
// blocker layer, sphere sweeps to the provider's visibility points.
#include <gtest/gtest.h>

#include "game/monsters/sensors/VisualSensor.h"
#include "support/Game.h"

using namespace engine;
using Sensors::VisualSensor;
using Sensors::VisualSensorDataProvider;
using sensortest::Recorder;

namespace {

// A provider that can refuse to be perceived, as the detection hook allows.
class ShyProvider : public VisualSensorDataProvider {
  public:
    bool hiding = false;
    bool IsDetecting(Sensor&) override { return !hiding; }
};

struct Sight : sensortest::SensorWorld {
    VisualSensor* sensor = nullptr;
    Recorder<VisualSensorDataProvider> seen, lost;

    // The monster's eye at `eye`, seeing everything within `range` that no blocker hides.
    void MakeMonster(Vec3 eye = {0, 2, 0}, float range = 10) {
        monster.transform().SetPosition(eye);
        sensortest::Volume(monster, range);
        sensor = &monster.Add<VisualSensor>();
        sensor->visibilityBlockers = sensortest::kBlockers;
        seen.Listen(sensor->OnBecomeVisible());
        lost.Listen(sensor->OnBecomeInvisible());
    }
    template <class P = VisualSensorDataProvider>
    P& MakeProvider(Vec3 at, std::vector<Vec3> points = {{0, 0, 0}}) {
        auto& go = w.Create("Player");
        go.transform().SetPosition(at);
        sensortest::Body(go);
        auto& p = go.Add<P>();
        p.visibilityPoints = std::move(points);
        return p;
    }
};

}  // namespace

TEST_F(Sight, HiddenBehindAWallNothingIsRaisedThenSteppingOutIsSeenOnce) {
    MakeMonster();
    sensortest::Wall(w, {0, 2, 3}, {4, 4, 0.2f});
    auto& p = MakeProvider({0, 2, 6});
    ASSERT_TRUE(TickUntil([&] { return sensor->dataProviders.size() == 1; }));
    w.Tick(10);
    EXPECT_TRUE(seen.hits.empty());
    EXPECT_TRUE(lost.hits.empty());
    EXPECT_EQ(sensor->VisibleCount(), 0);

    p.transform().SetPosition({6, 2, 6});  // out from behind the wall, still in range
    w.Tick();
    ASSERT_EQ(seen.hits.size(), 1u);
    EXPECT_EQ(seen.hits[0].provider, &p);
    EXPECT_EQ(seen.hits[0].frame, frame());  // the very next pass
    EXPECT_EQ(sensor->GetVisible(0), &p);

    w.Tick(20);
    EXPECT_EQ(seen.hits.size(), 1u);  // no event while nothing changes
    EXPECT_TRUE(lost.hits.empty());
    ASSERT_EQ(sensor->potentiallyVisible.size(), 1u);
    EXPECT_EQ(sensor->VisibleCount(), 1);

    p.transform().SetPosition({0, 2, 6});  // back behind the wall, still inside the volume
    w.Tick();
    ASSERT_EQ(lost.hits.size(), 1u);
    EXPECT_EQ(lost.hits[0].frame, frame());
    EXPECT_TRUE(sensor->potentiallyVisible.empty());
    EXPECT_EQ(sensor->VisibleCount(), 0);
    w.Tick(10);
    EXPECT_EQ(lost.hits.size(), 1u);
    EXPECT_EQ(seen.hits.size(), 1u);
}

TEST(SightPoints, OneClearPointOfSeveralIsEnough) {
    sensortest::RegisterClasses();
    // A low wall hides the provider's feet; its head shows above. The sweeps are spheres of
    // `minHole`: a sight line that passes the wall's top closer than that is blocked.
    const Vec3 feet{0, 0, 0}, head{0, 4, 0}, chin{0, 1.5f, 0};
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        float minHole;
        Vec3 scale;
        bool seen;
    };
    const Case cases[] = {
        {"feet only", {feet}, 0.3f, {1, 1, 1}, false},
        {"head only", {head}, 0.3f, {1, 1, 1}, true},
        {"feet, then head", {feet, head}, 0.3f, {1, 1, 1}, true},
        {"head, then feet", {head, feet}, 0.3f, {1, 1, 1}, true},
        {"feet twice", {feet, feet}, 0.3f, {1, 1, 1}, false},
        {"no points", {}, 0.3f, {1, 1, 1}, false},
        {"chin, grazing the top with a wide sweep", {chin}, 0.3f, {1, 1, 1}, false},
        {"chin, grazing the top with a thin sweep", {chin}, 0.1f, {1, 1, 1}, true},
        {"chin of a provider scaled up", {chin}, 0.3f, {1, 2, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld cw;
        auto& m = cw.Create("Monster");
        m.transform().SetPosition({0, 2, 0});
        sensortest::Volume(m, 10);
        auto& s = m.Add<VisualSensor>();
        s.visibilityBlockers = sensortest::kBlockers;
        s.minHole = c.minHole;
        Recorder<VisualSensorDataProvider> rec;
        rec.Listen(s.OnBecomeVisible());
        sensortest::Wall(cw, {0, 0.25f, 3}, {4, 2.5f, 0.2f});  // top at 1.5
        auto& go = cw.Create("Player");
        go.transform().SetPosition({0, 0, 6});
        go.transform().SetLocalScale(c.scale);
        sensortest::Body(go);
        auto& p = go.Add<VisualSensorDataProvider>();
        p.visibilityPoints = c.points;
        cw.Tick(10);
        ASSERT_EQ(s.dataProviders.size(), 1u);
        EXPECT_EQ(rec.hits.size(), c.seen ? 1u : 0u);
        EXPECT_EQ(s.VisibleCount(), c.seen ? 1 : 0);
    }
}

TEST_F(Sight, LeavingTheVolumeWhileSeenIsReportedAtOnceFromTheExit) {
    MakeMonster();
    auto& p = MakeProvider({4, 2, 4});
    ASSERT_TRUE(TickUntil([&] { return seen.hits.size() == 1; }));
    // What the sensor shows when the loss is raised: the exit step leaves `visible` alone, the
    // pass would have emptied it first.
    int visibleAtLoss = -1;
    size_t candidatesAtLoss = 99;
    sensor->OnBecomeInvisible().AddListener([&](VisualSensorDataProvider*) {
        visibleAtLoss = sensor->VisibleCount();
        candidatesAtLoss = sensor->dataProviders.size();
    });
    p.transform().SetPosition({40, 2, 40});  // in plain sight, but out of the volume
    ASSERT_TRUE(TickUntil([&] { return !lost.hits.empty(); }));
    EXPECT_EQ(lost.hits[0].provider, &p);
    EXPECT_EQ(visibleAtLoss, 1);
    EXPECT_EQ(candidatesAtLoss, 1u);  // it is dropped from the candidates after the event
    EXPECT_TRUE(sensor->dataProviders.empty());
    EXPECT_TRUE(sensor->potentiallyVisible.empty());
    EXPECT_EQ(sensor->VisibleCount(), 0);  // the pass of that frame found nobody
    w.Tick(10);
    EXPECT_EQ(lost.hits.size(), 1u);
    EXPECT_EQ(seen.hits.size(), 1u);
}

TEST_F(Sight, TwoCollidersOfOneObjectListItOnce) {
    MakeMonster();
    auto& p = MakeProvider({4, 2, 4});
    p.gameObject().Add<BoxCollider>().size = {0.5f, 2, 0.5f};
    w.Tick(10);
    ASSERT_EQ(sensor->dataProviders.size(), 1u);
    EXPECT_EQ(sensor->dataProviders[0].get(), &p);
    EXPECT_EQ(seen.hits.size(), 1u);
    EXPECT_EQ(sensor->VisibleCount(), 1);
    EXPECT_EQ(sensor->potentiallyVisible.size(), 1u);
}

TEST_F(Sight, ADestroyedProviderIsNeverReportedInvisible) {
    MakeMonster();
    auto& p = MakeProvider({4, 2, 4});
    ASSERT_TRUE(TickUntil([&] { return seen.hits.size() == 1; }));
    Destroy(p.gameObject());
    w.Tick(20);
    EXPECT_TRUE(lost.hits.empty());
    EXPECT_EQ(sensor->VisibleCount(), 0);
    // Its entries stay, read as missing and are skipped.
    ASSERT_EQ(sensor->dataProviders.size(), 1u);
    EXPECT_FALSE(sensor->dataProviders[0]);
    ASSERT_EQ(sensor->potentiallyVisible.size(), 1u);
    EXPECT_FALSE(sensor->potentiallyVisible[0]);
    EXPECT_EQ(w.log().ErrorCount(), 0u);
}

TEST_F(Sight, AProviderThatRefusesDetectionIsLostAndFoundAgain) {
    MakeMonster();
    auto& p = MakeProvider<ShyProvider>({4, 2, 4});
    ASSERT_TRUE(TickUntil([&] { return seen.hits.size() == 1; }));
    p.hiding = true;
    w.Tick(5);
    ASSERT_EQ(lost.hits.size(), 1u);
    EXPECT_EQ(sensor->VisibleCount(), 0);
    p.hiding = false;
    w.Tick(5);
    EXPECT_EQ(seen.hits.size(), 2u);
    EXPECT_EQ(lost.hits.size(), 1u);
}

TEST_F(Sight, GetVisibleGivesNoneOutsideTheLatestPass) {
    MakeMonster();
    auto& p = MakeProvider({4, 2, 4});
    auto& q = MakeProvider({-4, 2, 4});
    w.Tick(10);
    ASSERT_EQ(sensor->VisibleCount(), 2);
    struct Case {
        int index;
        bool some;
    };
    for (Case c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{2, false}, Case{99, false}})
        EXPECT_EQ(sensor->GetVisible(c.index) != nullptr, c.some) << c.index;
    std::vector<VisualSensorDataProvider*> both{sensor->GetVisible(0), sensor->GetVisible(1)};
    EXPECT_NE(std::find(both.begin(), both.end(), &p), both.end());
    EXPECT_NE(std::find(both.begin(), both.end(), &q), both.end());
}

TEST_F(Sight, ListenersMayChangeTheCandidatesDuringThePass) {
    MakeMonster();
    auto& p = MakeProvider({4, 2, 4});
    auto& q = MakeProvider({-4, 2, 4});
    // The first one seen empties the list: the pass must end there without reading past it.
    size_t candidates = 0;
    sensor->OnBecomeVisible().AddListener([&](VisualSensorDataProvider*) {
        candidates = sensor->dataProviders.size();
        sensor->dataProviders.clear();
    });
    w.Tick(10);
    EXPECT_EQ(candidates, 2u);
    ASSERT_EQ(seen.hits.size(), 1u);
    EXPECT_TRUE(seen.hits[0].provider == &p || seen.hits[0].provider == &q);
    EXPECT_EQ(w.log().ErrorCount(), 0u);
}
