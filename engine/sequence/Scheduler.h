#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Value.h"
#include "engine/sequence/Sequence.h"
#include "engine/sequence/TimerQueue.h"

namespace engine {

class Behaviour;
class Component;

// Runs timed sequences and delayed calls. Waiting sequences sit in a timer heap or in per-kind
// lists, so a sequence that is not due costs nothing per frame.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts `seq` for `owner` and runs it up to its first wait. `name` may be empty.
    SequenceHandle Start(Behaviour& owner, Sequence seq, std::string_view name = {});
    void Stop(SequenceHandle h);
    void StopAll(Behaviour& owner);
    void StopNamed(Behaviour& owner, std::string_view name);
    bool Running(SequenceHandle h) const;
    size_t CountFor(const Behaviour& owner) const;
    // The names the owner's running sequences were started under ("" for an unnamed one), for
    // tools that show what runs.
    std::vector<std::string> NamesFor(const Behaviour& owner) const;
    size_t ActiveCount() const { return live_; }

    // Frame phases, called by the world in frame order.
    void ResumeDue(double now, int64_t frame);  // timers, next-frame, until, finished handles
    void ResumeFixedStep();
    void ResumeEndOfFrame();
    // Kept for the frame loop's symmetry; waits carry their own frame stamp.
    void EndFrame() {}

    // Delayed calls by method name.
    void Invoke(Component& target, std::string method, double delay, double repeat = -1);
    void CancelInvoke(const Component& target, std::string_view method = {});
    bool IsInvoking(const Component& target, std::string_view method = {}) const;
    void RunDueInvokes(double now);

    // Used by awaitables.
    void RegisterWait(uint32_t slot, detail::WaitKind kind, double seconds,
                      std::function<bool()> pred, SequenceHandle target);
    // NextFrame, EndOfFrame, FixedStep: the hot path of looping sequences, kept inline. Only the
    // sequence's own frame is touched; the entry carries what its pass needs.
    void RegisterFrameWait(Sequence::Handle h, detail::WaitKind kind) {
        auto& p = h.promise();
        if (p.stopped) return;  // stopped itself: never resumes
        Pending e{h, p.slot, p.gen};
        if (kind == detail::WaitKind::NextFrame) {
            // Every staged next-frame wait was made in `stagedFrame_`; once the frame moves on,
            // that bucket is due as a whole, in the order its waits were made.
            if (stagedFrame_ != frame_) PromoteNext();
            stagedNext_.push_back(e);
        } else if (kind == detail::WaitKind::EndOfFrame) {
            endOfFrame_.push_back(e);
        } else {
            fixedStep_.push_back(e);
        }
    }
    // Timed waits, the other hot path (flickers, blinks): no condition or target to carry.
    void RegisterTimeWait(uint32_t slot, double seconds) {
        if (recs_[slot].h.promise().stopped) return;  // stopped itself: never resumes
        stagedTimers_.push_back(
            {{TimerQueue::KeyOf(now_ + seconds), order_++, slot, gens_[slot]}, frame_});
    }
    bool Finished(SequenceHandle h) const { return !Running(h); }

    double now() const { return now_; }
    void SetNow(double t, int64_t frame) {
        now_ = t;
        frame_ = frame;
    }

    static Scheduler* Current();

  private:
    // What every resume touches, kept small so a long list of records stays in cache.
    // Resuming reads only the generation (`gens_`, four bytes a record) and the sequence's frame;
    // whether it is inside its step or stopped lives in its promise.
    struct Rec {
        Sequence::Handle h{};
        Behaviour* owner = nullptr;
        uint32_t prevOwned = UINT32_MAX, nextOwned = UINT32_MAX;
        bool inUse = false;
    };
    // What only starting, stopping by name and ending need.
    struct RecCold {
        std::string_view name;  // interned
        std::vector<SequenceHandle> waiters;
    };
    // Every wait remembers the frame it was made in: nothing resumes in that same frame, so a
    // timed wait joins the queue only in a later frame.
    struct StagedTimer {
        TimerQueue::Entry entry;
        int64_t frame;
    };
    struct Poll {
        uint32_t slot, gen;
        std::function<bool()> pred;
        int64_t frame;
    };
    // A frame wait or a woken waiter. `h` is used only while `gen` still matches the record.
    struct Pending {
        Sequence::Handle h;
        uint32_t slot, gen;
    };
    struct InvokeRec {
        double due;
        uint64_t order;
        Component* target;
        uint32_t tslot, tgen;
        std::string method;
        double repeat;
        bool cancelled = false;
    };

    uint32_t Alloc();
    void Resume(uint32_t slot);  // one step; handles completion
    // One step of a live sequence, the running scheduler already set.
    void Step(Sequence::Handle h, uint32_t slot) {
        auto& p = h.promise();
        p.running = true;
        h.resume();
        p.running = false;
        if (p.error || p.stopped || h.done()) [[unlikely]]
            AfterStep(h, slot);
    }
    void AfterStep(Sequence::Handle h, uint32_t slot);  // reports an error or ends the sequence
    void PromoteNext();                                 // the staged bucket becomes due
    void Finish(uint32_t slot);                         // frees the record and wakes waiters
    void ResumeAll(std::vector<Pending>& list);         // one pass over `list`, in order
    void Link(uint32_t slot, Behaviour& owner);
    void Unlink(uint32_t slot);
    bool Valid(uint32_t slot, uint32_t gen) const {
        return slot < recs_.size() && recs_[slot].inUse && gens_[slot] == gen;
    }
    static std::string_view Intern(std::string_view s);

    std::vector<Rec> recs_;
    std::vector<uint32_t> gens_;  // per record; bumped when it ends, so stale entries never match
    std::vector<RecCold> cold_;
    std::vector<uint32_t> free_;
    TimerQueue timers_;
    std::vector<StagedTimer> stagedTimers_;
    std::vector<Pending> nextFrame_, stagedNext_, endOfFrame_, fixedStep_, ready_;
    std::vector<Pending> spare_;  // the storage of the last pass, kept so passes do not allocate
    std::vector<Poll> polls_, stagedPolls_;
    std::vector<InvokeRec> invokes_;
    uint64_t order_ = 0;
    size_t live_ = 0;
    double now_ = 0;
    int64_t frame_ = 0;
    int64_t stagedFrame_ = 0;  // the frame every entry of `stagedNext_` was made in
    bool inEndOfFrame_ = false;
};

namespace detail {
inline void RegisterFrameWait(Sequence::Handle h, WaitKind kind) {
    h.promise().scheduler->RegisterFrameWait(h, kind);
}
inline void RegisterTimeWait(Sequence::Handle h, double seconds) {
    auto& p = h.promise();
    p.scheduler->RegisterTimeWait(p.slot, seconds);
}
}  // namespace detail

}  // namespace engine
