#pragma once
// The plain baselines. Defined in their own file, away from any derived class, so the compiler
// cannot turn the virtual calls into direct ones.
#include <functional>
#include <vector>

namespace bench {

struct VirtualUpdater {
    virtual ~VirtualUpdater() = default;
    virtual void Update() = 0;
};

void CallUpdates(const std::vector<VirtualUpdater*>& objects);
void CallFunctions(const std::vector<std::function<void()>>& fns);

}  // namespace bench
