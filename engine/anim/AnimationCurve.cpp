/*
 * Keeps a curve's keys in time order and works out values between them, on straight lines or a
 * Hermite spline. Both evaluators here rely on that order: they clamp to the end keys, find the
 * segment around the time by binary search or from a cursor, and leave the arithmetic to Segment,
 * which asks Tangent for slopes when the curve is smooth. The readers at the end pass their keys
 * through SetKeys too, so written keys may come in mixed order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <string>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys, CurveInterpolation interp)
    : interpolation(interp) {
    SetKeys(std::vector<Keyframe>(keys));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Smooth);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Stable, so keys sharing a time keep their given order and can form a jump: with (0,0),
    // (1,0), (1,5), (2,5) the value is 0 up to time 1 and 5 from 1 on.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

void AnimationCurve::AddKey(float time, float value) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, Keyframe{time, value});
}

float AnimationCurve::Tangent(size_t i) const {
    if (i == 0 || i + 1 >= keys_.size()) return 0;
    const Keyframe& a = keys_[i - 1];
    const Keyframe& b = keys_[i + 1];
    float dt = b.time - a.time;
    // Neighbours at (0,0) and (2,4) give a slope of 2, whatever the key's own value. Neighbours
    // sharing a time would divide by zero, so the key is flat.
    return dt > 0 ? (b.value - a.value) / dt : 0;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    // With both ends handled, the search below finds neither the first key nor the end, so the
    // index less one is valid and has a key after it.
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; the one before it starts the segment, so the segment has a
    // positive length even where keys share a time.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return Segment(static_cast<size_t>(next - keys_.begin()) - 1, time);
}

float AnimationCurve::Find(float time, uint32_t& cursor) const {
    const size_t n = keys_.size();
    if (n == 0) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment holding `time` is the one whose start is at or before it and whose end is
    // after it (so the same one the search of Evaluate finds): the last call's, or the next.
    size_t i0 = cursor;
    // The bounds test also turns down a cursor kept from when the curve had more keys.
    auto holds = [&](size_t i) {
        return i + 1 < n && keys_[i].time <= time && time < keys_[i + 1].time;
    };
    if (!holds(i0)) {
        if (holds(i0 + 1)) {
            ++i0;
        } else {
            auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                         [](float t, const Keyframe& k) { return t < k.time; });
            i0 = static_cast<size_t>(next - keys_.begin()) - 1;
        }
        cursor = static_cast<uint32_t>(i0);
    }
    return Segment(i0, time);
}

float AnimationCurve::Segment(size_t i0, float time) const {
    size_t i1 = i0 + 1;
    const Keyframe& k0 = keys_[i0];
    const Keyframe& k1 = keys_[i1];
    float h = k1.time - k0.time;
    float s = (time - k0.time) / h;
    if (interpolation == CurveInterpolation::Linear) return k0.value + (k1.value - k0.value) * s;
    float s2 = s * s, s3 = s2 * s;
    // Halfway, at s = 0.5, the weights are 0.5, 0.125, 0.5 and -0.125. Tangents are per unit of
    // time while s runs from 0 to 1, hence the factor h below.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * k0.value + h10 * h * Tangent(i0) + h01 * k1.value + h11 * h * Tangent(i1);
}

namespace {

Keyframe ReadKey(const FieldSource& s) {
    if (s.isArray()) {
        if (s.size() != 2)
            s.Fail("expected a key as [time, value], got " + std::to_string(s.size()) + " numbers");
        return {static_cast<float>(s.at(0).asNumber()), static_cast<float>(s.at(1).asNumber())};
    }
    if (s.isObject()) {
        for (auto& k : s.keys())
            if (k != "time" && k != "value") s.Fail("unknown key \"" + k + "\" in a curve key");
        if (!s.has("time") || !s.has("value")) s.Fail("a curve key needs \"time\" and \"value\"");
        return {static_cast<float>(s.member("time").asNumber()),
                static_cast<float>(s.member("value").asNumber())};
    }
    s.Fail("expected a key as [time, value], got " + s.Kind());
}

std::vector<Keyframe> ReadKeys(const FieldSource& s) {
    if (!s.isArray()) s.Fail("expected the curve's keys as an array, got " + s.Kind());
    std::vector<Keyframe> keys;
    // The context's field carries the index of the key being read, such as [2], and is put back
    // for what the caller reads next.
    auto saved = s.ctx().field;
    for (size_t i = 0; i < s.size(); ++i) {
        s.ctx().field = saved + "[" + std::to_string(i) + "]";
        keys.push_back(ReadKey(s.at(i)));
    }
    s.ctx().field = saved;
    return keys;
}

}  // namespace

void FieldTraits<AnimationCurve>::Read(AnimationCurve& out, const FieldSource& s) {
    // Filled apart from `out` and moved over last, so a curve without "interpolation" is linear
    // whatever `out` held before.
    AnimationCurve c;
    if (s.isArray()) {
        c.SetKeys(ReadKeys(s));
    } else if (s.isObject()) {
        for (auto& k : s.keys())
            if (k != "keys" && k != "interpolation") s.Fail("unknown key \"" + k + "\" in a curve");
        if (!s.has("keys")) s.Fail("a curve needs \"keys\"");
        c.SetKeys(ReadKeys(s.member("keys")));
        if (s.has("interpolation"))
            FieldTraits<CurveInterpolation>::Read(c.interpolation, s.member("interpolation"));
    } else {
        s.Fail("expected a curve (a list of [time, value] keys), got " + s.Kind());
    }
    out = std::move(c);
}

}  // namespace engine
