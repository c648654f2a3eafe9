#pragma once
#include <span>

#include "engine/Engine.h"

namespace game {

// Caption runs: the texts of a story moment shown one after another on a timer, mostly with
// the pause control locked and the caption panel brought in and out by its clips. Each member
// declares its own fields; what it does is its table of steps, run by one sequence.
enum class CaptionOp {
    Show,       // switch `object` on
    Hide,       // switch `object` off
    Wait,       // wait `value` seconds of game time
    PauseOff,   // switch off the collider of `Pause`
    PauseOn,    // switch it back on
    PlayOpen,   // play `TextOpen` on `TextAnimationRoot`
    PlayClose,  // play `TextClose` on `TextAnimationRoot`
    Darken,     // the shared fade darkens at speed `value`
    NextLoad,   // the member's nextload()
};

template <class Self>
struct CaptionStep {
    CaptionOp op;
    engine::Ref<engine::GameObject> Self::*object = nullptr;
    float value = 0;
};

// Plays `clip` on the legacy animation of `root`: the clip becomes its clip and plays.
void PlayClipOn(engine::GameObject& root, const engine::Ref<engine::AnimationClip>& clip);
// The shared screen fade darkens at `speed`.
void DarkenScreen(float speed);

// The run of a member's table. While the pause control is locked the member remembers it, so
// that switching its object off midway hands the control back (see CaptionRun::OnDisable).
template <class Self>
engine::Sequence RunCaptions(Self& self, std::span<const CaptionStep<Self>> steps) {
    for (const CaptionStep<Self>& s : steps) {
        switch (s.op) {
            case CaptionOp::Show:
                (self.*s.object)->SetActive(true);
                break;
            case CaptionOp::Hide:
                (self.*s.object)->SetActive(false);
                break;
            case CaptionOp::Wait:
                co_await engine::Wait(s.value);
                break;
            case CaptionOp::PauseOff:
                if constexpr (requires { self.Pause; }) {
                    self.Pause->template GetComponentRef<engine::Collider>()->SetEnabled(false);
                    self.pauseLocked = true;
                }
                break;
            case CaptionOp::PauseOn:
                if constexpr (requires { self.Pause; }) {
                    self.Pause->template GetComponentRef<engine::Collider>()->SetEnabled(true);
                    self.pauseLocked = false;
                }
                break;
            case CaptionOp::PlayOpen:
                if constexpr (requires { self.TextOpen; })
                    PlayClipOn(*self.TextAnimationRoot, self.TextOpen);
                break;
            case CaptionOp::PlayClose:
                if constexpr (requires { self.TextClose; })
                    PlayClipOn(*self.TextAnimationRoot, self.TextClose);
                break;
            case CaptionOp::Darken:
                DarkenScreen(s.value);
                break;
            case CaptionOp::NextLoad:
                if constexpr (requires { self.nextload(); }) self.nextload();
                break;
        }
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
