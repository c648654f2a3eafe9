#pragma once
#include <algorithm>
#include <vector>

namespace engine {

class Animation;
class Animator;

// The live Animation and Animator components of a run, advanced once a frame by the
// "anim.animators" and "anim.clips" steps of the Update phase (engine/anim/register.cpp).
class AnimationSystem {
  public:
    std::vector<Animation*> animations;
    std::vector<Animator*> animators;

    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
    void Advance(float dt);
};

}  // namespace engine
