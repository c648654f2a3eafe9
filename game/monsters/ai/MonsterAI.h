#pragma once
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/monsters/ai/Waypoint.h"
#include "game/monsters/decorations/Destructable.h"
#include "game/monsters/sensors/AudioSensor.h"
#include "game/monsters/sensors/DamageSensor.h"
#include "game/monsters/sensors/TouchSensor.h"
#include "game/monsters/sensors/VisualSensor.h"

namespace AI {

// A monster's brain. Every perception starts one action (a sequence built from the movement
// sequences below), which stops whatever ran before; the only other state is `runningAway` and
// the strike cooldown `canAttack`. Each action the reactions start, and each strike, goes to the
// trace as it begins: "monster-state", the monster's path, the state's name (Roaming, Pursuing,
// Striking, Waiting, Retreating, Returning, Investigating, Tracking, GoingToLastPosition,
// Searching, Fleeing, Dead), so a play script can follow what the monster does.
class MonsterAI : public engine::Behaviour {
  public:
    enum class WaypointMovementType { Random = 0, Circular = 1, PingPong = 2 };
    using Callback = std::function<void()>;
    // Sideways speed to apply this frame, world units per second.
    using Variation = std::function<float()>;

    bool canAttack = true;
    float initialSpeed = 0;
    int currentWaypoint = 0;
    int indexDirection = 1;
    WaypointMovementType movementType = WaypointMovementType::Random;
    int moveAfterInvisibleMinCount = 2;
    int moveAfterInvisibleMaxCount = 4;  // exclusive
    float moveAfterInvisibleMinTime = 0.5f;
    float moveAfterInvisibleMaxTime = 0.5f;
    engine::Event<> onHit;
    float minPatroolDelay = 1;
    float presuitEndDelay = 2;
    float invisibleStoppingDistance = 0.2f;
    float visibleStoppingDistance = 2.5f;
    float maxPatroolDelay = 5;
    bool retreatAfterHit = true;
    float damageDelay = 0.2f;
    float damage = 0;
    float patroolingVariation = 1;
    float presuitAdditionalSpeed = 2;
    float pursuitVariation = 4;
    float retreatMinTime = 1;
    float retreatMaxTime = 3;
    float attackDistance = 1;
    float resumeMovingAfterAttackTime = 1;
    float panicHealth = 30;
    float minimumAttackDelay = 2;
    std::vector<engine::Ref<Waypoint>> localWaypoints;
    bool runningAway = false;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::SequenceHandle currentAction;
    engine::Ref<Decorations::Destructable> destructable;
    engine::Ref<Sensors::VisualSensor> visualSensor;

    void OnEnable();
    void OnDisable();

    // Reactions.
    void OnBecomeVisible(Sensors::VisualSensorDataProvider* p);
    void OnBecomeInvisible(Sensors::VisualSensorDataProvider* p);
    void OnHearSomething(Sensors::AudioSensorDataProvider* p);
    void OnTouch(Sensors::TouchSensorDataProvider* p);
    void OnDamage(Sensors::DamageSensorDataProvider* p);
    void OnDamage(float amount, engine::Vec3 direction);

    // Actions and strikes. The named form traces the state it enters first.
    void StartAction(engine::Sequence action);
    void StartAction(const char* state, engine::Sequence action);
    void Attack(Sensors::SensorDataProvider* sensorData);
    void ApplyDamage(Sensors::SensorDataProvider* sensorData, Callback onApplied);
    engine::Sequence DoApplyDamage(engine::Ref<Sensors::SensorDataProvider> sensorData,
                                   Callback onApplied);
    void AllowToAttack() { canAttack = true; }
    engine::Sequence WaitAndAttack(engine::Ref<Sensors::SensorDataProvider> sensorData);
    void StartRunning();
    engine::Sequence RunAway(engine::Vec3 from);
    engine::Sequence OnInvisible(engine::Ref<Sensors::VisualSensorDataProvider> provider);
    engine::Sequence MoveAround(Callback onEnd);

    // Movement.
    engine::Sequence Patrool(float time, Callback onEnd, bool simplePatrool, bool forceRandom);
    engine::Sequence MoveToPoint(engine::Vec3 point, float stopingDistance, Variation variation,
                                 Callback onReached, float maxTime);
    engine::Sequence MoveToTarget(engine::Ref<Sensors::SensorDataProvider> provider,
                                  float stopingDistance, Variation variation, Callback onReached);
    void Variate(const Variation& variation);
    engine::Sequence LookAround(float speed, float time, Callback onFihish);
    void FullLookAround(Callback onEnd);

    // Waypoints.
    Waypoint* GetNextWaypoint(bool forceRandom);
    Waypoint* GetRandomWaypoint();

    // Health as the Destructable counts it (0 without one).
    float Health() const;

    static void Describe(engine::ClassBuilder<MonsterAI>& c);

  private:
    void Enter(const char* state) const;
    void StartRoaming();
    Variation PatrolSway();
    Variation PursuitSway();
    bool Reachable(engine::Vec3 to) const;
    void Bind(bool on);
};

constexpr auto EnumNames(MonsterAI::WaypointMovementType) {
    using T = MonsterAI::WaypointMovementType;
    return std::array{std::pair{"Random", T::Random}, std::pair{"Circular", T::Circular},
                      std::pair{"PingPong", T::PingPong}};
}

}  // namespace AI
