#pragma once
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/interaction/TriggerVolumes.h"

namespace game {

// A scripted creature: when the player steps into its trigger it shows itself, runs along its
// points with its navigation agent and vanishes. It runs once in its lifetime.
class RunAwayBehaviour : public engine::Behaviour {
  public:
    static int32_t SpeedHash;  // the running-speed parameter, "Speed"
    engine::Event<> onBecomeVisible;
    engine::Event<> onStartRunAway;
    engine::Event<> onPathFinished;
    float startRunDelay = 1;
    engine::Ref<PlayerEnterTrigger> trigger;
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    engine::SequenceHandle moveSequence;  // once set, never cleared
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;

    void Start();
    void OnEnable();
    void OnDisable();
    void OnPlayerEnter();
    engine::Sequence Move();

    bool started() const { return static_cast<bool>(moveSequence); }
    static void ResetShared() { SpeedHash = engine::Animator::StringToHash("Speed"); }
    static void Describe(engine::ClassBuilder<RunAwayBehaviour>& c);
};

}  // namespace game
