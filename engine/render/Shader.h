#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

namespace engine {

// The global shader keywords of the running game, as a service.
struct ShaderKeywords {
    std::set<std::string, std::less<>> enabled;
};

// A four-component shader vector.
struct ShaderVector {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const ShaderVector&) const = default;
};

enum class ShaderPropertyType { Float, Color, Vector, Texture };
const char* ShaderPropertyTypeName(ShaderPropertyType t);

// One property a shader declares, with the value a material starts from.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    float floatDefault = 0;
    Color colorDefault{1, 1, 1, 1};
    ShaderVector vectorDefault;
};

// A shader asset (assets.json section "shaders"): its name and declared properties. The engine
// also ships a few built-in ones ("Standard", "Diffuse", "Self-Illumin/Diffuse", ...).
class Shader : public Asset {
  public:
    std::vector<ShaderProperty> properties;

    const ShaderProperty* FindProperty(std::string_view name) const;

    // A property name as a small number, the same for the whole process: materials keep their
    // values by it, and code that sets a property every frame resolves the name once.
    static int PropertyToID(std::string_view name);
    // The id of a name some code already asked for, or -1 (a look-up that adds nothing).
    static int FindPropertyID(std::string_view name);
    static const std::string& PropertyName(int id);

    // The shader of that exact name (case sensitive; "Legacy Shaders/X" also finds "X"), or
    // null. Never logs.
    static Shader* Find(std::string_view name);

    // Shader switches shared by every material (the global keywords).
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
};

}  // namespace engine
