#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/nav/NavMeshAgent.h"

namespace Decorations {

// Feeds the speed its object really moved (by the agent, a sway or a push) into a float
// parameter of the animation controller, so walk and run follow the monster.
class MonsterAnimatorController : public engine::Behaviour {
  public:
    std::string velocityName = "Velocity";
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Vec3 previousPosition;

    void Start() {
        agent = GetComponent<engine::NavMeshAgent>();
        animator = GetComponentInChildren<engine::Animator>();
        previousPosition = transform().position();
    }
    // Agents and sequences move the object after the per-frame step, so the frame's motion is
    // measured once everything has moved, and the position kept for the next frame.
    void LateUpdate() {
        engine::Vec3 now = transform().position();
        float dt = engine::Time::deltaTime();
        if (animator && animator->isActiveAndEnabled() && dt > 0)
            animator->SetFloat(velocityName, engine::Vec3::Distance(previousPosition, now) / dt);
        previousPosition = now;
    }

    static void Describe(engine::ClassBuilder<MonsterAnimatorController>& c) {
        c.field("velocityName", &MonsterAnimatorController::velocityName)
            .field("animator", &MonsterAnimatorController::animator)
            .field("agent", &MonsterAnimatorController::agent)
            .field("previousPosition", &MonsterAnimatorController::previousPosition);
    }
};

}  // namespace Decorations
