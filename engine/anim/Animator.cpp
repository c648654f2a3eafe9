#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

namespace {
// True when a trace event added now would be kept or heard: the strings of an event are built
// only then, not on every frame of a run that does not record.
bool Tracing() {
    auto* rt = Runtime::TryCurrent();
    return rt && (rt->trace().recording || rt->trace().listener);
}
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
float Normalized(const AnimatorStateDef& s, float time) {
    return s.length > 0 ? time / s.length : 1;
}
}  // namespace

void Animator::Describe(ClassBuilder<Animator>& c) {
    c.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .method("SetTrigger",
                static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
        .method("ResetTrigger",
                static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger))
        .property("currentState", &Animator::currentState);
}

void Animator::Awake() {
    Bind();
}

void Animator::OnEnable() {
    if (!listed_) Runtime::Current().Get<AnimationSystem>().animators.push_back(this);
    listed_ = true;
}
void Animator::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    if (auto* rt = Runtime::TryCurrent())
        if (auto* sys = rt->TryGet<AnimationSystem>())
            AnimationSystem::Remove(sys->animators, this);
}
void Animator::OnDestroy() {
    OnDisable();
}

void Animator::Bind() {
    boundRef_ = controller;
    bound_ = controller.get();
    values_.clear();
    paramIds_.clear();
    paramTypes_.clear();
    layers_.clear();
    if (!bound_) return;
    for (const AnimatorParameter& p : bound_->parameters) {
        paramIds_.push_back(NameHash(p.name));
        paramTypes_.push_back(p.type);
        values_.push_back(p.type == AnimatorParameterType::Float ? p.defaultFloat
                          : p.type == AnimatorParameterType::Int ? static_cast<float>(p.defaultInt)
                                                                 : (p.defaultBool ? 1.0f : 0.0f));
    }
    layers_.resize(bound_->layers.size());
    for (size_t l = 0; l < layers_.size(); ++l)
        Enter(static_cast<int>(l), bound_->layers[l].defaultState);
}

int Animator::Param(std::string_view name, AnimatorParameterType type, const char* op) const {
    int i = bound_ ? bound_->FindParameter(name) : -1;
    std::string why;
    if (i < 0)
        why = "no parameter named \"" + std::string(name) + "\"";
    else if (bound_->parameters[static_cast<size_t>(i)].type != type)
        why = "parameter \"" + std::string(name) + "\" is a " +
              TypeName(bound_->parameters[static_cast<size_t>(i)].type) + ", not a " +
              TypeName(type);
    if (why.empty()) return i;
    std::string key = std::string(op) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        Log::Warning(gameObject().Path() + ": Animator." + op + ": " + why);
    }
    return -1;
}

int Animator::WarnId(int32_t id, AnimatorParameterType type, const char* op) const {
    std::string why;
    for (size_t i = 0; i < paramIds_.size() && why.empty(); ++i)
        if (paramIds_[i] == id)
            why = "parameter \"" + bound_->parameters[i].name + "\" is a " +
                  TypeName(paramTypes_[i]) + ", not a " + TypeName(type);
    if (why.empty()) why = "no parameter of id " + std::to_string(id);
    std::string key = std::string(op) + ":#" + std::to_string(id);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        Log::Warning(gameObject().Path() + ": Animator." + op + ": " + why);
    }
    return -1;
}

