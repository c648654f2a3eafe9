#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

// A swarm of cockroaches on a rectangle of floor. It copies its insects from a template kept
// switched off in the scene, keeps their number and size in step with its fields, and in mode
// 2 replaces one of them every `TimeDestroy` seconds.
class Insects : public engine::Behaviour {
  public:
    int TheNumberCockroach = 0;
    float Size = 1;
    bool SpawnEqualsSize = false;
    float SpeedMove = 0;
    int Mode = 0;  // 0 wander, 1 shuttle, 2 wander with periodic replacement
    float MinX = 0, MaxX = 0, MinZ = 0, MaxZ = 0;  // world coordinates
    std::vector<engine::Ref<engine::GameObject>> Cockroach;
    engine::Ref<engine::GameObject> CockroachPrefab;
    int ZapTheNumberCockroach = 0;
    int rsz = 0;
    float ZapSize = 0;
    bool RandomSize = false;
    float MinSize = 0, MaxSize = 0;
    float TimeDestroy = 0;
    float tm = 0;

    void Start();
    void Update();

    // The insects alive now.
    int count() const;

    static void Describe(engine::ClassBuilder<Insects>& c);

  private:
    engine::GameObject& Spawn(size_t i);
    void Scale(engine::GameObject& insect, float size) {
        insect.transform().SetLocalScale({size, size, size});
    }
};

// One insect: walks to random points of its swarm's patch and idles between them, or shuttles
// between two points, as the swarm's mode says.
class InsetChild : public engine::Behaviour {
  public:
    engine::Ref<Insects> _Insects;
    engine::Vec3 PosTarg;
    engine::Vec3 ZapStartPos;
    engine::Vec3 ZapEndPos;
    int Mode = 0;   // wander: 0 pick a target, 1 walking
    int mode2 = 0;  // shuttle: 0 pick the points, 1 to the start point, 2 to the end point
    float SpeedRotate = 0;
    float DistanceStop = 0;
    std::string NameParametrIdle;
    std::string TagAnimationIdle;
    int idleAnim = 0;
    engine::Ref<engine::Animator> _Animator;
    engine::AnimatorStateInfo ASI;  // the controller's current state, refreshed each frame

    void Start();
    void Update();
    void FixedUpdate();

    static void Describe(engine::ClassBuilder<InsetChild>& c);

  private:
    engine::Vec3 RandomPoint(const Insects& s) const;
    // Turns toward `target` and walks on along the new facing; true once within DistanceStop.
    bool StepToward(engine::Vec3 target, float speed, float dt);

    int32_t idleTag_ = 0;    // hash of TagAnimationIdle
    int32_t idleParam_ = 0;  // hash of NameParametrIdle
};

// A trigger volume that switches its swarm on when the player steps in.
class InsetCollider : public engine::Behaviour {
  public:
    engine::Ref<Insects> _Insects;
    bool OnInsectsTrigger = false;
    std::string NameTagPlayer = "Player";

    void OnTriggerEnter(engine::Collider& other) {
        if (other.gameObject().CompareTag(NameTagPlayer) && OnInsectsTrigger)
            _Insects->SetEnabled(true);
    }

    static void Describe(engine::ClassBuilder<InsetCollider>& c) {
        c.field("_Insects", &InsetCollider::_Insects)
            .field("OnInsectsTrigger", &InsetCollider::OnInsectsTrigger)
            .field("NameTagPlayer", &InsetCollider::NameTagPlayer);
    }
};

}  // namespace game
