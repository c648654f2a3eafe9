#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

namespace engine {

class AssetDatabase;
class GameObject;
class Transform;
class Component;

// What a clip does when its time runs past its length. Default takes the animation's own mode
// (and Once when that is Default too).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
constexpr auto EnumNames(WrapMode) {
    return std::array{std::pair{"Default", WrapMode::Default}, std::pair{"Once", WrapMode::Once},
                      std::pair{"Loop", WrapMode::Loop}, std::pair{"PingPong", WrapMode::PingPong},
                      std::pair{"ClampForever", WrapMode::ClampForever}};
}
const char* WrapModeName(WrapMode m);

// The pose channels a clip can key on a transform, in the order of the Vec3 components.
enum class TransformChannel : uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,  // local Euler angles in degrees
    ScaleX,
    ScaleY,
    ScaleZ,
    Count
};

// One keyed value: a pose channel of the object at `path` (empty: the animated object itself,
// "Leaf/Handle": a child by relative path), or a float field of one of its components.
struct CurveBinding {
    std::string path;
    std::string component;  // empty for a pose channel
    std::string field;      // the float field of `component`
    TransformChannel channel = TransformChannel::Count;
    AnimationCurve curve;
    bool isPose() const { return component.empty(); }
};

// A legacy animation clip (assets.json section "animations").
class AnimationClip : public Asset {
  public:
    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Default;
    std::vector<CurveBinding> curves;

    // Reads one entry; throws SceneError naming what is wrong.
    static std::unique_ptr<AnimationClip> FromJson(const nlohmann::json& j);
};

// Clip time for a playing time, by wrap mode (Default counts as Once).
inline float WrapTime(float time, float length, WrapMode mode) {
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            float t = std::fmod(time, length);
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(time, 2 * length);
            if (t < 0) t += 2 * length;
            return t <= length ? t : 2 * length - t;
        }
        default:
            return std::clamp(time, 0.0f, length);
    }
}

// A clip tied to the objects of one animated hierarchy: the curves grouped by the transform
// they move, so a frame writes each transform once. Targets that are missing (a child path
// that does not exist, a component the object lacks) are skipped and reported once by Bind.
// The first transform moved (most clips move one) is kept in the BoundClip itself, so a packed
// array of them is walked without a look elsewhere.
class BoundClip {
  public:
    BoundClip() = default;
    // Resolves the clip's targets under `root`; `missing` gets a line per target not found.
    BoundClip(const AnimationClip& clip, GameObject& root, std::vector<std::string>* missing);

    // Evaluates every curve at clip time `t` and writes it; with `blend` below 1 the targets
    // move only that fraction of the way from their present values (cross-fades).
    void Sample(float t, float blend = 1) const {
        if (hasFirst_) SamplePose(first_, t, blend);
        if (hasRest_) SampleRest(t, blend);
    }
    const AnimationClip* clip() const { return clip_; }

  private:
    // A keyed channel with the segment its curve was last sampled in.
    struct Channel {
        const AnimationCurve* curve = nullptr;
        mutable uint32_t cursor = 0;
        uint8_t channel = 0;
    };
    // What a frame reads first comes first.
    struct PoseTarget {
        // The animated object's own transform: it lives as long as the component sampling it,
        // so it is not checked for liveness every frame.
        Transform* self = nullptr;
        uint8_t channelCount = 0;
        bool position = false, rotation = false, scale = false;
        // Every channel of the present pose a sample at full weight needs is keyed, so it is
        // not read first.
        bool positionFull = false, rotationFull = false, scaleFull = false;
        std::array<Channel, size_t(TransformChannel::Count)> channels{};
        Ref<Transform> transform;
    };
    struct FieldTarget {
        Ref<Component> component;
        float* value;
        const AnimationCurve* curve;
        mutable uint32_t cursor = 0;
    };
    static void SamplePose(const PoseTarget& p, float t, float blend);
    void SampleRest(float t, float blend) const;
    const AnimationClip* clip_ = nullptr;
    bool hasFirst_ = false;
    bool hasRest_ = false;  // more transforms, or fields
    PoseTarget first_;
    std::vector<PoseTarget> more_;
    std::vector<FieldTarget> fields_;
};

}  // namespace engine
