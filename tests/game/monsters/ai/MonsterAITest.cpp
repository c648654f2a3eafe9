// A monster's behaviour on a real nav mesh: patrols, the chase and the strike, the cooldown,
// losing sight and searching, noises, touch, panic and death.
#include <cmath>

#include "MonsterWorld.h"

using namespace engine;
using AI::MonsterAI;
using Type = AI::MonsterAI::WaypointMovementType;

namespace {

// Runs a monster AI on a built nav mesh and checks where it goes, when it strikes and which states
// it reports. Ground and Point lay out the level, Build makes the mesh from it, and only then do
// Monster and MakePlayer fill it. A test then calls perceptions or starts actions by hand and lets
// time run. Watch writes the times of strikes into two lists that belong to the fixture, so tests
// that call it in a loop empty them for each case. Loops that make a monster for each case destroy
// it and run a frame before the next, since world and mesh are kept.
struct Monsters : monstertest::MonsterWorld {
    std::vector<double> hits;    // when each strike started (onHit)
    std::vector<double> landed;  // when each strike hurt the player
    // Ties both lists to one monster and one player's damage handler, so landed minus hits is the
    // wind-up of a strike. Call it once for a pair: a second call would add second listeners and
    // record each strike twice.
    void Watch(MonsterAI& ai, framework::DamageHandler& h) {
        ai.onHit.AddListener([this] { hits.push_back(w.time()); });
        h.OnDamage.AddListener([this](float) { landed.push_back(w.time()); });
    }
};

// Two and a half frames. Things happen and are noticed on whole frames, so a measured interval can
// be off by about a frame at either end.
constexpr double kTol = 2.5 * test::kFrame;

}  // namespace

// The monster starts on point 0, so the first visit noted is 1. Circular goes on from 2 to 0,
// while PingPong turns round at the ends: 1, 2, 1, 0, 1.
TEST_F(Monsters, ThePatrolVisitsTheRouteInOrderForEachMovementType) {
    struct Case {
        Type type;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {Type::Circular, {1, 2, 0, 1, 2}},
        {Type::PingPong, {1, 2, 1, 0, 1}},
    };
    Ground();
    Point({-6, 0, -6});
    Point({6, 0, -6});
    Point({0, 0, 6});
    ASSERT_TRUE(Build());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        MonsterAI& ai = Monster({-6, 0, -6});
        // Switched off while the route and the delays are set, because enabling starts the roaming
        // at once and it should begin with these values.
        ai.SetEnabled(false);
        ai.movementType = c.type;
        // Equal limits leave nothing to chance: each pause is 0.1 s.
        ai.minPatroolDelay = ai.maxPatroolDelay = 0.1f;
        ai.patroolingVariation = 0;
        for (auto* p : points) ai.localWaypoints.push_back(p);
        ai.SetEnabled(true);  // roams
        std::vector<int> visits;
        // The point last visited, so that a point is noted once however many frames the monster
        // spends within reach of it. It starts at 0, where the monster stands.
        int near = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                for (int i = 0; i < 3; ++i)
                    if (Distance(ai, points[i]->transform().position()) <= ai.attackDistance &&
                        i != near) {
                        near = i;
                        visits.push_back(i);
                    }
                return visits.size() >= c.expected.size();
            },
            60));
        EXPECT_EQ(visits, c.expected);
        EXPECT_FALSE(ai.runningAway);
        w.world().Destroy(ai.gameObject());
        w.Tick();
    }
}

TEST_F(Monsters, WithoutWaypointsAPatrolStandsAndWithTimeZeroEndsAtOnce) {
    Ground();
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({0, 0, 0});
    // The monster is enabled and roaming from the start, but with no waypoint it has nowhere to go
    // and must not drift.
    w.RunFor(2);
    EXPECT_LT(Distance(ai, {0, 0, 0}), 0.01f);
    int ended = 0;
    // A patrol with no time to run has to call back inside StartAction itself. No frame runs
    // before the check, so a callback put off to the next frame would fail it.
    ai.StartAction(ai.Patrool(
        0, [&] { ++ended; }, false, false));
    EXPECT_EQ(ended, 1);  // in the same frame
    // The agent has the raised speed even though this patrol was over as soon as it began.
    EXPECT_FLOAT_EQ(ai.agent->speed, ai.initialSpeed + ai.presuitAdditionalSpeed);
}

TEST_F(Monsters, MoveToPointOffTheMeshCallsBackAtOnce) {
    Ground(5);
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({0, 0, 0});
    int reached = 0;
    // The ground made with Ground(5) does not reach (40, 0, 40), so the monster cannot walk there.
    // The callback still has to run, and at once, or whatever is chained after the move would
    // never start.
    ai.StartAction(ai.MoveToPoint(
        {40, 0, 40}, 1, nullptr, [&] { ++reached; }, 0));
    EXPECT_EQ(reached, 1);
}

