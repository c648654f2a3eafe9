/*
 * Moves runs in and out of two packed arrays, fills each gap with the last element, and repairs
 * the handle of whichever run moved, so that the slots and pointers its owner holds stay right.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

int32_t AnimationSystem::AddClip(ClipRun&& run) {
    clips_.push_back(std::move(run));
    return static_cast<int32_t>(clips_.size() - 1);
}

void AnimationSystem::RemoveClip(int32_t slot, ClipRun& parked) {
    auto i = size_t(slot);
    parked = std::move(clips_[i]);
    if (i + 1 != clips_.size()) {
        clips_[i] = std::move(clips_.back());
        clips_[i].state->slot_ = slot;
    }
    clips_.pop_back();
}

int32_t AnimationSystem::AddAnimator(AnimatorRun&& run) {
    // Compared after the push to tell whether the vector reallocated, which would leave every
    // `run_` pointing into freed memory.
    const AnimatorRun* before = animators_.data();
    animators_.push_back(std::move(run));
    if (animators_.data() != before) {
        // The array moved: every animator's run is somewhere else now.
        for (AnimatorRun& r : animators_) r.owner->run_ = &r;
    } else {
        animators_.back().owner->run_ = &animators_.back();
    }
    return static_cast<int32_t>(animators_.size() - 1);
}

void AnimationSystem::RemoveAnimator(int32_t slot, AnimatorRun& parked) {
    auto i = size_t(slot);
    parked = std::move(animators_[i]);
    // The last run needs no filling in; moving it here would assign it to itself.
    if (i + 1 != animators_.size()) {
        animators_[i] = std::move(animators_.back());
        animators_[i].owner->slot_ = slot;
        animators_[i].owner->run_ = &animators_[i];
    }
    animators_.pop_back();
}

void AnimationSystem::Advance(float dt) {
    AdvanceAnimators(dt);
    AdvanceClips(dt);
}

}  // namespace engine
