#pragma once
#include <span>

#include "engine/Engine.h"

namespace game {

// Caption runs: the texts of a story moment shown one after another on a timer, mostly with
// the pause control locked and the caption panel brought in and out by its clips. Each member
// declares its own fields; what it does is its table of steps, one row per step, run by one
// sequence. A step acts in the order of the row's columns, then waits.
enum class CaptionPanel { Keep, Open, Close };   // play `TextOpen` / `TextClose` on the panel
enum class CaptionPause { Keep, Lock, Unlock };  // the collider of `Pause` off / back on

template <class Self>
struct CaptionStep {
    using Object = engine::Ref<engine::GameObject> Self::*;
    CaptionPause pause = CaptionPause::Keep;  // a lock comes first, an unlock last
    Object hide = nullptr;
    Object hide2 = nullptr;
    Object show = nullptr;
    Object show2 = nullptr;
    CaptionPanel panel = CaptionPanel::Keep;
    float darken = 0;       // the shared fade darkens at this speed
    bool nextload = false;  // the member's nextload()
    float wait = 0;         // seconds of game time after the step
};

// Plays `clip` on the legacy animation of `root`: the clip becomes its clip and plays.
void PlayClipOn(engine::GameObject& root, const engine::Ref<engine::AnimationClip>& clip);
// The shared screen fade darkens at `speed`.
void DarkenScreen(float speed);

// The run of a member's table. While the pause control is locked the member remembers it, so
// that switching its object off midway hands the control back (see CaptionRun).
template <class Self>
engine::Sequence RunCaptions(Self& self, std::span<const CaptionStep<Self>> steps) {
    auto pause = [&self](bool on) {
        if constexpr (requires { self.Pause; }) {
            self.Pause->template GetComponentRef<engine::Collider>()->SetEnabled(on);
            self.pauseLocked = !on;
        }
    };
    for (const CaptionStep<Self>& s : steps) {
        if (s.pause == CaptionPause::Lock) pause(false);
        for (auto hide : {s.hide, s.hide2})
            if (hide) (self.*hide)->SetActive(false);
        for (auto show : {s.show, s.show2})
            if (show) (self.*show)->SetActive(true);
        if constexpr (requires { self.TextAnimationRoot; }) {
            if (s.panel == CaptionPanel::Open) PlayClipOn(*self.TextAnimationRoot, self.TextOpen);
            if (s.panel == CaptionPanel::Close) PlayClipOn(*self.TextAnimationRoot, self.TextClose);
        }
        if (s.pause == CaptionPause::Unlock) pause(true);
        if (s.darken > 0) DarkenScreen(s.darken);
        if constexpr (requires { self.nextload(); })
            if (s.nextload) self.nextload();
        if (s.wait > 0) co_await engine::Wait(s.wait);
    }
}

// The members that lock the pause control. Switched off before the run unlocks it again (a
// level script hiding the captions' object), they give the control back themselves; a scene
// being torn down is left alone.
class CaptionRun : public engine::Behaviour {
  public:
    bool pauseLocked = false;  // not a field: the run's own state

  protected:
    void HandBackPause(engine::Ref<engine::GameObject>& pause);
};

// The story told before level 3: four captions over 61 seconds, a slow darkening, then the
// loading scene of level 3.
class TextIntroPlay : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Text1;
    engine::Ref<engine::GameObject> Text2;
    engine::Ref<engine::GameObject> Text3;
    engine::Ref<engine::GameObject> Text4;

    engine::Sequence Start();
    void nextload();

    static void Describe(engine::ClassBuilder<TextIntroPlay>& c);
};

// The opening captions of the first level: the pause control locked for 17.5 seconds while the
// panel brings in three captions and the phone, then the game's logo.
class TextStart : public CaptionRun {
  public:
    engine::Ref<engine::GameObject> TextLebel1;
    engine::Ref<engine::GameObject> TextLabel2;
    engine::Ref<engine::GameObject> TextLabel3;
    engine::Ref<engine::GameObject> Telefon;
    engine::Ref<engine::AnimationClip> TextOpen;
    engine::Ref<engine::AnimationClip> TextClose;
    engine::Ref<engine::GameObject> TextAnimationRoot;
    engine::Ref<engine::GameObject> UnFreez;
    engine::Ref<engine::GameObject> StartLogo;
    engine::Ref<engine::GameObject> Pause;

    engine::Sequence Start();
    void OnDisable() { HandBackPause(Pause); }

    static void Describe(engine::ClassBuilder<TextStart>& c);
};

// Level 4's long run of nine captions, 105.9 seconds with the pause control locked.
class IIL4 : public CaptionRun {
  public:
    engine::Ref<engine::GameObject> Text1;
    engine::Ref<engine::GameObject> Text2;
    engine::Ref<engine::GameObject> Text3;
    engine::Ref<engine::GameObject> Text4;
    engine::Ref<engine::GameObject> Text5;
    engine::Ref<engine::GameObject> Text6;
    engine::Ref<engine::GameObject> Text7;
    engine::Ref<engine::GameObject> Text8;
    engine::Ref<engine::GameObject> Text9;
    engine::Ref<engine::AnimationClip> TextOpen;
    engine::Ref<engine::AnimationClip> TextClose;
    engine::Ref<engine::GameObject> TextAnimationRoot;
    engine::Ref<engine::GameObject> Pause;

    void Start() { StartSequence("Text", Text()); }
    engine::Sequence Text();
    void OnDisable() { HandBackPause(Pause); }

    static void Describe(engine::ClassBuilder<IIL4>& c);
};

// Level 6's dialogue: six captions over 59.2 seconds, during which Max falls and Alma turns.
class IIL6 : public CaptionRun {
  public:
    engine::Ref<engine::GameObject> Text1;
    engine::Ref<engine::GameObject> Text2;
    engine::Ref<engine::GameObject> Text3;
    engine::Ref<engine::GameObject> Text4;
    engine::Ref<engine::GameObject> Text5;
    engine::Ref<engine::GameObject> Text6;
    engine::Ref<engine::AnimationClip> TextOpen;
    engine::Ref<engine::AnimationClip> TextClose;
    engine::Ref<engine::GameObject> TextAnimationRoot;
    engine::Ref<engine::GameObject> Max1;
    engine::Ref<engine::GameObject> Max2;
    engine::Ref<engine::GameObject> Smert;
    engine::Ref<engine::GameObject> Alma1;
    engine::Ref<engine::GameObject> Alma2;
    engine::Ref<engine::GameObject> Pause;

    void Start() { StartSequence("Text", Text()); }
    engine::Sequence Text();
    void OnDisable() { HandBackPause(Pause); }

    static void Describe(engine::ClassBuilder<IIL6>& c);
};

}  // namespace game
