#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

namespace engine {

// A material (assets.json section "materials"): a shader and the values of its named properties.
// A property the material does not set reads as the shader's default. Every change of a value
// shows in the trace as "material".
class Material : public Asset {
  public:
    struct TextureSlot {
        Ref<Texture> texture;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
    };

    Material() = default;
    explicit Material(Shader* s) : shader_(s) {}
    // A copy with its own values (a renderer's instance): named "<name> (Instance)".
    static std::unique_ptr<Material> InstanceOf(const Material& source);

    Shader* shader() const { return shader_.get(); }
    void SetShader(Shader* s);

    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color c);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, ShaderVector v);
    ShaderVector GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* t);
    Texture* GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vec2 scale);
    // Set on the material or declared by its shader.
    bool HasProperty(std::string_view name) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }

    // The values set on the material itself, for the front end.
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, ShaderVector, std::less<>> vectors;
    std::map<std::string, TextureSlot, std::less<>> textures;

  private:
    void Changed(std::string_view name, const std::string& value) const;
    Ref<Shader> shader_;
};

}  // namespace engine
