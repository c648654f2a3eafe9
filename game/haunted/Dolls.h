#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Engine.h"

namespace game {

// The haunted dolls. A doll's animator controller runs the animation by its own transitions; the
// doll component only watches the controller's current state and plays its clips in step with
// it, pass after pass, each pass one step of the doll's list. The eight dolls share one cycle
// and differ only in their rows below.
class DollFields : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::AudioClip>> sounds;
    engine::Ref<engine::AudioSource> _audioSource;
    int _iterations = 0;  // "iterations" in some dolls; the monkey has none
    // The states the demonic doll watches, hashed as it is made.
    int neckTurn = engine::Animator::StringToHash("Look right");
    int neckBack = engine::Animator::StringToHash("Return");
    int evilLaugh = engine::Animator::StringToHash("Subtle Laugh");
    int lookLeft = engine::Animator::StringToHash("Look left");
    int neckBack2 = engine::Animator::StringToHash("Return from look left");
    int seek = engine::Animator::StringToHash("Seek");
    int demonicMov = engine::Animator::StringToHash("Creepy Movement");
    // The Halloween doll's.
    int sideLaugh = engine::Animator::StringToHash("Left Turn - laugh 0");
    int sideLaugh2 = engine::Animator::StringToHash("Right Turn - laugh");
    int c1 = engine::Animator::StringToHash("CL");
    int c2 = engine::Animator::StringToHash("CL1");
    int c3 = engine::Animator::StringToHash("CL2");
    int c4 = engine::Animator::StringToHash("CL3");
};

namespace doll {

// What one action of a step does. A condition that fails ends the pass; the step is tried
// again in the next one.
enum class Op : uint8_t {
    Step,         // starts the next step of the list
    UntilInIdle,  // wait, frame by frame, until in the state and the source is idle
    IfIn,         // condition: in one of the states
    IfEntering,   // condition: a transition is moving into the state
    IfIdle,       // condition: the source is not playing
    Hold,         // in the states: loop `clip`; out of them: stop and advance
    Play,         // clip = sounds[clip]; play
    PlayIfNew,    // clip = sounds[clip] unless it already is; play
    SetClip,      // clip = sounds[clip]
    PlayClip,     // play the clip the source has
    Stop,
    Volume,  // the source's volume = value
    Wait,    // value seconds of game time
    WaitClip,
    Advance,     // __nextIteration: the counter goes on (wrapping where the row says) and a frame
    SetStep,     // the counter = clip
    Log,         // text to the debug log
    Strike,      // one more strike
    BreathLaugh  // the monkey's whole frame (see its row)
};

// A watched state: by name, hashed when the cycle starts, or by one of the hash fields.
struct State {
    const char* name = nullptr;
    int DollFields::*field = nullptr;
    constexpr State() = default;
    constexpr State(const char* n) : name(n) {}
    constexpr State(int DollFields::*f) : field(f) {}
};

struct Action {
    Op op = Op::Step;
    float value = 0;
    int clip = 0;
    std::array<State, 4> states{};
    const char* text = nullptr;
};

constexpr Action Step() {
    return {Op::Step};
}
constexpr Action UntilInIdle(State s) {
    return {Op::UntilInIdle, 0, 0, {s}};
}
constexpr Action IfIn(State s) {
    return {Op::IfIn, 0, 0, {s}};
}
constexpr Action IfEntering(State s) {
    return {Op::IfEntering, 0, 0, {s}};
}
constexpr Action IfIdle() {
    return {Op::IfIdle};
}
constexpr Action Hold(std::array<State, 4> s, int clip) {
    return {Op::Hold, 0, clip, s};
}
constexpr Action Hold(State s, int clip) {
    return {Op::Hold, 0, clip, {s}};
}
constexpr Action Play(int k) {
    return {Op::Play, 0, k};
}
constexpr Action PlayIfNew(int k) {
    return {Op::PlayIfNew, 0, k};
}
constexpr Action SetClip(int k) {
    return {Op::SetClip, 0, k};
}
constexpr Action PlayClip() {
    return {Op::PlayClip};
}
constexpr Action Stop() {
    return {Op::Stop};
}
constexpr Action Volume(float v) {
    return {Op::Volume, v};
}
constexpr Action Wait(float s) {
    return {Op::Wait, s};
}
constexpr Action WaitClip() {
    return {Op::WaitClip};
}
constexpr Action Advance() {
    return {Op::Advance};
}
constexpr Action SetStep(int n) {
    return {Op::SetStep, 0, n};
}
constexpr Action Log(const char* t) {
    return {Op::Log, 0, 0, {}, t};
}
constexpr Action Strike() {
    return {Op::Strike};
}
constexpr Action BreathLaugh(State s) {
    return {Op::BreathLaugh, 0, 0, {s}};
}

}  // namespace doll

// Which fields a doll describes beyond `sounds` and `_audioSource`.
enum class DollHashes : uint8_t { None, Demonic, Halloween };

