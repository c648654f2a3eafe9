/*
 * Turns the JSON description of a state machine into parameters, layers, states and transitions,
 * then flattens those into the arrays of an AnimatorPlan. FromJson reads the parameters first,
 * then each layer through ReadLayer, whose conditions look the parameters up by name, and calls
 * Compile last. Names become indices on the way in, so reordering parameters or states afterwards
 * leaves conditions and transitions pointing at the wrong entries. Input that breaks a rule
 * throws, so no half-read controller is returned.
 */
#include "engine/anim/AnimatorController.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/reflect/FieldIO.h"
#include "engine/scene/Assets.h"

namespace engine {

using nlohmann::json;

// The table holds the effect of each possible byte on the checksum, worked out bit by bit once, on
// the first call; after that each character costs one lookup.
int32_t NameHash(std::string_view name) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    return static_cast<int32_t>(crc ^ 0xFFFFFFFFu);
}

int AnimatorLayer::Find(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

constexpr const char* kAnyState = "Any State";

AnimatorParameterType ReadParameterType(const std::string& t) {
    if (t == "float") return AnimatorParameterType::Float;
    if (t == "int") return AnimatorParameterType::Int;
    if (t == "bool") return AnimatorParameterType::Bool;
    if (t == "trigger") return AnimatorParameterType::Trigger;
    throw SceneError("unknown parameter type \"" + t + "\" (expected float, int, bool or trigger)");
}

AnimatorConditionMode ReadMode(const std::string& m) {
    static const std::pair<const char*, AnimatorConditionMode> names[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [n, v] : names)
        if (m == n) return v;
    throw SceneError("unknown condition mode \"" + m +
                     "\" (expected If, IfNot, Greater, Less, Equals or NotEqual)");
}

AnimatorCondition ReadCondition(const json& j, const AnimatorController& c) {
    AnimatorCondition cond;
    std::string p = j.at("parameter").get<std::string>();
    cond.parameter = c.FindParameter(p);
    if (cond.parameter < 0) throw SceneError("condition on unknown parameter \"" + p + "\"");
    AnimatorParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // With no mode the condition is If, which suits only flags: one on an int parameter that
    // leaves the mode out has flag false and flagMode true, and is refused below.
    cond.mode =
        j.contains("mode") ? ReadMode(j["mode"].get<std::string>()) : AnimatorConditionMode::If;
    bool flagMode =
        cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
    if (flag != flagMode)
        throw SceneError("condition on \"" + p + "\": " +
                         (flag ? "a bool or trigger takes If or IfNot"
                               : "a number takes Greater, Less, Equals or NotEqual"));
    if (type == AnimatorParameterType::Float && (cond.mode == AnimatorConditionMode::Equals ||
                                                 cond.mode == AnimatorConditionMode::NotEqual))
        throw SceneError("condition on \"" + p + "\": a float takes Greater or Less");
    cond.threshold = j.value("threshold", 0.0f);
    return cond;
}

AnimatorLayer ReadLayer(const json& j, const AnimatorController& c, const AssetDatabase& db) {
    AnimatorLayer layer;
    layer.name = j.value("name", "Base Layer");
    for (const json& s : j.at("states")) {
        AnimatorStateDef st;
        st.name = s.at("name").get<std::string>();
        // The name is reserved because a transition's "from" uses it to mean every state; a real
        // state of that name could not be told apart from it.
        if (st.name.empty() || st.name == kAnyState)
            throw SceneError("a state needs a name other than \"Any State\"");
        if (layer.Find(st.name) >= 0) throw SceneError("two states named \"" + st.name + "\"");
        st.tag = s.value("tag", "");
        if (s.contains("clip")) {
            std::string clip = s["clip"].get<std::string>();
            st.clip = db.Find<AnimationClip>(clip);
            if (!st.clip)
                throw SceneError("state \"" + st.name + "\": no animation clip named \"" + clip +
                                 "\"");
            st.length = st.clip->length;
        }
        // An explicit "length" wins over the clip's, and a state with neither keeps the struct's
        // default of 1 second.
        if (s.contains("length")) st.length = s["length"].get<float>();
        // Written as a negated >= so that a NaN is refused as well; 0 is accepted.
        if (!(st.length >= 0))
            throw SceneError("state \"" + st.name + "\": length must not be negative");
        st.speed = s.value("speed", 1.0f);
        st.loop = s.value("loop", st.clip && st.clip->wrapMode == WrapMode::Loop);
        st.shortNameHash = NameHash(st.name);
        // Idle in Base Layer hashes the text "Base Layer.Idle", so equal state names in two layers
        // share the short hash but have different paths.
        st.fullPathHash = NameHash(layer.name + "." + st.name);
        st.tagHash = NameHash(st.tag);
        layer.states.push_back(std::move(st));
    }
    if (layer.states.empty()) throw SceneError("layer \"" + layer.name + "\" has no states");
    // One list per state, sized here because the transitions below index it by state, and no state
    // is added afterwards.
    layer.fromState.resize(layer.states.size());
    if (j.contains("default")) {
        std::string d = j["default"].get<std::string>();
        layer.defaultState = layer.Find(d);
        if (layer.defaultState < 0) throw SceneError("unknown default state \"" + d + "\"");
    }
    if (j.contains("transitions")) {
        for (const json& t : j["transitions"]) {
            AnimatorTransition tr;
            std::string from = t.at("from").get<std::string>();
            std::string to = t.at("to").get<std::string>();
            std::string what = "transition \"" + from + "\" -> \"" + to + "\"";
            // Any State leaves tr.from at -1, which files the transition under anyState below. As
            // a "to" it is looked up like any other name and fails, since no state may carry it.
            if (from != kAnyState) {
                tr.from = layer.Find(from);
                if (tr.from < 0) throw SceneError(what + ": unknown state \"" + from + "\"");
            }
            tr.to = layer.Find(to);
            if (tr.to < 0) throw SceneError(what + ": unknown state \"" + to + "\"");
            try {
                if (t.contains("conditions"))
                    for (const json& cj : t["conditions"])
                        tr.conditions.push_back(ReadCondition(cj, c));
            } catch (const SceneError& e) {
                throw SceneError(what + ": " + e.what());
            }
            tr.hasExitTime = t.value("hasExitTime", false);
            tr.exitTime = t.value("exitTime", 1.0f);
            tr.duration = t.value("duration", 0.0f);
            tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
            if (tr.duration < 0) throw SceneError(what + ": duration must not be negative");
            // A transition with neither would have an empty condition range and no time to wait
            // for, so nothing would hold it back.
            if (!tr.hasExitTime && tr.conditions.empty())
                throw SceneError(what + ": needs a condition or an exit time");
            if (tr.from < 0)
                layer.anyState.push_back(std::move(tr));
            else
                layer.fromState[static_cast<size_t>(tr.from)].push_back(std::move(tr));
        }
    }
    return layer;
}

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const json& j,
                                                                 const AssetDatabase& db) {
    auto c = std::make_unique<AnimatorController>();
    if (j.contains("parameters")) {
        for (const json& p : j["parameters"]) {
            AnimatorParameter par;
            par.name = p.at("name").get<std::string>();
            if (c->FindParameter(par.name) >= 0)
                throw SceneError("two parameters named \"" + par.name + "\"");
            par.type = ReadParameterType(p.value("type", "float"));
            if (p.contains("default")) {
                const json& d = p["default"];
                switch (par.type) {
                    case AnimatorParameterType::Float:
                        par.defaultFloat = d.get<float>();
                        break;
                    case AnimatorParameterType::Int:
                        par.defaultInt = d.get<int>();
                        break;
                    default:
                        par.defaultBool = d.get<bool>();
                        break;
                }
            }
            c->parameters.push_back(std::move(par));
        }
    }
    for (const json& l : j.at("layers")) {
        AnimatorLayer layer = ReadLayer(l, *c, db);
        // A layer without a name is called Base Layer, so at most one layer of a controller can
        // leave its name out.
        for (auto& other : c->layers)
            if (other.name == layer.name)
                throw SceneError("two layers named \"" + layer.name + "\"");
        c->layers.push_back(std::move(layer));
    }
    if (c->layers.empty()) throw SceneError("a controller needs a layer");
    c->Compile();
    return c;
}

