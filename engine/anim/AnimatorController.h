#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Asset.h"

namespace engine {

class AssetDatabase;

// CRC-32 (IEEE, reflected, as zlib computes it) of a name, read as a signed 32-bit int: the
// hash of state, tag and parameter names.
int32_t NameHash(std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index, -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalized time of the source state
    float duration = 0;                // seconds
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateDef {
    std::string name, tag;
    const AnimationClip* clip = nullptr;
    float length = 1;  // seconds; the clip's length when there is a clip
    float speed = 1;
    bool loop = false;
    int32_t shortNameHash = 0, fullPathHash = 0, tagHash = 0;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorStateDef> states;
    // Any-state transitions first, then each state's own, each in the order written.
    std::vector<AnimatorTransition> anyState;
    std::vector<std::vector<AnimatorTransition>> fromState;  // per state
    int defaultState = 0;
    int Find(std::string_view state) const;
};

// A controller laid out for the per-frame step of its animators: every state's candidate
// transitions (the layer's any-state ones that may leave it, then its own, each in the order
// written) in one array, their conditions in another, the parameters as (type, hash) keys. An
// any-state transition into the state itself is left out of that state's list unless it may
// transition to itself.
struct AnimatorPlan {
    // A condition as the range of values that pass it, `low <= v <= high`, or with `outside`
    // every value but those (a NaN included): Greater is [the next float above the threshold,
    // +inf], Less the same below it, Equals [threshold, threshold], NotEqual its outside; If
    // and IfNot compare with 0. Two comparisons and no jump per mode.
    struct Condition {
        uint32_t parameter;
        float low, high;
        bool outside;
        static Condition Make(uint32_t parameter, AnimatorConditionMode mode, float threshold);
        bool Passes(float v) const {
            bool inside = (v >= low) & (v <= high);
            return inside != outside;
        }
    };
    struct Transition {
        uint32_t firstCondition, endCondition;
        int to;
        float exitTime, duration;
        bool hasExitTime;
        bool oncePerLoop;  // a looping source state and an exit time below 1
        bool resetsTriggers;
    };
    struct State {
        uint32_t firstTransition, endTransition;
        float speed;
        float length;  // a state of no length is always at its normalized time 1
        const AnimationClip* clip;
        WrapMode wrap;
        bool timed;  // one of its transitions waits for an exit time  // Loop for a looping state,
                     // ClampForever otherwise
    };
    std::vector<uint64_t> paramKeys;  // per parameter: ParamKey(its type, its name's hash)
    std::vector<AnimatorParameterType> paramTypes;
    std::vector<float> defaults;       // per parameter; bools and triggers as 0/1
    std::vector<uint32_t> firstState;  // per layer, into `states`
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<Condition> conditions;

    static constexpr uint64_t ParamKey(AnimatorParameterType type, int32_t hash) {
        return (uint64_t(type) << 32) | uint32_t(hash);
    }
    // The index of the parameter of that type and hash, -1 if none.
    int Find(uint64_t key) const {
        for (size_t i = 0; i < paramKeys.size(); ++i)
            if (paramKeys[i] == key) return static_cast<int>(i);
        return -1;
    }
};

// A state machine asset (assets.json section "controllers").
class AnimatorController : public Asset {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;
    // The plan of the parameters, layers and transitions as they are now; FromJson makes it,
    // code that edits a controller afterwards calls it again.
    void Compile();
    const AnimatorPlan& plan() const { return plan_; }
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& j,
                                                        const AssetDatabase& db);

  private:
    AnimatorPlan plan_;
};

}  // namespace engine
