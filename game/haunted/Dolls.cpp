/*
 * Runs a doll's list of actions as a small interpreter. Cycle indexes the list, then repeatedly
 * runs the step that _iterations names as one Pass, applies the row's reset rules and waits a
 * frame. Pass carries out actions until the step ends or a condition fails, and moves on only when
 * an action changes the counter, so a failed condition means the same step is tried again.
 */
#include "game/haunted/Dolls.h"

using namespace engine;

namespace game {

Ref<AudioClip> DollCycle::Sound(int k) const {
    // A doll given fewer clips than its steps name plays nothing for the missing ones.
    if (k < 0 || static_cast<size_t>(k) >= sounds.size()) return {};
    return sounds[static_cast<size_t>(k)];
}

bool DollCycle::In(const Animator& a, const std::array<int32_t, 4>& states, bool entering) const {
    // Without a transition on layer 0 there is no next state to compare.
    if (entering && !a.IsInTransition(0)) return false;
    int32_t h = entering ? a.GetNextAnimatorStateInfo(0).shortNameHash
                         : a.GetCurrentAnimatorStateInfo(0).shortNameHash;
    // Zero marks an unused entry among the four, so it is skipped and never counts as a match.
    for (int32_t s : states)
        if (s != 0 && s == h) return true;
    return false;
}

// The row is held by reference across every wait, so it must outlive the sequence; HauntedDoll
// passes a constexpr row, which does.
Sequence DollCycle::Cycle(const DollSteps& row) {
    Ref<Animator> animator = GetComponentRef<Animator>();
    // Where each step begins, and the hashes of the states the actions name.
    stepStart_.clear();
    hashes_.assign(static_cast<size_t>(row.actionCount), {});
    for (int i = 0; i < row.actionCount; ++i) {
        const doll::Action& a = row.actions[i];
        // Stores the index after the marker. HauntedBabyDoll has markers at 0, 5 and 10, so its
        // steps begin at 1, 6 and 11.
        if (a.op == doll::Op::Step) stepStart_.push_back(i + 1);
        for (size_t k = 0; k < a.states.size(); ++k) {
            const doll::State& s = a.states[k];
            if (s.field)
                hashes_[size_t(i)][k] = this->*s.field;
            else if (s.name)
                hashes_[size_t(i)][k] = Animator::StringToHash(s.name);
        }
    }
    // The step counter is not reset with these, so a value set through the descriptor decides the
    // first step.
    strikes_ = 0;
    laughed_ = false;
    for (;;) {
        int step = _iterations;
        // A counter outside the list runs no pass, but the loop goes on, so the reset rules can
        // still bring it back.
        if (step >= 0 && static_cast<size_t>(step) < stepStart_.size()) {
            int first = stepStart_[size_t(step)];
            if (row.stepRoutine)
                co_await StartSequence(row.stepRoutine, Pass(row, animator.get(), first));
            else
                co_await StartSequence(Pass(row, animator.get(), first));
        }
        if (row.strikesToReset > 0 && strikes_ == row.strikesToReset) {
            _iterations = 0;
            strikes_ = 0;
        }
        // HauntedVentriloquistDoll has steps 0 to 3 and resets at 4: advancing from the last step
        // gives 4, which becomes 0 here.
        if (row.resetAt >= 0 && _iterations == row.resetAt) _iterations = 0;
        // A pass can end without waiting at all, so this frame keeps a failing condition from
        // spinning forever.
        co_await NextFrame();
    }
}

Sequence DollCycle::NextIteration(const DollSteps& row) {
    ++_iterations;
    // With wrapAfter 6, advancing from step 6 gives 7 and returns to 0; a negative value turns
    // wrapping off.
    if (row.wrapAfter >= 0 && _iterations > row.wrapAfter) _iterations = 0;
    co_await NextFrame();
}

Sequence DollCycle::Pass(const DollSteps& row, Animator* animator, int first) {
    using doll::Op;
    AudioSource& source = *_audioSource;
    const Animator& a = *animator;
    auto idle = [&source] { return !source.isPlaying(); };
    for (int i = first; i < row.actionCount; ++i) {
        const doll::Action& act = row.actions[i];
        const auto& states = hashes_[size_t(i)];
        switch (act.op) {
            // Reaching the next marker ends the pass. Actions placed after an Advance still run
            // first, such as the 2.9 second wait in HauntedHalloweenDoll, because the new counter
            // is not read until the pass is over.
            case Op::Step:
                co_return;
            case Op::UntilInIdle:
                while (!(In(a, states, false) && idle())) co_await NextFrame();
                break;
            case Op::IfIn:
                if (!In(a, states, false)) co_return;
                break;
            case Op::IfEntering:
                if (!In(a, states, true)) co_return;
                break;
            case Op::IfIdle:
                if (!idle()) co_return;
                break;
            case Op::Hold:
                if (In(a, states, false) && idle()) {
                    source.clip = Sound(act.clip);
                    source.Play();
                }
                // Ending the pass while still in the state leaves the counter alone, so the next
                // pass checks again and restarts the clip once it has run out.
                if (In(a, states, false)) co_return;
                source.Stop();
                co_await StartSequence("__nextIteration", NextIteration(row));
                break;
            case Op::Play:
                source.clip = Sound(act.clip);
                source.Play();
                break;
            case Op::PlayIfNew:
                // Only the assignment depends on the clip being new; playback starts either way.
                if (source.clip.get() != Sound(act.clip).get()) source.clip = Sound(act.clip);
                source.Play();
                break;
            case Op::SetClip:
                source.clip = Sound(act.clip);
                break;
            case Op::PlayClip:
                source.Play();
                break;
            case Op::Stop:
                source.Stop();
                break;
            case Op::Volume:
                source.volume = act.value;
                break;
            case Op::Wait:
                co_await engine::Wait(act.value);
                break;
            case Op::WaitClip:
                co_await engine::Wait(source.clip ? source.clip->length : 0.0);
                break;
            case Op::Advance:
                co_await StartSequence("__nextIteration", NextIteration(row));
                break;
            case Op::SetStep:
                // Sets the counter directly, with neither the wrap check nor the extra frame of
                // NextIteration.
                _iterations = act.clip;
                break;
            case Op::Log:
                Log::Info(act.text);
                break;
            case Op::Strike:
                ++strikes_;
                break;
            case Op::BreathLaugh:
                if (!In(a, states, false) && idle()) {
                    // The laugh is re-armed only when the source falls idle outside the state, so
                    // leaving and re-entering it during a clip brings no second laugh.
                    laughed_ = false;
                    source.clip = Sound(0);
                    source.Play();
                } else if (idle() && In(a, states, false) && !laughed_) {
                    source.clip = Sound(Random::Range(1, 3));
                    source.Play();
                    laughed_ = true;
                }
                break;
        }
    }
}

}  // namespace game
