#include "engine/scene/Assets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/reflect/FieldIO.h"
#include "engine/render/Render.h"
#include "engine/scene/ContentJson.h"

namespace engine {

using nlohmann::json;

AssetDatabase::AssetDatabase() {
    RegisterKind("audio", [](const json& j, AssetDatabase&) {
        auto a = std::make_unique<AudioClip>();
        a->length = j.at("length").get<float>();
        if (a->length < 0) throw SceneError("length must not be negative");
        return std::unique_ptr<Asset>(std::move(a));
    });
    RegisterKind("textures", [](const json& j, AssetDatabase&) {
        auto t = std::make_unique<Texture>();
        if (j.contains("size")) {
            t->width = j["size"].at(0).get<int>();
            t->height = j["size"].at(1).get<int>();
        }
        return std::unique_ptr<Asset>(std::move(t));
    });
    RegisterKind("sprites", [](const json& j, AssetDatabase& db) {
        auto s = std::make_unique<Sprite>();
        if (j.contains("texture")) {
            auto n = j["texture"].get<std::string>();
            s->texture = db.Find<Texture>(n);
            if (!s->texture) throw SceneError("no texture named \"" + n + "\"");
        }
        if (j.contains("rect"))
            s->rect = {j["rect"].at(0).get<float>(), j["rect"].at(1).get<float>(),
                       j["rect"].at(2).get<float>(), j["rect"].at(3).get<float>()};
        return std::unique_ptr<Asset>(std::move(s));
    });
}

void AssetDatabase::RegisterKind(std::string section, Factory f) {
    kinds_[std::move(section)] = std::move(f);
}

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
    // Sections in the order the kinds need each other (sprites refer to textures).
    std::vector<std::string> order;
    for (auto& [k, v] : j.items()) {
        if (!kinds_.count(k)) throw SceneError(file + ": unknown asset section \"" + k + "\"");
        if (!v.is_array()) throw SceneError(file + ": \"" + k + "\" must be an array of entries");
        order.push_back(k);
    }
    std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        return (a == "sprites") < (b == "sprites");
    });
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
            try {
                auto a = kinds_[section](e, *this);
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
