#pragma once
#include <string>

#include "engine/Engine.h"
#include "game/flow/FadeInOut.h"

namespace game {

// The component of the required type on a linked object. A missing object or component is a
// scene error, reported like any missing link.
template <class T>
T& ComponentOf(const engine::Ref<engine::GameObject>& obj) {
    return engine::Ref<T>(obj->GetComponent<T>()).deref();
}

// The end of every level: the player object goes, then the root of the on-screen controls,
// and the next scene follows at the end of the frame.
void LeaveLevel(const engine::Ref<engine::GameObject>& player,
                const engine::Ref<engine::GameObject>& controls, const std::string& scene);

// How a level-completion member starts its sequence.
enum class CompletionStart {
    Picap,              // the scene calls Picap()
    OnStart,            // when the component starts: the scene switches its object on
    OnStartByTag,       // on start, after finding the player and the controls by their tags
    PicapAfterPrelude,  // Picap() plays the member's own prelude first
};

// What a member does before it darkens.
enum class CompletionFirstStep { None, ShowSaveBatt, HideTVCub };

// All the members differ in.
struct CompletionSteps {
    CompletionStart start;
    CompletionFirstStep first;
    float darkenSpeed;
    double wait;  // seconds between darkening and leaving
    const char* scene;
};

// The linked objects. Most members also carry the camcorder saver's object, `SaveBatt`, though
// not all of them show it.
class LevelEndObjects : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> PlayerPanelroot;
    engine::Ref<engine::GameObject> SaveBatt;

  protected:
    engine::Ref<engine::GameObject>& controls() { return PlayerPanelroot; }
    template <class T>
    static void DescribeObjects(engine::ClassBuilder<T>& c) {
        c.field("Player", &LevelEndObjects::Player)
            .field("PlayerPanelroot", &LevelEndObjects::PlayerPanelroot)
            .field("SaveBatt", &LevelEndObjects::SaveBatt);
    }
};

// The members that may find their two objects by tag name the controls root `Panelroot`.
class TaggedLevelEndObjects : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> Panelroot;

  protected:
    engine::Ref<engine::GameObject>& controls() { return Panelroot; }
    template <class T>
    static void DescribeObjects(engine::ClassBuilder<T>& c) {
        c.field("Player", &TaggedLevelEndObjects::Player)
            .field("Panelroot", &TaggedLevelEndObjects::Panelroot);
    }
};

// The television ending hides its set instead.
class TVLevelEndObjects : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> PlayerPanelroot;
    engine::Ref<engine::GameObject> TVCub;

  protected:
    engine::Ref<engine::GameObject>& controls() { return PlayerPanelroot; }
    template <class T>
    static void DescribeObjects(engine::ClassBuilder<T>& c) {
        c.field("Player", &TVLevelEndObjects::Player)
            .field("PlayerPanelroot", &TVLevelEndObjects::PlayerPanelroot)
            .field("TVCub", &TVLevelEndObjects::TVCub);
    }
};

// How a member starts, read only where it is needed: a requires-clause naming `Self::kSteps`
// directly is looked at by clang while `Self` is still incomplete (the base of its own class).
template <class Self>
constexpr CompletionStart StartOf() {
    return Self::kSteps.start;
}

// One level ending: first step, darken, wait, leave for the member's scene. `Self::kSteps`
// says how; `Objects` is the member's set of linked objects.
template <class Self, class Objects>
class LevelCompletion : public Objects {
  public:
    // Short names for the members' table rows.
    using By = CompletionStart;
    using First = CompletionFirstStep;
    using Steps = CompletionSteps;

    // Bound in the scene to the player's interaction or to a trigger relay. Not guarded: a
    // second call starts a second sequence.
    void Picap() requires(StartOf<Self>() == CompletionStart::Picap) {
        this->StartSequence(endlevel());
    }

    void Start() requires(StartOf<Self>() == CompletionStart::OnStart ||
                          StartOf<Self>() == CompletionStart::OnStartByTag) {
        if constexpr (Self::kSteps.start == CompletionStart::OnStartByTag) {
            this->Player = engine::GameObject::FindWithTag("Player");
            this->Panelroot = engine::GameObject::FindWithTag("Panelroot");
        }
        this->StartSequence(endlevel());
    }

    engine::Sequence endlevel() {
        static constexpr CompletionSteps steps = Self::kSteps;
        if constexpr (steps.first == CompletionFirstStep::ShowSaveBatt)
            this->SaveBatt->SetActive(true);
        else if constexpr (steps.first == CompletionFirstStep::HideTVCub)
            this->TVCub->SetActive(false);
        FadeInOut::Darken(steps.darkenSpeed);
        co_await engine::Wait(steps.wait);
        LeaveLevel(this->Player, this->controls(), steps.scene);
    }

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        Objects::DescribeObjects(c);
        if constexpr (Self::kSteps.start == CompletionStart::Picap)
            c.method("Picap", &LevelCompletion::Picap);
    }
};

// The family: {started by, first step, darken speed, wait, scene loaded}.
class LevelWinStart : public LevelCompletion<LevelWinStart, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::Picap, First::None, 0.3f, 3, "LoadLevel2"};
};
class LevelWin1II : public LevelCompletion<LevelWin1II, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::Picap, First::ShowSaveBatt, 0.3f, 3, "LoadLevel2"};
};
class LWIIURII : public LevelCompletion<LWIIURII, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::OnStart, First::ShowSaveBatt, 0.3f, 1, "LoadLevel3"};
};
class LevelWinS_1 : public LevelCompletion<LevelWinS_1, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::Picap, First::None, 0.3f, 3, "DayDown"};
};
class ENDL3 : public LevelCompletion<ENDL3, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::OnStart, First::ShowSaveBatt, 0.6f, 2, "LoadLevel4"};
};
class ENDLevel4 : public LevelCompletion<ENDLevel4, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::OnStart, First::ShowSaveBatt, 0.6f, 2, "LoadLevel5"};
};
class LevelWin2 : public LevelCompletion<LevelWin2, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::OnStart, First::None, 0.3f, 3, "LoadLevel5"};
};
class LevelWinL3 : public LevelCompletion<LevelWinL3, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::Picap, First::None, 0.3f, 3, "LoadLevel6"};
};
class WinLevelR2_5 : public LevelCompletion<WinLevelR2_5, TaggedLevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::OnStartByTag, First::None, 0.5f, 3, "LoadLevel6"};
};
class ENDLevel6Z : public LevelCompletion<ENDLevel6Z, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::OnStart, First::ShowSaveBatt, 0.6f, 1, "LoadLevel7"};
};
class LevelWinL4 : public LevelCompletion<LevelWinL4, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::Picap, First::None, 0.3f, 3, "LoadLevel7"};
};
class LevelWinLL7 : public LevelCompletion<LevelWinLL7, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::Picap, First::ShowSaveBatt, 0.3f, 3, "LoadLevel8"};
};
class TVWin : public LevelCompletion<TVWin, TVLevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::Picap, First::HideTVCub, 0.3f, 3, "Sinema"};
};
class LevelWin1 : public LevelCompletion<LevelWin1, LevelEndObjects> {
  public:
    static constexpr Steps kSteps{By::Picap, First::None, 0.3f, 3, "LoadLevel9"};
};
// LevelWin9L, whose Picap() plays the lights-and-cinematic prelude first, is in LevelWin9L.h.

}  // namespace game
