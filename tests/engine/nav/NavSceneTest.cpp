/*
 * Loads small scenes from JSON text and checks the nav mesh the engine builds for them. Rooms()
 * makes the scene text from a settings fragment and an optional extra component; a ContentFolder
 * holds the scenes, a TestWorld boots them, and the tests then ask NavMesh, NavWorld and the
 * Monster's agent for results. Between() reduces a path query to its status. The tests cover scene
 * switches, a destination set before the mesh exists, and how bad nav settings differ from a bad
 * source.
 */
#include <gtest/gtest.h>

#include "support/Scenes.h"
#include "support/World.h"

using namespace engine;
using navtest::Flat;

namespace {

// Two rooms joined by a corridor 0.8 m wide: passable for an agent of radius 0.2, closed for
// the default radius 0.5.
std::string Rooms(const std::string& settings, const std::string& extra = "") {
    // Both arguments are pasted in raw, so `settings` must end with a comma and `extra` must begin
    // with one. Floor tops all lie at y = 0: the rooms cover x -10..-2 and 2..10, and the corridor
    // fills -2..2 with z -0.4..0.4. Taking the agent radius off both sides leaves 0.8 - 2 * 0.2 =
    // 0.4 m, while 2 * 0.5 = 1 m leaves nothing.
    return R"({ )" + settings + R"( "objects": [
      { "id": "a", "name": "RoomA", "position": [-6, -0.5, 0],
        "components": [ { "type": "NavMeshSource", "size": [8, 1, 8] } ] },
      { "id": "c", "name": "Corridor", "position": [0, 0, 0],
        "components": [ { "type": "NavMeshSource", "size": [4, 1, 0.8], "center": [0, -0.5, 0] } ] },
      { "id": "b", "name": "RoomB", "position": [6, -0.5, 0],
        "components": [ { "type": "NavMeshSource", "size": [8, 1, 8], "walkable": true, "area": 0 } ] },
      { "id": "pillar", "name": "Pillar", "position": [-6, 1, 0],
        "components": [ { "type": "NavMeshSource", "size": [1, 2, 1], "walkable": false } ] },
      { "id": "m", "name": "Monster", "position": [-8, 0, 2],
        "components": [ { "type": "NavMeshAgent", "speed": 5, "acceleration": 20,
                          "stoppingDistance": 0.5, "autoBraking": false, "angularSpeed": 360,
                          "baseOffset": 0, "updateRotation": false, "areaMask": 1 }
                        )" +
           extra + R"( ] } ] })";
}

const char* kNarrowSettings =
    R"("settings": { "navMesh": { "agentRadius": 0.2, "agentHeight": 1.8, "agentMaxClimb": 0.3,
                                  "agentMaxSlope": 40, "cellSize": 0.1, "cellHeight": 0.05 } },)";

// Walks to `goal` from its Awake, before the scene's nav mesh exists.
class NavTestWalker : public Behaviour {
  public:
    Vec3 goal;
    void Awake() { GetComponent<NavMeshAgent>()->SetDestination(goal); }
    static void Describe(ClassBuilder<NavTestWalker>& c) { c.field("goal", &NavTestWalker::goal); }
};

// The status alone tells a complete, partial or invalid path apart, so the result of CalculatePath
// is not looked at.
NavMeshPathStatus Between(Vec3 a, Vec3 b) {
    NavMeshPath p;
    NavMesh::CalculatePath(a, b, NavMesh::AllAreas, p);
    return p.status;
}

}  // namespace