TEST_F(Monsters, WithTheDefaultsTheMonsterReachesAndStrikesAStandingPlayer) {
    Ground();
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({-6, 0, 0});
    // A quarter of the player's full health of 1, so a single strike leaves exactly 0.75 and a
    // second one would show.
    ai.damage = 0.25f;
    auto player = MakePlayer({4, 0, 0});
    Watch(ai, *player.health);
    ai.OnBecomeVisible(player.seen);
    // The chase closes to half its reach, inside the stopping distance set on sight.
    EXPECT_FLOAT_EQ(ai.agent->stoppingDistance, 0.5f * ai.attackDistance);
    EXPECT_FLOAT_EQ(ai.agent->speed, ai.initialSpeed + ai.presuitAdditionalSpeed);
    ASSERT_TRUE(RunUntil([&] { return !landed.empty(); }, 10));
    ASSERT_EQ(hits.size(), 1u);
    // The wind-up: damage is dealt damageDelay after the strike has started.
    EXPECT_NEAR(landed[0] - hits[0], ai.damageDelay, kTol);
    EXPECT_FLOAT_EQ(player.health->health, 0.75f);
    EXPECT_EQ(player.health->lastDamage.source.get(), &ai.transform());
    EXPECT_EQ(player.health->lastDamage.kind, framework::DamageKind::Unspecified);
    // The damage counts only if the player is still within reach when it falls due, so the monster
    // must be this close here.
    EXPECT_LE(Distance(ai, player.position()), ai.attackDistance);
    // The cooldown is still running when the damage lands, as it began with the strike and not
    // with the damage.
    EXPECT_FALSE(ai.canAttack);
    // Then it backs off (retreatAfterHit) once it has stood resumeMovingAfterAttackTime.
    EXPECT_FALSE(ai.runningAway);
    ASSERT_TRUE(RunUntil([&] { return ai.runningAway; }, 2));
    EXPECT_NEAR(w.time() - landed[0], ai.resumeMovingAfterAttackTime, kTol);
    // The cooldown ends through the delayed call, whatever action runs meanwhile.
    ASSERT_TRUE(RunUntil([&] { return ai.canAttack; }, 3));
    // Measured from the start of the strike, whereas the retreat above is measured from the
    // damage. The two clocks run side by side, so the cooldown can end while the monster is
    // already running.
    EXPECT_NEAR(w.time() - hits[0], ai.minimumAttackDelay, kTol);
}

