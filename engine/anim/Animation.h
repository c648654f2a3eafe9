#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Playable.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class ClassBuilder;

// The playing state of one clip on an Animation component (`anim.State("open")`).
class AnimationState {
  public:
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    float time = 0;  // seconds since the clip started, before wrapping
    float weight = 0;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void SetNormalizedTime(float t) { time = t * length(); }

  private:
    friend class Animation;
    float fadeTarget_ = 1, fadeRate_ = 0;  // weight per second towards fadeTarget_
    BoundClip bound_;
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

    // Advances the playing clips by `dt` seconds of game time and writes their poses.
    void Advance(float dt);
    // Advances every animation of an AnimationSystem's list.
    static void AdvanceAll(const std::vector<Animation*>& list, float dt);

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
    AnimationState* Prepare(std::string_view name, bool warn);
    void Begin(AnimationState& s);
    void End(AnimationState& s);
    // Samples a playing clip's pose at `blend` and ends it when it ran out.
    void Pose(AnimationState& s, float blend);
    void Unlist();
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<AnimationState*> playing_;  // scratch list of a frame
    bool listed_ = false;
};

}  // namespace engine