TEST(NavScene, MeshIsBuiltOnLoadWithTheSceneSettingsAndClearedOnSwitch) {
    // Declared before the world, so the folder outlives it: locals are destroyed in reverse order.
    test::ContentFolder c(test::Scenes{{"Narrow", Rooms(kNarrowSettings)},
                                       {"Wide", Rooms("")},
                                       {"Empty", R"({"objects":[{"name":"Nothing"}]})"}});
    test::TestWorld w({c.dir(), {}});
    ASSERT_TRUE(w.app().Boot("Narrow"));
    NavWorld& nav = w.app().Get<engine::NavWorld>();
    ASSERT_TRUE(nav.hasNavMesh());
    // Repeats the six values of kNarrowSettings; change both together, since the settings are
    // compared as a whole.
    NavBuildSettings want;
    want.agentRadius = 0.2f;
    want.agentHeight = 1.8f;
    want.agentMaxClimb = 0.3f;
    want.agentMaxSlope = 40;
    want.cellSize = 0.1f;
    want.cellHeight = 0.05f;
    EXPECT_EQ(nav.settings(), want);
    EXPECT_EQ(Between({-6, 0, 3}, {6, 0, 3}), NavMeshPathStatus::PathComplete);
    // The pillar is carved out.
    NavMeshHit hit;
    // True means the ray was blocked. The pillar's near face is at x = -6 - 0.5 = -6.5, and the
    // mesh ends short of it by about the agent radius, so the hit lies below -6.5.
    EXPECT_TRUE(NavMesh::Raycast({-9, 0, 0}, {-3, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_LT(hit.position.x, -6.5f);

    // The agent was woken before the build and has been placed on the mesh since.
    auto* agent = GameObject::Find("Monster")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FLOAT_EQ(agent->speed, 5);
    EXPECT_FLOAT_EQ(agent->acceleration, 20);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_FALSE(agent->updateRotation);
    EXPECT_EQ(agent->areaMask, 1);
    EXPECT_TRUE(agent->SetDestination({7, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);

    // Default settings: the corridor is too narrow, the rooms are apart.
    ASSERT_TRUE(SceneManager::LoadScene("Wide"));
    // The switch is checked only after a tick, and the name check makes sure that the queries
    // below run against the new scene.
    w.Tick();
    ASSERT_EQ(w.app().Get<engine::SceneManager>().active().name, "Wide");
    EXPECT_TRUE(nav.hasNavMesh());
    EXPECT_EQ(nav.settings(), NavBuildSettings{});
    EXPECT_EQ(Between({-6, 0, 3}, {6, 0, 3}), NavMeshPathStatus::PathPartial);

    // No sources: no mesh left over from the last scene.
    ASSERT_TRUE(SceneManager::LoadScene("Empty"));
    w.Tick();
    ASSERT_EQ(w.app().Get<engine::SceneManager>().active().name, "Empty");
    EXPECT_FALSE(nav.hasNavMesh());
    // Both points lie on what was RoomA's floor, 1 m apart, so a mesh left behind would give a
    // complete path here.
    EXPECT_EQ(Between({-6, 0, 3}, {-5, 0, 3}), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(w.log().ErrorCount(), 0u);
}

TEST(NavScene, AgentAskingInAwakeWalksOnceTheSceneIsUp) {
    // Has to come before Boot, because the scene text refers to the component by this name.
    Registry().Register<NavTestWalker>("NavTestWalker");
    test::ContentFolder c(test::Scenes{
        {"Main", Rooms(kNarrowSettings, R"(, { "type": "NavTestWalker", "goal": [7, 0, 1] })")}});
    test::TestWorld w({c.dir(), {}});
    ASSERT_TRUE(w.app().Boot());
    auto* agent = GameObject::Find("Monster")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // The way from (-8, 2) through the corridor to (7, 1) is about 15.5 m, a little over 3 s at
    // speed 5, so the agent has come to rest well before the checks.
    w.RunFor(6);
    // autoBraking off, stoppingDistance 0.5: stopped dead half a metre short.
    EXPECT_NEAR(Flat(agent->transform().position(), {7, 0, 1}), 0.5f, 0.05f);
    EXPECT_LT(agent->velocity().magnitude(), 1e-6f);
}

TEST(NavScene, BadNavSettingsAreReportedAndDefaultsKept) {
    struct Case {
        const char* settings;
        // Text the error must contain. The search is case-sensitive, so "radius" is not satisfied
        // by a message that only says "agentRadius".
        const char* mentions;
    };
    const Case cases[] = {
        {R"("settings": { "navMesh": { "agentRadius": "wide" } },)", "agentRadius"},
        {R"("settings": { "navMesh": { "cellSize": -1 } },)", "cellSize"},
        {R"("settings": { "navMesh": { "agentMaxSlope": 120 } },)", "agentMaxSlope"},
        {R"("settings": { "navMesh": { "radius": 0.2 } },)", "radius"},
        {R"("settings": { "navMesh": 3 },)", "navMesh"},
    };
    for (const Case& k : cases) {
        test::ContentFolder c(test::Scenes{{"Main", Rooms(k.settings)}});
        test::TestWorld w({c.dir(), {}});
        // Bad nav settings do not stop the scene: Boot succeeds and a mesh is built with the
        // defaults. Exactly one error is allowed, and it must be the last log entry.
        ASSERT_TRUE(w.app().Boot()) << k.settings;
        EXPECT_TRUE(w.app().Get<engine::NavWorld>().hasNavMesh()) << k.settings;
        EXPECT_EQ(w.app().Get<engine::NavWorld>().settings(), NavBuildSettings{}) << k.settings;
        ASSERT_EQ(w.log().ErrorCount(), 1u) << k.settings;
        EXPECT_NE(w.log().entries().back().text.find(k.mentions), std::string::npos)
            << w.log().entries().back().text;
    }
}

TEST(NavScene, SourcesAreCheckedLikeAnyComponent) {
    test::ContentFolder c(test::Scenes{
        {"Main",
         R"({"objects":[{"name":"F","components":[{"type":"NavMeshSource","size":5}]}]})"}});
    test::TestWorld w({c.dir(), {}});
    // Unlike a bad nav setting, a number where the source's size needs three makes Boot itself
    // fail.
    EXPECT_FALSE(w.app().Boot());
    ASSERT_GE(w.log().ErrorCount(), 1u);
    EXPECT_NE(w.log().entries().back().text.find("size"), std::string::npos);
}
