#pragma once
#include "engine/Engine.h"

namespace game {

// Plays `clip` once on `source` over what it plays, after making it the source's clip.
inline void PlayOnSource(engine::AudioSource& source, const engine::Ref<engine::AudioClip>& clip,
                         float volume = 1) {
    source.clip = clip;
    source.PlayOneShot(clip, volume);
}

// A body that moves with its animation controller and sounds every 20.8 seconds for as long
// as it is there.
class TrupAnimatorON : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Trup;
    engine::Ref<engine::AudioSource> ZvukSource;
    engine::Ref<engine::AudioClip> playSound;

    static constexpr double kRepeat = 20.8;

    void Start();
    void Anim();
    engine::Sequence Anim2();
    void Anim3() { Anim(); }

    static void Describe(engine::ClassBuilder<TrupAnimatorON>& c);
};

// A body that moves and sounds once, then goes after `PauseOBJ` seconds.
class AnimatorStart : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Trup;
    engine::Ref<engine::AudioSource> ZvukSource;
    engine::Ref<engine::AudioClip> playSound;
    float PauseOBJ = 0;

    void Start();
    engine::Sequence Anim();

    static void Describe(engine::ClassBuilder<AnimatorStart>& c);
};

// An animated object that opens when touched: the portal behind it opens, its sound and clip
// play and the blocker in front of it goes.
class AutoAnimationTouch : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ObjectRootAnimation;
    engine::Ref<engine::AudioSource> SaundObjectPlay;
    engine::Ref<engine::AudioClip> SaundPlay;
    engine::Ref<engine::AnimationClip> AnimationPlay;
    float volume = 0;
    engine::Ref<engine::GameObject> DoorClose;
    engine::Ref<engine::OcclusionPortal> OccluBox;

    void Picap();

    static void Describe(engine::ClassBuilder<AutoAnimationTouch>& c);
};

// Plays its clip as it starts.
class AutoAnimL2 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ObjectRootAnimation;
    engine::Ref<engine::AnimationClip> AnimationPlay;

    void Start();

    static void Describe(engine::ClassBuilder<AutoAnimL2>& c);
};

// Level 5's picture: the finished one in place of the first when the task is done.
class Script1L5 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> KartinaStart;
    engine::Ref<engine::GameObject> KartinaEND;

    void qest();

    static void Describe(engine::ClassBuilder<Script1L5>& c);
};

// Level 5's second task: the cube and the door go, and half a second later the picture burns.
class Scripty2L5 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DoorClose;
    engine::Ref<engine::GameObject> CubeQest;
    engine::Ref<engine::GameObject> KartinaEND;
    engine::Ref<engine::GameObject> KartinaGorit;

    void qest() { StartSequence("qest", Qest()); }
    engine::Sequence Qest();

    static void Describe(engine::ClassBuilder<Scripty2L5>& c);
};

}  // namespace game
