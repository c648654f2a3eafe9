#pragma once
// The sensors keep short lists of providers and search them linearly. Entries are links to
// scene objects: a destroyed provider's entry reads as null and never matches a live one.
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace Sensors {

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* p) {
    return std::any_of(list.begin(), list.end(),
                       [p](const engine::Ref<T>& r) { return r.get() == p; });
}

// Removes `p`; true when it was listed.
template <class T>
bool Remove(std::vector<engine::Ref<T>>& list, const T* p) {
    return std::erase_if(list, [p](const engine::Ref<T>& r) { return r.get() == p; }) > 0;
}

}  // namespace Sensors
