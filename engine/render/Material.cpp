#include "engine/render/Material.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {
std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}
std::string Text(Color c) {
    return "(" + Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a) + ")";
}
std::string Text(ShaderVector v) {
    return "(" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + "," + Num(v.w) + ")";
}
std::string Text(Vec2 v) {
    return "(" + Num(v.x) + "," + Num(v.y) + ")";
}
template <class M>
auto* Lookup(M& m, std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}
}  // namespace

std::unique_ptr<Material> Material::InstanceOf(const Material& source) {
    auto m = std::make_unique<Material>(source.shader());
    m->name = source.name + " (Instance)";
    m->kind = source.kind;
    m->floats = source.floats;
    m->colors = source.colors;
    m->vectors = source.vectors;
    m->textures = source.textures;
    return m;
}

void Material::Changed(std::string_view prop, const std::string& value) const {
    Trace::Add("material", name, std::string(prop) + " " + value);
}

void Material::SetShader(Shader* s) {
    if (shader_.get() == s) return;
    shader_ = s;
    if (Trace::Wanted()) Changed("shader", s ? s->name : "none");
}

void Material::SetFloat(std::string_view prop, float v) {
    float* cur = Lookup(floats, prop);
    if (cur && *cur == v) return;
    if (cur)
        *cur = v;
    else
        floats.emplace(std::string(prop), v);
    if (Trace::Wanted()) Changed(prop, Num(v));
}
float Material::GetFloat(std::string_view prop) const {
    if (const float* v = Lookup(floats, prop)) return *v;
    if (shader_)
        if (const ShaderProperty* p = shader_->FindProperty(prop)) return p->floatDefault;
    return 0;
}

void Material::SetColor(std::string_view prop, Color c) {
    Color* cur = Lookup(colors, prop);
    if (cur && cur->r == c.r && cur->g == c.g && cur->b == c.b && cur->a == c.a) return;
    if (cur)
        *cur = c;
    else
        colors.emplace(std::string(prop), c);
    if (Trace::Wanted()) Changed(prop, Text(c));
}
Color Material::GetColor(std::string_view prop) const {
    if (const Color* c = Lookup(colors, prop)) return *c;
    if (shader_)
        if (const ShaderProperty* p = shader_->FindProperty(prop)) return p->colorDefault;
    return Color{0, 0, 0, 0};
}

void Material::SetVector(std::string_view prop, ShaderVector v) {
    ShaderVector* cur = Lookup(vectors, prop);
    if (cur && *cur == v) return;
    if (cur)
        *cur = v;
    else
        vectors.emplace(std::string(prop), v);
    if (Trace::Wanted()) Changed(prop, Text(v));
}
ShaderVector Material::GetVector(std::string_view prop) const {
    if (const ShaderVector* v = Lookup(vectors, prop)) return *v;
    if (shader_)
        if (const ShaderProperty* p = shader_->FindProperty(prop)) return p->vectorDefault;
    return {};
}

void Material::SetTexture(std::string_view prop, Texture* t) {
    TextureSlot& slot = textures[std::string(prop)];
    if (slot.texture.get() == t && t) return;
    slot.texture = t;
    if (Trace::Wanted()) Changed(prop, t ? t->name : "none");
}
Texture* Material::GetTexture(std::string_view prop) const {
    const TextureSlot* s = Lookup(textures, prop);
    return s ? s->texture.get() : nullptr;
}
void Material::SetTextureOffset(std::string_view prop, Vec2 offset) {
    TextureSlot& slot = textures[std::string(prop)];
    slot.offset = offset;
    if (Trace::Wanted()) Changed(std::string(prop) + ".offset", Text(offset));
}
Vec2 Material::GetTextureOffset(std::string_view prop) const {
    const TextureSlot* s = Lookup(textures, prop);
    return s ? s->offset : Vec2{0, 0};
}
void Material::SetTextureScale(std::string_view prop, Vec2 scale) {
    TextureSlot& slot = textures[std::string(prop)];
    slot.scale = scale;
    if (Trace::Wanted()) Changed(std::string(prop) + ".scale", Text(scale));
}

bool Material::HasProperty(std::string_view prop) const {
    if (Lookup(floats, prop) || Lookup(colors, prop) || Lookup(vectors, prop) ||
        Lookup(textures, prop))
        return true;
    return shader_ && shader_->FindProperty(prop);
}

}  // namespace engine
