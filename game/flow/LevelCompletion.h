#pragma once
#include <cstdint>
#include <string_view>

#include "engine/Engine.h"
#include "game/flow/shared/FadeInOut.h"
#include "game/flow/shared/LeaveLevel.h"

namespace game {

// How a level-completion member starts its sequence.
enum class CompletionStart {
    Picap,              // the scene calls Picap()
    OnStart,            // when the component starts: the scene switches its object on
    OnStartByTag,       // on start, after finding the player and the controls by their tags
    PicapAfterPrelude,  // Picap() plays the member's own prelude first
};

// What a member does before it darkens.
enum class CompletionFirstStep { None, ShowSaveBatt, HideTVCub };

// The family's linked objects, as bits of a member's row.
enum class CompletionLink : uint8_t {
    Player = 1,
    PlayerPanelroot = 2,
    Panelroot = 4,  // the controls root of the members that may find it by its tag
    SaveBatt = 8,   // the camcorder saver: most members carry it, though not all show it
    TVCub = 16,     // the television set the TV ending hides
};
constexpr uint8_t operator|(CompletionLink a, CompletionLink b) {
    return static_cast<uint8_t>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr uint8_t operator|(uint8_t a, CompletionLink b) {
    return static_cast<uint8_t>(a | static_cast<uint8_t>(b));
}
// The three sets the members carry.
constexpr uint8_t kSaverLinks =
    CompletionLink::Player | CompletionLink::PlayerPanelroot | CompletionLink::SaveBatt;
constexpr uint8_t kTaggedLinks = CompletionLink::Player | CompletionLink::Panelroot;
constexpr uint8_t kTVLinks =
    CompletionLink::Player | CompletionLink::PlayerPanelroot | CompletionLink::TVCub;

// All the members differ in: one row of the family's table.
struct CompletionSteps {
    CompletionStart start;
    CompletionFirstStep first;
    float darkenSpeed;
    double wait;  // seconds between darkening and leaving
    const char* scene;
    uint8_t links;  // the fields the member describes (CompletionLink bits)

    constexpr bool Has(CompletionLink l) const { return (links & static_cast<uint8_t>(l)) != 0; }
};

// Every field of the family, in the order the rows list them. Each member describes only the
// fields of its own row.
class LevelCompletionFields : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> PlayerPanelroot;
    engine::Ref<engine::GameObject> Panelroot;
    engine::Ref<engine::GameObject> SaveBatt;
    engine::Ref<engine::GameObject> TVCub;

  protected:
    template <class T>
    static void DescribeLinks(engine::ClassBuilder<T>& c, uint8_t links) {
        struct Field {
            CompletionLink link;
            const char* name;
            engine::Ref<engine::GameObject> LevelCompletionFields::*member;
        };
        static constexpr Field kFields[] = {
            {CompletionLink::Player, "Player", &LevelCompletionFields::Player},
            {CompletionLink::PlayerPanelroot, "PlayerPanelroot",
             &LevelCompletionFields::PlayerPanelroot},
            {CompletionLink::Panelroot, "Panelroot", &LevelCompletionFields::Panelroot},
            {CompletionLink::SaveBatt, "SaveBatt", &LevelCompletionFields::SaveBatt},
            {CompletionLink::TVCub, "TVCub", &LevelCompletionFields::TVCub},
        };
        for (const Field& f : kFields)
            if (links & static_cast<uint8_t>(f.link)) c.field(f.name, f.member);
    }
};

// Each member's row, given before its class (see the table below).
template <class Member>
inline constexpr CompletionSteps kCompletionRow{};

// One level ending: first step, darken, wait, leave for the member's scene, as the member's
// row says.
template <class Self>
class LevelCompletionBase : public LevelCompletionFields {
  public:
    static constexpr const CompletionSteps& kSteps = kCompletionRow<Self>;

    // Bound in the scene to the player's interaction or to a trigger relay. Not guarded: a
    // second call starts a second sequence.
    void Picap() requires(kSteps.start == CompletionStart::Picap) { StartSequence(endlevel()); }

    engine::Sequence endlevel() {
        static constexpr CompletionSteps steps = kSteps;
        if constexpr (steps.first == CompletionFirstStep::ShowSaveBatt)
            SaveBatt->SetActive(true);
        else if constexpr (steps.first == CompletionFirstStep::HideTVCub)
            TVCub->SetActive(false);
        FadeInOut::Darken(steps.darkenSpeed);
        co_await engine::Wait(steps.wait);
        LeaveLevel(Player, steps.Has(CompletionLink::Panelroot) ? Panelroot : PlayerPanelroot,
                   steps.scene);
    }

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        DescribeLinks(c, kSteps.links);
        if constexpr (kSteps.start == CompletionStart::Picap)
            c.method("Picap", &LevelCompletionBase::Picap);
    }
};

