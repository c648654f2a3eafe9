#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class AssetDatabase;
struct Project;

// A scene parsed, built and resolved, not yet part of the world.
struct BuiltScene {
    std::string name;
    std::vector<std::unique_ptr<GameObject>> objects;  // every object, in file order
    std::string settings;  // the scene's "settings" object as JSON text (nav mesh, ...)
    ~BuiltScene();
};

// Reads a scene file. Strict: an unknown type or field, a wrong value type, a dangling id or
// asset name throws SceneError naming file, object, component and field.
std::unique_ptr<BuiltScene> BuildScene(const std::filesystem::path& file, const std::string& name,
                                       const AssetDatabase& assets, const Project& project);
std::unique_ptr<BuiltScene> BuildSceneFromText(const std::string& text, const std::string& file,
                                               const std::string& name, const AssetDatabase& assets,
                                               const Project& project);

}  // namespace engine
