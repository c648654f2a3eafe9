/*
 * Steps each animator's layers through the states of its controller and poses the object from the
 * current ones. The run being stepped lies in the component or in the system's packed array, and
 * `run_` follows it between the two. Setters and Play call Sync first, so a newly assigned
 * controller is bound before its parameters or states are looked up. A changed value raises the
 * run's `changed` flag; Step takes the flag down, looks for a transition that holds and fires it,
 * which either enters the target at once or leaves it as `next` until Finish makes it current.
 */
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
// Not wrapped: 5 seconds into a state of 2 give 2.5. A state without length counts as played
// through once.
float Normalized(const AnimatorStateDef& s, float time) {
    return s.length > 0 ? time / s.length : 1;
}
}  // namespace

// The casts pick the by-name overloads, as each of these methods also has one taking an id.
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

// Without this the system would go on stepping a run whose owner is gone. Unlist does nothing when
// the animator is already out, so coming here after OnDisable or OnDestroy is harmless.
Animator::~Animator() {
    Unlist();
}

void Animator::List() {
    if (listed_) return;
    system_ = &Runtime::Current().Get<AnimationSystem>();
    listed_ = true;
    // Set before the move, because AddAnimator reaches this component through the run's owner to
    // point `run_` into the array.
    parked_.owner = this;
    slot_ = system_->AddAnimator(std::move(parked_));
}

void Animator::Unlist() {
    if (!listed_) return;
    listed_ = false;
    system_->RemoveAnimator(slot_, parked_);
    slot_ = -1;
    // RemoveAnimator points only the run that fills the gap at its new place, so the one taken out
    // is pointed back here.
    run_ = &parked_;
}

void Animator::OnEnable() {
    List();
}
void Animator::OnDisable() {
    Unlist();
}
void Animator::OnDestroy() {
    Unlist();
}

// Starts the run afresh for the controller now assigned: default parameter values, and every layer
// in its default state. It works on the run where it lies, so it serves parked and listed
// animators alike.
void Animator::Bind() {
    AnimatorRun& r = run();
    boundRef_ = controller;
    bound_ = controller.get();
    plan_ = bound_ ? &bound_->plan() : nullptr;
    r.plan = plan_;
    r.changed = true;
    // Cleared before the early return, so an animator whose controller was taken away has no
    // layers left to report.
    r.paramCount = 0;
    r.layerCount = 0;
    r.spillValues.clear();
    r.spillLayers.clear();
    r.poses.clear();
    if (!bound_) return;
    const std::vector<float>& defaults = plan_->defaults;
    r.paramCount = static_cast<uint32_t>(defaults.size());
    // values() chooses its storage by this same test on the count, so both must agree: 8
    // parameters stay inline, 9 go to the spill vector.
    if (r.paramCount > AnimatorRun::kInlineParams)
        r.spillValues = defaults;
    else
        std::copy(defaults.begin(), defaults.end(), r.inlineValues);
    r.layerCount = static_cast<uint32_t>(bound_->layers.size());
    if (r.layerCount > AnimatorRun::kInlineLayers) r.spillLayers.resize(r.layerCount);
    // Layers and poses need their full size before Enter, which indexes both. Enter also resets
    // the inline layers, which may still hold an earlier controller's states.
    r.poses.resize(r.layerCount);
    for (size_t l = 0; l < r.layerCount; ++l)
        Enter(r, static_cast<int>(l), bound_->layers[l].defaultState);
}

// Returns the parameter's index, or -1 if the name is unknown or of another type, so callers skip
// the write or return a zero value. The warning is given once per operation and name: SetFloat and
// GetFloat on the same wrong name warn once each, however many frames repeat them.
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

