#pragma once
// The plain baselines. Defined in their own file, away from any derived class, so the compiler
// cannot turn the virtual calls into direct ones.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

struct VirtualUpdater {
    virtual ~VirtualUpdater() = default;
    virtual void Update() = 0;
};

void CallUpdates(const std::vector<VirtualUpdater*>& objects);
void CallFunctions(const std::vector<std::function<void()>>& fns);

// The least a scheduler of frame-by-frame coroutines must do: a queue of suspended frames; each
// pass resumes every queued frame once and each one queues itself again for the next pass. No
// owners, no stale-handle checks, no stopping.
class BareCoroutineLoop {
  public:
    BareCoroutineLoop() = default;
    BareCoroutineLoop(const BareCoroutineLoop&) = delete;
    BareCoroutineLoop& operator=(const BareCoroutineLoop&) = delete;
    ~BareCoroutineLoop();
    // Starts a coroutine that adds one to `*steps`, then waits for the next pass, forever.
    void Start(uint64_t* steps);
    void Pass();  // resumes every queued frame once
    size_t Queued() const { return queue_.size(); }

  private:
    std::vector<std::coroutine_handle<>> queue_, batch_, owned_;
};

}  // namespace bench