TEST_F(Monsters, AnArrivedAgentReportsNoPath) {
    Ground();
    ASSERT_TRUE(Build());
    auto& agent = navtest::Agent(w, {-5, 0, 0});
    // The agent halts 2.5 m short, so of the 10 m to its destination it walks about 7.5. From then
    // on it has no path although distance remains, so hasPath alone cannot tell an arrival from a
    // failed search.
    agent.stoppingDistance = 2.5f;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    EXPECT_TRUE(agent.hasPath());
    w.RunFor(6);
    EXPECT_NEAR(agent.remainingDistance(), 2.5f, 0.05f);
    EXPECT_FALSE(agent.hasPath());
    // A new destination farther than the stopping distance is a path again.
    ASSERT_TRUE(agent.SetDestination({-8, 0, 0}));
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(Monsters, WithoutRetreatTheMonsterStrikesAgainAtItsCadence) {
    Ground();
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({-3, 0, 0});
    // Without the retreat the monster stays within reach and goes from strike to wait to strike,
    // which makes the interval regular enough to measure.
    ai.retreatAfterHit = false;
    // Three strikes cost 0.3 of a health of 1, so the player lasts through the test.
    ai.damage = 0.1f;
    auto player = MakePlayer({2, 0, 0});
    Watch(ai, *player.health);
    ai.Attack(player.seen);
    ASSERT_TRUE(RunUntil([&] { return landed.size() >= 3; }, 20));
    // Stops the test here if starts are missing, because the list is indexed up to 2 below.
    ASSERT_GE(hits.size(), 3u);
    // The strike's wind-up and stand, then the wait before striking again.
    double cadence = ai.damageDelay + ai.resumeMovingAfterAttackTime + ai.minimumAttackDelay;
    EXPECT_NEAR(hits[1] - hits[0], cadence, kTol);
    EXPECT_NEAR(hits[2] - hits[1], cadence, kTol);
    EXPECT_FALSE(ai.runningAway);
}

TEST_F(Monsters, StrikeOutcomes) {
    struct Case {
        const char* name;
        // Clears canAttack beforehand: no strike may start, yet the follow-up still has to run.
        bool coolingDown;
        bool stepAway;
        // False removes the player's damage handler. The strike then runs through its timing with
        // nobody to hurt, and the health check is skipped, as there is nothing left to read it
        // from.
        bool handler;
        bool destroyMonster;
        int hits;
        float health;
        // Whether the callback handed to ApplyDamage should run; if so, it runs exactly once.
        bool followUp;
    };
    const Case cases[] = {
        {"lands", false, false, true, false, 1, 0.6f, true},
        {"during the cooldown: straight to the follow-up", true, false, true, false, 0, 1, true},
        {"player stepped back during the wind-up", false, true, true, false, 1, 1, true},
        {"no damage handler: timing only", false, false, false, false, 1, 1, true},
        {"monster destroyed mid-strike", false, false, true, true, 1, 1, false},
    };
    Ground();
    ASSERT_TRUE(Build());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists still hold the times of the case before.
        hits.clear();
        landed.clear();
        MonsterAI& ai = Monster({0, 0, 0});
        ai.damage = 0.4f;
        auto player = MakePlayer({0.5f, 0, 0});
        Watch(ai, *player.health);
        if (!c.handler) w.world().Destroy(*player.health);
        ai.canAttack = !c.coolingDown;
        int followed = 0;
        // Called directly with the player 0.5 away, so no chase comes first and the strike starts
        // within this call.
        ai.ApplyDamage(player.seen, [&] { ++followed; });
        // A strike halts the agent at once. During the cooldown none begins, so the agent stays
        // free to move.
        EXPECT_EQ(ai.agent->isStopped, !c.coolingDown);
        // The player leaves after the strike has begun and before the damage is due: the start is
        // still recorded, but the health stays at 1.
        if (c.stepAway) player.go->transform().SetPosition({5, 0, 0});
        if (c.destroyMonster) w.world().Destroy(ai.gameObject());
        // The wind-up and the stand after it, with 0.1 s to spare, so the follow-up is due in each
        // case where one is expected.
        w.RunFor(ai.damageDelay + ai.resumeMovingAfterAttackTime + 0.1);
        EXPECT_EQ(static_cast<int>(hits.size()), c.hits);
        if (c.handler) {
            EXPECT_FLOAT_EQ(player.health->health, c.health);
        }
        EXPECT_EQ(followed, c.followUp ? 1 : 0);
        // After its removal the monster may not be touched again, neither to read its agent nor to
        // destroy it a second time.
        if (!c.destroyMonster) {
            EXPECT_FALSE(ai.agent->isStopped);
            w.world().Destroy(ai.gameObject());
        }
        w.world().Destroy(*player.go);
        w.Tick();
    }
}

TEST_F(Monsters, LosingSightTracksThenGoesToTheLastPositionAndSearches) {
    Ground();
    Point({-10, 0, -10});
    Point({10, 0, -10});
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({-8, 0, 8});
    auto player = MakePlayer({0, 0, 8});
    ai.OnBecomeVisible(player.seen);
    // Half a second of chase before sight is lost, so the monster is already on its way and has
    // not yet reached the player.
    w.RunFor(0.5);
    ai.OnBecomeInvisible(player.seen);
    EXPECT_FLOAT_EQ(ai.agent->stoppingDistance, ai.invisibleStoppingDistance);
    // Tracking: the destination follows the unseen player for presuitEndDelay.
    player.go->transform().SetPosition({8, 0, 8});
    w.Tick(2);
    EXPECT_LT(navtest::Flat(ai.agent->destination(), {8, 0, 8}), 0.1f);
    // Lets the tracking time run out, with 0.1 s to spare, before the player is moved again.
    w.RunFor(ai.presuitEndDelay + 0.1);
    // Noted once tracking is over: the monster should go to where the player stands now, not to
    // where it was when sight was lost.
    Vec3 last = player.position();
    player.go->transform().SetPosition({8, 0, 15});  // gone elsewhere: no longer followed
    ASSERT_TRUE(RunUntil([&] { return Distance(ai, last) <= ai.attackDistance; }, 10));
    // Then the search: short random walks toward the waypoints, then roaming again.
    bool headedForAWaypoint = false;
    RunUntil(
        [&] {
            // Looked at in each frame, because a search walk is short and its destination may be
            // replaced soon after. Within 0.2 of a waypoint counts as heading for it.
            for (auto* p : points)
                headedForAWaypoint |=
                    navtest::Flat(ai.agent->destination(), p->transform().position()) < 0.2f;
            return headedForAWaypoint;
        },
        12);
    EXPECT_TRUE(headedForAWaypoint);
    EXPECT_FALSE(ai.runningAway);
}

