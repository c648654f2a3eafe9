#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace engine {

class Behaviour;
class Scheduler;
class AsyncOperation;

// Identifies one started sequence; stale once it has ended.
struct SequenceHandle {
    uint32_t slot = 0;
    uint32_t gen = 0;  // 0: never started
    explicit operator bool() const { return gen != 0; }
    bool operator==(const SequenceHandle&) const = default;
    // True while the sequence has not ended.
    bool running() const;
};

// The coroutine type of timed sequences. Created suspended; StartSequence runs it at once up to
// its first wait.
class Sequence {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint32_t slot = 0;
        uint32_t gen = 0;      // the scheduler record's generation while this frame is alive
        bool running = false;  // inside resume right now
        bool stopped = false;  // stopped from inside its own step: ends when the step returns
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from a counting allocator so benchmarks can report their size.
        static void* operator new(std::size_t n);
        static void operator delete(void* p, std::size_t n) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // Bytes currently held by sequence frames, and frames alive (for benchmarks).
    static std::size_t FrameBytes();
    static std::size_t FrameCount();

  private:
    Handle h_;
};

namespace detail {
enum class WaitKind { Time, NextFrame, EndOfFrame, FixedStep, Until, Handle };
void RegisterWait(Sequence::Handle h, WaitKind kind, double seconds,
                  std::function<bool()> pred = {}, SequenceHandle target = {});
// Next-frame, end-of-frame and fixed-step waits: nothing to carry, so the hot path stays short.
// Defined inline in Scheduler.h, which this header pulls in at its end.
inline void RegisterFrameWait(Sequence::Handle h, WaitKind kind);
inline void RegisterTimeWait(Sequence::Handle h, double seconds);
bool HandleFinished(SequenceHandle h);
bool OperationDone(const AsyncOperation& op);
}  // namespace detail

// Awaitables.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { detail::RegisterTimeWait(h, seconds); }
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        detail::RegisterFrameWait(h, detail::WaitKind::NextFrame);
    }
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        detail::RegisterFrameWait(h, detail::WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};
struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        detail::RegisterFrameWait(h, detail::WaitKind::FixedStep);
    }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Sequence::Handle h) const {
        detail::RegisterWait(h, detail::WaitKind::Until, 0, pred);
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds Wait(double seconds) {
    return {seconds};
}
inline WaitNextFrame NextFrame() {
    return {};
}
inline WaitEndOfFrame EndOfFrame() {
    return {};
}
inline WaitFixedStep FixedStep() {
    return {};
}
inline WaitUntil Until(std::function<bool()> pred) {
    return {std::move(pred)};
}

// co_await on a handle waits until that sequence has ended.
struct WaitHandle {
    SequenceHandle target;
    bool await_ready() const { return detail::HandleFinished(target); }
    void await_suspend(Sequence::Handle h) const {
        detail::RegisterWait(h, detail::WaitKind::Handle, 0, {}, target);
    }
    void await_resume() const noexcept {}
};
inline WaitHandle operator co_await(SequenceHandle h) {
    return {h};
}

// co_await on a scene load waits until it has finished.
struct WaitOperation {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const { return detail::OperationDone(*op); }
    void await_suspend(Sequence::Handle h) const {
        auto o = op;
        detail::RegisterWait(h, detail::WaitKind::Until, 0,
                             [o] { return detail::OperationDone(*o); });
    }
    void await_resume() const noexcept {}
};
WaitOperation operator co_await(const std::shared_ptr<AsyncOperation>& op);

}  // namespace engine

// The awaitables' fast path needs the scheduler's definition.
#include "engine/sequence/Scheduler.h"
