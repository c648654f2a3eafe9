#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class Animation;
class AnimationState;
class Animator;

// The per-frame state of one clip of an Animation component: its time and speed, its weight and
// fade, and the clip bound to the objects it moves (target transforms, curve cursors). While
// the clip plays on an enabled component it sits in AnimationSystem's packed array; otherwise
// it is parked in its AnimationState.
struct ClipRun {
    float time = 0;  // seconds since the clip started, before wrapping
    float speed = 1;
    float weight = 0;
    float fadeTarget = 1, fadeRate = 0;  // weight per second towards fadeTarget
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;  // playing
    // Playing clips of the same component, this one included: a clip alone at full weight with
    // no fade is stepped and sampled without the blend.
    uint32_t peers = 1;
    uint32_t step = 0;                    // the last frame step that advanced it
    const WrapMode* ownerMode = nullptr;  // the component's mode, for a clip of mode Default
    AnimationState* state = nullptr;      // the handle that owns it
    BoundClip bound;
};

// One layer of a running animator.
struct AnimatorLayerRun {
    int current = 0;
    float time = 0;  // seconds in the current state
    int next = -1;   // the state being transitioned to
    float nextTime = 0;
    float transitionLeft = 0;  // seconds
};

// The per-frame state of one Animator: its parameter values and its layers' states and
// transitions. An enabled animator's sits in AnimationSystem's packed array, a disabled one's
// in the component itself.
struct AnimatorRun {
    // Parameters and layers of most controllers fit here; more go to the spill vectors.
    static constexpr uint32_t kInlineParams = 8, kInlineLayers = 2;
    const AnimatorPlan* plan = nullptr;
    Animator* owner = nullptr;
    uint32_t paramCount = 0, layerCount = 0;
    bool changed = true;  // a parameter or a state changed since the transitions were checked
    float inlineValues[kInlineParams] = {};  // bools and triggers as 0/1
    AnimatorLayerRun inlineLayers[kInlineLayers];
    std::vector<float> spillValues;
    std::vector<AnimatorLayerRun> spillLayers;
    std::vector<BoundClip> poses;  // per layer: the current state's clip on the object

    float* values() { return paramCount > kInlineParams ? spillValues.data() : inlineValues; }
    const float* values() const {
        return paramCount > kInlineParams ? spillValues.data() : inlineValues;
    }
    AnimatorLayerRun* layers() {
        return layerCount > kInlineLayers ? spillLayers.data() : inlineLayers;
    }
    const AnimatorLayerRun* layers() const {
        return layerCount > kInlineLayers ? spillLayers.data() : inlineLayers;
    }
};

// The run's animation state, advanced once a frame by the "anim.advance" step of the Update
// phase (engine/anim/register.cpp): the animators first, then the legacy clips.
//
// Both kinds live here in packed arrays that the step walks in order: one ClipRun per playing
// clip of an enabled Animation, one AnimatorRun per enabled Animator. The components hold
// handles (an index into the array, -1 when parked). Taking one out moves the last into its
// place and tells that one's handle; a component disabled takes its state out and keeps it
// parked, so it goes on where it was when enabled again.
class AnimationSystem {
  public:
    void Advance(float dt);

    const std::vector<ClipRun>& clipRuns() const { return clips_; }
    const std::vector<AnimatorRun>& animatorRuns() const { return animators_; }

  private:
    friend class Animation;
    friend class AnimationState;
    friend class Animator;
    // Moves `run` into the packed array; returns its index. The caller sets the handle.
    int32_t AddClip(ClipRun&& run);
    // Moves the clip at `slot` out into `parked`, the last one into its place.
    void RemoveClip(int32_t slot, ClipRun& parked);
    int32_t AddAnimator(AnimatorRun&& run);
    void RemoveAnimator(int32_t slot, AnimatorRun& parked);
    void AdvanceClips(float dt);      // in Animation.cpp, beside what it calls
    void AdvanceAnimators(float dt);  // in Animator.cpp

    std::vector<ClipRun> clips_;
    std::vector<AnimatorRun> animators_;
    uint32_t step_ = 0;
};

}  // namespace engine