TEST_F(Monsters, TheSearchCountExcludesItsUpperBound) {
    struct Case {
        int min, max;
        std::vector<int> allowed;
    };
    // The upper bound is left out: 2 to 3 gives 2, and 2 to 4 gives 2 or 3. Equal bounds are the
    // exception, where 3 to 3 gives 3.
    const Case cases[] = {{2, 3, {2}}, {2, 4, {2, 3}}, {1, 2, {1}}, {3, 3, {3}}};
    Ground();
    Point({-10, 0, 0});
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({0, 0, 0});
    // With no pauses and walks of 1 s each, the length of a search rounded to whole seconds is the
    // number of walks it made.
    ai.minPatroolDelay = ai.maxPatroolDelay = 0;
    ai.moveAfterInvisibleMinTime = ai.moveAfterInvisibleMaxTime = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " to " << c.max);
        std::vector<int> counts;
        // One search shows one count, so several are needed to see both results of the range 2 to
        // 4.
        for (int trial = 0; trial < 6; ++trial) {
            ai.moveAfterInvisibleMinCount = c.min;
            ai.moveAfterInvisibleMaxCount = c.max;
            // An end of -1 means the search has not finished yet; the callback overwrites it with
            // the time.
            double start = w.time(), end = -1;
            ai.StartAction(ai.MoveAround([&] { end = w.time(); }));
            ASSERT_TRUE(RunUntil([&] { return end >= 0; }, 10));
            // Each walk lasts its 1 s plus a frame or two between legs.
            counts.push_back(static_cast<int>(std::lround(end - start)));
        }
        for (int n : counts)
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), n), c.allowed.end()) << n;
        // Where two counts are allowed, both have to turn up among the trials; otherwise a fixed
        // result would pass.
        if (c.allowed.size() > 1) {
            for (int a : c.allowed)
                EXPECT_NE(std::find(counts.begin(), counts.end(), a), counts.end()) << a;
        }
    }
}

// A roaming patrol's pause is spent standing, however the leg before it ended: a search walk's
// leg cut short by its time limit (the agent still far from its point) or a roaming leg that
// arrived within reach (the agent still short of its point). The next leg walks again.
TEST_F(Monsters, TheMonsterStandsThroughEachPatrolPauseAndWalksTheNextLeg) {
    enum Start { Search, Roam };
    struct Case {
        const char* name;
        Start start;
        // Read in the Search case only. The roaming case waits for the arrival instead, so its -1
        // is not used.
        double legEnds;  // when the first leg is over (its pause begins)
    };
    // The search: a 1 s pause, then a 0.5 s leg, then the second walk's pause.
    const Case cases[] = {{"a search walk's leg runs out of time", Search, 1.5},
                          {"a roaming leg arrives within reach", Roam, -1}};
    Ground();
    Point({-15, 0, 0});
    Point({15, 0, 0});
    ASSERT_TRUE(Build());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterAI& ai = Monster({0, 0, 0});
        // Settings go in while the monster is off; enabling it then starts the roaming that the
        // second case watches.
        ai.SetEnabled(false);
        ai.agent->acceleration = 40;  // it comes to a stop within a few frames
        ai.movementType = Type::Circular;
        ai.minPatroolDelay = ai.maxPatroolDelay = 1;
        ai.moveAfterInvisibleMinTime = ai.moveAfterInvisibleMaxTime = 0.5f;
        // The upper bound is left out, so 2 to 3 means exactly two walks. The pause of the second
        // one is what the Search case looks at.
        ai.moveAfterInvisibleMinCount = 2;
        ai.moveAfterInvisibleMaxCount = 3;
        ai.patroolingVariation = 0;
        ai.SetEnabled(true);
        double start = w.time();
        if (c.start == Search) {
            ai.StartAction(ai.MoveAround(nullptr));
            w.RunFor(c.legEnds);
        } else {
            // Circular from the start: the leg goes to the second point, 15 m off.
            ASSERT_TRUE(RunUntil(
                [&] {
                    return Distance(ai, points[1]->transform().position()) <= ai.attackDistance;
                },
                12));
            EXPECT_GT(w.time() - start, 4);  // it walked there after its first pause
        }
        EXPECT_GT(Distance(ai, {0, 0, 0}), 1);  // the first leg did walk
        w.RunFor(0.2);                          // into the pause, the agent braked
        EXPECT_TRUE(ai.agent->isStopped);
        Vec3 standing = ai.transform().position();
        // This ends 0.2 + 0.7 = 0.9 s into a pause of 1 s. The further 0.4 s below reaches 1.3 s,
        // which leaves about 0.3 s of walking to cover more than 0.3 m.
        w.RunFor(0.7);
        EXPECT_LT(Distance(ai, standing), 0.01f);
        // The next leg clears the stop and walks.
        w.RunFor(0.4);
        EXPECT_FALSE(ai.agent->isStopped);
        EXPECT_GT(Distance(ai, standing), 0.3f);
        w.world().Destroy(ai.gameObject());
        w.Tick();
    }
}