// The members their scene calls (Picap) have no Start hook.
template <class Self>
class LevelCompletion : public LevelCompletionBase<Self> {};

// The object of that tag, the active one first, else one switched off: a level's opening may
// hide the controls for a while (level 6), and a death meanwhile must still end the level.
inline engine::GameObject* FindTaggedEvenInactive(std::string_view tag) {
    if (engine::GameObject* o = engine::GameObject::FindWithTag(tag)) return o;
    if (auto* w = engine::World::Current())
        for (engine::GameObject* o : w->Objects())
            if (o && !o->destroying() && o->tag == tag) return o;
    return nullptr;
}

// The members that run when their object is switched on start with the component. A hook cannot
// be constrained away (a member named like a hook must be one), so this is a specialisation.
template <class Self>
requires(kCompletionRow<Self>.start == CompletionStart::OnStart ||
         kCompletionRow<Self>.start == CompletionStart::OnStartByTag) class LevelCompletion<Self>
    : public LevelCompletionBase<Self> {
  public:
    void Start() {
        if constexpr (kCompletionRow<Self>.start == CompletionStart::OnStartByTag) {
            this->Player = FindTaggedEvenInactive("Player");
            this->Panelroot = FindTaggedEvenInactive("Panelroot");
        }
        this->StartSequence(this->endlevel());
    }
};

// A member: its row and its class. The row's columns are {started by, first step, darken speed,
// wait, scene loaded, linked objects}.
#define NT_LEVEL_COMPLETION(Member, start, first, speed, wait, scene, links)            \
    class Member;                                                                       \
    template <>                                                                         \
    inline constexpr CompletionSteps kCompletionRow<Member>{                            \
        CompletionStart::start, CompletionFirstStep::first, speed, wait, scene, links}; \
    class Member : public LevelCompletion<Member> {};

// The family.
NT_LEVEL_COMPLETION(LevelWinStart, Picap, None, 0.3f, 3, "LoadLevel2", kSaverLinks)
NT_LEVEL_COMPLETION(LevelWin1II, Picap, ShowSaveBatt, 0.3f, 3, "LoadLevel2", kSaverLinks)
NT_LEVEL_COMPLETION(LWIIURII, OnStart, ShowSaveBatt, 0.3f, 1, "LoadLevel3", kSaverLinks)
NT_LEVEL_COMPLETION(LevelWinS_1, Picap, None, 0.3f, 3, "DayDown", kSaverLinks)
NT_LEVEL_COMPLETION(ENDL3, OnStart, ShowSaveBatt, 0.6f, 2, "LoadLevel4", kSaverLinks)
NT_LEVEL_COMPLETION(ENDLevel4, OnStart, ShowSaveBatt, 0.6f, 2, "LoadLevel5", kSaverLinks)
NT_LEVEL_COMPLETION(LevelWin2, OnStart, None, 0.3f, 3, "LoadLevel5", kSaverLinks)
NT_LEVEL_COMPLETION(LevelWinL3, Picap, None, 0.3f, 3, "LoadLevel6", kSaverLinks)
NT_LEVEL_COMPLETION(WinLevelR2_5, OnStartByTag, None, 0.5f, 3, "LoadLevel6", kTaggedLinks)
NT_LEVEL_COMPLETION(ENDLevel6Z, OnStart, ShowSaveBatt, 0.6f, 1, "LoadLevel7", kSaverLinks)
NT_LEVEL_COMPLETION(LevelWinL4, Picap, None, 0.3f, 3, "LoadLevel7", kSaverLinks)
NT_LEVEL_COMPLETION(LevelWinLL7, Picap, ShowSaveBatt, 0.3f, 3, "LoadLevel8", kSaverLinks)
NT_LEVEL_COMPLETION(TVWin, Picap, HideTVCub, 0.3f, 3, "Sinema", kTVLinks)
NT_LEVEL_COMPLETION(LevelWin1, Picap, None, 0.3f, 3, "LoadLevel9", kSaverLinks)
// LevelWin9L, whose Picap() plays the lights-and-cinematic prelude first, is in LevelWin9L.h.

}  // namespace game
