#include "bench/Baseline.h"

namespace bench {

void CallUpdates(const std::vector<VirtualUpdater*>& objects) {
    for (VirtualUpdater* o : objects) o->Update();
}

void CallFunctions(const std::vector<std::function<void()>>& fns) {
    for (auto& f : fns) f();
}

namespace {
// A coroutine that never ends by itself; the loop destroys it.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> h;
};

// Waiting for the next pass: the frame queues itself.
struct NextPass {
    std::vector<std::coroutine_handle<>>* queue;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { queue->push_back(h); }
    void await_resume() const noexcept {}
};

BareTask Loop(uint64_t* steps, std::vector<std::coroutine_handle<>>* queue) {
    for (;;) {
        ++*steps;
        co_await NextPass{queue};
    }
}
}  // namespace

BareCoroutineLoop::~BareCoroutineLoop() {
    for (auto h : owned_) h.destroy();
}

void BareCoroutineLoop::Start(uint64_t* steps) {
    auto h = Loop(steps, &queue_).h;
    owned_.push_back(h);
    h.resume();  // runs up to its first wait, as a started sequence does
}

void BareCoroutineLoop::Pass() {
    batch_.swap(queue_);
    for (auto h : batch_) h.resume();
    batch_.clear();
}

}  // namespace bench