// Everything one doll differs in.
struct DollSteps {
    const doll::Action* actions = nullptr;  // its steps, each begun by doll::Step()
    int actionCount = 0;
    const char* counterName = nullptr;  // the scene name of the step counter; none: no counter
    DollHashes hashes = DollHashes::None;
    float awakeVolume = -1;  // the source's volume when the component is made (below 0: kept)
    int wrapAfter = -1;      // advancing past this step returns to step 0
    int resetAt = -1;        // a counter at this value after a pass returns to 0
    int strikesToReset = 0;  // this many strikes return the counter to 0
    const char* stepRoutine = nullptr;  // the routine a whole step runs in ("_msc"), or none
};

template <class Member>
inline constexpr DollSteps kDollRow{};

// The cycle, shared by the family.
class DollCycle : public DollFields {
  public:
    engine::Sequence Cycle(const DollSteps& row);

  protected:
    engine::Sequence Pass(const DollSteps& row, engine::Animator* animator, int first);
    engine::Sequence NextIteration(const DollSteps& row);
    template <class T>
    static void DescribeFields(engine::ClassBuilder<T>& c, const DollSteps& row) {
        using F = DollFields;
        c.field("sounds", &F::sounds).field("_audioSource", &F::_audioSource);
        if (row.counterName) c.field(row.counterName, &F::_iterations);
        if (row.hashes == DollHashes::Demonic)
            c.field("neckTurn", &F::neckTurn)
                .field("neckBack", &F::neckBack)
                .field("evilLaugh", &F::evilLaugh)
                .field("lookLeft", &F::lookLeft)
                .field("neckBack2", &F::neckBack2)
                .field("seek", &F::seek)
                .field("demonicMov", &F::demonicMov);
        if (row.hashes == DollHashes::Halloween)
            c.field("sideLaugh", &F::sideLaugh)
                .field("sideLaugh2", &F::sideLaugh2)
                .field("c1", &F::c1)
                .field("c2", &F::c2)
                .field("c3", &F::c3)
                .field("c4", &F::c4);
    }

  private:
    bool In(const engine::Animator& a, const std::array<int32_t, 4>& states, bool entering) const;
    engine::Ref<engine::AudioClip> Sound(int k) const;

    std::vector<int> stepStart_;                  // first action of each step
    std::vector<std::array<int32_t, 4>> hashes_;  // per action, its states' hashes
    int strikes_ = 0;
    bool laughed_ = false;
};

template <class Self>
class HauntedDoll : public DollCycle {
  public:
    void Awake() {
        _audioSource = GetComponentRef<engine::AudioSource>();
        if constexpr (kDollRow<Self>.awakeVolume >= 0)
            _audioSource->volume = kDollRow<Self>.awakeVolume;
    }
    void Start() { StartSequence("_mevridSound", _mevridSound()); }
    engine::Sequence _mevridSound() { return Cycle(kDollRow<Self>); }

    static void Describe(engine::ClassBuilder<Self>& c) { DescribeFields(c, kDollRow<Self>); }
};