// Tracking the unseen player moves a monster that was standing when sight was lost: in a
// strike's wind-up (cut short by the new action) or in a roaming patrol's pause.
TEST_F(Monsters, TrackingWalksEvenFromAStandingMonster) {
    enum Standing { Striking, Pausing };
    struct Case {
        const char* name;
        Standing standing;
    };
    const Case cases[] = {{"a strike's wind-up", Striking}, {"a roaming pause", Pausing}};
    Ground();
    Point({-15, 0, -15});
    ASSERT_TRUE(Build());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterAI& ai = Monster({0, 0, 0});
        // A pause of 5 s outlasts the case, so a monster that walks within the next second cannot
        // simply have reached the end of its pause.
        ai.minPatroolDelay = ai.maxPatroolDelay = 5;
        auto player = MakePlayer({0.5f, 0, 0});
        if (c.standing == Striking)
            ai.ApplyDamage(player.seen, nullptr);
        else
            w.RunFor(0.5);  // enabling started roaming: its first pause
        // Makes sure the case starts from a standing monster; without a halted agent, walking
        // afterwards would prove nothing.
        ASSERT_TRUE(ai.agent->isStopped);
        ai.OnBecomeInvisible(player.seen);
        // Moved after sight was lost, so the monster gets this far only by following a player it
        // does not see.
        player.go->transform().SetPosition({8, 0, 0});
        w.RunFor(1);
        EXPECT_FALSE(ai.agent->isStopped);
        EXPECT_GT(ai.transform().position().x, 1.5f);  // it follows the unseen player
        w.world().Destroy(ai.gameObject());
        w.world().Destroy(*player.go);
        w.Tick();
    }
}

TEST_F(Monsters, AHeardNoiseDrawsTheMonsterUnlessItIsOutOfReach) {
    Ground(8);
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({-6, 0, 0});
    auto player = MakePlayer({6, 0, 3});
    // The player is moved away right after the noise, so arriving at (6, 0, 3) shows that the
    // place of the noise was kept and the player itself was not followed.
    ai.OnHearSomething(player.noise);
    player.go->transform().SetPosition({6, 0, -6});  // it walks to where the noise was
    ASSERT_TRUE(RunUntil([&] { return Distance(ai, {6, 0, 3}) <= ai.attackDistance; }, 10));
    EXPECT_FALSE(ai.runningAway);

    // A noise off the mesh: back to roaming, the monster stays put (no waypoints).
    w.RunFor(1);  // the agent finishes its walk to the heard point
    // Read after the walk has settled, since the agent would otherwise still be covering its last
    // stretch and seem to answer the second noise.
    Vec3 at = ai.transform().position();
    player.go->transform().SetPosition({30, 0, 30});
    ai.OnHearSomething(player.noise);
    w.RunFor(2);
    EXPECT_LT(Distance(ai, at), 0.3f);
}

TEST_F(Monsters, TouchBacksOffOrStrikes) {
    struct Case {
        bool retreatAfterHit;
        bool runningAway;
        bool expectRetreat;
        bool expectStrike;
    };
    // With retreatAfterHit a touch starts a retreat, unless the monster is already running, when
    // it is ignored. Without it a touch leads to a strike, whatever runningAway says.
    const Case cases[] = {
        {true, false, true, false},
        {true, true, false, false},
        {false, false, false, true},
        {false, true, false, true},
    };
    Ground();
    Point({10, 0, 10});
    ASSERT_TRUE(Build());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.retreatAfterHit << c.runningAway);
        hits.clear();
        landed.clear();
        MonsterAI& ai = Monster({0, 0, 0});
        ai.retreatAfterHit = c.retreatAfterHit;
        auto player = MakePlayer({0.5f, 0, 0});
        Watch(ai, *player.health);
        // Set by hand with no flight behind it, so the case tests what the touch does with the
        // flag alone.
        ai.runningAway = c.runningAway;
        // Kept to show that an ignored touch leaves the agent's speed as it was.
        float speedBefore = ai.agent->speed;
        ai.OnTouch(player.touch);
        w.Tick();
        if (c.expectRetreat) {
            EXPECT_TRUE(ai.runningAway);
            EXPECT_FLOAT_EQ(ai.agent->speed, ai.initialSpeed + ai.presuitAdditionalSpeed);
        } else if (!c.expectStrike) {
            EXPECT_FLOAT_EQ(ai.agent->speed, speedBefore);  // ignored
        }
        EXPECT_EQ(hits.size(), c.expectStrike ? 1u : 0u);
        w.world().Destroy(ai.gameObject());
        w.world().Destroy(*player.go);
        w.Tick();
    }
}

