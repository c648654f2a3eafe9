// Trigger owners switched off: the sensors' volumes hear the end of every contact, so their
// lists never keep stale entries and a provider walking back in is reported again; providers
// being destroyed are skipped, never reported.
#include <gtest/gtest.h>

#include <functional>

#include "game/monsters/sensors/TouchSensor.h"
#include "game/monsters/sensors/VisualSensor.h"
#include "support/Game.h"

using namespace engine;
using Sensors::TouchSensor;
using Sensors::TouchSensorDataProvider;
using Sensors::VisualSensor;
using Sensors::VisualSensorDataProvider;
using sensortest::Recorder;

namespace {

struct Owner : sensortest::SensorWorld {
    GameObject& head = MakeHead();
    Collider& volume = sensortest::Volume(head, 2);
    TouchSensor& touch = head.Add<TouchSensor>();
    VisualSensor& sight = head.Add<VisualSensor>();
    Recorder<TouchSensorDataProvider> started, ended;
    GameObject& player = w.Create("Player");
    TouchSensorDataProvider* toucher = nullptr;
    VisualSensorDataProvider* seen = nullptr;

    GameObject& MakeHead() {
        auto& h = w.Create("Head");
        h.transform().SetParent(&monster.transform(), false);
        return h;
    }
    void SetUp() override {
        started.Listen(touch.OnTouchStart());
        ended.Listen(touch.OnTouchEnd());
        player.transform().SetPosition({1, 0, 0});
        sensortest::Body(player);
        toucher = &player.Add<TouchSensorDataProvider>();
        seen = &player.Add<VisualSensorDataProvider>();
        w.Tick(4);
    }
};

}  // namespace

TEST_F(Owner, SwitchedOffItsVolumeForgetsWhatIsInsideAndReportsItAgainWhenBack) {
    struct Case {
        const char* name;
        std::function<void(Owner&, bool on)> switchTo;
    };
    const Case cases[] = {
        {"its object", [](Owner& o, bool on) { o.head.SetActive(on); }},
        {"a parent", [](Owner& o, bool on) { o.monster.SetActive(on); }},
        {"its collider", [](Owner& o, bool on) { o.volume.SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(touch.providers.size(), 1u);
        ASSERT_EQ(sight.dataProviders.size(), 1u);
        const size_t starts = started.Count(toucher), ends = ended.Count(toucher);
        c.switchTo(*this, false);
        EXPECT_TRUE(touch.providers.empty());
        EXPECT_TRUE(sight.dataProviders.empty());
        EXPECT_EQ(ended.Count(toucher), ends + 1);
        w.Tick(4);
        c.switchTo(*this, true);
        w.Tick(4);  // the provider never left: it is inside again as far as the volume knows
        EXPECT_EQ(started.Count(toucher), starts + 1);
        ASSERT_EQ(touch.providers.size(), 1u);
        EXPECT_EQ(touch.providers[0].get(), toucher);
        ASSERT_EQ(sight.dataProviders.size(), 1u);
        EXPECT_EQ(sight.dataProviders[0].get(), seen);
    }
}

TEST_F(Owner, ADestroyedProviderIsSkippedNotReportedAndANewOneIsReported) {
    ASSERT_EQ(started.Count(toucher), 1u);
    Destroy(player);
    w.Tick(4);
    EXPECT_TRUE(ended.hits.empty());
    auto& next = w.Create("Next");
    next.transform().SetPosition({1, 0, 0});
    sensortest::Body(next);
    auto* p = &next.Add<TouchSensorDataProvider>();
    const size_t before = started.hits.size();  // p may reuse the destroyed one's memory
    w.Tick(4);
    ASSERT_EQ(started.hits.size(), before + 1);
    EXPECT_EQ(started.hits.back().provider, p);
    ASSERT_EQ(touch.providers.size(), 1u);  // the destroyed one's entry is gone, not kept as null
    EXPECT_EQ(touch.providers[0].get(), p);
}
