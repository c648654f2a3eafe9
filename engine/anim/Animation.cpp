#include "engine/anim/Animation.h"

#include <algorithm>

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
}  // namespace

void Animation::Describe(ClassBuilder<Animation>& c) {
    c.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode)
        .method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .property("isPlaying", &Animation::isPlaying);
}

AnimationState::AnimationState(Animation& owner) : owner_(&owner) {
    parked_.state = this;
    parked_.ownerMode = &owner.wrapMode;
}

void AnimationState::EnabledChanged() {
    owner_->Place(*this);
}

void Animation::Awake() {
    for (auto& c : clips)
        if (c && !State(c->name)) AddClip(c.get());
    if (clip && !State(clip->name)) AddClip(clip.get());
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

Animation::~Animation() {
    Unlist();
}

void Animation::OnEnable() {
    List();
}
void Animation::OnDisable() {
    Unlist();
}
void Animation::OnDestroy() {
    Unlist();
}

void Animation::List() {
    if (listed_) return;
    system_ = &Runtime::Current().Get<AnimationSystem>();
    listed_ = true;
    for (auto& s : states_) Place(*s);
}

void Animation::Unlist() {
    if (!listed_) return;
    listed_ = false;
    for (auto& s : states_) Place(*s);
}

void Animation::Place(AnimationState& s) {
    const bool packed = listed_ && s.run().enabled;
    if (packed == (s.slot_ >= 0)) return;
    if (packed) {
        s.slot_ = system_->AddClip(std::move(s.parked_));
    } else {
        system_->RemoveClip(s.slot_, s.parked_);
        s.slot_ = -1;
    }
    Recount();
}

void Animation::Recount() {
    uint32_t n = 0;
    for (auto& s : states_) n += s->slot_ >= 0;
    for (auto& s : states_)
        if (s->slot_ >= 0) s->run().peers = n;
}

void Animation::AddClip(AnimationClip* c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    for (auto& s : states_)
        if (s->name == name) {
            s->clip = c;
            s->run().wrapMode = c->wrapMode;
            return;
        }
    auto s = std::make_unique<AnimationState>(*this);
    s->name = std::move(name);
    s->clip = c;
    s->run().wrapMode = c->wrapMode;
    states_.push_back(std::move(s));
}

AnimationState* Animation::State(std::string_view name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    // A clip set from a script after the component woke (`clip = other; Play()`).
    if (clip && clip->name == name) {
        AddClip(clip.get());
        return states_.back().get();
    }
    for (auto& c : clips)
        if (c && c->name == name) {
            AddClip(c.get());
            return states_.back().get();
        }
    return nullptr;
}

AnimationState* Animation::Prepare(std::string_view name, bool warn) {
    AnimationState* s = State(name);
    if (!s && warn)
        Log::Warning(gameObject().Path() + ": Animation has no clip named \"" + std::string(name) +
                     "\"");
    return s;
}

void Animation::Begin(AnimationState& s) {
    ClipRun& r = s.run();
    if (!r.enabled) {
        r.time = r.speed < 0 ? s.length() : 0;
        std::vector<std::string> missing;
        r.bound = BoundClip(*s.clip, gameObject(), &missing);
        for (auto& m : missing)
            Log::Warning(gameObject().Path() + ": clip \"" + s.name + "\": " + m);
        r.enabled = true;
        Place(s);
    }
    if (Tracing()) Trace::Add("animation-played", gameObject().Path(), s.name);
}

void Animation::End(AnimationState& s) {
    ClipRun& r = s.run();
    r.enabled = false;
    r.time = 0;
    r.weight = 0;
    r.fadeRate = 0;
    Place(s);
}

bool Animation::Play() {
    if (!clip) {
        Log::Warning(gameObject().Path() + ": Animation has no default clip to play");
        return false;
    }
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* s = Prepare(name, true);
    if (!s || !s->clip) return false;
    for (auto& o : states_)
        if (o.get() != s && o->run().enabled) End(*o);
    Begin(*s);
    ClipRun& r = s->run();
    r.weight = 1;
    r.fadeTarget = 1;
    r.fadeRate = 0;
    return true;
}

void Animation::CrossFade(std::string_view name, float fade) {
    AnimationState* s = Prepare(name, true);
    if (!s || !s->clip) return;
    if (fade <= 0) {
        Play(name);
        return;
    }
    for (auto& o : states_)
        if (o.get() != s && o->run().enabled) {
            ClipRun& r = o->run();
            r.fadeTarget = 0;
            r.fadeRate = std::max(r.weight, 0.0f) / fade;
        }
    bool wasPlaying = s->run().enabled;
    Begin(*s);
    ClipRun& r = s->run();
    if (!wasPlaying) r.weight = 0;
    r.fadeTarget = 1;
    r.fadeRate = 1 / fade;
}

void Animation::Stop() {
    for (auto& s : states_)
        if (s->run().enabled) End(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = State(name); s && s->run().enabled) End(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s->run().enabled;
    return false;
}

std::string Animation::DescribePlaying() const {
    std::string s;
    for (auto& st : states_)
        if (st->run().enabled) s += (s.empty() ? "playing '" : ", '") + st->name + "'";
    return s.empty() ? "stopped" : s;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->run().enabled) return true;
    return false;
}

namespace {
// Samples a playing clip's pose at `blend`; true when a clip that plays once ran out.
inline bool PoseRun(ClipRun& r, float blend) {
    WrapMode mode = r.wrapMode == WrapMode::Default ? *r.ownerMode : r.wrapMode;
    // The clip bound when it started (clips are assets: they outlive the components).
    const AnimationClip* clip = r.bound.clip();
    float len = clip ? clip->length : 0;
    if (blend > 0) r.bound.Sample(WrapTime(r.time, len, mode), blend);
    bool once = mode == WrapMode::Default || mode == WrapMode::Once;
    return once && ((r.speed > 0 && r.time >= len) || (r.speed < 0 && r.time <= 0));
}
}  // namespace

void Animation::Finish(AnimationState& s) {
    End(s);
    if (Tracing()) Trace::Add("animation-finished", gameObject().Path(), s.name);
}

void AnimationSystem::AdvanceClips(float dt) {
    const uint32_t step = ++step_;
    // A clip that ends leaves the array and the last one takes its place, so the index moves on
    // only past a clip stepped this frame.
    size_t i = 0;
    while (i < clips_.size()) {
        ClipRun& r = clips_[i];
        if (r.step == step) {
            ++i;
            continue;
        }
        r.step = step;
        // Most of the time one clip plays at full weight with no fade: it is stepped and sampled
        // straight away, without the blend.
        if (r.peers == 1 && !(r.fadeRate > 0) && r.weight >= 1) {
            r.time += dt * r.speed;
            if (PoseRun(r, 1)) r.state->owner_->Finish(*r.state);
        } else {
            r.state->owner_->Blend(dt, step);
        }
    }
}

void Animation::Blend(float dt, uint32_t step) {
    playing_.clear();
    float total = 0;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        ClipRun& r = s.run();
        if (!r.enabled) continue;
        r.step = step;
        if (r.fadeRate > 0) {
            float delta = r.fadeRate * dt;
            if (r.weight < r.fadeTarget)
                r.weight = std::min(r.fadeTarget, r.weight + delta);
            else
                r.weight = std::max(r.fadeTarget, r.weight - delta);
            if (r.weight == r.fadeTarget) {
                r.fadeRate = 0;
                if (r.fadeTarget <= 0) {
                    End(s);
                    continue;
                }
            }
        }
        r.time += dt * r.speed;
        playing_.push_back(&s);
        total += r.weight;
    }
    // A weighted mean of the playing clips; below a total weight of 1 the present pose keeps
    // the rest (a clip fading in from nothing). A clip ending moves others in the array, so each
    // is found again through its state.
    float cumulative = std::max(0.0f, 1 - total);
    for (AnimationState* s : playing_) {
        ClipRun& r = s->run();
        cumulative += r.weight;
        if (PoseRun(r, cumulative > 0 ? r.weight / cumulative : 1)) Finish(*s);
    }
}

}  // namespace engine
