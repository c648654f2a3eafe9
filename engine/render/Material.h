#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

namespace engine {

// A material's values of one kind, by property id (Shader::PropertyToID). A material sets a
// handful, so a short list searched by id beats a map searched by name.
template <class T>
class MaterialValues {
  public:
    struct Item {
        int id;
        T value;
    };
    T* Find(int id) {
        for (Item& i : items_)
            if (i.id == id) return &i.value;
        return nullptr;
    }
    const T* Find(int id) const { return const_cast<MaterialValues*>(this)->Find(id); }
    T* Find(std::string_view name) { return Find(Shader::FindPropertyID(name)); }
    const T* Find(std::string_view name) const { return Find(Shader::FindPropertyID(name)); }
    // The value of `id`, added (value-initialised) when missing.
    T& operator[](int id) {
        if (T* v = Find(id)) return *v;
        return items_.push_back({id, T{}}), items_.back().value;
    }
    T& operator[](std::string_view name) { return (*this)[Shader::PropertyToID(name)]; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<Item> items_;
};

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

    // By property id (Shader::PropertyToID), for code that sets a property every frame: a set
    // stores the value and, only when the trace is on and the value changed, reports it.
    void SetFloat(int id, float v);
    float GetFloat(int id) const;
    void SetColor(int id, Color c);
    Color GetColor(int id) const;
    void SetVector(int id, ShaderVector v);
    ShaderVector GetVector(int id) const;
    void SetTexture(int id, Texture* t);
    Texture* GetTexture(int id) const;
    void SetTextureOffset(int id, Vec2 offset);
    Vec2 GetTextureOffset(int id) const;
    void SetTextureScale(int id, Vec2 scale);

    // By name: the same, the name looked up first.
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, ShaderVector v) {
        SetVector(Shader::PropertyToID(name), v);
    }
    ShaderVector GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* t) {
        SetTexture(Shader::PropertyToID(name), t);
    }
    Texture* GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vec2 offset) {
        SetTextureOffset(Shader::PropertyToID(name), offset);
    }
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vec2 scale) {
        SetTextureScale(Shader::PropertyToID(name), scale);
    }
    // Set on the material or declared by its shader.
    bool HasProperty(std::string_view name) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }

    // The values set on the material itself, for the front end.
    MaterialValues<float> floats;
    MaterialValues<Color> colors;
    MaterialValues<ShaderVector> vectors;
    MaterialValues<TextureSlot> textures;

  private:
    void Changed(int id, std::string_view what, const std::string& value) const;
    const ShaderProperty* Declared(int id) const;
    Ref<Shader> shader_;
};

}  // namespace engine
