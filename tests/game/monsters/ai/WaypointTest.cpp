// The shared waypoint registry and how a monster picks its next waypoint.
#include "MonsterWorld.h"

using namespace engine;
using AI::MonsterAI;
using AI::Waypoint;
using Type = AI::MonsterAI::WaypointMovementType;

namespace {

struct Choice : monstertest::MonsterWorld {
    // A monster whose behaviour is switched off, so only the test advances its route state.
    MonsterAI& Chooser() {
        MonsterAI& ai = Monster({0, 0, 0});
        ai.SetEnabled(false);
        ai.currentWaypoint = 0;
        ai.indexDirection = 1;
        return ai;
    }
    void MakePoints(int n) {
        for (int i = 0; i < n; ++i) Point({static_cast<float>(i), 0, 0});
    }
    // The indices (in `points`) of the next `n` choices; -1 for none.
    std::vector<int> Next(MonsterAI& ai, int n, bool forceRandom = false) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            Waypoint* p = ai.GetNextWaypoint(forceRandom);
            auto it = std::find(points.begin(), points.end(), p);
            out.push_back(p ? static_cast<int>(it - points.begin()) : -1);
        }
        return out;
    }
};

}  // namespace

TEST_F(Choice, AnEmptySceneHasNoWaypoints) {
    EXPECT_EQ(Waypoint::WaypointsCount(), 0);
    for (int i : {-1, 0, 1}) EXPECT_EQ(Waypoint::GetWaypoint(i), nullptr);
    MonsterAI& ai = Chooser();
    for (Type t : {Type::Random, Type::Circular, Type::PingPong}) {
        ai.movementType = t;
        EXPECT_EQ(ai.GetNextWaypoint(false), nullptr);
        EXPECT_EQ(ai.GetRandomWaypoint(), nullptr);
    }
}

TEST_F(Choice, OrderedTypesOverLocalRoutesAndTheRegistry) {
    struct Case {
        Type type;
        int count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {Type::Circular, 4, {1, 2, 3, 0, 1, 2}},
        {Type::Circular, 1, {0, 0, 0}},
        {Type::PingPong, 4, {1, 2, 3, 2, 1, 0, 1, 2}},
        {Type::PingPong, 2, {1, 0, 1, 0}},
        // One waypoint: the computed indices mostly fall outside the route, but every other
        // turn from the third on comes back to index 0.
        {Type::PingPong, 1, {-1, -1, 0, -1, 0, -1}},
    };
    for (bool local : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " count "
                                            << c.count << (local ? " local" : " registry"));
            Waypoint::ResetShared();
            for (Waypoint* p : points) w.world().Destroy(p->gameObject());
            w.Tick();
            points.clear();
            MakePoints(c.count);
            MonsterAI& ai = Chooser();
            ai.movementType = c.type;
            if (local) {
                // The registry holds a decoy the local route must never pick.
                Point({50, 0, 50});
                for (int i = 0; i < c.count; ++i) ai.localWaypoints.push_back(points[i]);
            }
            EXPECT_EQ(Next(ai, static_cast<int>(c.expected.size())), c.expected);
            w.world().Destroy(ai.gameObject());
        }
    }
}

TEST_F(Choice, RandomPicksOnlyFromTheRouteAndReachesEveryEntry) {
    MakePoints(3);
    Point({50, 0, 50});  // in the registry, not on the route
    MonsterAI& ai = Chooser();
    for (int i = 0; i < 3; ++i) ai.localWaypoints.push_back(points[i]);
    for (bool force : {false, true}) {
        ai.movementType = force ? Type::Circular : Type::Random;
        std::vector<int> seen(4, 0);
        for (int i : Next(ai, 200, force)) {
            ASSERT_GE(i, 0);
            ++seen[i];
        }
        EXPECT_GT(seen[0], 0);
        EXPECT_GT(seen[1], 0);
        EXPECT_GT(seen[2], 0);
        EXPECT_EQ(seen[3], 0);
        EXPECT_EQ(ai.currentWaypoint, 0);  // random choices leave the route state alone
    }
}

TEST_F(Choice, DestroyedWaypointsDropOutAndLaterOnesShiftDown) {
    MakePoints(4);
    ASSERT_EQ(Waypoint::WaypointsCount(), 4);
    Point({9, 0, 0});  // made after the registry was built: not in it
    EXPECT_EQ(Waypoint::WaypointsCount(), 4);
    w.world().Destroy(points[1]->gameObject());
    w.Tick();
    EXPECT_EQ(Waypoint::WaypointsCount(), 3);
    EXPECT_EQ(Waypoint::GetWaypoint(1), points[2]);
    EXPECT_EQ(Waypoint::GetWaypoint(3), nullptr);

    // A circular route that shrank below currentWaypoint + 1 starts over at its first entry.
    MonsterAI& ai = Chooser();
    ai.movementType = Type::Circular;
    for (int i : {0, 2, 3}) ai.localWaypoints.push_back(points[i]);
    ai.currentWaypoint = 2;
    w.world().Destroy(points[3]->gameObject());
    w.Tick();
    EXPECT_EQ(Next(ai, 3), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(ai.localWaypoints.size(), 2u);
}
