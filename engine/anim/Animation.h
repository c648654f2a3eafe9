#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Playable.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class ClassBuilder;

class AnimationState;

// A value of a clip's state as it reads and writes like a plain field (`state->speed = 2`): it
// is kept in the clip's ClipRun, which lives in AnimationSystem's packed array while the clip
// plays and in the AnimationState otherwise.
template <class T, T ClipRun::*Member>
class ClipValue {
  public:
    ClipValue(const ClipValue&) = delete;
    operator T() const;
    ClipValue& operator=(T v);
    ClipValue& operator=(const ClipValue& o) { return *this = static_cast<T>(o); }
    ClipValue& operator+=(T v) { return *this = static_cast<T>(*this) + v; }
    ClipValue& operator-=(T v) { return *this = static_cast<T>(*this) - v; }
    ClipValue& operator*=(T v) { return *this = static_cast<T>(*this) * v; }

  private:
    friend class AnimationState;
    explicit ClipValue(AnimationState* s) : state_(s) {}
    AnimationState* state_;
};

// The playing state of one clip on an Animation component (`anim.State("open")`). Made once per
// clip and kept by the component, so a pointer to it stays good as long as the component.
class AnimationState {
  public:
    explicit AnimationState(Animation& owner);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    std::string name;
    Ref<AnimationClip> clip;
    ClipValue<float, &ClipRun::speed> speed{this};
    ClipValue<float, &ClipRun::time> time{this};  // seconds since the clip started, before wrapping
    ClipValue<float, &ClipRun::weight> weight{this};
    // Playing. Switched off here, the clip holds where it is; switched on, it is stepped.
    ClipValue<bool, &ClipRun::enabled> enabled{this};
    ClipValue<WrapMode, &ClipRun::wrapMode> wrapMode{this};

    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? run().time / length() : 0; }
    void SetNormalizedTime(float t) { run().time = t * length(); }

  private:
    friend class Animation;
    friend class AnimationSystem;
    template <class T, T ClipRun::*Member>
    friend class ClipValue;
    ClipRun& run();
    const ClipRun& run() const { return const_cast<AnimationState*>(this)->run(); }
    // After `enabled` was written: the clip joins or leaves the packed array.
    void EnabledChanged();
    Animation* owner_;
    int32_t slot_ = -1;  // in AnimationSystem::clips_, -1 while parked
    ClipRun parked_;
};

// Legacy animation: named clips played on the object and its children. The clips are sampled
// every frame in the Update phase, after the components' Update (so Update decides what plays
// and LateUpdate sees the new pose), with game time times each clip's speed.
//
// As a Playable (play scripts' expect-playing / expect-stopped), it plays a clip by the name of
// its state: the clip's own name, or the name it was added under.
class Animation : public Behaviour, public Playable {
  public:
    Ref<AnimationClip> clip;                // the default clip
    std::vector<Ref<AnimationClip>> clips;  // the clips this component can play by name
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // for clips whose own mode is Default

    // Plays the default clip; false (and a warning) when there is none.
    bool Play();
    // Plays the named clip and stops the others. A clip already playing goes on from where it
    // is; one that is not starts at its beginning (its end when its speed is negative).
    bool Play(std::string_view name);
    // Fades the named clip in and the others out over `fade` seconds.
    void CrossFade(std::string_view name, float fade = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // Adds a clip under its own name (or `name`), replacing one of that name.
    void AddClip(AnimationClip* c, std::string name = {});

    // The state of a clip, made on first ask for a clip of this component; null for a name
    // it has no clip of.
    AnimationState* State(std::string_view name);
    AnimationState* operator[](std::string_view name) { return State(name); }
    int clipCount() const { return static_cast<int>(states_.size()); }

    // Steps this component's playing clips by `dt` seconds of game time and writes their
    // poses (the frame step does this for every enabled one).
    void Advance(float dt) { Blend(dt, 0); }

    ~Animation() override;

    // Playable.
    bool IsPlayingClip(std::string_view name) const override { return IsPlaying(name); }
    bool IsPlayingAny() const override { return isPlaying(); }
    std::string DescribePlaying() const override;

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    static void Describe(ClassBuilder<Animation>& c);

  private:
    friend class AnimationState;
    friend class AnimationSystem;
    AnimationState* Prepare(std::string_view name, bool warn);
    void Begin(AnimationState& s);
    void End(AnimationState& s);
    // Steps the playing clips of a component with more than one, or one fading or below full
    // weight: their weights, times and the blend of their poses.
    void Blend(float dt, uint32_t step);
    // Ends a clip that ran out, with its trace.
    void Finish(AnimationState& s);
    // Puts a state's clip in the packed array when it plays on an enabled component, takes it
    // out otherwise, and tells the playing clips how many they are.
    void Place(AnimationState& s);
    void Recount();
    void List();
    void Unlist();
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<AnimationState*> playing_;  // scratch list of a frame
    AnimationSystem* system_ = nullptr;     // set while listed
    bool listed_ = false;
};

inline ClipRun& AnimationState::run() {
    return slot_ >= 0 ? owner_->system_->clips_[size_t(slot_)] : parked_;
}

template <class T, T ClipRun::*Member>
ClipValue<T, Member>::operator T() const {
    return state_->run().*Member;
}

template <class T, T ClipRun::*Member>
ClipValue<T, Member>& ClipValue<T, Member>::operator=(T v) {
    state_->run().*Member = v;
    if constexpr (std::is_same_v<T, bool>) state_->EnabledChanged();
    return *this;
}

}  // namespace engine
