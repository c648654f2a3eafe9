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

// A state machine asset (assets.json section "controllers").
class AnimatorController : public Asset {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& j,
                                                        const AssetDatabase& db);
};

}  // namespace engine
