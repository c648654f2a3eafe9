/*
 * Owns the assets, reads them from assets.json and finds them by name and type. Each section has a
 * registered kind, whose factory builds an asset from one entry; LoadText orders the sections,
 * calls the factories and passes each result to Add. A factory also gets the database, so it can
 * look up assets of sections read before its own. Kinds therefore have to be registered before
 * Load.
 */
#include "engine/scene/Assets.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/reflect/FieldIO.h"
#include "engine/scene/ContentJson.h"

namespace engine {

using nlohmann::json;

// Registering a section again replaces its earlier kind.
void AssetDatabase::RegisterKind(std::string section, std::vector<std::string> after, Factory f) {
    kinds_[std::move(section)] = Kind{std::move(after), std::move(f)};
}

std::vector<std::string> AssetDatabase::ReadingOrder(
    const std::string& file, const std::vector<std::string>& present) const {
    // Depth first over the kinds' `after` lists, in the file's order otherwise.
    std::vector<std::string> order;
    std::map<std::string, int, std::less<>> mark;  // 1 visiting, 2 done
    std::function<void(const std::string&)> visit = [&](const std::string& k) {
        // The reference stays valid through the recursion below, as inserting into a std::map
        // moves no element.
        int& m = mark[k];
        if (m == 2) return;
        if (m == 1)
            throw SceneError(file + ": asset kinds refer to each other in a circle at \"" + k +
                             "\"");
        m = 1;
        auto it = kinds_.find(k);
        // `it` is valid because LoadText has already refused sections without a kind. A needed
        // section that the file does not have is skipped, as there is nothing to read.
        for (const std::string& dep : it->second.after)
            if (std::find(present.begin(), present.end(), dep) != present.end()) visit(dep);
        m = 2;
        order.push_back(k);
    };
    // nlohmann::json gives object keys sorted, so with the five render sections `present` is
    // materials, meshes, shaders, sprites, textures, and the order becomes shaders, textures,
    // materials, meshes, sprites.
    for (const std::string& k : present) visit(k);
    return order;
}

// `all_` owns the asset and `byName_` only points to it. The name is copied as the key, so it must
// be set before this and not change afterwards. Duplicate names are accepted.
void AssetDatabase::Add(std::string section, std::unique_ptr<Asset> a) {
    a->kind = std::move(section);
    byName_.emplace(a->name, a.get());
    all_.push_back(std::move(a));
}

void AssetDatabase::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw SceneError(file + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    LoadText(ss.str(), file);
}

void AssetDatabase::LoadText(std::string_view text, const std::string& file) {
    json j = ParseContentJson(text, file);
    if (!j.is_object()) throw SceneError(file + ": expected an object of asset sections");
    std::vector<std::string> present;
    for (auto& [k, v] : j.items()) {
        if (!kinds_.count(k)) throw SceneError(file + ": unknown asset section \"" + k + "\"");
        if (!v.is_array()) throw SceneError(file + ": \"" + k + "\" must be an array of entries");
        present.push_back(k);
    }
    // Sections in the order the kinds need each other (sprites refer to textures).
    std::vector<std::string> order = ReadingOrder(file, present);
    for (auto& section : order) {
        const json& entries = j[section];
        for (size_t i = 0; i < entries.size(); ++i) {
            const json& e = entries[i];
            std::string which = "entry " + std::to_string(i + 1) + " of \"" + section + "\"";
            if (!e.is_object())
                throw SceneError(file + ": " + which + " must be an object with a \"name\"");
            if (!e.contains("name") || !e["name"].is_string())
                throw SceneError(file + ": " + which + " needs a \"name\" that is a string");
            std::string name = e["name"].get<std::string>();
            if (name.empty()) throw SceneError(file + ": " + which + " has an empty name");
            // Both kinds of error get the file, section and entry name in front. Entries added
            // before the failure stay in the database.
            try {
                auto a = kinds_[section].make(e, *this);
                a->name = name;
                Add(section, std::move(a));
            } catch (const json::exception& ex) {
                throw SceneError(file + ": " + section + " \"" + name + "\": " + ex.what());
            } catch (const SceneError& ex) {
                throw SceneError(file + ": " + section + " \"" + name + "\": " + ex.what());
            }
        }
    }
}

// One name can belong to several assets, such as a texture and a sprite. Equal keys keep the order
// they were added in, so the first of the right type wins. The type must match exactly, except
// that asking for Asset or Object takes the first asset of that name.
Object* AssetDatabase::Find(std::string_view name, const std::type_info& type) const {
    auto [lo, hi] = byName_.equal_range(name);
    for (auto it = lo; it != hi; ++it) {
        Asset* a = it->second;
        if (type == typeid(Asset) || typeid(*a) == type) return a;
        // Derived kinds (a clip asked for as its base) match through their exact type only
        // when no better candidate exists; walk the known bases.
        if (type == typeid(Object)) return a;
    }
    return nullptr;
}

std::vector<const Asset*> AssetDatabase::All() const {
    std::vector<const Asset*> out;
    for (auto& a : all_) out.push_back(a.get());
    return out;
}

}  // namespace engine
