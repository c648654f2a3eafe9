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

void Animation::Awake() {
    for (auto& c : clips)
        if (c && !State(c->name)) AddClip(c.get());
    if (clip && !State(clip->name)) AddClip(clip.get());
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::OnEnable() {
    if (!listed_) Runtime::Current().Get<AnimationSystem>().animations.push_back(this);
    listed_ = true;
}

void Animation::Unlist() {
    if (!listed_) return;
    listed_ = false;
    if (auto* rt = Runtime::TryCurrent())
        if (auto* sys = rt->TryGet<AnimationSystem>())
            AnimationSystem::Remove(sys->animations, this);
}

void Animation::OnDisable() {
    Unlist();
}
void Animation::OnDestroy() {
    Unlist();
}

void Animation::AddClip(AnimationClip* c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    for (auto& s : states_)
        if (s->name == name) {
            s->clip = c;
            s->wrapMode = c->wrapMode;
            return;
        }
    auto s = std::make_unique<AnimationState>();
    s->name = std::move(name);
    s->clip = c;
    s->wrapMode = c->wrapMode;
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
    if (!s.enabled) {
        s.time = s.speed < 0 ? s.length() : 0;
        std::vector<std::string> missing;
        s.bound_ = BoundClip(*s.clip, gameObject(), &missing);
        for (auto& m : missing)
            Log::Warning(gameObject().Path() + ": clip \"" + s.name + "\": " + m);
        s.enabled = true;
    }
    if (Tracing()) Trace::Add("animation-played", gameObject().Path(), s.name);
}

void Animation::End(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    s.fadeRate_ = 0;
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
        if (o.get() != s && o->enabled) End(*o);
    Begin(*s);
    s->weight = 1;
    s->fadeTarget_ = 1;
    s->fadeRate_ = 0;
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
        if (o.get() != s && o->enabled) {
            o->fadeTarget_ = 0;
            o->fadeRate_ = std::max(o->weight, 0.0f) / fade;
        }
    bool wasPlaying = s->enabled;
    Begin(*s);
    if (!wasPlaying) s->weight = 0;
    s->fadeTarget_ = 1;
    s->fadeRate_ = 1 / fade;
}

void Animation::Stop() {
    for (auto& s : states_)
        if (s->enabled) End(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = State(name); s && s->enabled) End(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s->enabled;
    return false;
}

std::string Animation::DescribePlaying() const {
    std::string s;
    for (auto& st : states_)
        if (st->enabled) s += (s.empty() ? "playing '" : ", '") + st->name + "'";
    return s.empty() ? "stopped" : s;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

void Animation::AdvanceAll(const std::vector<Animation*>& list, float dt) {
    // Indexed: a clip ended may switch components on or off, which edits the list.
    for (size_t i = 0; i < list.size(); ++i) list[i]->Advance(dt);
}

void Animation::Advance(float dt) {
    // Most of the time one clip plays at full weight with no fade: it is stepped and sampled
    // straight away, without the blend below.
    AnimationState* solo = nullptr;
    for (auto& sp : states_) {
        if (!sp->enabled) continue;
        if (solo || sp->fadeRate_ > 0 || !(sp->weight >= 1)) {
            solo = nullptr;
            break;
        }
        solo = sp.get();
    }
    if (solo) {
        solo->time += dt * solo->speed;
        Pose(*solo, 1);
        return;
    }
    playing_.clear();
    float total = 0;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        if (s.fadeRate_ > 0) {
            float step = s.fadeRate_ * dt;
            if (s.weight < s.fadeTarget_)
                s.weight = std::min(s.fadeTarget_, s.weight + step);
            else
                s.weight = std::max(s.fadeTarget_, s.weight - step);
            if (s.weight == s.fadeTarget_) {
                s.fadeRate_ = 0;
                if (s.fadeTarget_ <= 0) {
                    End(s);
                    continue;
                }
            }
        }
        s.time += dt * s.speed;
        playing_.push_back(&s);
        total += s.weight;
    }
    // A weighted mean of the playing clips; below a total weight of 1 the present pose keeps
    // the rest (a clip fading in from nothing).
    float cumulative = std::max(0.0f, 1 - total);
    for (AnimationState* s : playing_) {
        cumulative += s->weight;
        Pose(*s, cumulative > 0 ? s->weight / cumulative : 1);
    }
}

void Animation::Pose(AnimationState& s, float blend) {
    WrapMode mode = s.wrapMode == WrapMode::Default ? wrapMode : s.wrapMode;
    // The clip bound when it started (clips are assets: they outlive the components).
    const AnimationClip* clip = s.bound_.clip();
    float len = clip ? clip->length : 0;
    if (blend > 0) s.bound_.Sample(WrapTime(s.time, len, mode), blend);
    bool once = mode == WrapMode::Default || mode == WrapMode::Once;
    if (once && ((s.speed > 0 && s.time >= len) || (s.speed < 0 && s.time <= 0))) {
        End(s);
        if (Tracing()) Trace::Add("animation-finished", gameObject().Path(), s.name);
    }
}

}  // namespace engine