TEST_F(Monsters, PanicThresholdsByPerception) {
    enum Sense { Sight, Hearing, HealthHit, SensorHit };
    struct Case {
        const char* name;
        Sense sense;
        float health;  // before the perception
        bool flees;
    };
    // The threshold is 30 and each sense treats it differently. Sight includes it, so 30 flees and
    // 31 does not; hearing leaves it out, so 30 stays and 29 flees.
    const Case cases[] = {
        {"sight at panicHealth", Sight, 30, true},
        {"sight above", Sight, 31, false},
        {"hearing at panicHealth", Hearing, 30, false},
        {"hearing below", Hearing, 29, true},
        {"hit through health, below after it", HealthHit, 35, true},
        {"hit through health, above after it", HealthHit, 50, false},
        {"damage sensor never panics", SensorHit, 10, false},
    };
    Ground();
    Point({-15, 0, 0});
    Point({15, 0, 0});
    ASSERT_TRUE(Build());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterAI& ai = Monster({8, 0, 0}, true);
        auto health = ai.GetComponentRef<Decorations::Destructable>();
        health->SetHealthAmount(c.health);
        auto player = MakePlayer({3, 0, 5});
        switch (c.sense) {
            case Sight:
                ai.OnBecomeVisible(player.seen);
                break;
            case Hearing:
                ai.OnHearSomething(player.noise);
                break;
            case HealthHit:
                // The hit is taken off before health is compared with the threshold: 35 becomes 25
                // and the monster flees, 50 becomes 40 and it does not. Judged by the health
                // before the hit, 35 would stay.
                health->GetDamage(10, {});
                break;
            // Health is only 10 here, far below the threshold, and still no flight may start: this
            // path does not lead to panic.
            case SensorHit:
                ai.OnDamage(player.damager);
                break;
        }
        EXPECT_EQ(ai.runningAway, c.flees);
        // From x = 8 the waypoints at -15 and 15 are 23 and 7 away, so the flight has to pick the
        // first.
        if (c.flees) {
            // Flight goes to the waypoint farthest from the monster, then roaming again.
            ASSERT_TRUE(RunUntil([&] { return !ai.runningAway; }, 15));
            // Stopping short where sight set the agent's stopping distance counts as there.
            EXPECT_LE(Distance(ai, {-15, 0, 0}),
                      std::max(ai.attackDistance, ai.agent->stoppingDistance) + 0.05f);
        }
        w.world().Destroy(ai.gameObject());
        w.world().Destroy(*player.go);
        w.Tick();
    }
}

TEST_F(Monsters, AMonsterWhoseHealthRunsOutStopsForGood) {
    Ground();
    Point({10, 0, 0});
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({0, 0, 0}, true);
    // With no pause the monster is already walking when it is killed, so standing still afterwards
    // is a real stop and not a pause.
    ai.minPatroolDelay = ai.maxPatroolDelay = 0;
    auto health = ai.GetComponentRef<Decorations::Destructable>();
    w.RunFor(0.5);
    health->GetDamage(500, {});
    EXPECT_FALSE(ai.enabled());
    EXPECT_FALSE(ai.agent->enabled());
    // Death switches off both the AI and its agent, so from here on nothing may move the body,
    // neither an action nor the rest of a path.
    Vec3 at = ai.transform().position();
    w.RunFor(3);
    EXPECT_LT(Distance(ai, at), 1e-4f);
    // Its senses are no longer listened to.
    auto& sight = ai.gameObject().Add<Sensors::VisualSensor>();
    auto player = MakePlayer({1, 0, 0});
    sight.onBecomeVisible.Invoke(player.seen);
    w.RunFor(1);
    EXPECT_LT(Distance(ai, at), 1e-4f);
}

