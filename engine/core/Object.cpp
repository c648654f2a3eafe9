#include "engine/core/Object.h"

namespace engine {
namespace {
struct SlotTable {
    std::vector<uint32_t> gens;
    std::vector<uint32_t> free;
};
SlotTable& table() {
    static SlotTable t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.gens.size());
        t.gens.push_back(1);
    }
    gen_ = t.gens[slot_];
}

Object::~Object() {
    auto& t = table();
    ++t.gens[slot_];
    t.free.push_back(slot_);
}

bool Object::Alive(uint32_t slot, uint32_t gen) {
    auto& t = table();
    return slot < t.gens.size() && t.gens[slot] == gen;
}

}  // namespace engine
