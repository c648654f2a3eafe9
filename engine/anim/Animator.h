#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Playable.h"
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
//
// As a Playable (play scripts' expect-playing / expect-stopped), an enabled Animator with a
// controller is playing the current state of each layer, and during a transition the next one
// too; a clip name asked for matches such a state by the state's name or by the name of the clip
// the state plays.
//
// The parameter values and layer states are an AnimatorRun kept in AnimationSystem's packed
// array while the animator is enabled (in the component while it is not); the component holds
// its index.
class Animator : public Behaviour, public Playable {
  public:
    Animator() { parked_.owner = this; }
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;
    ~Animator() override;

    Ref<AnimatorController> controller;
    float speed = 1;

    static int32_t StringToHash(std::string_view name) { return NameHash(name); }

    // Parameters by name. A controller assigned since the last frame is bound first, so a value
    // set right after a swap is the new controller's.
    void SetFloat(std::string_view name, float v);
    void SetInteger(std::string_view name, int v);
    void SetBool(std::string_view name, bool v);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    // The same by id, StringToHash(name), resolved once by the caller: no string is compared,
    // for code that sets parameters every frame. An id the controller has no parameter of (or
    // one of another type) is warned about once, like an unknown name.
    void SetFloat(int32_t id, float v) { Store(id, AnimatorParameterType::Float, v, "SetFloat"); }
    void SetInteger(int32_t id, int v) {
        Store(id, AnimatorParameterType::Int, static_cast<float>(v), "SetInteger");
    }
    void SetBool(int32_t id, bool v) {
        Store(id, AnimatorParameterType::Bool, v ? 1.0f : 0.0f, "SetBool");
    }
    void SetTrigger(int32_t id) { Store(id, AnimatorParameterType::Trigger, 1, "SetTrigger"); }
    void ResetTrigger(int32_t id) { Store(id, AnimatorParameterType::Trigger, 0, "ResetTrigger"); }
    float GetFloat(int32_t id) const;
    int GetInteger(int32_t id) const;
    bool GetBool(int32_t id) const;

    // Jumps to a state at once (no transition). Layer -1 means the first layer holding it.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const { return static_cast<int>(run().layerCount); }

    // The name of the first layer's current state (empty without a controller).
    std::string currentState() const;

    // One frame of this animator (the frame step does this for every enabled one).
    void Advance(float dt) { Step(run(), dt); }

    // Playable.
    bool IsPlayingClip(std::string_view clip) const override;
    bool IsPlayingAny() const override;
    std::string DescribePlaying() const override;

    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    static void Describe(ClassBuilder<Animator>& c);

  private:
    friend class AnimationSystem;
    void Bind();
    // Binds a controller assigned since the last bind. An assignment is told by the link's bytes
    // (pointer, slot, generation): no liveness look-up per call. Controllers are assets, which
    // live as long as the run's AssetDatabase, so the link bound stays valid until reassigned.
    void Sync() {
        static_assert(std::is_trivially_copyable_v<Ref<AnimatorController>> &&
                      std::has_unique_object_representations_v<Ref<AnimatorController>>);
        if (std::memcmp(&controller, &boundRef_, sizeof controller) != 0) Bind();
    }
    AnimatorRun& run() { return *run_; }
    const AnimatorRun& run() const { return *run_; }
    int Param(std::string_view name, AnimatorParameterType type, const char* op) const;
    // The index of the parameter of hash `id` and type `type`; -1 (and a warning once) if none.
    int ParamById(int32_t id, AnimatorParameterType type, const char* op) const {
        int i = plan_ ? plan_->Find(AnimatorPlan::ParamKey(type, id)) : -1;
        return i >= 0 ? i : WarnId(id, type, op);
    }
    int WarnId(int32_t id, AnimatorParameterType type, const char* op) const;
    void Store(int32_t id, AnimatorParameterType type, float v, const char* op) {
        Sync();
        if (int i = ParamById(id, type, op); i >= 0) Put(i, v);
    }
    void Put(int i, float v) {
        AnimatorRun& r = run();
        float& slot = r.values()[size_t(i)];
        if (slot == v) return;
        slot = v;
        r.changed = true;
    }
    float Value(int i) const { return run().values()[size_t(i)]; }
    bool Plays(const AnimatorStateDef& s, std::string_view clip) const;
    void Step(AnimatorRun& r, float dt);
    void Fire(AnimatorRun& r, size_t layer, const AnimatorPlan::Transition& t);
    void Enter(AnimatorRun& r, int layer, int state);
    AnimatorStateInfo Info(int layer, int state, float time) const;
    void Finish(AnimatorRun& r, size_t layer);
    void List();
    void Unlist();
    // What the parameter setters read sits together: the controller as bound, its plan and the
    // handle of the run. `run_` is the run where it is now (the system points it again whenever
    // it moves the run), so a setter reaches its value with one look.
    Ref<AnimatorController> boundRef_;    // `controller` as it was when bound
    const AnimatorPlan* plan_ = nullptr;  // bound_'s
    AnimatorRun* run_ = &parked_;
    AnimationSystem* system_ = nullptr;  // set while listed
    int32_t slot_ = -1;                  // in AnimationSystem::animators_, -1 while parked
    const AnimatorController* bound_ = nullptr;
    AnimatorRun parked_;
    bool listed_ = false;
    mutable std::vector<std::string> warned_;  // unknown parameter names, warned once
};

}  // namespace engine