// The slow path of ParamById, taken after its look-up by type and id has failed. It goes through
// the names again only to tell a parameter of the wrong type from one that does not exist, and
// always returns -1.
int Animator::WarnId(int32_t id, AnimatorParameterType type, const char* op) const {
    std::string why;
    for (size_t i = 0; bound_ && i < bound_->parameters.size() && why.empty(); ++i)
        if (NameHash(bound_->parameters[i].name) == id)
            why = "parameter \"" + bound_->parameters[i].name + "\" is a " +
                  TypeName(bound_->parameters[i].type) + ", not a " + TypeName(type);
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
    if (int i = Param(n, AnimatorParameterType::Float, "SetFloat"); i >= 0) Put(i, v);
}
void Animator::SetInteger(std::string_view n, int v) {
    Sync();
    // Values of all types share one float array, so integers beyond 16777216 may be rounded.
    if (int i = Param(n, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        Put(i, static_cast<float>(v));
}
void Animator::SetBool(std::string_view n, bool v) {
    Sync();
    if (int i = Param(n, AnimatorParameterType::Bool, "SetBool"); i >= 0) Put(i, v ? 1.0f : 0.0f);
}
void Animator::SetTrigger(std::string_view n) {
    Sync();
    // The trigger stays at 1 until a transition that resets its triggers uses it or ResetTrigger
    // clears it. Setting it again before then changes nothing, as Put ignores an equal value.
    if (int i = Param(n, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) Put(i, 1);
}
void Animator::ResetTrigger(std::string_view n) {
    Sync();
    if (int i = Param(n, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) Put(i, 0);
}
// The getters are const and do not Sync, so until the next step or setter they read the controller
// bound last, even if another has been assigned.
float Animator::GetFloat(std::string_view n) const {
    int i = Param(n, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? Value(i) : 0;
}
int Animator::GetInteger(std::string_view n) const {
    int i = Param(n, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(Value(i)) : 0;
}
bool Animator::GetBool(std::string_view n) const {
    int i = Param(n, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && Value(i) != 0;
}
float Animator::GetFloat(int32_t id) const {
    int i = ParamById(id, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? Value(i) : 0;
}
int Animator::GetInteger(int32_t id) const {
    int i = ParamById(id, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(Value(i)) : 0;
}
bool Animator::GetBool(int32_t id) const {
    int i = ParamById(id, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && Value(i) != 0;
}

// Puts a layer into a state from its start, dropping a transition under way. `nextTime` may keep
// an old value, since it counts only while `next` is set and Fire zeroes it then.
void Animator::Enter(AnimatorRun& r, int layer, int state) {
    AnimatorLayerRun& ls = r.layers()[size_t(layer)];
    const AnimatorLayer& def = bound_->layers[size_t(layer)];
    r.changed = true;
    ls.current = state;
    ls.time = 0;
    ls.next = -1;
    ls.transitionLeft = 0;
    const AnimatorStateDef& st = def.states[size_t(state)];
    BoundClip& pose = r.poses[size_t(layer)];
    // Binding to the object happens here, once per state entered, so that Step only has to sample.
    // A state without a clip drops the old binding.
    if (st.clip)
        pose = BoundClip(*st.clip, gameObject(), nullptr);
    else if (pose.clip())
        pose = BoundClip();
    if (Tracing()) Trace::Add("animator-state", gameObject().Path(), def.name + ":" + st.name);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Sync();
    if (!bound_) return;
    AnimatorRun& r = run();
    for (size_t l = 0; l < r.layerCount; ++l) {
        // A negative layer searches them all and the first match wins; a layer out of range
        // matches none and ends in the warning.
        if (layer >= 0 && size_t(layer) != l) continue;
        int s = bound_->layers[l].Find(state);
        if (s < 0) continue;
        Enter(r, static_cast<int>(l), s);
        // After Enter, which sets the time to 0. A normalized time of 0.5 in a state of 2 seconds
        // starts it at 1 second.
        r.layers()[l].time = normalizedTime * bound_->layers[l].states[size_t(s)].length;
        return;
    }
    Log::Warning(gameObject().Path() + ": Animator.Play: no state named \"" + std::string(state) +
                 "\"");
}

void Animator::Play(int32_t hash, int layer, float normalizedTime) {
    Sync();
    if (!bound_) return;
    AnimatorRun& r = run();
    for (size_t l = 0; l < r.layerCount; ++l) {
        if (layer >= 0 && size_t(layer) != l) continue;
        const auto& states = bound_->layers[l].states;
        for (size_t s = 0; s < states.size(); ++s)
            if (states[s].shortNameHash == hash || states[s].fullPathHash == hash) {
                Enter(r, static_cast<int>(l), static_cast<int>(s));
                r.layers()[l].time = normalizedTime * states[s].length;
                return;
            }
    }
    Log::Warning(gameObject().Path() + ": Animator.Play: no state of hash " + std::to_string(hash));
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    // A negative state is normal here: GetNextAnimatorStateInfo passes -1 when the layer is in no
    // transition and gets the default info back.
    if (!bound_ || layer < 0 || size_t(layer) >= run().layerCount || state < 0) return info;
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
    const AnimatorRun& r = run();
    if (layer < 0 || size_t(layer) >= r.layerCount) return {};
    const AnimatorLayerRun& ls = r.layers()[size_t(layer)];
    return Info(layer, ls.current, ls.time);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const AnimatorRun& r = run();
    if (layer < 0 || size_t(layer) >= r.layerCount) return {};
    const AnimatorLayerRun& ls = r.layers()[size_t(layer)];
    return Info(layer, ls.next, ls.nextTime);
}
bool Animator::IsInTransition(int layer) const {
    const AnimatorRun& r = run();
    return layer >= 0 && size_t(layer) < r.layerCount && r.layers()[size_t(layer)].next >= 0;
}

bool Animator::Plays(const AnimatorStateDef& s, std::string_view clip) const {
    return s.name == clip || (s.clip && s.clip->name == clip);
}

bool Animator::IsPlayingClip(std::string_view clip) const {
    if (!IsPlayingAny()) return false;
    const AnimatorRun& r = run();
    for (size_t l = 0; l < r.layerCount; ++l) {
        const AnimatorLayer& def = bound_->layers[l];
        const AnimatorLayerRun& ls = r.layers()[l];
        if (Plays(def.states[size_t(ls.current)], clip)) return true;
        if (ls.next >= 0 && Plays(def.states[size_t(ls.next)], clip)) return true;
    }
    return false;
}

bool Animator::IsPlayingAny() const {
    // A controller assigned but not yet bound does not count as playing, because the layer states
    // still belong to the old one. The callers below rely on this check before they use `bound_`.
    return listed_ && bound_ && controller.get() == bound_ && run().layerCount > 0;
}

// With two layers, the first in a transition, this gives: playing 'Idle' into 'Walk', 'Wave'.
std::string Animator::DescribePlaying() const {
    if (!IsPlayingAny()) return "stopped";
    std::string s;
    const AnimatorRun& r = run();
    for (size_t l = 0; l < r.layerCount; ++l) {
        const AnimatorLayer& def = bound_->layers[l];
        const AnimatorLayerRun& ls = r.layers()[l];
        s += (s.empty() ? "playing '" : ", '") + def.states[size_t(ls.current)].name + "'";
        if (ls.next >= 0) s += " into '" + def.states[size_t(ls.next)].name + "'";
    }
    return s;
}

std::string Animator::currentState() const {
    const AnimatorRun& r = run();
    if (!bound_ || r.layerCount == 0) return {};
    return bound_->layers[0].states[size_t(r.layers()[0].current)].name;
}

// Makes the next state current and keeps the time it has already run, where Enter would start it
// over. It adds no trace event, since Fire did so when the transition began.
void Animator::Finish(AnimatorRun& r, size_t l) {
    AnimatorLayerRun& ls = r.layers()[l];
    r.changed = true;
    const AnimatorStateDef& st = bound_->layers[l].states[size_t(ls.next)];
    ls.current = ls.next;
    ls.time = ls.nextTime;
    ls.next = -1;
    ls.transitionLeft = 0;
    BoundClip& pose = r.poses[l];
    if (st.clip)
        pose = BoundClip(*st.clip, gameObject(), nullptr);
    else if (pose.clip())
        pose = BoundClip();
}

void Animator::Fire(AnimatorRun& r, size_t l, const AnimatorPlan::Transition& t) {
    r.changed = true;
    // Only the triggers among this transition's own conditions are used up. The values are shared
    // by the layers, so those stepped later in the same frame already see them as 0.
    if (t.resetsTriggers) {
        float* values = r.values();
        for (uint32_t c = t.firstCondition; c < t.endCondition; ++c) {
            uint32_t p = plan_->conditions[c].parameter;
            if (plan_->paramTypes[p] == AnimatorParameterType::Trigger) values[p] = 0;
        }
    }
    if (t.duration <= 0) {
        Enter(r, static_cast<int>(l), t.to);
        return;
    }
    AnimatorLayerRun& ls = r.layers()[l];
    ls.next = t.to;
    ls.nextTime = 0;
    ls.transitionLeft = t.duration;
    if (Tracing()) {
        const AnimatorLayer& layer = bound_->layers[l];
        Trace::Add("animator-state", gameObject().Path(),
                   layer.name + ":" + layer.states[size_t(t.to)].name);
    }
}

namespace {
// Whether a transition's conditions all hold, and its exit time has come if it has one.
inline bool Holds(const AnimatorPlan& plan, const AnimatorPlan::Transition& t,
                  const AnimatorPlan::State& from, const float* values, float time,
                  float prevTime) {
    // An empty range of conditions passes, which leaves the exit time alone to decide.
    for (uint32_t i = t.firstCondition; i < t.endCondition; ++i) {
        const AnimatorPlan::Condition& c = plan.conditions[i];
        if (!c.Passes(values[c.parameter])) return false;
    }
    if (t.hasExitTime) {
        float now = from.length > 0 ? time / from.length : 1;
        float prev = from.length > 0 ? prevTime / from.length : 1;
        if (t.oncePerLoop) {
            // Once per loop, in the frame the state's time passes the exit point.
            if (std::floor(prev - t.exitTime) >= std::floor(now - t.exitTime)) return false;
        } else if (now < t.exitTime) {
            return false;
        }
    }
    return true;
}
}  // namespace

void Animator::Step(AnimatorRun& r, float dt) {
    // Comes before the plan, values and layers are fetched, because a rebind replaces the plan and
    // may move the other two to different storage.
    Sync();
    if (!bound_) return;
    const AnimatorPlan& plan = *r.plan;
    // With the same parameters and states as when the transitions were last checked, only the
    // ones that wait for an exit time can start now.
    const bool changed = r.changed;
    // Lowered before the loop, so that a Fire, Finish or Enter during it raises the flag for the
    // next frame. The local copy stays as it was for all layers of this one.
    r.changed = false;
    const float* values = r.values();
    AnimatorLayerRun* layers = r.layers();
    const float rate = dt * speed;
    for (size_t l = 0; l < r.layerCount; ++l) {
        AnimatorLayerRun& ls = layers[l];
        // The plan holds the states of all layers in one array, while `current` and `next` count
        // from the layer's own first state.
        const AnimatorPlan::State* states = plan.states.data() + plan.firstState[l];
        const AnimatorPlan::State& cur = states[ls.current];
        // The time before this frame's step; exit-time transitions compare it with the new one.
        float prev = ls.time;
        ls.time += rate * cur.speed;
        if (ls.next >= 0) {
            ls.nextTime += rate * states[ls.next].speed;
            // Counts plain frame time, not `rate`: at speed 2 a transition of 0.5 seconds still
            // takes 0.5, while a next state of speed 1 moves on by 1 second.
            ls.transitionLeft -= dt;
            if (ls.transitionLeft <= 1e-5f) Finish(r, l);  // float steps of a frame
        } else if (changed || cur.timed) {
            const AnimatorPlan::Transition* t = plan.transitions.data() + cur.firstTransition;
            const AnimatorPlan::Transition* end = plan.transitions.data() + cur.endTransition;
            // The first transition that holds wins, so their order in the plan is their priority,
            // and a layer starts at most one per frame.
            for (; t != end; ++t)
                if (Holds(plan, *t, cur, values, ls.time, prev)) {
                    Fire(r, l, *t);
                    break;
                }
        }
        // Looked up again, as Finish or Fire may have changed the current state. During a timed
        // transition it is still the state being left.
        const AnimatorPlan::State& now = states[ls.current];
        // Wrapped only for sampling; `time` itself keeps growing, because the loop count and the
        // once-per-loop exit test are derived from it.
        if (now.clip) r.poses[l].Sample(WrapTime(ls.time, now.clip->length, now.wrap));
    }
}

void AnimationSystem::AdvanceAnimators(float dt) {
    // Indexed: nothing a step does adds or takes animators, but the array is read afresh anyway.
    for (size_t i = 0; i < animators_.size(); ++i) {
        AnimatorRun& r = animators_[i];
        // Step works on `r`, but the Sync inside it rebinds through the owner's `run_`, so that
        // pointer must lead to this same element.
        r.owner->Step(r, dt);
    }
}

}  // namespace engine
