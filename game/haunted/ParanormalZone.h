#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A one-shot poltergeist. The first time the activator walks into the zone's trigger volume, the
// zone's loose bodies lose their gravity, rise to random heights and tumble there, hover for a
// while, are all thrown at the activator's head, and then fall again with their own drag and
// gravity. The bodies are listed in the scene or collected, as the zone starts, from what lies
// inside its box or sphere.
class ParanormalZone : public engine::Behaviour {
  public:
    bool wasTriggered = false;
    bool getBodiesAutomaticaly = true;
    engine::LayerMask autodetectionMask{0x7FFFFFFFu};  // every layer but the last
    engine::Ref<engine::Collider> autoSearchCollider;
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    std::string activatorTag = "Player";
    engine::Event<> onPlayerEnter;
    engine::Event<> onStartEffect;
    engine::Event<> onStartMoveToPlayer;
    engine::Event<> onFinishMoveToPlayer;
    float delay = 0.5f;
    float floatingMinHeight = 1;
    float floatingMaxHeight = 2;
    float effectDrag = 2;
    float effectAngularDrag = 2;
    float floatingSpeed = 3;
    float effectDuration = 2;
    float minRandomRotaion = 0;
    float maxRandomRotation = 10;
    float minMoveToPlayerSpeed = 5;
    float maxMoveToPlayerSpeed = 10;
    float moveToPlayerDuration = 1;
    float verticalTargetShift = 1.4f;

    static constexpr const char* kWrongCollider =
        "For auto body adding you should use only box or sphere colliders";

    void Start();
    void OnTriggerEnter(engine::Collider& other);
    engine::Sequence UpdateBodies(engine::Ref<engine::GameObject> other);

    static void Describe(engine::ClassBuilder<ParanormalZone>& c);

  private:
    void CollectBodies();
};

}  // namespace game
