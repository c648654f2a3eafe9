#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct BuildEntry {
    std::string name;  // "MainMenu"
    std::string file;  // relative to the content folder: "scenes/MainMenu.json"
};

// content/project.json: the build list, tags, layers, input axes, quality names, screen size.
struct Project {
    std::filesystem::path contentDir;
    std::vector<BuildEntry> buildList;
    std::vector<std::string> tags;
    std::array<std::string, 32> layers;
    std::vector<AxisDef> axes;
    std::vector<std::string> qualityNames;
    int qualityLevel = 3;
    int screenWidth = 1280, screenHeight = 720;

    // Throws SceneError naming the file on bad data.
    static Project Load(const std::filesystem::path& contentDir);
    // The same from the text of `contentDir`/project.json.
    static Project FromText(std::string_view text, const std::filesystem::path& contentDir);
    const BuildEntry* FindScene(std::string_view name) const;
    int SceneIndex(std::string_view name) const;
    bool HasTag(std::string_view t) const;
    int LayerIndex(std::string_view name) const;  // -1 when unnamed
};

}  // namespace engine
