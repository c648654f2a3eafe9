#include "bench/Baseline.h"

namespace bench {

void CallUpdates(const std::vector<VirtualUpdater*>& objects) {
    for (VirtualUpdater* o : objects) o->Update();
}

void CallFunctions(const std::vector<std::function<void()>>& fns) {
    for (auto& f : fns) f();
}

}  // namespace bench