TEST_F(Monsters, TheSensorsAreBoundWhileEnabledOnly) {
    Ground();
    ASSERT_TRUE(Build());
    // Put together by hand, with the sensors and the health component added before the AI, so that
    // it finds them when it is enabled.
    auto& go = w.Create("Monster");
    go.Add<NavMeshAgent>();
    auto& sight = go.Add<Sensors::VisualSensor>();
    auto& ears = go.Add<Sensors::AudioSensor>();
    auto& touch = go.Add<Sensors::TouchSensor>();
    auto& hurt = go.Add<Sensors::DamageSensor>();
    auto& health = go.Add<Decorations::Destructable>();
    // Reads all the listener counts afresh at each call: five sensor events and, last, the health
    // component's own damage event.
    auto counts = [&] {
        return std::vector<size_t>{
            sight.onBecomeVisible.listenerCount(), sight.onBecomeInvisible.listenerCount(),
            ears.onDetected.listenerCount(),       touch.onTouchStart.listenerCount(),
            hurt.onDamage.listenerCount(),         health.onDamage.listenerCount()};
    };
    auto& ai = go.Add<MonsterAI>();
    EXPECT_EQ(counts(), std::vector<size_t>(6, 1));
    EXPECT_EQ(ai.visualSensor.get(), &sight);
    ai.SetEnabled(false);
    EXPECT_EQ(counts(), std::vector<size_t>(6, 0));
    ai.SetEnabled(true);
    // One listener each again, not two, so disabling did take the first set away. Without that
    // each perception would be handled twice after a restart.
    EXPECT_EQ(counts(), std::vector<size_t>(6, 1));
}

TEST_F(Monsters, ARetreatRunsThenReturnsToWhereItStartedAndRoams) {
    Ground();
    Point({-12, 0, -12});
    Point({12, 0, 12});
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({2, 0, 0});
    // Equal limits fix the length of the run at 1.5 s, which the timing check below relies on.
    ai.retreatMinTime = ai.retreatMaxTime = 1.5f;
    ai.StartRunning();
    EXPECT_TRUE(ai.runningAway);
    EXPECT_FLOAT_EQ(ai.agent->speed, ai.initialSpeed + ai.presuitAdditionalSpeed);
    double start = w.time();
    ASSERT_TRUE(RunUntil([&] { return !ai.runningAway; }, 5));
    // The running patrol's leg is capped at the patrol's own time, then one frame.
    EXPECT_NEAR(w.time() - start, 1.5, 3 * test::kFrame);
    EXPECT_GT(Distance(ai, {2, 0, 0}), 2);  // it did run off
    // The way back follows after runningAway has been cleared, so the flag covers the run and not
    // the return.
    ASSERT_TRUE(RunUntil([&] { return Distance(ai, {2, 0, 0}) <= ai.attackDistance; }, 10));
    EXPECT_FALSE(ai.runningAway);
}

TEST_F(Monsters, LookAroundTurnsOnTheSpotForItsTime) {
    struct Case {
        float speed;
        float time;
    };
    const Case cases[] = {{90, 1}, {-45, 2}, {0, 1}};
    Ground();
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({0, 0, 0});
    // With the AI off no roaming action turns or moves the monster; a sequence started by hand
    // still runs.
    ai.SetEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // The cases share one monster, so each has to start from a heading of zero for the
        // expected angle to hold.
        ai.transform().SetRotation(Quat::identity());
        double finished = -1, start = w.time();
        ai.StartSequence(ai.LookAround(c.speed, c.time, [&] { finished = w.time(); }));
        ASSERT_TRUE(RunUntil([&] { return finished >= 0; }, c.time + 1));
        EXPECT_NEAR(finished - start, c.time, 2 * test::kFrame);
        float turned = ai.transform().rotation().eulerAngles().y;
        // Brought into the range 0 to 360 to match the Euler angle: -45 x 2 + 360 gives 270, and
        // 90 x 1 + 360 = 450 becomes 90.
        float expected = std::fmod(c.speed * c.time + 360, 360);
        // The shortest way round between the two headings, so 359.9 against 0 counts as 0.1 and
        // not as almost a full turn.
        float diff = std::fabs(std::remainder(turned - expected, 360.f));
        // Allows two frames' worth of turning, as the sequence may end a little early or late. The
        // added hundredth of a degree gives the case with speed 0 a margin.
        EXPECT_LT(diff, std::fabs(c.speed) * 2 * float(test::kFrame) + 0.01f);
    }
    double ended = -1, start = w.time();
    // Checked for its length of one second only, as a completed turn would leave the heading where
    // it began.
    ai.FullLookAround([&] { ended = w.time(); });
    ASSERT_TRUE(RunUntil([&] { return ended >= 0; }, 2));
    EXPECT_NEAR(ended - start, 1, 2 * test::kFrame);
}

