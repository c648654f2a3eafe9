#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/reflect/FieldTraits.h"

namespace engine {

// How a curve passes between its keys.
enum class CurveInterpolation {
    Linear,  // straight lines from key to key
    Smooth,  // a Hermite spline: inner keys take the slope of their neighbours, end keys are flat
};
constexpr auto EnumNames(CurveInterpolation) {
    return std::array{std::pair{"linear", CurveInterpolation::Linear},
                      std::pair{"smooth", CurveInterpolation::Smooth}};
}

struct Keyframe {
    float time = 0;
    float value = 0;
    constexpr bool operator==(const Keyframe&) const = default;
};

// A float function of one float, edited per object in the scenes (loudness by distance, speed
// by time ...). Before the first key and after the last it holds the end values; a curve
// without keys is 0 everywhere.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys,
                   CurveInterpolation interpolation = CurveInterpolation::Linear);

    // A straight line between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-shaped ease between two keys.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    float Evaluate(float time) const;
    // The same, starting from the segment of `cursor` (a key index the caller keeps between
    // calls, 0 at first) and leaving there the segment `time` fell in: a curve sampled at a time
    // moving on a little each frame finds its segment without a search.
    float Evaluate(float time, uint32_t& cursor) const {
        // Still in the same straight segment (most frames): no call.
        size_t i = cursor;
        if (interpolation == CurveInterpolation::Linear && i + 1 < keys_.size() &&
            keys_[i].time <= time && time < keys_[i + 1].time) {
            const Keyframe& a = keys_[i];
            const Keyframe& b = keys_[i + 1];
            return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
        }
        return Find(time, cursor);
    }

    // Adds a key in time order (after keys of the same time).
    void AddKey(float time, float value);
    // Replaces the keys; they are put in time order.
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    CurveInterpolation interpolation = CurveInterpolation::Linear;

    bool operator==(const AnimationCurve&) const = default;

  private:
    // Slope of the spline at key `i` (smooth curves).
    float Tangent(size_t i) const;
    // Evaluate(time, cursor) when the cursor's segment does not hold `time`, or is smooth.
    float Find(float time, uint32_t& cursor) const;
    // The value at `time` in the segment from key `i0` to the next.
    float Segment(size_t i0, float time) const;
    std::vector<Keyframe> keys_;
};

// Scenes write a curve as its list of [time, value] keys, `[[0, 0], [1, 1]]`, or as a record,
// `{"keys": [[0, 0], [1, 1]], "interpolation": "smooth"}`. A key may also be
// `{"time": 0, "value": 0}`.
template <>
struct FieldTraits<AnimationCurve> : CopyByValue<AnimationCurve> {
    static constexpr const char* Name() { return "curve"; }
    static void Read(AnimationCurve& out, const FieldSource& s);
};

}  // namespace engine
