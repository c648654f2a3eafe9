/*
 * Gives every Object a slot and generation, which Object::Alive compares to tell whether a Ref's
 * target still exists. Freed slots are reused under a higher generation. A second table interns
 * descriptions of failed look-ups, whose ids a null Ref carries.
 */
#include "engine/core/Object.h"

#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {
namespace {
struct SlotTable {
    std::vector<uint32_t> gens;
    std::vector<uint32_t> free;
};
// Never destroyed: objects held by statics may go after everything else at exit.
SlotTable& table() {
    static SlotTable* t = new SlotTable;
    return *t;
}
}  // namespace

detail::SlotGenerations detail::g_slotGenerations;

Object::Object() {
    auto& t = table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.gens.size());
        t.gens.push_back(1);
        // push_back may move the array, so the pointer Alive reads must be published again.
        detail::g_slotGenerations = {t.gens.data(), t.gens.size()};
    }
    gen_ = t.gens[slot_];
}

Object::~Object() {
    auto& t = table();
    // Refs made at generation 1 stop matching once this makes it 2, even after the slot is reused.
    ++t.gens[slot_];
    t.free.push_back(slot_);
}

namespace detail {
namespace {
struct LookupTable {
    std::vector<std::string> texts;
    std::unordered_map<std::string, uint32_t> ids;
};
LookupTable& lookups() {
    static LookupTable t;
    return t;
}
}  // namespace

uint32_t NoteMissingLookup(const std::string& what) {
    auto& t = lookups();
    // Ids are the index plus one, leaving 0 to mean no description.
    auto [it, added] = t.ids.try_emplace(what, static_cast<uint32_t>(t.texts.size() + 1));
    if (added) t.texts.push_back(what);
    return it->second;
}

const std::string& MissingLookup(uint32_t id) {
    static const std::string none;
    auto& t = lookups();
    return id >= 1 && id <= t.texts.size() ? t.texts[id - 1] : none;
}
}  // namespace detail

}  // namespace engine