void Animator::SetFloat(std::string_view n, float v) {
    Sync();
    if (int i = Param(n, AnimatorParameterType::Float, "SetFloat"); i >= 0) values_[size_t(i)] = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    Sync();
    if (int i = Param(n, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        values_[size_t(i)] = static_cast<float>(v);
}
void Animator::SetBool(std::string_view n, bool v) {
    Sync();
    if (int i = Param(n, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        values_[size_t(i)] = v ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view n) {
    Sync();
    if (int i = Param(n, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        values_[size_t(i)] = 1;
}
void Animator::ResetTrigger(std::string_view n) {
    Sync();
    if (int i = Param(n, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        values_[size_t(i)] = 0;
}
float Animator::GetFloat(std::string_view n) const {
    int i = Param(n, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[size_t(i)] : 0;
}
int Animator::GetInteger(std::string_view n) const {
    int i = Param(n, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(values_[size_t(i)]) : 0;
}
bool Animator::GetBool(std::string_view n) const {
    int i = Param(n, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[size_t(i)] != 0;
}
float Animator::GetFloat(int32_t id) const {
    int i = ParamById(id, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[size_t(i)] : 0;
}
int Animator::GetInteger(int32_t id) const {
    int i = ParamById(id, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(values_[size_t(i)]) : 0;
}
bool Animator::GetBool(int32_t id) const {
    int i = ParamById(id, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[size_t(i)] != 0;
}

void Animator::Enter(int layer, int state) {
    LayerState& ls = layers_[size_t(layer)];
    const AnimatorLayer& def = bound_->layers[size_t(layer)];
    ls.current = state;
    ls.time = 0;
    ls.next = -1;
    ls.transitionLeft = 0;
    const AnimatorStateDef& st = def.states[size_t(state)];
    ls.currentPose = st.clip ? BoundClip(*st.clip, gameObject(), nullptr) : BoundClip();
    if (Tracing()) Trace::Add("animator-state", gameObject().Path(), def.name + ":" + st.name);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Sync();
    if (!bound_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (layer >= 0 && size_t(layer) != l) continue;
        int s = bound_->layers[l].Find(state);
        if (s < 0) continue;
        Enter(static_cast<int>(l), s);
        layers_[l].time = normalizedTime * bound_->layers[l].states[size_t(s)].length;
        return;
    }
    Log::Warning(gameObject().Path() + ": Animator.Play: no state named \"" + std::string(state) +
                 "\"");
}

void Animator::Play(int32_t hash, int layer, float normalizedTime) {
    Sync();
    if (!bound_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (layer >= 0 && size_t(layer) != l) continue;
        const auto& states = bound_->layers[l].states;
        for (size_t s = 0; s < states.size(); ++s)
            if (states[s].shortNameHash == hash || states[s].fullPathHash == hash) {
                Enter(static_cast<int>(l), static_cast<int>(s));
                layers_[l].time = normalizedTime * states[s].length;
                return;
            }
    }
    Log::Warning(gameObject().Path() + ": Animator.Play: no state of hash " + std::to_string(hash));
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (!bound_ || layer < 0 || size_t(layer) >= layers_.size() || state < 0) return info;
    const AnimatorStateDef& s = bound_->layers[size_t(layer)].states[size_t(state)];
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    info.tagHash = s.tagHash;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    info.normalizedTime = Normalized(s, time);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || size_t(layer) >= layers_.size()) return {};
    return Info(layer, layers_[size_t(layer)].current, layers_[size_t(layer)].time);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || size_t(layer) >= layers_.size()) return {};
    return Info(layer, layers_[size_t(layer)].next, layers_[size_t(layer)].nextTime);
}
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && size_t(layer) < layers_.size() && layers_[size_t(layer)].next >= 0;
}

bool Animator::Plays(const AnimatorStateDef& s, std::string_view clip) const {
    return s.name == clip || (s.clip && s.clip->name == clip);
}

bool Animator::IsPlayingClip(std::string_view clip) const {
    if (!IsPlayingAny()) return false;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& def = bound_->layers[l];
        const LayerState& ls = layers_[l];
        if (Plays(def.states[size_t(ls.current)], clip)) return true;
        if (ls.next >= 0 && Plays(def.states[size_t(ls.next)], clip)) return true;
    }
    return false;
}

bool Animator::IsPlayingAny() const {
    return listed_ && bound_ && controller.get() == bound_ && !layers_.empty();
}

std::string Animator::DescribePlaying() const {
    if (!IsPlayingAny()) return "stopped";
    std::string s;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& def = bound_->layers[l];
        const LayerState& ls = layers_[l];
        s += (s.empty() ? "playing '" : ", '") + def.states[size_t(ls.current)].name + "'";
        if (ls.next >= 0) s += " into '" + def.states[size_t(ls.next)].name + "'";
    }
    return s;
}

std::string Animator::currentState() const {
    if (!bound_ || layers_.empty()) return {};
    return bound_->layers[0].states[size_t(layers_[0].current)].name;
}

bool Animator::Holds(const AnimatorTransition& t, const LayerState& ls, const AnimatorLayer& layer,
                     float prevTime) const {
    if (t.from < 0 && t.to == ls.current && !t.canTransitionToSelf) return false;
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[size_t(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime) {
        const AnimatorStateDef& s = layer.states[size_t(ls.current)];
        float now = Normalized(s, ls.time);
        float prev = Normalized(s, prevTime);
        if (s.loop && t.exitTime < 1) {
            // Once per loop, in the frame the state's time passes the exit point.
            if (std::floor(prev - t.exitTime) >= std::floor(now - t.exitTime)) return false;
        } else if (now < t.exitTime) {
            return false;
        }
    }
    return true;
}

void Animator::Finish(size_t l) {
    LayerState& ls = layers_[l];
    const AnimatorStateDef& st = bound_->layers[l].states[size_t(ls.next)];
    ls.current = ls.next;
    ls.time = ls.nextTime;
    ls.next = -1;
    ls.transitionLeft = 0;
    ls.currentPose = st.clip ? BoundClip(*st.clip, gameObject(), nullptr) : BoundClip();
}

void Animator::AdvanceAll(const std::vector<Animator*>& list, float dt) {
    // Indexed: a state entered may switch components on or off, which edits the list.
    for (size_t i = 0; i < list.size(); ++i) list[i]->Advance(dt);
}

void Animator::Advance(float dt) {
    Sync();
    if (!bound_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        const AnimatorLayer& layer = bound_->layers[l];
        const AnimatorStateDef& cur = layer.states[size_t(ls.current)];
        // The time before this frame's step; exit-time transitions compare it with the new one.
        float prev = ls.time;
        ls.time += dt * speed * cur.speed;
        if (ls.next >= 0) {
            ls.nextTime += dt * speed * layer.states[size_t(ls.next)].speed;
            ls.transitionLeft -= dt;
            if (ls.transitionLeft <= 1e-5f) Finish(l);  // float steps of a frame
        } else {
            const AnimatorTransition* fire = nullptr;
            for (const AnimatorTransition& t : layer.anyState)
                if (Holds(t, ls, layer, prev)) {
                    fire = &t;
                    break;
                }
            if (!fire)
                for (const AnimatorTransition& t : layer.fromState[size_t(ls.current)])
                    if (Holds(t, ls, layer, prev)) {
                        fire = &t;
                        break;
                    }
            if (fire) {
                for (const AnimatorCondition& c : fire->conditions)
                    if (bound_->parameters[size_t(c.parameter)].type ==
                        AnimatorParameterType::Trigger)
                        values_[size_t(c.parameter)] = 0;
                if (fire->duration <= 0) {
                    Enter(static_cast<int>(l), fire->to);
                } else {
                    ls.next = fire->to;
                    ls.nextTime = 0;
                    ls.transitionLeft = fire->duration;
                    if (Tracing())
                        Trace::Add("animator-state", gameObject().Path(),
                                   layer.name + ":" + layer.states[size_t(fire->to)].name);
                }
            }
        }
        const AnimatorStateDef& now = layer.states[size_t(ls.current)];
        if (now.clip)
            ls.currentPose.Sample(WrapTime(ls.time, now.clip->length,
                                           now.loop ? WrapMode::Loop : WrapMode::ClampForever));
    }
}

}  // namespace engine