// A doll: its actions, its row and its class.
#define NT_DOLL(Member, ...)                                                          \
    class Member;                                                                     \
    namespace doll {                                                                  \
    inline constexpr Action k##Member[] = {__VA_ARGS__};                              \
    }                                                                                 \
    template <>                                                                       \
    inline constexpr DollSteps kDollRow<Member> = DollRowOf<Member>(doll::k##Member); \
    class Member : public HauntedDoll<Member> {};

// The row of each doll, less its actions.
template <class Member>
inline constexpr DollSteps kDollShape{};

template <class Member, size_t N>
constexpr DollSteps DollRowOf(const doll::Action (&actions)[N]) {
    DollSteps s = kDollShape<Member>;
    s.actions = actions;
    s.actionCount = static_cast<int>(N);
    return s;
}

#define NT_DOLL_SHAPE(Member, counter, hashes, volume, wrap, reset, strikes, step) \
    class Member;                                                                  \
    template <>                                                                    \
    inline constexpr DollSteps kDollShape<Member>{                                 \
        nullptr, 0, counter, DollHashes::hashes, volume, wrap, reset, strikes, step};

// The columns: {counter's name, hash fields, volume at creation, wraps after, reset at,
// strikes to reset, whole-step routine}. A hold is the routine the game calls `_msc` in the box
// dolls and `_swinging` in the laughing doll; it runs inside the pass.
NT_DOLL_SHAPE(HauntedBabyDoll, "iterations", None, 0.3f, -1, -1, 3, nullptr)
NT_DOLL_SHAPE(HauntedDemonicDoll, "_iterations", Demonic, -1, 6, -1, 0, "_msc")
NT_DOLL_SHAPE(HauntedHalloweenDoll, "_iterations", Halloween, -1, 2, -1, 0, "_msc")
NT_DOLL_SHAPE(HauntedIgor, "_iterations", None, -1, -1, -1, 0, nullptr)
NT_DOLL_SHAPE(HauntedJackInTheBoxDoll, "_iterations", None, -1, -1, -1, 0, nullptr)
NT_DOLL_SHAPE(HauntedLaughingDoll, "_iterations", None, -1, -1, -1, 0, nullptr)
NT_DOLL_SHAPE(HauntedMonkeyDoll, nullptr, None, -1, -1, -1, 0, nullptr)
NT_DOLL_SHAPE(HauntedVentriloquistDoll, "iterations", None, -1, -1, 4, 0, nullptr)

namespace doll {
using F = DollFields;
}

// Each doll's steps, one a line (an action list is read inside namespace doll).
// clang-format off

// Turns, laughs and a bug in the head: strikes three times in "HeadBug" before starting over.
NT_DOLL(HauntedBabyDoll,
    Step(), IfIn("Bug"), IfIdle(), Play(0), Advance(),
    Step(), Wait(0.6f), IfIdle(), Play(1), Advance(),
    Step(), IfIn("HeadBug"), IfIdle(), Play(0), Wait(0.5f), Strike())

// Looks right, returns, laughs, looks left, returns, seeks and moves; only the first look is
// watched, the rest follow by timing.
NT_DOLL(HauntedDemonicDoll,
    Step(), UntilInIdle(&F::neckTurn), Volume(0.4f), Play(0), WaitClip(), Stop(), Advance(),
    Step(), Wait(1.55f), PlayIfNew(1), WaitClip(), Advance(),
    Step(), Wait(0.6f), Play(2), Log("Laugh"), WaitClip(), Stop(), Advance(),
    Step(), Volume(0.4f), Play(0), WaitClip(), Stop(), Advance(),
    Step(), Wait(1.55f), PlayIfNew(1), WaitClip(), Stop(), Advance(),
    Step(), Volume(0.4f), PlayIfNew(3), WaitClip(), Stop(), Advance(),
    Step(), Wait(1), PlayIfNew(4), WaitClip(), Stop(), Advance())

// Laughs turning left, giggles through the "CL" states, laughs turning right.
NT_DOLL(HauntedHalloweenDoll,
    Step(), UntilInIdle(&F::sideLaugh), Play(2), WaitClip(), SetClip(0), Wait(0.3f), PlayClip(),
            WaitClip(), Stop(), Advance(), Wait(2.9f),
    Step(), Hold({&F::c1, &F::c2, &F::c3, &F::c4}, 1),
    Step(), UntilInIdle(&F::sideLaugh2), Play(2), WaitClip(), SetClip(0), Wait(0.4f), PlayClip(),
            WaitClip(), Stop(), Advance(), Wait(2.9f))

// The box's handle turns, the figure springs out, seeks and goes back in.
#define NT_BOX_STEPS \
    Step(), Hold("Box Handle", 0), \
    Step(), IfIdle(), Play(1), Wait(0.2f), Play(2), Advance(), \
    Step(), IfIdle(), IfIn("Char - Seek"), SetClip(3), Wait(1.2f), PlayClip(), Advance(), \
    Step(), IfIdle(), IfIn("Char / Box - End"), Play(4), Wait(0.6f), Play(1), Wait(0.5f), \
            SetStep(0)
NT_DOLL(HauntedIgor, NT_BOX_STEPS)
NT_DOLL(HauntedJackInTheBoxDoll, NT_BOX_STEPS)
#undef NT_BOX_STEPS

// Swings three ways, laughing between the swings.
NT_DOLL(HauntedLaughingDoll,
    Step(), Hold("Swinging", 0),
    Step(), Wait(1.5f), IfIdle(), Play(1), Wait(2.5f), Advance(),
    Step(), Hold("Swinging 0", 0),
    Step(), Wait(1.8f), IfIdle(), Play(2), Wait(4), Advance(),
    Step(), Hold("Swinging 1", 0),
    Step(), IfIdle(), Play(3), Advance(),
    Step(), IfIdle(), Play(1), Wait(0.5f), Stop(), PlayClip(), Wait(0.5f), Stop(), PlayClip(),
            SetStep(0))

// Loops sounds 0 outside "Breath" and laughs once in each "Breath".
NT_DOLL(HauntedMonkeyDoll,
    Step(), BreathLaugh("Breath"))

// Creeps twice, stands up and creeps again; the last two sounds come with the transitions.
NT_DOLL(HauntedVentriloquistDoll,
    Step(), IfIn("Creepiness#1 PART 1"), IfIdle(), Wait(0.4f), Play(0), Advance(),
    Step(), Wait(3.6f), IfIn("Creepiness2"), IfIdle(), Play(1), Advance(),
    Step(), IfEntering("STAND UP"), IfIdle(), Play(2), Advance(),
    Step(), IfEntering("Creepiness#3"), IfIdle(), SetClip(3), Wait(0.5f), PlayClip(), Advance())

// clang-format on
#undef NT_DOLL
#undef NT_DOLL_SHAPE

}  // namespace game
