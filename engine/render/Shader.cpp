/*
 * Looks up shaders by name, numbers property names and switches global keywords. Property ids
 * belong to the process and outlast a game, while keywords and shader assets belong to the current
 * Runtime.
 */
#include "engine/render/Shader.h"

#include <deque>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {
ShaderKeywords& Keywords() {
    return Runtime::Current().Get<ShaderKeywords>();
}

// Property names by id. Never destroyed: materials held by statics may ask at exit.
struct PropertyNames {
    std::deque<std::string> names;  // by id; a deque keeps the keys below in place
    std::map<std::string_view, int> ids;
};
PropertyNames& Names() {
    static PropertyNames* names = new PropertyNames;
    return *names;
}
}  // namespace

// The id is the name's index in the deque: the first name gets 0, the next 1. The map's key views
// the string stored in the deque, not the caller's, which may be gone after the call.
int Shader::PropertyToID(std::string_view name) {
    PropertyNames& t = Names();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.ids.emplace(t.names.emplace_back(name), id);
    return id;
}

int Shader::FindPropertyID(std::string_view name) {
    PropertyNames& t = Names();
    auto it = t.ids.find(name);
    return it == t.ids.end() ? -1 : it->second;
}

// An unknown id gives a shared empty string, so the returned reference is valid in either case.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    PropertyNames& t = Names();
    return id >= 0 && static_cast<size_t>(id) < t.names.size() ? t.names[id] : none;
}

const char* ShaderPropertyTypeName(ShaderPropertyType t) {
    switch (t) {
        case ShaderPropertyType::Float:
            return "float";
        case ShaderPropertyType::Color:
            return "color";
        case ShaderPropertyType::Vector:
            return "vector";
        case ShaderPropertyType::Texture:
            return "texture";
    }
    return "?";
}

// The pointer goes into `properties` and is lost when that vector changes.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const auto& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

Shader* Shader::Find(std::string_view name) {
    Runtime* run = Runtime::TryCurrent();
    if (!run) return nullptr;
    auto* db = run->TryGet<AssetDatabase>();
    if (!db) return nullptr;
    // The full name goes first: "Legacy Shaders/Diffuse" is tried as it stands, and only then as
    // "Diffuse".
    if (Shader* s = db->Find<Shader>(name)) return s;
    constexpr std::string_view legacy = "Legacy Shaders/";
    if (name.starts_with(legacy)) return db->Find<Shader>(name.substr(legacy.size()));
    return nullptr;
}

// Traced only when the keyword was off before; enabling it twice gives one line.
void Shader::EnableKeyword(const std::string& keyword) {
    if (Keywords().enabled.insert(keyword).second) Trace::Add("keyword-on", keyword);
}
void Shader::DisableKeyword(const std::string& keyword) {
    if (Keywords().enabled.erase(keyword) > 0) Trace::Add("keyword-off", keyword);
}
bool Shader::IsKeywordEnabled(std::string_view keyword) {
    auto& on = Keywords().enabled;
    return on.find(keyword) != on.end();
}

}  // namespace engine
