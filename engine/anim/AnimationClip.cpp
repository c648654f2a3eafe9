/*
 * Turns a JSON description of an animation into curves, then ties those curves to live objects and
 * writes their values each time they are sampled. FromJson runs first and rejects bad input by
 * throwing, so a clip it returns has at least one key in each curve. A BoundClip is then built
 * against one root object: it groups pose curves by transform and resolves component fields to raw
 * addresses, reporting targets it can't find. Sampling follows two paths, SamplePose for
 * transforms and SampleRest for further transforms and fields. Bound targets point into the clip's
 * own curve list, so the clip must outlive them with that list unchanged.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/FieldIO.h"

namespace engine {

using nlohmann::json;

const char* WrapModeName(WrapMode m) {
    for (auto& [n, e] : EnumNames(WrapMode{}))
        if (e == m) return n;
    return "?";
}

namespace {

// The match is exact and case-sensitive, so "loop" throws while "Loop" is accepted.
WrapMode ReadWrapMode(const json& j) {
    std::string v = j.get<std::string>();
    for (auto& [n, e] : EnumNames(WrapMode{}))
        if (v == n) return e;
    throw SceneError("unknown wrap mode \"" + v +
                     "\" (expected Default, Once, Loop, PingPong or ClampForever)");
}

TransformChannel ReadChannel(const std::string& p) {
    static const std::pair<const char*, TransformChannel> names[] = {
        {"localPosition.x", TransformChannel::PositionX},
        {"localPosition.y", TransformChannel::PositionY},
        {"localPosition.z", TransformChannel::PositionZ},
        {"localRotation.x", TransformChannel::RotationX},
        {"localRotation.y", TransformChannel::RotationY},
        {"localRotation.z", TransformChannel::RotationZ},
        {"localScale.x", TransformChannel::ScaleX},
        {"localScale.y", TransformChannel::ScaleY},
        {"localScale.z", TransformChannel::ScaleZ},
    };
    for (auto& [n, c] : names)
        if (p == n) return c;
    throw SceneError("unknown property \"" + p +
                     "\" (a pose curve keys localPosition, localRotation or localScale .x/.y/.z;"
                     " give \"component\" for a component's float field)");
}

// A key may be written as [0.5, 2] or as an object with "time" and "value", and one curve can mix
// both forms. Without "interpolation" the curve keeps its default mode.
AnimationCurve ReadCurve(const json& c) {
    std::vector<Keyframe> keys;
    for (const json& k : c.at("keys")) {
        if (k.is_array()) {
            if (k.size() != 2) throw SceneError("a key is [time, value]");
            keys.push_back({k[0].get<float>(), k[1].get<float>()});
        } else {
            keys.push_back({k.at("time").get<float>(), k.at("value").get<float>()});
        }
    }
    // FromJson calls back() on the keys to find the clip's length, which needs at least one to
    // exist.
    if (keys.empty()) throw SceneError("a curve needs at least one key");
    AnimationCurve curve;
    curve.SetKeys(std::move(keys));
    if (c.contains("interpolation")) {
        std::string i = c["interpolation"].get<std::string>();
        if (i == "linear")
            curve.interpolation = CurveInterpolation::Linear;
        else if (i == "smooth")
            curve.interpolation = CurveInterpolation::Smooth;
        else
            throw SceneError("unknown interpolation \"" + i + "\" (expected linear or smooth)");
    }
    return curve;
}

}  // namespace

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const json& j) {
    auto clip = std::make_unique<AnimationClip>();
    if (j.contains("wrapMode")) clip->wrapMode = ReadWrapMode(j["wrapMode"]);
    float lastKey = 0;
    if (j.contains("curves")) {
        for (const json& c : j["curves"]) {
            CurveBinding b;
            b.path = c.value("path", "");
            b.component = c.value("component", "");
            std::string property = c.at("property").get<std::string>();
            // The presence of "component" decides how "property" is read: without it the name must
            // be one of the nine pose channels, with it any field name is taken and checked only
            // at binding.
            if (b.component.empty())
                b.channel = ReadChannel(property);
            else
                b.field = property;
            try {
                b.curve = ReadCurve(c);
            } catch (const SceneError& e) {
                // Only a SceneError gets the curve's property put in front; exceptions thrown by
                // the JSON library itself pass through as they are.
                throw SceneError("curve \"" + property + "\": " + e.what());
            }
            lastKey = std::max(lastKey, b.curve.keys().back().time);
            clip->curves.push_back(std::move(b));
        }
    }
    // An explicit length wins over the keys. Otherwise curves whose last keys are at 1.5 and 2
    // give a length of 2, and a clip with no curves gets 0.
    clip->length = j.contains("length") ? j["length"].get<float>() : lastKey;
    // Written as a negated comparison so that NaN is rejected along with negative values.
    if (!(clip->length >= 0)) throw SceneError("length must not be negative");
    return clip;
}

BoundClip::BoundClip(const AnimationClip& clip, GameObject& root,
                     std::vector<std::string>* missing) {
    clip_ = &clip;
    std::vector<PoseTarget> poses;
    for (const CurveBinding& b : clip.curves) {
        Transform* t = b.path.empty() ? &root.transform() : root.transform().Find(b.path);
        if (!t) {
            if (missing) missing->push_back("no child \"" + b.path + "\"");
            continue;
        }
        if (b.isPose()) {
            auto it = std::find_if(poses.begin(), poses.end(),
                                   [&](const PoseTarget& p) { return p.transform.get() == t; });
            // A transform's first curve creates its entry. Growing the vector can move its
            // elements, so the iterator is taken again from the end.
            if (it == poses.end()) {
                poses.emplace_back();
                it = poses.end() - 1;
                it->transform = t;
                // Setting self only for the root lets SamplePose skip the Ref for it; children go
                // through the Ref.
                if (t == &root.transform()) it->self = t;
            }
            auto ch = static_cast<uint8_t>(b.channel);
            // A channel keyed twice takes the later curve, as when both were written in turn.
            Channel* slot =
                std::find_if(it->channels.begin(), it->channels.begin() + it->channelCount,
                             [&](const Channel& c) { return c.channel == ch; });
            // When the search finds nothing, slot is the first unused element and the count grows
            // to include it; a repeated channel overwrites its element and the count stays.
            if (slot == it->channels.begin() + it->channelCount) ++it->channelCount;
            *slot = {&b.curve, 0, ch};
            it->position |= ch < 3;
            it->rotation |= ch >= 3 && ch < 6;
            it->scale |= ch >= 6;
            continue;
        }
        Component* c = t->gameObject().GetComponentByName(b.component);
        const FieldInfo* f = c && c->classInfo() ? c->classInfo()->FindField(b.field) : nullptr;
        if (!c) {
            // A missing component or field drops just this curve; the others still bind.
            if (missing)
                missing->push_back("no " + b.component + " on \"" + t->gameObject().Path() + "\"");
        } else if (!f || f->typeName != std::string("float")) {
            if (missing)
                missing->push_back(b.component + " has no float field \"" + b.field + "\"");
        } else {
            // The value is later written through a float pointer, hence the check for exactly that
            // type. The address lies inside the component, so the Ref stored beside it tells
            // SampleRest whether it may still be used.
            auto* v = static_cast<float*>(const_cast<void*>(f->address(c)));
            fields_.push_back({c, v, &b.curve, 0});
        }
    }
    for (PoseTarget& p : poses) {
        unsigned keyed = 0;
        // Bit n stands for channel n, so the masks cover bits 0-2, 3-5 and 6-8. Keying only
        // localPosition.x and .y gives 0x3, positionFull stays false, and z is read from the
        // transform before writing.
        for (uint8_t i = 0; i < p.channelCount; ++i) keyed |= 1u << p.channels[i].channel;
        p.positionFull = (keyed & 0x7u) == 0x7u;
        p.rotationFull = (keyed & 0x38u) == 0x38u;
        p.scaleFull = (keyed & 0x1C0u) == 0x1C0u;
    }
    if (!poses.empty()) {
        hasFirst_ = true;
        first_ = poses.front();
        more_.assign(poses.begin() + 1, poses.end());
    }
    hasRest_ = !more_.empty() || !fields_.empty();
}

namespace {
// Writes a keyed channel's value into the pose being built (kept in registers, not in an array
// read back as vectors).
inline void Put(uint8_t channel, float v, Vec3& pos, Vec3& euler, Vec3& scale) {
    switch (channel) {
        case 0:
            pos.x = v;
            break;
        case 1:
            pos.y = v;
            break;
        case 2:
            pos.z = v;
            break;
        case 3:
            euler.x = v;
            break;
        case 4:
            euler.y = v;
            break;
        case 5:
            euler.z = v;
            break;
        case 6:
            scale.x = v;
            break;
        case 7:
            scale.y = v;
            break;
        default:
            scale.z = v;
            break;
    }
}
}  // namespace

// Clips blended in turn add up to a weighted mean: weights 0.25 and 0.75 arrive from
// Animation::Blend as blends of 1 and then 0.75.
void BoundClip::SamplePose(const PoseTarget& p, float t, float blend) {
    Transform* tr = p.self ? p.self : p.transform.get();
    if (!tr) return;
    if (blend >= 1) {
        // Only the channels not keyed are read from the present pose.
        Vec3 pos, euler, scale;
        if (p.position && !p.positionFull) pos = tr->localPosition();
        if (p.rotation && !p.rotationFull) euler = tr->localEulerAngles();
        if (p.scale && !p.scaleFull) scale = tr->localScale();
        for (uint8_t i = 0; i < p.channelCount; ++i) {
            const Channel& c = p.channels[i];
            Put(c.channel, c.curve->Evaluate(t, c.cursor), pos, euler, scale);
        }
        if (p.position) tr->SetLocalPosition(pos);
        if (p.rotation) tr->SetLocalRotation(Quat::Euler(euler));
        if (p.scale) tr->SetLocalScale(scale);
        return;
    }
    // Unkeyed components start from the present pose and are interpolated towards the same value,
    // so position and scale keep them unchanged. With x at 2, a key value of 6 and a blend of
    // 0.25, x becomes 3.
    Vec3 pos, euler, scale;
    if (p.position) pos = tr->localPosition();
    if (p.rotation) euler = tr->localEulerAngles();
    if (p.scale) scale = tr->localScale();
    const Vec3 beforePos = pos, beforeScale = scale;
    for (uint8_t i = 0; i < p.channelCount; ++i) {
        const Channel& c = p.channels[i];
        Put(c.channel, c.curve->Evaluate(t, c.cursor), pos, euler, scale);
    }
    if (p.position) tr->SetLocalPosition(Vec3::Lerp(beforePos, pos, blend));
    // Rotation is blended between quaternions, starting from the transform's rotation, which has
    // not been written yet at this point.
    if (p.rotation)
        tr->SetLocalRotation(Quat::Slerp(tr->localRotation(), Quat::Euler(euler), blend));
    if (p.scale) tr->SetLocalScale(Vec3::Lerp(beforeScale, scale, blend));
}

void BoundClip::SampleRest(float t, float blend) const {
    for (const PoseTarget& p : more_) SamplePose(p, t, blend);
    for (const FieldTarget& f : fields_) {
        // A component destroyed since binding leaves a dangling value pointer, so this check must
        // come before any access to it.
        if (!f.component.alive()) continue;
        float v = f.curve->Evaluate(t, f.cursor);
        *f.value = blend >= 1 ? v : *f.value + (v - *f.value) * blend;
    }
}

}  // namespace engine
