/*
 * Stores a material's own property values by id and falls back to its shader when one is missing.
 * Setters write into the list for their kind and report to the trace through Changed; getters look
 * in the same list, then at the shader's declared default, then give a zero value. Textures
 * differ: their getters never consult the shader, and texture, offset and scale share one slot.
 * The overloads by name only translate the name to an id.
 */
#include "engine/render/Material.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {
// %g keeps six significant digits and drops trailing zeros, so 1.0f prints as 1 and 0.25f as 0.25.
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
}  // namespace

// Copies the lists directly instead of through the setters, so making an instance reports no value
// changes. A new kind of value must be added here too, or instances would lose it. The caller owns
// the result.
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

// The suffix `what` names part of a property: id of _MainTex, ".offset" and "(0.5,0)" give
// "_MainTex.offset (0.5,0)". Callers check Trace::Wanted first, so the text is not built for
// nothing.
void Material::Changed(int id, std::string_view what, const std::string& value) const {
    Trace::Add("material", name, Shader::PropertyName(id) + std::string(what) + " " + value);
}

// Null when there is no shader or it does not declare the property; getters then use their zero
// value.
const ShaderProperty* Material::Declared(int id) const {
    return shader_ ? shader_->FindProperty(Shader::PropertyName(id)) : nullptr;
}

// The material's own values stay as they are; properties it does not set now read the new shader's
// defaults.
void Material::SetShader(Shader* s) {
    if (shader_.get() == s) return;
    shader_ = s;
    if (Trace::Wanted())
        Trace::Add("material", name, std::string("shader ") + (s ? s->name : "none"));
}

void Material::SetFloat(int id, float v) {
    float* cur = floats.Find(id);
    // Only the material's own entry is compared, so a first set is stored and reported even when
    // it equals the shader's default.
    if (cur && *cur == v) return;
    if (cur)
        *cur = v;
    else
        floats[id] = v;
    if (Trace::Wanted()) Changed(id, {}, Num(v));
}
float Material::GetFloat(int id) const {
    if (const float* v = floats.Find(id)) return *v;
    if (const ShaderProperty* p = Declared(id)) return p->floatDefault;
    return 0;
}
float Material::GetFloat(std::string_view prop) const {
    return GetFloat(Shader::PropertyToID(prop));
}

void Material::SetColor(int id, Color c) {
    Color* cur = colors.Find(id);
    if (cur && cur->r == c.r && cur->g == c.g && cur->b == c.b && cur->a == c.a) return;
    if (cur)
        *cur = c;
    else
        colors[id] = c;
    if (Trace::Wanted()) Changed(id, {}, Text(c));
}
Color Material::GetColor(int id) const {
    if (const Color* c = colors.Find(id)) return *c;
    if (const ShaderProperty* p = Declared(id)) return p->colorDefault;
    return Color{0, 0, 0, 0};
}
Color Material::GetColor(std::string_view prop) const {
    return GetColor(Shader::PropertyToID(prop));
}

void Material::SetVector(int id, ShaderVector v) {
    ShaderVector* cur = vectors.Find(id);
    if (cur && *cur == v) return;
    if (cur)
        *cur = v;
    else
        vectors[id] = v;
    if (Trace::Wanted()) Changed(id, {}, Text(v));
}
ShaderVector Material::GetVector(int id) const {
    if (const ShaderVector* v = vectors.Find(id)) return *v;
    if (const ShaderProperty* p = Declared(id)) return p->vectorDefault;
    return {};
}
ShaderVector Material::GetVector(std::string_view prop) const {
    return GetVector(Shader::PropertyToID(prop));
}

void Material::SetTexture(int id, Texture* t) {
    // Adds the slot when missing, with offset (0,0) and scale (1,1).
    TextureSlot& slot = textures[id];
    // Only a repeated non-null texture stops here; setting null always goes on to be stored and
    // reported.
    if (slot.texture.get() == t && t) return;
    slot.texture = t;
    if (Trace::Wanted()) Changed(id, {}, t ? t->name : "none");
}
Texture* Material::GetTexture(int id) const {
    const TextureSlot* s = textures.Find(id);
    return s ? s->texture.get() : nullptr;
}
Texture* Material::GetTexture(std::string_view prop) const {
    return GetTexture(Shader::PropertyToID(prop));
}
void Material::SetTextureOffset(int id, Vec2 offset) {
    // Works before a texture is set: the new slot simply holds none yet.
    textures[id].offset = offset;
    if (Trace::Wanted()) Changed(id, ".offset", Text(offset));
}
Vec2 Material::GetTextureOffset(int id) const {
    const TextureSlot* s = textures.Find(id);
    return s ? s->offset : Vec2{0, 0};
}
Vec2 Material::GetTextureOffset(std::string_view prop) const {
    return GetTextureOffset(Shader::PropertyToID(prop));
}
void Material::SetTextureScale(int id, Vec2 scale) {
    textures[id].scale = scale;
    if (Trace::Wanted()) Changed(id, ".scale", Text(scale));
}

bool Material::HasProperty(std::string_view prop) const {
    const int id = Shader::FindPropertyID(prop);
    // A texture slot counts even if only its offset or scale was set.
    if (floats.Find(id) || colors.Find(id) || vectors.Find(id) || textures.Find(id)) return true;
    return shader_ && shader_->FindProperty(prop);
}

}  // namespace engine
