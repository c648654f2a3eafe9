/*
 * Runs coroutine sequences and delayed method calls for the components that own them. Start gives
 * a sequence a slot and steps it to its first wait; the wait is filed by kind, and a later Resume
 * pass steps the sequence again until Finish frees the slot. Slots are reused, so waits carry the
 * slot's generation, and an entry whose generation no longer matches is dropped. ResumeDue sets
 * the time and frame that new waits are stamped with. Delayed calls live apart in their own heap,
 * run by RunDueInvokes.
 */
#include "engine/sequence/Scheduler.h"

#include <algorithm>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/sequence/AsyncOperation.h"

namespace engine {

namespace {
Scheduler* g_running = nullptr;  // the scheduler whose sequence is running right now

// Makes `s` the running scheduler for a pass; the previous one comes back after it.
struct RunningScope {
    Scheduler* prev;
    // Scopes nest: a step that starts another sequence opens an inner scope, and closing it
    // restores the outer scheduler.
    explicit RunningScope(Scheduler* s) : prev(g_running) { g_running = s; }
    ~RunningScope() { g_running = prev; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

struct TimerLater {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        // Reversed on purpose, since the standard heap functions keep the largest element in
        // front. With dues 2.0 and 1.0, the 2.0 entry compares as less and 1.0 comes out first;
        // equal dues fall back to the lower order.
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

// Game time is summed from frame lengths; allow for the rounding of that sum.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Frames are destroyed directly, not through Finish, so no waiter is queued and no owner is
    // touched during teardown.
    for (auto& r : recs_)
        if (r.inUse && r.h) r.h.destroy();
}

Scheduler* Scheduler::Current() {
    if (g_running) return g_running;
    World* w = World::Current();
    return w ? &w->scheduler() : nullptr;
}

std::string_view Scheduler::Intern(std::string_view s) {
    if (s.empty()) return {};
    // Set nodes never move and nothing is erased, so the returned views stay valid. The pool grows
    // by one string per distinct name.
    static std::set<std::string, std::less<>> pool;
    auto it = pool.find(s);
    if (it == pool.end()) it = pool.emplace(s).first;
    return *it;
}

uint32_t Scheduler::Alloc() {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(recs_.size());
        // recs_, cold_ and gens_ are indexed by the same slot and must grow together. Generations
        // start at 1 because 0 means "no sequence" in a handle.
        recs_.emplace_back();
        cold_.emplace_back();
        gens_.push_back(1);
    }
    recs_[slot].inUse = true;
    ++live_;
    return slot;
}

// Pushes at the head of the owner's list, so walks over it go from newest to oldest.
void Scheduler::Link(uint32_t slot, Behaviour& owner) {
    Rec& r = recs_[slot];
    r.owner = &owner;
    auto& head = owner.seqHead_;
    r.prevOwned = UINT32_MAX;
    r.nextOwned = head;
    if (head != UINT32_MAX) recs_[head].prevOwned = slot;
    head = slot;
}

void Scheduler::Unlink(uint32_t slot) {
    Rec& r = recs_[slot];
    // A null owner means the record is not in a list.
    if (!r.owner) return;
    if (r.prevOwned != UINT32_MAX)
        recs_[r.prevOwned].nextOwned = r.nextOwned;
    else
        r.owner->seqHead_ = r.nextOwned;
    if (r.nextOwned != UINT32_MAX) recs_[r.nextOwned].prevOwned = r.prevOwned;
    r.owner = nullptr;
    r.prevOwned = r.nextOwned = UINT32_MAX;
}

SequenceHandle Scheduler::Start(Behaviour& owner, Sequence seq, std::string_view name) {
    Sequence::Handle h = seq.release();
    if (!h) return {};
    uint32_t slot = Alloc();
    Rec& r = recs_[slot];
    r.h = h;
    cold_[slot].name = Intern(name);
    // The promise carries its own address in the scheduler, so a wait can be registered from the
    // coroutine handle alone.
    auto& p = h.promise();
    p.scheduler = this;
    p.slot = slot;
    p.gen = gens_[slot];
    Link(slot, owner);
    // Made before Resume, because the first step may already end the sequence and destroy the
    // promise. It may also start others and grow recs_, so neither `p` nor `r` is used afterwards.
    SequenceHandle handle{slot, p.gen};
    Resume(slot);  // runs at once up to its first wait
    return handle;
}

void Scheduler::Resume(uint32_t slot) {
    RunningScope scope(this);
    Step(recs_[slot].h, slot);
}

void Scheduler::AfterStep(Sequence::Handle h, uint32_t slot) {
    if (h.promise().error) {
        // Reported before Finish, while the record still knows its owner. A sequence that throws
        // is ended, not resumed.
        auto e = std::exchange(h.promise().error, nullptr);
        World* w = World::Current();
        Component* owner = recs_[slot].owner;
        if (w) w->ReportError(e, owner, "a sequence");
    }
    Finish(slot);
}

void Scheduler::Finish(uint32_t slot) {
    Rec& r = recs_[slot];
    if (!r.inUse) return;
    Sequence::Handle h = r.h;
    // A coroutine must not be destroyed while it executes. The flag makes Step call AfterStep once
    // the resume returns, which comes back here with `running` cleared.
    if (h && h.promise().running) {  // stopped from inside its own step: ends when it returns
        h.promise().stopped = true;
        return;
    }
    r.h = {};
    Unlink(slot);
    // Moved out so that the slot can be reused while the frame is destroyed below without the new
    // sequence inheriting these waiters.
    auto waiters = std::move(cold_[slot].waiters);
    cold_[slot].waiters.clear();
    r.inUse = false;
    uint32_t& gen = gens_[slot];
    // The new generation invalidates handles and wait entries still naming this slot. On
    // wrap-around 0 is skipped.
    ++gen;
    if (gen == 0) gen = 1;
    free_.push_back(slot);
    --live_;
    // Destroyed only after the record is released: destructors of the sequence's locals may call
    // back into the scheduler, and must find it consistent.
    if (h) h.destroy();
    // A stale waiter's entry is dropped by its pass, before its handle is used.
    for (auto& w : waiters) ready_.push_back({recs_[w.slot].h, w.slot, w.gen});
}

void Scheduler::Stop(SequenceHandle h) {
    if (Valid(h.slot, h.gen)) Finish(h.slot);
}

void Scheduler::StopAll(Behaviour& owner) {
    uint32_t s = owner.seqHead_;
    while (s != UINT32_MAX) {
        // Read first, because Finish unlinks the record and resets its links.
        uint32_t next = recs_[s].nextOwned;
        Finish(s);
        s = next;
    }
}

void Scheduler::StopNamed(Behaviour& owner, std::string_view name) {
    uint32_t s = owner.seqHead_;
    while (s != UINT32_MAX) {
        uint32_t next = recs_[s].nextOwned;
        // An empty name matches nothing, so unnamed sequences cannot be stopped this way.
        if (cold_[s].name == name && !name.empty()) Finish(s);
        s = next;
    }
}

bool Scheduler::Running(SequenceHandle h) const {
    return h.gen && Valid(h.slot, h.gen);
}

size_t Scheduler::CountFor(const Behaviour& owner) const {
    // A sequence that stopped itself stays linked until its step returns, so it is left out by its
    // flag.
    size_t n = 0;
    for (uint32_t s = owner.seqHead_; s != UINT32_MAX; s = recs_[s].nextOwned)
        if (!recs_[s].h.promise().stopped) ++n;
    return n;
}

std::vector<std::string> Scheduler::NamesFor(const Behaviour& owner) const {
    std::vector<std::string> names;
    for (uint32_t s = owner.seqHead_; s != UINT32_MAX; s = recs_[s].nextOwned)
        if (!recs_[s].h.promise().stopped) names.emplace_back(cold_[s].name);
    return names;
}

void Scheduler::RegisterWait(uint32_t slot, detail::WaitKind kind, double seconds,
                             std::function<bool()> pred, SequenceHandle target) {
    Sequence::Handle h = recs_[slot].h;
    if (h.promise().stopped) return;  // stopped itself: never resumes
    uint32_t gen = gens_[slot];
    switch (kind) {
        case detail::WaitKind::Time:
            RegisterTimeWait(slot, seconds);
            break;
        case detail::WaitKind::NextFrame:
        case detail::WaitKind::EndOfFrame:
        case detail::WaitKind::FixedStep:
            RegisterFrameWait(h, kind);
            break;
        case detail::WaitKind::Until:
            stagedPolls_.push_back({slot, gen, std::move(pred), frame_});
            break;
        // A live target keeps the waiter until its Finish. If the target has already ended,
        // nothing would wake the waiter later, so it goes straight to the ready list.
        case detail::WaitKind::Handle:
            if (Valid(target.slot, target.gen))
                cold_[target.slot].waiters.push_back({slot, gen});
            else
                ready_.push_back({h, slot, gen});
            break;
    }
}

void Scheduler::ResumeAll(std::vector<Pending>& list) {
    // Waits made meanwhile go into `list` again (or other lists), for a later pass. A nested
    // pass finds no spare storage and simply allocates its own.
    std::vector<Pending> batch;
    // After both swaps `batch` holds the entries and `list` is empty but has the spare capacity.
    // The batch's own storage becomes the next spare.
    batch.swap(spare_);
    batch.swap(list);
    {
        RunningScope scope(this);
        // A sequence stopped, ended or whose owner went away since it waited has a newer
        // generation: it is skipped without touching its (freed) frame.
        for (const Pending& p : batch)
            if (gens_[p.slot] == p.gen) Step(p.h, p.slot);
    }
    batch.clear();
    spare_.swap(batch);
}

void Scheduler::PromoteNext() {
    // Older entries still due keep their place in front; the swap merely avoids copying when there
    // are none.
    if (nextFrame_.empty())
        nextFrame_.swap(stagedNext_);
    else
        nextFrame_.insert(nextFrame_.end(), stagedNext_.begin(), stagedNext_.end());
    stagedNext_.clear();
    stagedFrame_ = frame_;
}

void Scheduler::ResumeDue(double now, int64_t frame) {
    // Set before anything resumes, so waits made during this pass carry this frame and are held
    // back by `admit`.
    now_ = now;
    frame_ = frame;
    // Waits made before this frame join the eligible sets; this frame's own wait one more.
    auto admit = [frame](auto& staged, auto&& push) {
        // Compacts in place and keeps the order. For frame 5, entries stamped 4, 5, 4 push the
        // first and third and leave the second at index 0.
        size_t keep = 0;
        for (size_t i = 0; i < staged.size(); ++i) {
            if (staged[i].frame < frame)
                push(std::move(staged[i]));
            else
                staged[keep++] = std::move(staged[i]);
        }
        staged.resize(keep);
    };
    admit(stagedTimers_, [&](StagedTimer&& t) { timers_.Push(t.entry); });
    // Next-frame waits made in an earlier frame are due; this frame's own wait one more.
    if (stagedFrame_ < frame) PromoteNext();
    admit(stagedPolls_, [&](Poll&& p) { polls_.push_back(std::move(p)); });
    // Next-frame waits, in the order they were made.
    if (!nextFrame_.empty()) ResumeAll(nextFrame_);
    // Expired timers, earliest first (equal dues in the order they were made).
    if (const uint64_t by = TimerQueue::KeyOf(now + kTimeEpsilon); timers_.TopDueBy(by)) {
        // The loop ends even if a sequence waits zero seconds again, since new timed waits are
        // staged and not pushed to timers_. Entries of stopped sequences are still popped, then
        // skipped by Valid.
        RunningScope scope(this);
        do {
            const TimerQueue::Entry t = timers_.Pop();
            if (Valid(t.slot, t.gen)) Step(recs_[t.slot].h, t.slot);
        } while (timers_.TopDueBy(by));
    }
    // Predicates (Until, scene loads).
    if (!polls_.empty()) {
        auto batch = std::move(polls_);
        // Refilled below with the conditions that are still false, in their old order.
        polls_.clear();
        for (auto& p : batch) {
            if (!Valid(p.slot, p.gen)) continue;
            bool due = false;
            try {
                due = p.pred();
            } catch (...) {
                World* w = World::Current();
                if (w)
                    w->ReportError(std::current_exception(), recs_[p.slot].owner,
                                   "a wait condition");
                // A condition that throws ends its sequence; it is not polled again.
                Finish(p.slot);
                continue;
            }
            if (due)
                Resume(p.slot);
            else
                polls_.push_back(std::move(p));
        }
    }
    // Sequences whose awaited sequence ended.
    while (!ready_.empty()) ResumeAll(ready_);
}

void Scheduler::ResumeFixedStep() {
    // One pass only: a sequence that waits for the next fixed step again lands in the emptied list
    // and runs at the next call.
    if (!fixedStep_.empty()) ResumeAll(fixedStep_);
}

void Scheduler::ResumeEndOfFrame() {
    if (!endOfFrame_.empty()) ResumeAll(endOfFrame_);
}

// Delayed calls.

void Scheduler::Invoke(Component& target, std::string method, double delay, double repeat) {
    // A negative delay counts as zero. Slot and generation are stored beside the pointer so that
    // the target can be checked before it is dereferenced.
    invokes_.push_back({now_ + std::max(0.0, delay), order_++, &target, target.slot(),
                        target.generation(), std::move(method), repeat});
    std::push_heap(invokes_.begin(), invokes_.end(), TimerLater{});
}

void Scheduler::CancelInvoke(const Component& target, std::string_view method) {
    // Only marked, as erasing from the middle would break the heap order. An empty method name
    // cancels every queued call of the target.
    for (auto& i : invokes_)
        if (i.target == &target && i.tgen == target.generation() &&
            (method.empty() || i.method == method))
            i.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& target, std::string_view method) const {
    for (auto& i : invokes_)
        if (!i.cancelled && i.target == &target && i.tgen == target.generation() &&
            (method.empty() || i.method == method))
            return true;
    return false;
}

void Scheduler::RunDueInvokes(double now) {
    now_ = now;
    // Due calls are collected first, so one that a method invokes with zero delay waits for the
    // next run instead of extending this one.
    std::vector<InvokeRec> due;
    while (!invokes_.empty() && invokes_.front().due <= now + kTimeEpsilon) {
        std::pop_heap(invokes_.begin(), invokes_.end(), TimerLater{});
        due.push_back(std::move(invokes_.back()));
        invokes_.pop_back();
    }
    for (auto& i : due) {
        // Checked at each call, because an earlier one in the batch may have destroyed this
        // target.
        if (i.cancelled || !Object::Alive(i.tslot, i.tgen)) continue;
        Component* c = i.target;
        const ClassInfo* ci = c->classInfo();
        const MethodInfo* m = ci ? ci->FindMethod(i.method) : nullptr;
        if (!m) {
            Log::Error("Trying to Invoke method: " + c->typeName() + "." + i.method +
                       " couldn't be called.");
            continue;
        }
        if (World* w = World::Current()) w->Guard(c, "Invoke", [&] { m->call(c, Value{}); });
        if (i.repeat > 0 && Object::Alive(i.tslot, i.tgen)) {
            // Counts from the planned time, not from now, so repeats do not drift: due 1.0, run at
            // 1.05 and repeating every 0.2, the next is due at 1.2. After a long frame, missed
            // repeats catch up one per run.
            i.due += i.repeat;
            invokes_.push_back(std::move(i));
            std::push_heap(invokes_.begin(), invokes_.end(), TimerLater{});
        }
    }
}

// The awaitables' entry points.

namespace detail {
void RegisterWait(Sequence::Handle h, WaitKind kind, double seconds, std::function<bool()> pred,
                  SequenceHandle target) {
    auto& p = h.promise();
    // Uses the scheduler that started the sequence, which need not be the current one.
    p.scheduler->RegisterWait(p.slot, kind, seconds, std::move(pred), target);
}
bool HandleFinished(SequenceHandle h) {
    Scheduler* s = Scheduler::Current();
    // Without a scheduler the handle counts as finished, so a wait on it would not block.
    return !s || !s->Running(h);
}
bool OperationDone(const AsyncOperation& op) {
    return op.isDone;
}
}  // namespace detail

bool SequenceHandle::running() const {
    Scheduler* s = Scheduler::Current();
    return s && s->Running(*this);
}

// Lets a sequence co_await the pointer returned by LoadSceneAsync directly.
WaitOperation operator co_await(const std::shared_ptr<AsyncOperation>& op) {
    return {op};
}

}  // namespace engine