// Passes computes inside != outside, and a comparison with NaN is false, so a NaN bound with
// outside false makes a condition that no value passes. If and IfNot ignore the threshold.
AnimatorPlan::Condition AnimatorPlan::Condition::Make(uint32_t parameter,
                                                      AnimatorConditionMode mode, float threshold) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    switch (mode) {
        case AnimatorConditionMode::If:  // v != 0, a NaN too
            return {parameter, 0, 0, true};
        case AnimatorConditionMode::IfNot:  // v == 0
            return {parameter, 0, 0, false};
        case AnimatorConditionMode::Equals:
            return {parameter, threshold, threshold, false};
        case AnimatorConditionMode::NotEqual:
            return {parameter, threshold, threshold, true};
        // The range includes its ends, so a strict > needs the bound moved one float up: with
        // threshold 3, low is about 3.0000002, so 3 fails and 4 passes.
        case AnimatorConditionMode::Greater:  // the next float up and beyond; none above +inf
            return {parameter, threshold == inf ? nan : std::nextafter(threshold, inf), inf, false};
        // Mirror of Greater: threshold 3 gives a high of about 2.9999998. Nothing lies below -inf,
        // hence the NaN.
        case AnimatorConditionMode::Less:
            return {parameter, -inf, threshold == -inf ? nan : std::nextafter(threshold, -inf),
                    false};
    }
    return {parameter, nan, nan, false};
}

