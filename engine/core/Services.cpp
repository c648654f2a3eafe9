#include "engine/core/Services.h"

#include <atomic>

namespace engine {

size_t Services::NextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Services::Clear() {
    // A service going away may still look up the ones made before it, never those after it.
    while (!owned_.empty()) {
        auto [slot, service] = std::move(owned_.back());
        owned_.pop_back();
        if (slot < slots_.size()) slots_[slot].ptr = nullptr;
        service.reset();
    }
    slots_.clear();
}

}  // namespace engine
