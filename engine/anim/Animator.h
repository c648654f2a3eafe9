#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class ClassBuilder;

// What a layer's current or next state is, as Animator returns it.
struct AnimatorStateInfo {
    int32_t shortNameHash = 0;
    int32_t fullPathHash = 0;  // of "Layer Name.State Name"
    int32_t tagHash = 0;
    float normalizedTime = 0;  // the integer part counts the loops done
    float length = 0;          // seconds
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const {
        int32_t h = NameHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
    bool IsTag(std::string_view tag) const { return NameHash(tag) == tagHash; }
};

// Runs an AnimatorController. Each frame (Update phase, after the components' Update), every
// layer advances by game time × `speed` × the state's speed, then its transitions are checked
// once, if the layer is not already in a transition: the any-state transitions first, then the
// current state's, each in the order the controller lists them; the first whose conditions all
// hold (and whose exit time has come, if it has one) starts, and the triggers its conditions
// use are reset. A transition of duration 0 enters its state at once; a longer one plays the
// next state alongside for that many seconds. Every state entered is traced.
class Animator : public Behaviour {
  public:
    Ref<AnimatorController> controller;
    float speed = 1;

    static int32_t StringToHash(std::string_view name) { return NameHash(name); }

    void SetFloat(std::string_view name, float v);
    void SetInteger(std::string_view name, int v);
    void SetBool(std::string_view name, bool v);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    // Jumps to a state at once (no transition). Layer -1 means the first layer holding it.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // The name of the first layer's current state (empty without a controller).
    std::string currentState() const;

    void Advance(float dt);

    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    static void Describe(ClassBuilder<Animator>& c);

  private:
    struct LayerState {
        int current = 0;
        float time = 0;  // seconds in the current state
        int next = -1;   // the state being transitioned to
        float nextTime = 0;
        float transitionLeft = 0;  // seconds
        BoundClip currentPose;
    };
    void Bind();
    int Param(std::string_view name, AnimatorParameterType type, const char* op) const;
    bool Holds(const AnimatorTransition& t, const LayerState& ls, const AnimatorLayer& layer,
               float prevNormalized) const;
    void Enter(int layer, int state);
    AnimatorStateInfo Info(int layer, int state, float time) const;
    void Finish(size_t layer);
    const AnimatorController* bound_ = nullptr;
    std::vector<float> values_;  // per parameter; bools and triggers as 0/1
    std::vector<LayerState> layers_;
    bool listed_ = false;
    mutable std::vector<std::string> warned_;  // unknown parameter names, warned once
};

}  // namespace engine
