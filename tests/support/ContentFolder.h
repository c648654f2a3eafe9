/*
 * Builds a throwaway content folder that an Application can boot from. The constructor writes each
 * scene and collects its build list entry, then writes the project file and a default asset list.
 * Write can add or replace files afterwards, and the destructor deletes the folder, so the object
 * must outlive the run that reads from it.
 */
#pragma once
// Writes a small content folder (project.json, assets.json, scenes) for a test.
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace test {

using Scenes = std::map<std::string, std::string>;

class ContentFolder {
  public:
    explicit ContentFolder(std::map<std::string, std::string> scenes,
                           std::string extraProject = "") {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("nt-content-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_ / "scenes");
        std::string build;
        for (auto& [name, text] : scenes) {
            Write("scenes/" + name + ".json", text);
            if (!build.empty()) build += ",";
            build += "{\"name\":\"" + name + "\",\"file\":\"scenes/" + name + ".json\"}";
        }
        Write("project.json",
              "{\"buildList\":[" + build +
                  "],\"tags\":[\"Player\",\"Monstr\"],\"layers\":{\"8\":\"Blocker\"}" +
                  extraProject + "}");
        Write("assets.json",
              R"({"audio":[{"name":"creak","length":1.5},{"name":"touch","length":0.3}],
                  "textures":[{"name":"black","size":[4,4]}]})");
    }
    ~ContentFolder() {
        // Passing an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        // An existing file is replaced, and the temporary stream closes before the call returns.
        std::ofstream(dir_ / rel) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace test
