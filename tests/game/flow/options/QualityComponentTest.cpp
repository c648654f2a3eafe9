/*
 * Checks how the quality components turn the stored number "seting" into a quality level, a frame
 * rate, camera effects and active object groups. One table holds the expected results, and
 * QualityScene builds the world with the component still asleep. One parameterized test stores the
 * number and wakes the component; another wakes it with nothing stored and sends it an operation
 * by name. Rows run from both starting states of effects and groups, so switching on and switching
 * off are both seen. Single tests cover what the table cannot: absent operations, a missing effect
 * and links read from a scene.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "framework/effects/BloomOptimized.h"
#include "framework/effects/ColorGlowFilter.h"
#include "game/flow/options/GlobalSettings.h"
#include "support/Game.h"
#include "support/World.h"

using namespace engine;

namespace {

// What a quality component applies for a stored "seting" (or the matching operation).
struct QualityRow {
    const char* member;
    int seting;
    // When false, Expect compares with the scene's own values and ignores the fields below.
    bool applies;
    int level, fps;
    bool bloom;
    std::optional<bool> glow;  // empty: the component leaves the glow alone
    bool ultra, high;
};

void PrintTo(const QualityRow& r, std::ostream* os) {
    *os << r.member << " seting " << r.seting;
}

// Neither value appears in an applying row (levels 0, 3, 4, 5 and rates 30, 50, 60), so a
// component that does nothing cannot pass for one that acts.
constexpr int kSceneLevel = 2;  // quality level and frame rate before the component acts
constexpr int kSceneFps = 45;

// The player's camera with both effects, the two quality groups, and the component by name.
struct QualityScene {
    // Members are initialized in declaration order, so the world has to stay first and the camera
    // before its effects.
    test::TestWorld w = optionstest::World();
    GameObject& camera = w.Create("PlayerCamera");
    framework::BloomOptimized& bloom = camera.Add<framework::BloomOptimized>();
    framework::ColorGlowFilter& glow = camera.Add<framework::ColorGlowFilter>();
    GameObject& ultra = w.Create("UltraObjects");
    GameObject& high = w.Create("HighObjects");
    GameObject& host = w.Create("Quality");
    game::QualityComponent* quality = nullptr;

    // `initial`: the scene's own state of the effects and the groups.
    QualityScene(const char* member, bool initial) {
        camera.Add<Camera>();
        bloom.SetEnabled(initial);
        glow.SetEnabled(initial);
        ultra.SetActive(initial);
        high.SetActive(initial);
        QualitySettings::SetQualityLevel(kSceneLevel);
        Application::SetTargetFrameRate(kSceneFps);
        // The host is still inactive when the constructor ends, so the caller can store a number
        // first and then wake the component with SetActive(true).
        host.SetActive(false);
        quality = &optionstest::AddByName<game::QualityComponent>(host, member);
        quality->PlayerCamera = camera.GetComponent<Camera>();
        quality->Ultra = &ultra;
        quality->High = &high;
    }

    // Compares the scene with the row, or with its starting state when the row applies nothing.
    // The second argument must be the value given to the constructor.
    void Expect(const QualityRow& r, bool initial) const {
        if (!r.applies) {
            EXPECT_EQ(QualitySettings::GetQualityLevel(), kSceneLevel);
            EXPECT_EQ(Application::targetFrameRate(), kSceneFps);
            EXPECT_EQ(bloom.enabled(), initial);
            EXPECT_EQ(glow.enabled(), initial);
            EXPECT_EQ(ultra.activeSelf(), initial);
            EXPECT_EQ(high.activeSelf(), initial);
            return;
        }
        EXPECT_EQ(QualitySettings::GetQualityLevel(), r.level);
        EXPECT_EQ(Application::targetFrameRate(), r.fps);
        EXPECT_EQ(bloom.enabled(), r.bloom);
        // GlobalSettingsG has no glow value in its rows, so a glow that started on must still be
        // on.
        EXPECT_EQ(glow.enabled(), r.glow.value_or(initial));
        EXPECT_EQ(ultra.activeSelf(), r.ultra);
        EXPECT_EQ(high.activeSelf(), r.high);
    }
};

// clang-format off
const QualityRow kRows[] = {
    // member              seting applies level fps  bloom  glow          ultra  high
    {"GlobalSettingsG",    4, true,  0, 30, false, std::nullopt, false, false},
    {"GlobalSettingsG",    3, true,  3, 50, false, std::nullopt, false, false},
    {"GlobalSettingsG",    2, true,  4, 60, true,  std::nullopt, false, true},
    {"GlobalSettingsG",    1, true,  5, 60, true,  std::nullopt, true,  true},
    {"GlobalSettingsL1",   4, true,  0, 30, false, std::nullopt, false, false},
    {"GlobalSettingsL1",   3, true,  3, 50, false, std::nullopt, false, false},
    {"GlobalSettingsL1",   2, true,  4, 60, false, std::nullopt, false, true},
    {"GlobalSettingsL1",   1, true,  5, 60, false, std::nullopt, true,  true},
    {"GlobalSettingsLL",   4, true,  0, 30, false, false,        false, false},
    {"GlobalSettingsLL",   3, true,  3, 60, false, false,        false, false},
    {"GlobalSettingsLL",   2, true,  4, 60, true,  false,        false, true},
    {"GlobalSettingsLL",   1, true,  5, 60, true,  true,         true,  true},
    {"GSDD",               4, true,  0, 30, false, false,        false, false},
    {"GSDD",               3, true,  3, 60, false, false,        false, false},
    {"GSDD",               2, true,  4, 60, true,  false,        false, true},
    {"GSDD",               1, true,  5, 60, true,  true,         true,  true},
    // Nothing stored, or a value no option stores: the scene keeps what it has.
    {"GlobalSettingsG",    0, false, 0, 0,  false, std::nullopt, false, false},
    {"GlobalSettingsL1",   5, false, 0, 0,  false, std::nullopt, false, false},
    {"GlobalSettingsLL",   0, false, 0, 0,  false, std::nullopt, false, false},
    {"GSDD",              -1, false, 0, 0,  false, std::nullopt, false, false},
};
// clang-format on

class StoredQuality : public ::testing::TestWithParam<std::tuple<QualityRow, bool>> {};

}  // namespace

TEST_P(StoredQuality, IsAppliedWhenTheComponentIsCreated) {
    auto [row, initial] = GetParam();
    QualityScene s(row.member, initial);
    // 0 means no key at all; storing 0 would create one and test something else.
    if (row.seting != 0) s.w.app().Get<engine::PrefStore>().SetInt("seting", row.seting);
    s.host.SetActive(true);
    // Already on creation, before the scene's first frame.
    s.Expect(row, initial);
}

// 20 rows times two starting states give 40 cases. Starting with everything off would alone miss a
// component that never switches anything off.
INSTANTIATE_TEST_SUITE_P(Family, StoredQuality,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Bool()));

namespace {
// The operation that matches a stored number. The default stands for 1, because OperationRows lets
// through just the rows from 1 to 4.
const char* OperationFor(int seting) {
    switch (seting) {
        case 4:
            return "LowGet";
        case 3:
            return "MediumGet";
        case 2:
            return "HighGet";
        default:
            return "UltrahGet";
    }
}

class QualityOperation : public ::testing::TestWithParam<std::tuple<QualityRow, bool>> {};
}  // namespace

TEST_P(QualityOperation, AppliesItsQualityWithoutTheStore) {
    auto [row, initial] = GetParam();
    QualityScene s(row.member, initial);
    // With nothing stored, waking changes nothing, so the result below is the operation's alone.
    s.host.SetActive(true);
    s.w.Tick();
    ASSERT_TRUE(s.host.SendMessage(OperationFor(row.seting)));
    s.Expect(row, initial);
    EXPECT_FALSE(s.w.app().Get<engine::PrefStore>().HasKey("seting"));
}

namespace {
// Keeps 12 rows: GSDD has no operations, and rows that apply nothing have none to match. The
// member is a C string, so it is wrapped in std::string to compare text and not addresses.
std::vector<QualityRow> OperationRows() {
    std::vector<QualityRow> out;
    for (auto& r : kRows)
        if (r.applies && std::string(r.member) != "GSDD") out.push_back(r);
    return out;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Family, QualityOperation,
                         ::testing::Combine(::testing::ValuesIn(OperationRows()),
                                            ::testing::Bool()));

TEST(GSDD, OffersNoQualityOperations) {
    QualityScene s("GSDD", true);
    s.host.SetActive(true);
    for (const char* op : {"LowGet", "MediumGet", "HighGet", "UltrahGet"})
        EXPECT_FALSE(s.host.SendMessage(op, SendMessageOptions::DontRequireReceiver)) << op;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), kSceneLevel);
    EXPECT_TRUE(s.bloom.enabled());
}

TEST(GlobalSettingsL1, NeverSwitchesTheBloomOn) {
    for (int seting : {1, 2, 3, 4}) {
        QualityScene s("GlobalSettingsL1", false);
        s.w.app().Get<engine::PrefStore>().SetInt("seting", seting);
        // Forgets the constructor's own work on the effects, so the filter events checked below
        // are the component's.
        s.w.trace().Clear();
        s.host.SetActive(true);
        s.w.Tick();
        // Goes down from Ultra to Low and back up, so the last state is Ultra whichever number was
        // stored.
        for (const char* op : {"UltrahGet", "HighGet", "MediumGet", "LowGet", "UltrahGet"})
            ASSERT_TRUE(s.host.SendMessage(op));
        EXPECT_FALSE(s.bloom.enabled()) << "seting " << seting;
        // The glow is not L1's business, so a switch-on on the camera could only be the bloom.
        for (auto& e : s.w.trace().OfKind("filter"))
            EXPECT_NE(e.detail, "on") << "seting " << seting;
        // Ultra still reaches the quality level and the objects.
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
        EXPECT_TRUE(s.ultra.activeSelf());
    }
}

TEST(QualityComponent, CameraWithoutTheBloomIsAMissingLinkThatIsReported) {
    QualityScene s("GlobalSettingsG", true);
    s.w.app().Get<engine::PrefStore>().SetInt("seting", 2);
    Destroy(s.bloom);
    // Lets the removal take effect before the component wakes and looks for the effect.
    s.w.Tick();
    s.host.SetActive(true);
    EXPECT_GE(s.w.log().ErrorCount(), 1u);
    // What comes before the effects is already applied.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST(QualityComponent, SceneLinksItsFieldsAndAppliesBeforeTheFirstFrame) {
    // This test makes its own Application and not a TestWorld, so it has to register the classes
    // itself, and first.
    optionstest::RegisterClasses();
    // Links in the scene give an object's id, not its name: "cam" fills the PlayerCamera field.
    // The effects and groups start off, so each one found on was switched by the component.
    test::ContentFolder content(test::Scenes{{"Level", R"({ "objects": [
        { "id": "cam", "name": "PlayerCamera", "tag": "MainCamera", "components": [
            { "type": "Camera" },
            { "type": "BloomOptimized", "enabled": false, "intensity": 1.5 },
            { "type": "ColorGlowFilter", "enabled": false } ] },
        { "id": "ultra", "name": "UltraProps", "active": false, "components": [] },
        { "id": "high", "name": "HighProps", "active": false, "components": [] },
        { "id": "q", "name": "Quality", "components": [
            { "type": "GlobalSettingsLL", "PlayerCamera": "cam", "Ultra": "ultra", "High": "high" } ] }
    ] })"}});
    Application::Options o;
    o.contentDir = content.dir();
    Application app(o);
    // Stored before Boot, because the component reads it while the scene is being created.
    app.Get<engine::PrefStore>().SetInt("seting", 1);
    ASSERT_TRUE(app.Boot("Level"))
        << (app.log().entries().empty() ? "" : app.log().entries().back().text);
    // No frame has run, so everything checked from here on happened during creation.
    EXPECT_EQ(app.time().frameCount, 0);
    auto* cam = GameObject::Find("PlayerCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->GetComponent<framework::BloomOptimized>()->enabled());
    EXPECT_FLOAT_EQ(cam->GetComponent<framework::BloomOptimized>()->intensity, 1.5f);
    EXPECT_TRUE(cam->GetComponent<framework::ColorGlowFilter>()->enabled());
    for (const char* name : {"UltraProps", "HighProps"}) {
        // ObjectNamed also finds inactive objects, so a group left off fails on its state and not
        // as a null.
        GameObject* o = optionstest::ObjectNamed(app, name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(o->activeSelf()) << name;
    }
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(app.log().ErrorCount(), 0u);
}
