#include "game/monsters/utility/RunAwayBehaviour.h"

namespace game {

using namespace engine;

int32_t RunAwayBehaviour::SpeedHash = Animator::StringToHash("Speed");

void RunAwayBehaviour::Start() {
    animator = GetComponentInChildrenRef<Animator>();
    agent = GetComponentRef<NavMeshAgent>();
}

void RunAwayBehaviour::OnEnable() {
    trigger->onPlayerEnter.AddListener(this, &RunAwayBehaviour::OnPlayerEnter);
}

void RunAwayBehaviour::OnDisable() {
    if (trigger) trigger->onPlayerEnter.RemoveListener(this, &RunAwayBehaviour::OnPlayerEnter);
}

void RunAwayBehaviour::OnPlayerEnter() {
    if (!moveSequence) moveSequence = StartSequence(Move());
}

Sequence RunAwayBehaviour::Move() {
    onBecomeVisible.Invoke();
    co_await Wait(startRunDelay);
    onStartRunAway.Invoke();
    agent->autoBraking = false;
    for (auto& point : waypoints) {
        Vec3 target = point->transform().position();
        agent->SetDestination(target);
        // An agent that has come to rest at the end of a whole path is there too: it stops at
        // its stopping distance, which float noise may leave a hair above that distance.
        while ((transform().position() - target).magnitude() > agent->stoppingDistance &&
               !(agent->pathStatus() == NavMeshPathStatus::PathComplete && !agent->hasPath())) {
            // The controller's parameter is set by its name, whose hash SpeedHash is.
            animator->SetFloat("Speed", agent->velocity().magnitude());
            co_await NextFrame();
        }
    }
    onPathFinished.Invoke();
    gameObject().SetActive(false);
}

void RunAwayBehaviour::Describe(ClassBuilder<RunAwayBehaviour>& c) {
    c.field("onBecomeVisible", &RunAwayBehaviour::onBecomeVisible)
        .field("onStartRunAway", &RunAwayBehaviour::onStartRunAway)
        .field("onPathFinished", &RunAwayBehaviour::onPathFinished)
        .field("startRunDelay", &RunAwayBehaviour::startRunDelay)
        .field("trigger", &RunAwayBehaviour::trigger)
        .field("waypoints", &RunAwayBehaviour::waypoints);
    c.property("started", &RunAwayBehaviour::started);
    c.method("OnPlayerEnter", &RunAwayBehaviour::OnPlayerEnter)
        .method("Move", &RunAwayBehaviour::Move);
    c.sharedReset(&RunAwayBehaviour::ResetShared);
}

}  // namespace game