TEST_F(Monsters, TheRoamingPatrolSpotsAPlayerItsSightSeesAndStrikes) {
    Ground();
    Point({-10, 0, 0});
    ASSERT_TRUE(Build());
    MonsterAI& ai = Monster({-10, 0, 0});
    ai.damage = 0.5f;
    auto& eye = w.Create("Eye");
    eye.transform().SetParent(&ai.transform(), false);
    eye.transform().SetLocalPosition({0, 1.5f, 0});
    sensortest::Volume(eye, 30);
    auto& sight = eye.Add<Sensors::VisualSensor>();
    sight.visibilityBlockers = sensortest::kBlockers;
    // Re-enabled so it finds the sensor made after it.
    ai.SetEnabled(false);
    ai.SetEnabled(true);
    ASSERT_EQ(ai.visualSensor.get(), &sight);
    auto player = MakePlayer({6, 0, 0});
    sensortest::Body(*player.go);
    // The sensor sits 1.5 above the monster's origin and this single point is 1.5 above the
    // player's, so the line of sight runs level.
    player.seen->visibilityPoints = {{0, 1.5f, 0}};
    Watch(ai, *player.health);
    // No perception is called by hand in this test: the sensor has to notice the player and the AI
    // has to answer through its own binding.
    ASSERT_TRUE(RunUntil([&] { return !landed.empty(); }, 15));
    EXPECT_FLOAT_EQ(player.health->health, 0.5f);
    EXPECT_LE(Distance(ai, player.position()), ai.attackDistance);
}

// What the monster does shows in the trace: one "monster-state" event as each action or strike
// begins, in the order the reactions chain them.
TEST_F(Monsters, TheTraceNamesEachStateAsTheMonsterEntersIt) {
    enum Start { Heard, SeenThenLost, SeenAndStruck, Hurt, Killed };
    struct Case {
        const char* name;
        Start start;
        bool retreatAfterHit;
        std::vector<std::string> states;  // after the first Roaming
    };
    const Case cases[] = {
        {"a noise", Heard, true, {"Investigating", "Roaming"}},
        {"sight lost",
         SeenThenLost,
         true,
         {"Pursuing", "Tracking", "GoingToLastPosition", "Searching", "Roaming"}},
        {"a strike, backing off",
         SeenAndStruck,
         true,
         {"Pursuing", "Striking", "Retreating", "Returning", "Roaming"}},
        {"a strike, standing",
         SeenAndStruck,
         false,
         {"Pursuing", "Striking", "Waiting", "Pursuing", "Striking", "Waiting"}},
        {"hurt below panic", Hurt, true, {"Fleeing", "Roaming"}},
        {"killed", Killed, true, {"Dead"}},
    };
    Ground();
    Point({-10, 0, -10});
    Point({10, 0, -10});
    ASSERT_TRUE(Build());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before the monster is made, so that the Roaming it reports on being enabled is
        // kept as its first state.
        w.trace().Clear();
        MonsterAI& ai = Monster({-8, 0, 8}, true);
        ai.retreatAfterHit = c.retreatAfterHit;
        ai.minPatroolDelay = ai.maxPatroolDelay = 0.2f;
        ai.retreatMinTime = ai.retreatMaxTime = 1;
        ai.damage = 0.1f;
        auto player = MakePlayer({0, 0, 8});
        auto health = ai.GetComponentRef<Decorations::Destructable>();
        // Collects the states in the order they were traced. Events are matched by the object's
        // path, so those of other objects are passed over.
        auto states = [&] {
            std::vector<std::string> seen;
            for (const auto& e : w.trace().OfKind("monster-state"))
                if (e.subject == ai.gameObject().Path()) seen.push_back(e.detail);
            return seen;
        };
        ASSERT_EQ(states(), std::vector<std::string>{"Roaming"});  // on being enabled
        switch (c.start) {
            case Heard:
                ai.OnHearSomething(player.noise);
                break;
            case SeenThenLost:
                ai.OnBecomeVisible(player.seen);
                // Long enough for the pursuit to begin and too short for the monster to reach a
                // player 8 m away, so no strike gets into the list.
                w.RunFor(0.3);
                ai.OnBecomeInvisible(player.seen);
                break;
            case SeenAndStruck:
                ai.OnBecomeVisible(player.seen);
                break;
            case Hurt:
                // 80 leaves the monster alive but below its panic threshold, while the 500 in the
                // next case kills it.
                health->GetDamage(80, {});
                break;
            case Killed:
                health->GetDamage(500, {});
                break;
        }
        // The monster was already roaming before the case began, so that state stands ahead of the
        // case's own list.
        std::vector<std::string> expected{"Roaming"};
        expected.insert(expected.end(), c.states.begin(), c.states.end());
        // Stops as soon as enough states have been seen, so endless chains such as strike, wait,
        // pursue end at the expected length. If time runs out first, the comparison below fails
        // and shows how far the monster got.
        RunUntil([&] { return states().size() >= expected.size(); }, 30);
        EXPECT_EQ(states(), expected);
        w.world().Destroy(ai.gameObject());
        w.world().Destroy(*player.go);
        w.Tick();
    }
}
