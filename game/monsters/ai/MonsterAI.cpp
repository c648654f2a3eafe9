/*
 * Drives a monster as a chain of coroutines on a nav-mesh agent: it roams between waypoints,
 * chases and strikes what its sensors report, tracks and searches when sight is lost, and flees
 * when its health is low. Sensor and damage events pick the next action, and StartAction puts it
 * in place of the running one. Movement sequences report their end through a callback, which
 * usually starts the next action. `runningAway` marks a retreat or flight, during which patrols do
 * not look for targets and lost sight is ignored.
 */
#include "game/monsters/ai/MonsterAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/NavMesh.h"
#include "framework/damage/DamageHandler.h"

namespace AI {

using engine::NavMesh;
using engine::Ref;
using engine::Sequence;
using engine::Time;
using engine::Vec3;
using Sensors::SensorDataProvider;

// DoApplyDamage calls AllowToAttack by the name registered here, so renaming it means changing
// both places.
void MonsterAI::Describe(engine::ClassBuilder<MonsterAI>& c) {
    c.field("canAttack", &MonsterAI::canAttack)
        .field("initialSpeed", &MonsterAI::initialSpeed)
        .field("currentWaypoint", &MonsterAI::currentWaypoint)
        .field("indexDirection", &MonsterAI::indexDirection)
        .field("movementType", &MonsterAI::movementType)
        .field("moveAfterInvisibleMinCount", &MonsterAI::moveAfterInvisibleMinCount)
        .field("moveAfterInvisibleMaxCount", &MonsterAI::moveAfterInvisibleMaxCount)
        .field("moveAfterInvisibleMinTime", &MonsterAI::moveAfterInvisibleMinTime)
        .field("moveAfterInvisibleMaxTime", &MonsterAI::moveAfterInvisibleMaxTime)
        .field("onHit", &MonsterAI::onHit)
        .field("minPatroolDelay", &MonsterAI::minPatroolDelay)
        .field("presuitEndDelay", &MonsterAI::presuitEndDelay)
        .field("invisibleStoppingDistance", &MonsterAI::invisibleStoppingDistance)
        .field("visibleStoppingDistance", &MonsterAI::visibleStoppingDistance)
        .field("maxPatroolDelay", &MonsterAI::maxPatroolDelay)
        .field("retreatAfterHit", &MonsterAI::retreatAfterHit)
        .field("damageDelay", &MonsterAI::damageDelay)
        .field("damage", &MonsterAI::damage)
        .field("patroolingVariation", &MonsterAI::patroolingVariation)
        .field("presuitAdditionalSpeed", &MonsterAI::presuitAdditionalSpeed)
        .field("pursuitVariation", &MonsterAI::pursuitVariation)
        .field("retreatMinTime", &MonsterAI::retreatMinTime)
        .field("retreatMaxTime", &MonsterAI::retreatMaxTime)
        .field("attackDistance", &MonsterAI::attackDistance)
        .field("resumeMovingAfterAttackTime", &MonsterAI::resumeMovingAfterAttackTime)
        .field("panicHealth", &MonsterAI::panicHealth)
        .field("minimumAttackDelay", &MonsterAI::minimumAttackDelay)
        .field("localWaypoints", &MonsterAI::localWaypoints)
        .field("runningAway", &MonsterAI::runningAway)
        .field("agent", &MonsterAI::agent)
        .field("destructable", &MonsterAI::destructable)
        .field("visualSensor", &MonsterAI::visualSensor)
        .method("AllowToAttack", &MonsterAI::AllowToAttack)
        .method("StartRunning", &MonsterAI::StartRunning)
        .property("Health", &MonsterAI::Health);
}

// ---- enabling ----------------------------------------------------------------------------

void MonsterAI::Bind(bool on) {
    using DamageFn = void (MonsterAI::*)(float, Vec3);
    using SensorDamageFn = void (MonsterAI::*)(Sensors::DamageSensorDataProvider*);
    // Adding and removing go through the same list, so an event hooked on enable is also unhooked
    // on disable. The casts below are needed because OnDamage is overloaded and its address alone
    // would be ambiguous.
    auto hook = [&](auto& event, auto method) {
        if (on)
            event.AddListener(this, method);
        else
            event.RemoveListener(this, method);
    };
    // Each source is optional; a monster without one of these components simply does not react to
    // that kind of event.
    if (auto* d = GetComponent<Decorations::Destructable>())
        hook(d->onDamage, static_cast<DamageFn>(&MonsterAI::OnDamage));
    if (auto* v = GetComponentInChildren<Sensors::VisualSensor>()) {
        hook(v->onBecomeInvisible, &MonsterAI::OnBecomeInvisible);
        hook(v->onBecomeVisible, &MonsterAI::OnBecomeVisible);
    }
    if (auto* a = GetComponentInChildren<Sensors::AudioSensor>())
        hook(a->onDetected, &MonsterAI::OnHearSomething);
    if (auto* t = GetComponentInChildren<Sensors::TouchSensor>())
        hook(t->onTouchStart, &MonsterAI::OnTouch);
    if (auto* s = GetComponent<Sensors::DamageSensor>())
        hook(s->onDamage, static_cast<SensorDamageFn>(&MonsterAI::OnDamage));
}

void MonsterAI::OnEnable() {
    agent = GetComponentRef<engine::NavMeshAgent>();
    agent->SetEnabled(true);
    // Read before StartRoaming, because Patrool sets the agent's speed from this value.
    initialSpeed = agent->speed;
    destructable = GetComponent<Decorations::Destructable>();
    visualSensor = GetComponentInChildren<Sensors::VisualSensor>();
    // The cached components are in place before the events are hooked, since the handlers use
    // them.
    Bind(true);
    StartRoaming();
}

void MonsterAI::OnDisable() {
    currentAction = {};
    if (agent) agent->SetEnabled(false);
    Bind(false);
    StopAllSequences();
}

// A monster without a Destructable reports 0, which would look like panic. Handlers that can run
// without one therefore test `destructable` before they compare the health.
float MonsterAI::Health() const {
    return destructable ? destructable->HealthAmount() : 0.f;
}

// ---- actions -----------------------------------------------------------------------------

void MonsterAI::StartAction(Sequence action) {
    // Stopping comes first, as doing it after the start would end the new action too. It also
    // stops a strike or patrol leg that runs beside the main action.
    StopAllSequences();
    currentAction = StartSequence(std::move(action));
}

void MonsterAI::StartAction(const char* state, Sequence action) {
    Enter(state);
    StartAction(std::move(action));
}

void MonsterAI::Enter(const char* state) const {
    // The object's path is built only when tracing is wanted.
    if (engine::Trace::Wanted()) engine::Trace::Add("monster-state", gameObject().Path(), state);
}

void MonsterAI::StartRoaming() {
    StartAction("Roaming", Patrool(-1, nullptr, true, false));
}

// A partial path counts as unreachable: the path has to lead the whole way to the point.
bool MonsterAI::Reachable(Vec3 to) const {
    engine::NavMeshPath path;
    return NavMesh::CalculatePath(transform().position(), to, NavMesh::AllAreas, path) &&
           path.status == engine::NavMeshPathStatus::PathComplete;
}

// ---- reactions ---------------------------------------------------------------------------

void MonsterAI::OnBecomeVisible(Sensors::VisualSensorDataProvider* p) {
    agent->stoppingDistance = visibleStoppingDistance;
    // At exactly `panicHealth` sight already makes the monster flee, while a sound or a hit does
    // so only below it. A flight under way is not restarted by sight.
    if (destructable && Health() <= panicHealth) {
        if (!runningAway) StartAction("Fleeing", RunAway(transform().position()));
        return;
    }
    Attack(p);
}

void MonsterAI::OnBecomeInvisible(Sensors::VisualSensorDataProvider* p) {
    if (runningAway) return;
    agent->stoppingDistance = invisibleStoppingDistance;
    StartAction("Tracking", OnInvisible(Ref<Sensors::VisualSensorDataProvider>(p)));
}

void MonsterAI::OnHearSomething(Sensors::AudioSensorDataProvider* p) {
    if (destructable && Health() < panicHealth) {
        StartAction("Fleeing", RunAway(transform().position()));
        return;
    }
    if (runningAway || !p) return;
    Vec3 at = p->transform().position();
    if (!Reachable(at)) {
        StartRoaming();
        return;
    }
    // A time limit of 0 means none, so the walk to the sound lasts until it arrives or loses its
    // path.
    StartAction("Investigating", MoveToPoint(
                                     at, attackDistance, nullptr, [this] { StartRoaming(); }, 0));
}

void MonsterAI::OnTouch(Sensors::TouchSensorDataProvider* p) {
    if (retreatAfterHit) {
        if (!runningAway) StartRunning();
        return;
    }
    Attack(p);
}

void MonsterAI::OnDamage(Sensors::DamageSensorDataProvider* p) {
    if (runningAway) return;
    Attack(p);
}

// Bound to the Destructable on the same object, so `Health` here is a real reading and needs no
// test for a missing component.
void MonsterAI::OnDamage(float, Vec3) {
    float h = Health();
    // Compared with a small tolerance because the health is a float. Death is handled before the
    // panic test, which a health of 0 could pass as well.
    if (std::abs(h) <= 1e-5f) {
        Enter("Dead");
        SetEnabled(false);
        return;
    }
    // No test of `runningAway` here: a further hit during a flight starts it anew, and the
    // farthest waypoint is chosen again from the present position.
    if (h < panicHealth) StartAction("Fleeing", RunAway(transform().position()));
}

// ---- pursuit and strike ------------------------------------------------------------------

void MonsterAI::Attack(SensorDataProvider* sensorData) {
    agent->speed = initialSpeed + presuitAdditionalSpeed;
    Variation sway = PursuitSway();
    // Held as a Ref, because the callbacks below run much later and must be able to tell that the
    // provider has gone.
    Ref<SensorDataProvider> target(sensorData);
    // Without a retreat this closes a loop: pursue, strike, wait, then Attack again. With
    // `retreatAfterHit` the monster runs off instead, also when the strike missed.
    auto followUp = [this, target] {
        if (retreatAfterHit)
            StartRunning();
        else
            StartAction("Waiting", WaitAndAttack(target));
    };
    auto strike = [this, target, followUp] {
        if (target) transform().LookAt(target->transform().position());
        ApplyDamage(target.get(), followUp);
    };
    StartAction("Pursuing", MoveToTarget(target, attackDistance, sway, strike));
}

void MonsterAI::ApplyDamage(SensorDataProvider* sensorData, Callback onApplied) {
    // Started beside the pursuit that calls it, not as a new main action. A later StartAction
    // still ends it, even during the wind-up.
    StartSequence(DoApplyDamage(Ref<SensorDataProvider>(sensorData), std::move(onApplied)));
}

Sequence MonsterAI::DoApplyDamage(Ref<SensorDataProvider> sensorData, Callback onApplied) {
    // While the attack is still on cooldown nothing is hit, but the callback runs all the same, so
    // the chain of actions goes on.
    if (!canAttack) {
        if (onApplied) onApplied();
        co_return;
    }
    Enter("Striking");
    canAttack = false;
    // The cooldown starts at the beginning of the strike. With `damageDelay` 0.5,
    // `resumeMovingAfterAttackTime` 1 and `minimumAttackDelay` 2, the hit lands at 0.5 s, the
    // callback runs at 1.5 s and AllowToAttack is due at 2 s.
    Invoke("AllowToAttack", minimumAttackDelay);
    // The monster stands during the strike. If another action cuts the strike short, the lines
    // that clear this stop are not reached, so the movement sequences clear it themselves.
    agent->isStopped = true;
    onHit.Invoke();
    co_await engine::Wait(damageDelay);
    // A provider gone during the wind-up is out of reach for good.
    if (!sensorData || Vec3::Distance(transform().position(), sensorData->transform().position()) >
                           attackDistance) {
        // A target that stepped back during the wind-up is missed: no damage and no recovery time,
        // just the follow-up.
        agent->isStopped = false;
        if (onApplied) onApplied();
        co_return;
    }
    if (auto* handler = sensorData->GetComponentInChildren<framework::DamageHandler>()) {
        framework::DamageData hit;
        hit.amount = damage;
        hit.source = Ref<engine::Transform>(transform());
        handler->ApplyDamage(hit);
    }
    co_await engine::Wait(resumeMovingAfterAttackTime);
    agent->isStopped = false;
    if (onApplied) onApplied();
}

// Waits as long as the cooldown lasts but starts counting later, after the strike, so the
// cooldown's delayed call falls due before the next Attack.
Sequence MonsterAI::WaitAndAttack(Ref<SensorDataProvider> sensorData) {
    co_await engine::Wait(minimumAttackDelay);
    Attack(sensorData.get());
}

// ---- retreat, flight, search -------------------------------------------------------------

void MonsterAI::StartRunning() {
    runningAway = true;
    Vec3 returnPoint = transform().position();
    float duration = engine::Random::Range(retreatMinTime, retreatMaxTime);
    auto back = [this, returnPoint] {
        // Cleared before the way back, so that the roaming patrol that follows looks for visible
        // targets again.
        runningAway = false;
        StartAction("Returning",
                    MoveToPoint(
                        returnPoint, attackDistance, nullptr, [this] { StartRoaming(); }, 0));
    };
    // Not a simple patrol, so it moves at pursuit speed and makes no pauses between waypoints.
    StartAction("Retreating", Patrool(duration, back, false, false));
}

Sequence MonsterAI::RunAway(Vec3) {
    runningAway = true;
    // The scan takes one frame per waypoint, and a waypoint may be destroyed in the meantime; the
    // Ref shows that, where a plain pointer would dangle.
    Ref<Waypoint> farthest;
    // Starts below any possible distance, so the first waypoint found is taken even if the monster
    // stands right on it.
    float best = -std::numeric_limits<float>::max();
    for (int i = 0; i < Waypoint::WaypointsCount(); ++i) {
        if (Waypoint* w = Waypoint::GetWaypoint(i)) {
            float d = Vec3::Distance(w->transform().position(), transform().position());
            if (d > best) {
                best = d;
                farthest = w;
            }
        }
        co_await engine::NextFrame();
    }
    // Without any waypoint there is nowhere to flee to: the monster stays and roams again.
    if (!farthest) {
        runningAway = false;
        StartRoaming();
        co_return;
    }
    // Started without a state name, so the trace still shows the flight as "Fleeing". The callback
    // also runs if the point cannot be reached, so `runningAway` does not stay set because of a
    // blocked path.
    StartAction(MoveToPoint(
        farthest->transform().position(), attackDistance, nullptr,
        [this] {
            runningAway = false;
            StartRoaming();
        },
        0));
}

Sequence MonsterAI::OnInvisible(Ref<Sensors::VisualSensorDataProvider> provider) {
    double lostAt = Time::time();
    // Sight may be lost while the monster stands (a strike's wind-up cut short by this action,
    // a roaming patrol's pause): it walks on to keep up with the unseen player.
    agent->isStopped = false;
    // For `presuitEndDelay` seconds the monster follows the provider's real position although it
    // cannot see it. The last position it walks to afterwards is the one at the end of this time,
    // not the one where sight was lost.
    while (Time::time() - lostAt < presuitEndDelay) {
        if (provider) agent->SetDestination(provider->transform().position());
        co_await engine::NextFrame();
    }
    if (!provider || !Reachable(provider->transform().position())) {
        StartRoaming();
        co_return;
    }
    StartAction(
        "GoingToLastPosition",
        MoveToPoint(
            provider->transform().position(), attackDistance, nullptr,
            [this] { StartAction("Searching", MoveAround([this] { StartRoaming(); })); }, 0));
}

// Searches by a random number of short patrols between random waypoints, one after the other. The
// drawn times must not be negative, because Patrool takes a negative time as endless and the
// search would not finish.
Sequence MonsterAI::MoveAround(Callback onEnd) {
    int count = engine::Random::Range(moveAfterInvisibleMinCount, moveAfterInvisibleMaxCount);
    for (int i = 0; i < count; ++i) {
        float t = engine::Random::Range(moveAfterInvisibleMinTime, moveAfterInvisibleMaxTime);
        co_await StartSequence(Patrool(t, nullptr, true, true));
    }
    if (onEnd) onEnd();
}

// ---- movement ----------------------------------------------------------------------------

MonsterAI::Variation MonsterAI::PatrolSway() {
    float phase = static_cast<float>(engine::Random::Range(-100, 100));
    // The sway shrinks as the goal comes near, so the monster arrives straight. With
    // `patroolingVariation` 2 its peak is 2 at 30 units from the goal (0.1 * 30 = 3, capped), 0.5
    // at 5 units and 0 on arrival. The random phase keeps monsters from swaying in step.
    return [this, phase] {
        return std::sin(Time::time() + phase) *
               std::min(0.1f * agent->remainingDistance(), patroolingVariation);
    };
}

MonsterAI::Variation MonsterAI::PursuitSway() {
    float phase = static_cast<float>(engine::Random::Range(-100, 100));
    // Works like the patrol's sway but fades later: with `pursuitVariation` 2 the full swing holds
    // until 4 units from the target.
    return [this, phase] {
        return std::sin(Time::time() + phase) *
               std::min(0.5f * agent->remainingDistance(), pursuitVariation);
    };
}

// `onReached` means that the walk is over, not that the point was reached: it also runs when there
// is no complete path, when the path is lost or when the time is up. A `maxTime` of 0 or less sets
// no limit.
Sequence MonsterAI::MoveToPoint(Vec3 point, float stopingDistance, Variation variation,
                                Callback onReached, float maxTime) {
    agent->isStopped = false;
    agent->SetDestination(point);
    double endTime = Time::time() + maxTime;
    if (!Reachable(point)) {
        if (onReached) onReached();
        co_return;
    }
    // An agent whose stopping distance is larger than this walk's (the one set on sight) stands
    // still short of the point: it has arrived, and the walk is over too.
    while (Vec3::Distance(transform().position(), point) > stopingDistance &&
           agent->pathStatus() == engine::NavMeshPathStatus::PathComplete && agent->hasPath() &&
           (maxTime <= 0 || Time::time() < endTime)) {
        Variate(variation);
        co_await engine::NextFrame();
    }
    if (onReached) onReached();
}

Sequence MonsterAI::MoveToTarget(Ref<SensorDataProvider> provider, float stopingDistance,
                                 Variation variation, Callback onReached) {
    if (!provider) co_return;
    // An agent told to stop farther off than the chase's reach (the stopping distance set on
    // sight is larger than the reach) would stand out of reach for good: the chase closes to
    // half its reach, so the strike that follows lands on a player who stands still.
    agent->stoppingDistance = std::min(agent->stoppingDistance, 0.5f * stopingDistance);
    agent->isStopped = false;
    agent->SetDestination(provider->transform().position());
    // Without a complete path the chase ends here and `onReached` is not called, so no strike
    // follows.
    if (agent->pathStatus() != engine::NavMeshPathStatus::PathComplete) co_return;
    // A provider destroyed during the chase ends it without a strike.
    while (provider && agent->hasPath() &&
           Vec3::Distance(transform().position(), provider->transform().position()) >
               stopingDistance) {
        // The destination is renewed each frame because the target moves.
        agent->SetDestination(provider->transform().position());
        Variate(variation);
        co_await engine::NextFrame();
    }
    if (!provider) co_return;
    // The loop also ends when the agent has no path left, possibly still too far away; the strike
    // therefore measures the distance itself before it deals damage.
    if (onReached) onReached();
}

// Pushes the agent sideways, at right angles to its velocity. The variation is a speed in units
// per second: 0.5 with a frame of 0.02 s moves it by 0.01.
void MonsterAI::Variate(const Variation& variation) {
    if (!variation) return;
    Vec3 side = Vec3::Cross(transform().up(), agent->velocity()).normalized();
    float v = variation();
    Vec3 offset = side * v * Time::deltaTime();
    engine::NavMeshHit hit;
    // The raycast reports true when an edge of the mesh lies in between, so a sway that would
    // cross one is dropped for this frame.
    if (!NavMesh::Raycast(transform().position() + offset, agent->nextPosition(), hit,
                          NavMesh::AllAreas))
        agent->Move(offset);
}

// A negative time patrols without end, 0 goes straight to `onEnd`, and a positive time is checked
// between legs only. As each leg gets the full time as its own limit, a patrol of 4 s that pauses
// for 3 s can walk on until second 7.
Sequence MonsterAI::Patrool(float time, Callback onEnd, bool simplePatrool, bool forceRandom) {
    agent->speed = initialSpeed + (simplePatrool ? 0.f : presuitAdditionalSpeed);
    double nextTime = Time::time() + time;
    while (time < 0 || (time > 0 && Time::time() < nextTime)) {
        // Catches a target that was already in view when the patrol began and so raises no new
        // event. StartRunning sets `runningAway` before it patrols, so a retreat skips this test.
        if (visualSensor && visualSensor->VisibleCount() >= 1 && !runningAway) {
            Attack(visualSensor->GetVisible(0));
            break;
        }
        if (Waypoint::WaypointsCount() == 0) {
            // Waiting a frame before the retry keeps the loop from spinning forever within one
            // frame.
            co_await engine::NextFrame();
            continue;
        }
        Waypoint* waypoint = GetNextWaypoint(forceRandom);
        if (!waypoint) {
            co_await engine::NextFrame();
            continue;
        }
        // The position is copied now, since the waypoint may be destroyed during the pause below.
        Vec3 target = waypoint->transform().position();
        if (simplePatrool) {
            // The pause is spent standing: a leg cut short by its time limit leaves the agent
            // walking on toward that leg's point otherwise. The next leg clears the stop.
            agent->isStopped = true;
            co_await engine::Wait(engine::Random::Range(minPatroolDelay, maxPatroolDelay));
        }
        co_await StartSequence(MoveToPoint(target, attackDistance, PatrolSway(), nullptr, time));
        // A leg to an unreachable point ends at once, so this wait makes sure that each round of
        // the loop takes at least a frame.
        co_await engine::NextFrame();
    }
    if (onEnd) onEnd();
}

// Turns by `speed` degrees per second. The test comes at the end, so even a time of 0 turns for
// one frame.
Sequence MonsterAI::LookAround(float speed, float time, Callback onFihish) {
    double endTime = Time::time() + time;
    do {
        transform().Rotate(Vec3(0, speed * Time::deltaTime(), 0));
        co_await engine::NextFrame();
    } while (Time::time() < endTime);
    if (onFihish) onFihish();
}

void MonsterAI::FullLookAround(Callback onEnd) {
    // Just the sign of the draw counts: -37 turns at -190 degrees per second for one second, so
    // about 190 degrees in all. A draw of 0 gives no turn, but `onEnd` still runs after the
    // second.
    int drawn = engine::Random::Range(-100, 100);
    int direction = (drawn > 0) - (drawn < 0);
    StartSequence(LookAround(static_cast<float>(direction) * 190, 1, [onEnd] {
        if (onEnd) onEnd();
    }));
}

// ---- waypoints ---------------------------------------------------------------------------

Waypoint* MonsterAI::GetRandomWaypoint() {
    // Destroyed waypoints are dropped first, so the size used for the draw counts living ones. The
    // monster's own list wins over the shared one while it has entries.
    std::erase_if(localWaypoints, [](const Ref<Waypoint>& w) { return !w; });
    if (!localWaypoints.empty())
        return localWaypoints[static_cast<size_t>(engine::Random::Range(
                                  0, static_cast<int>(localWaypoints.size())))]
            .get();
    // The upper bound of the draw is exclusive, so `count` itself is never used as an index.
    int count = Waypoint::WaypointsCount();
    if (count == 0) return nullptr;
    return Waypoint::GetWaypoint(engine::Random::Range(0, count));
}

Waypoint* MonsterAI::GetNextWaypoint(bool forceRandom) {
    if (forceRandom) return GetRandomWaypoint();
    std::erase_if(localWaypoints, [](const Ref<Waypoint>& w) { return !w; });
    bool local = !localWaypoints.empty();
    int count = local ? static_cast<int>(localWaypoints.size()) : Waypoint::WaypointsCount();
    int index = 0;
    switch (movementType) {
        case WaypointMovementType::Random:
            return GetRandomWaypoint();
        case WaypointMovementType::Circular:
            // With 4 waypoints the order is 0, 1, 2, 3 and then 0 again, as 3 + 1 is not below the
            // count.
            index = currentWaypoint + 1 < count ? currentWaypoint + 1 : 0;
            currentWaypoint = index;
            break;
        case WaypointMovementType::PingPong:
            // Turns round at the ends without visiting them twice. With 4 waypoints, going up from
            // 3 gives 4, which becomes 2 with direction -1; going down from 0 gives -1, which
            // becomes 1 with direction 1.
            index = currentWaypoint + indexDirection;
            currentWaypoint = index;
            if (index < 0) {
                index = 1;
                currentWaypoint = 1;
                indexDirection = 1;
            } else if (index >= count) {
                index -= 2;
                currentWaypoint = index;
                indexDirection = -1;
            }
            break;
        default:
            return nullptr;
    }
    if (!local) return Waypoint::GetWaypoint(index);
    // A list with a single entry can make the turn above yield -1 or 1, which is outside it. The
    // null returned then makes Patrool try again in the next frame.
    if (index < 0 || index >= count) return nullptr;
    return localWaypoints[static_cast<size_t>(index)].get();
}

}  // namespace AI
