/*
 * Reads project.json into a Project and answers lookups by name on it. Load reads the file, and
 * FromText parses, checks and fills in the values; tags and layers start with built-in names that
 * the file adds to or, for layers, overrides. Only "buildList" is required. Bad data throws
 * SceneError with the path of the file, while the lookups return null, -1 or false for a name that
 * is not there.
 */
#include "engine/scene/Project.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/reflect/FieldIO.h"
#include "engine/scene/ContentJson.h"

namespace engine {

namespace {
using nlohmann::json;

// A layer index as written in "layers": the whole key must be a number 0 to 31.
int LayerIndexKey(const std::string& key, const std::string& where) {
    int i = -1;
    // from_chars stops at the first character that is not part of the number, so the `end` test is
    // what refuses "5a". An empty key sets `ec`, "32" and "-1" fail the range test, and "07" is
    // accepted as 7.
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), i);
    if (ec != std::errc() || end != key.data() + key.size() || i < 0 || i > 31)
        throw SceneError(where + ": layer index \"" + key + "\" is not a whole number 0 to 31");
    return i;
}

std::vector<KeyCode> Keys(const json& j, const std::string& where) {
    std::vector<KeyCode> out;
    // A single string works like an array of one, since nlohmann::json iterates over a plain value
    // once.
    for (auto& k : j) {
        auto code = KeyCodeFromName(k.get<std::string>());
        if (!code) throw SceneError(where + ": unknown key \"" + k.get<std::string>() + "\"");
        out.push_back(*code);
    }
    return out;
}
}  // namespace

Project Project::Load(const std::filesystem::path& dir) {
    auto file = dir / "project.json";
    std::ifstream in(file);
    if (!in) throw SceneError(file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromText(ss.str(), dir);
}

Project Project::FromText(std::string_view text, const std::filesystem::path& dir) {
    auto file = dir / "project.json";
    json j = ParseContentJson(text, file.string());
    Project p;
    p.contentDir = dir;
    std::string where = file.string();
    try {
        // Unknown keys are refused first, so a misspelt "layer" is reported and not silently left
        // out.
        for (auto& [key, v] : j.items())
            if (key != "buildList" && key != "tags" && key != "layers" && key != "axes" &&
                key != "quality" && key != "screen")
                throw SceneError(where + ": unknown key \"" + key + "\"");
        for (auto& e : j.at("buildList")) {
            BuildEntry b{e.at("name").get<std::string>(), e.at("file").get<std::string>()};
            // Scene files stay inside the content folder.
            std::filesystem::path rel(b.file);
            // The ".." test looks at the whole string, so "scenes/a..b.json" is refused too.
            if (rel.is_absolute() || b.file.find("..") != std::string::npos)
                throw SceneError(where + ": scene file of \"" + b.name +
                                 "\" must be inside the content folder");
            if (p.FindScene(b.name))
                throw SceneError(where + ": scene \"" + b.name + "\" listed twice");
            p.buildList.push_back(std::move(b));
        }
        p.tags = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                  "MainCamera", "Player",  "GameController"};
        // A tag that repeats a built-in or an earlier one is skipped, so each name is in the list
        // once.
        if (j.contains("tags"))
            for (auto& t : j["tags"])
                if (!p.HasTag(t.get<std::string>())) p.tags.push_back(t.get<std::string>());
        // Layers not named here or in the file stay empty. The built-in names are set before the
        // file's are read, so "4": "Lava" replaces "Water".
        p.layers[0] = "Default";
        p.layers[1] = "TransparentFX";
        p.layers[2] = "Ignore Raycast";
        p.layers[4] = "Water";
        p.layers[5] = "UI";
        if (j.contains("layers")) {
            if (!j["layers"].is_object())
                throw SceneError(where + ": \"layers\" must be an object of index: name");
            for (auto& [idx, name] : j["layers"].items()) {
                int i = LayerIndexKey(idx, where);
                p.layers[static_cast<size_t>(i)] = name.get<std::string>();
            }
        }
        if (j.contains("axes"))
            for (auto& a : j["axes"]) {
                AxisDef d;
                d.name = a.at("name").get<std::string>();
                if (a.contains("positive")) d.positive = Keys(a["positive"], where);
                if (a.contains("negative")) d.negative = Keys(a["negative"], where);
                d.sensitivity = a.value("sensitivity", 3.f);
                d.gravity = a.value("gravity", 3.f);
                d.snap = a.value("snap", true);
                p.axes.push_back(std::move(d));
            }
        if (j.contains("quality")) {
            for (auto& n : j["quality"].at("names")) p.qualityNames.push_back(n.get<std::string>());
            p.qualityLevel = j["quality"].value("default", 3);
        }
        if (j.contains("screen")) {
            // Both numbers are needed once "screen" is given; without it the size stays 1280 by
            // 720.
            p.screenWidth = j["screen"].at(0).get<int>();
            p.screenHeight = j["screen"].at(1).get<int>();
        }
    } catch (const json::exception& e) {
        // Only json errors need the file name added; the SceneErrors thrown above already have it
        // and pass through.
        throw SceneError(where + ": " + e.what());
    }
    return p;
}

const BuildEntry* Project::FindScene(std::string_view name) const {
    for (auto& b : buildList)
        if (b.name == name) return &b;
    return nullptr;
}

int Project::SceneIndex(std::string_view name) const {
    for (size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Project::HasTag(std::string_view t) const {
    for (auto& x : tags)
        if (x == t) return true;
    return false;
}

int Project::LayerIndex(std::string_view name) const {
    // Empty names are skipped, so looking up "" gives -1 and not the index of an unnamed layer.
    // When two layers share a name, the lower index is returned.
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
