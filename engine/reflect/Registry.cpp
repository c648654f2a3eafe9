/*
 * Keeps the process-wide table of class descriptions and answers lookups in it by name or by C++
 * type. Registration creates a ClassInfo, which the name map owns, while the type map and the
 * order list hold plain pointers to it. Loading and inspection code then searches that description
 * for fields, methods and properties and applies them to untyped object pointers. Such pointers
 * must refer to an object of the described class.
 */
#include "engine/reflect/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

std::string PrettyTypeName(const std::type_info& t) {
    int status = 0;
    // The demangled text is allocated with malloc, so it is copied into a string and then released
    // with free. If demangling fails, the raw type name is used.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : t.name();
    std::free(d);
    // The registry speaks the scenes' dotted names.
    std::string_view v = s;
    // Only leading namespaces are removed, and the rest keep dots: game::ui::Menu becomes ui.Menu.
    for (std::string_view prefix : {"engine::", "framework::", "game::"})
        if (v.substr(0, prefix.size()) == prefix) v.remove_prefix(prefix.size());
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == ':' && i + 1 < v.size() && v[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += v[i];
        }
    }
    return out;
}

ClassRegistry& ClassRegistry::Get() {
    static ClassRegistry r;
    return r;
}

ClassInfo& ClassRegistry::Add(std::string name, std::type_index t) {
    // Checked before anything is stored, so a duplicate name leaves all three containers
    // unchanged.
    if (auto it = byName_.find(name); it != byName_.end())
        throw std::logic_error("class name registered twice: " + name);
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = t;
    // The raw pointer stays valid after the move below, because only ownership changes hands and
    // the ClassInfo stays at its address.
    ClassInfo* p = info.get();
    byName_.emplace(std::move(name), std::move(info));
    byType_[t] = p;
    order_.push_back(p);
    return *p;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// Sorted by name, as the map is, not in registration order.
std::vector<const ClassInfo*> ClassRegistry::All() const {
    std::vector<const ClassInfo*> out;
    for (auto& [n, p] : byName_) out.push_back(p.get());
    return out;
}

const FieldInfo* ClassInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view n) const {
    // The last registration wins, so a member class can override a family method.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

const PropertyInfo* ClassInfo::FindProperty(std::string_view n) const {
    for (auto& p : properties)
        if (p.name == n) return &p;
    return nullptr;
}

// A property takes precedence over a field of the same name. No value at all means the name is
// unknown, while an empty Value means the field exists but has no getter.
std::optional<Value> ClassInfo::Read(const void* obj, std::string_view n) const {
    if (auto* p = FindProperty(n)) return p->get(obj);
    if (auto* f = FindField(n)) return f->get ? f->get(obj) : Value{};
    return std::nullopt;
}

// Finds which field's bytes contain the address. A 12-byte field starting at offset 8 matches
// offsets 8 to 19; a size of 0 is treated as 1 so its start still matches. An address outside the
// fields gives an empty name.
std::string ClassInfo::FieldAt(const void* obj, const void* address) const {
    auto a = static_cast<const char*>(address);
    for (auto& f : fields) {
        auto start = static_cast<const char*>(f.address(obj));
        if (a >= start && a < start + std::max<size_t>(f.size, 1)) return f.name;
    }
    return {};
}

namespace detail {
SequenceHandle StartSequenceOn(Component* self, Sequence seq) {
    // The cast is checked at run time because hooks are detected on all components, yet only
    // behaviours can run a sequence. Others log an error and get a default handle.
    auto* b = dynamic_cast<Behaviour*>(self);
    if (!b) {
        Log::Error("only behaviours run sequences: " + self->typeName());
        return {};
    }
    return b->StartSequence(std::move(seq));
}
}  // namespace detail

}  // namespace engine