// Builds into a local and replaces plan_ at the end, so an exception midway leaves the old plan
// whole. After that, pointers into the old plan's vectors and indices taken from it no longer
// hold.
void AnimatorController::Compile() {
    AnimatorPlan p;
    for (const AnimatorParameter& par : parameters) {
        p.paramKeys.push_back(AnimatorPlan::ParamKey(par.type, NameHash(par.name)));
        p.paramTypes.push_back(par.type);
        // Values of every type are kept as floats so that one kind of Condition can test them all;
        // whole numbers are exact up to 16777216.
        p.defaults.push_back(par.type == AnimatorParameterType::Float ? par.defaultFloat
                             : par.type == AnimatorParameterType::Int
                                 ? static_cast<float>(par.defaultInt)
                                 : (par.defaultBool ? 1.0f : 0.0f));
    }
    // Here from is the state being compiled, not t.from, which is -1 for an any-state transition.
    // Such a transition is copied into several states, and the copies can differ: with an exit
    // time of 0.5, oncePerLoop is set for a looping state and clear for one that does not loop.
    auto add = [&](const AnimatorTransition& t, const AnimatorStateDef& from) {
        AnimatorPlan::Transition pt{};
        pt.firstCondition = static_cast<uint32_t>(p.conditions.size());
        for (const AnimatorCondition& c : t.conditions) {
            p.conditions.push_back(AnimatorPlan::Condition::Make(static_cast<uint32_t>(c.parameter),
                                                                 c.mode, c.threshold));
            // pt starts zeroed, so one condition on a trigger, whether If or IfNot, is enough to
            // set this, and later conditions cannot clear it.
            pt.resetsTriggers |=
                parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger;
        }
        pt.endCondition = static_cast<uint32_t>(p.conditions.size());
        // Stays an index within the layer, while p.states holds all layers in a row, so the
        // layer's firstState has to be added. If the first layer has 3 states, to = 1 in the
        // second is p.states[4].
        pt.to = t.to;
        pt.exitTime = t.exitTime;
        pt.duration = t.duration;
        pt.hasExitTime = t.hasExitTime;
        pt.oncePerLoop = from.loop && t.exitTime < 1;
        p.transitions.push_back(pt);
    };
    for (const AnimatorLayer& layer : layers) {
        p.firstState.push_back(static_cast<uint32_t>(p.states.size()));
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const AnimatorStateDef& def = layer.states[s];
            AnimatorPlan::State ps{};
            ps.firstTransition = static_cast<uint32_t>(p.transitions.size());
            // Take a first layer with Idle, Walk and Hit, an Any State transition to Hit and one
            // from Idle to Walk: Idle gets entries [0, 2), Walk [2, 3) and Hit the empty [3, 3),
            // as the way into itself is dropped.
            for (const AnimatorTransition& t : layer.anyState)
                if (t.to != static_cast<int>(s) || t.canTransitionToSelf) add(t, def);
            // A layer edited in code may have gained states without growing fromState; such a
            // state has no transitions of its own.
            if (s < layer.fromState.size())
                for (const AnimatorTransition& t : layer.fromState[s]) add(t, def);
            ps.endTransition = static_cast<uint32_t>(p.transitions.size());
            for (uint32_t t = ps.firstTransition; t < ps.endTransition; ++t)
                ps.timed |= p.transitions[t].hasExitTime;
            ps.speed = def.speed;
            ps.length = def.length;
            ps.clip = def.clip;
            ps.wrap = def.loop ? WrapMode::Loop : WrapMode::ClampForever;
            p.states.push_back(ps);
        }
    }
    plan_ = std::move(p);
}

}  // namespace engine
