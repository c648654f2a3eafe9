/*
 * Makes the render component classes known to the registry and, when the game is running, sets up
 * the render services, the asset kinds and the render steps of the frame. The asset readers each
 * turn one JSON entry into a Shader, Material, Mesh, Texture or Sprite and throw on bad data;
 * AssetDatabase::LoadText adds the file and the entry's name to what they throw. Materials and
 * sprites look up shaders and textures in the same database, so those must be read first.
 * RegisterAssetKinds has to run before assets.json is loaded, since a section without a registered
 * kind is refused.
 */
#include "engine/render/register.h"

#include <nlohmann/json.hpp>

#include "engine/core/Setup.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRender.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OcclusionPortal.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Assets.h"

namespace engine {

using nlohmann::json;

namespace {
// Alpha may be left out and is then 1: [1, 0.5, 0] reads as (1, 0.5, 0, 1). Values are not
// clamped, so components above 1 pass.
Color ReadColor(const json& v, const std::string& what) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        throw SceneError(what + ": expected a colour [r, g, b] or [r, g, b, a]");
    for (auto& c : v)
        if (!c.is_number()) throw SceneError(what + ": expected a colour of numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.f};
}
// Missing trailing components are 0, so [2, 3] reads as (2, 3, 0, 0). The size check has to come
// first because the loop writes into an array of four.
ShaderVector ReadVector(const json& v, const std::string& what) {
    if (!v.is_array() || v.empty() || v.size() > 4)
        throw SceneError(what + ": expected a vector of up to four numbers");
    float f[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) throw SceneError(what + ": expected a vector of numbers");
        f[i] = v[i].get<float>();
    }
    return {f[0], f[1], f[2], f[3]};
}
float ReadFloat(const json& v, const std::string& what) {
    if (!v.is_number()) throw SceneError(what + ": expected a number");
    return v.get<float>();
}

// Compares with the names ShaderPropertyTypeName gives, so files and error messages share one
// spelling. A new property type must be added to this list before a file can use it.
ShaderPropertyType ReadPropertyType(const std::string& t, const std::string& what) {
    for (auto k : {ShaderPropertyType::Float, ShaderPropertyType::Color, ShaderPropertyType::Vector,
                   ShaderPropertyType::Texture})
        if (t == ShaderPropertyTypeName(k)) return k;
    throw SceneError(what + ": unknown property type \"" + t +
                     "\" (float, color, vector or texture)");
}

// Without "properties" the shader's list stays empty. Messages name just the property; LoadText
// puts the rest in front, as in: assets.json: shaders "Glow": property "_Power": expected a
// number.
std::unique_ptr<Asset> ReadShader(const json& j) {
    auto s = std::make_unique<Shader>();
    if (!j.contains("properties")) return s;
    const json& props = j["properties"];
    if (!props.is_object()) throw SceneError("\"properties\": expected an object of properties");
    for (auto& [name, p] : props.items()) {
        std::string what = "property \"" + name + "\"";
        ShaderProperty sp;
        sp.name = name;
        if (!p.is_object() || !p.contains("type") || !p["type"].is_string())
            throw SceneError(what + ": expected {\"type\": ..., \"default\": ...}");
        sp.type = ReadPropertyType(p["type"].get<std::string>(), what);
        // Without a "default" the property keeps the value ShaderProperty starts with. The type
        // has to be read before this, since it picks both the reader and the member that is
        // filled.
        if (p.contains("default")) {
            const json& d = p["default"];
            switch (sp.type) {
                case ShaderPropertyType::Float:
                    sp.floatDefault = ReadFloat(d, what);
                    break;
                case ShaderPropertyType::Color:
                    sp.colorDefault = ReadColor(d, what);
                    break;
                case ShaderPropertyType::Vector:
                    sp.vectorDefault = ReadVector(d, what);
                    break;
                case ShaderPropertyType::Texture:
                    throw SceneError(what + ": a texture property has no default");
            }
        }
        s->properties.push_back(std::move(sp));
    }
    return s;
}

// A material's values: "floats", "colors", "vectors", "textures", each an object by property
// name. A property its shader declares must be given in the section of its type.
std::unique_ptr<Asset> ReadMaterial(const json& j, AssetDatabase& db) {
    if (!j.contains("shader") || !j["shader"].is_string())
        throw SceneError("expected a \"shader\" name");
    auto shaderName = j["shader"].get<std::string>();
    // The shader must already be in the database, which the `after` list of "materials" sees to.
    // The material is given a plain pointer; the database owns the shader.
    Shader* shader = db.Find<Shader>(shaderName);
    if (!shader) throw SceneError("no shader named \"" + shaderName + "\"");
    auto m = std::make_unique<Material>(shader);
    // Walks one section and hands each value to `read`. The type check runs first, so a property
    // the shader declares as a float is refused under "colors". A name the shader does not declare
    // has no type to compare with and is stored as given.
    auto section = [&](const char* key, ShaderPropertyType type, auto read) {
        if (!j.contains(key)) return;
        const json& sec = j[key];
        if (!sec.is_object()) throw SceneError(std::string("\"") + key + "\": expected an object");
        for (auto& [name, v] : sec.items()) {
            std::string what = "property \"" + name + "\"";
            if (const ShaderProperty* p = shader->FindProperty(name); p && p->type != type)
                throw SceneError(what + ": shader \"" + shaderName + "\" declares it a " +
                                 ShaderPropertyTypeName(p->type) + ", given as a " +
                                 ShaderPropertyTypeName(type));
            read(name, v, what);
        }
    };
    section("floats", ShaderPropertyType::Float,
            [&](auto& n, auto& v, auto& w) { m->floats[n] = ReadFloat(v, w); });
    section("colors", ShaderPropertyType::Color,
            [&](auto& n, auto& v, auto& w) { m->colors[n] = ReadColor(v, w); });
    section("vectors", ShaderPropertyType::Vector,
            [&](auto& n, auto& v, auto& w) { m->vectors[n] = ReadVector(v, w); });
    section("textures", ShaderPropertyType::Texture, [&](auto& n, auto& v, auto& w) {
        if (!v.is_string()) throw SceneError(w + ": expected a texture name");
        Texture* t = db.Find<Texture>(v.template get<std::string>());
        if (!t)
            throw SceneError(w + ": no texture named \"" + v.template get<std::string>() + "\"");
        m->textures[n].texture = t;
    });
    return m;
}

// Built-ins go into the database directly, without a JSON entry or a factory. Each name is set
// before Add, because Add files the asset under the name it has at that moment.
void AddBuiltIns(AssetDatabase& db) {
    auto shader = [&](const char* name, std::vector<ShaderProperty> props) {
        auto s = std::make_unique<Shader>();
        s->name = name;
        s->properties = std::move(props);
        db.Add("shaders", std::move(s));
    };
    using T = ShaderPropertyType;
    auto prop = [](const char* name, T type, float floatDefault = 0) {
        ShaderProperty p;
        p.name = name;
        p.type = type;
        p.floatDefault = floatDefault;
        return p;
    };
    const ShaderProperty color = prop("_Color", T::Color), mainTex = prop("_MainTex", T::Texture);
    shader("Standard", {color, mainTex, prop("_Glossiness", T::Float, 0.5f)});
    shader("Diffuse", {color, mainTex});
    shader("Unlit/Texture", {mainTex});
    shader("Self-Illumin/Diffuse",
           {color, mainTex, prop("_Illum", T::Texture), prop("_Emission", T::Float)});
    struct P {
        const char* name;
        Vec3 size;
        int vertices;
    };
    for (P p :
         {P{"Cube", {1, 1, 1}, 24}, P{"Sphere", {1, 1, 1}, 515}, P{"Capsule", {1, 2, 1}, 550},
          P{"Cylinder", {1, 2, 1}, 88}, P{"Plane", {10, 0, 10}, 121}, P{"Quad", {1, 1, 0}, 4}}) {
        auto m = std::make_unique<Mesh>();
        m->name = p.name;
        m->size = p.size;
        m->vertexCount = p.vertices;
        m->primitive = true;
        db.Add("meshes", std::move(m));
    }
}

// Built-ins are added first, and Find returns the first asset of a given name and type, so a
// shader called "Standard" in assets.json does not take the built-in's place in lookups. The
// `after` lists make shaders and textures come before materials, and textures before sprites.
void RegisterAssetKinds(AssetDatabase& db) {
    AddBuiltIns(db);
    db.RegisterKind("shaders", {}, [](const json& j, AssetDatabase&) { return ReadShader(j); });
    db.RegisterKind("materials", {"shaders", "textures"}, ReadMaterial);
    db.RegisterKind("meshes", {}, [](const json& j, AssetDatabase&) {
        auto m = std::make_unique<Mesh>();
        if (j.contains("size")) {
            const json& v = j["size"];
            if (!v.is_array() || v.size() != 3) throw SceneError("\"size\": expected [x, y, z]");
            m->size = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        }
        m->vertexCount = j.value("vertexCount", 0);
        if (j.contains("file")) {
            // A plain file name inside content/meshes: a name never becomes a path.
            const json& f = j["file"];
            if (!f.is_string()) throw SceneError("\"file\": expected a .gltf or .glb file name");
            std::string name = f.get<std::string>();
            // Needs at least one character before the extension and compares case exactly:
            // "tree.glb" passes, ".glb" and "tree.GLB" do not.
            auto endsWith = [&](std::string_view e) {
                return name.size() > e.size() &&
                       name.compare(name.size() - e.size(), e.size(), e) == 0;
            };
            if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
                name.front() == '.' || !(endsWith(".gltf") || endsWith(".glb")))
                throw SceneError(
                    "\"file\": expected a .gltf or .glb file name in content/meshes, "
                    "got \"" +
                    name + "\"");
            m->file = std::move(name);
        }
        return std::unique_ptr<Asset>(std::move(m));
    });
    db.RegisterKind("textures", {}, [](const json& j, AssetDatabase&) {
        auto t = std::make_unique<Texture>();
        // A "size" that is too short or not an array makes `at` throw a json exception, which
        // LoadText reports with the entry's name. Without "size" the texture stays 0 by 0.
        if (j.contains("size")) {
            t->width = j["size"].at(0).get<int>();
            t->height = j["size"].at(1).get<int>();
        }
        return std::unique_ptr<Asset>(std::move(t));
    });
    db.RegisterKind("sprites", {"textures"}, [](const json& j, AssetDatabase& db) {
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
}  // namespace

// The component classes are registered in either case; the rest needs the services and the frame
// of a running game and is skipped without one. An AssetDatabase must already be among the
// services, since it is fetched here and not made.
void RegisterRender(Setup& s) {
    s.classes.Register<Camera>();
    s.classes.Register<Light>();
    s.classes.Register<ParticleSystem>();
    s.classes.Register<TextMesh>();
    s.classes.Register<OcclusionPortal>();
    s.classes.Register<MeshFilter>();
    s.classes.Register<MeshRenderer>();
    if (!s.running()) return;
    Services& sv = s.services();
    sv.Emplace<ScreenState>();
    sv.Emplace<QualityState>();
    sv.Emplace<ShaderKeywords>();
    RenderScene& scene = sv.Emplace<RenderScene>();
    // Puts the null device behind the RenderDevice interface, so the "cameras" step has a device
    // to fetch even when nothing else provides one.
    sv.Provide<RenderDevice>(sv.Emplace<NullRenderDevice>());
    RegisterAssetKinds(sv.Get<AssetDatabase>());
    Runtime& run = s.runtime();
    // Particles age with game time after the scripts' Update, so an Emit or a Stop of this
    // frame counts from this frame.
    s.frame().Add(FramePhase::LateUpdate, 50, "render.particles",
                  [&scene] { scene.SimulateParticles(Time::deltaTime()); });
    s.frame().Add(FramePhase::Render, -10, "render.changes", [&scene] { scene.TraceChanges(); });
    // The device is fetched on each call and not captured, so the step draws with the one the
    // runtime gives at that time.
    s.frame().Add(FramePhase::Render, 0, "cameras",
                  [&run] { RenderCameras(run.world(), run.Get<RenderDevice>()); });
}

}  // namespace engine
