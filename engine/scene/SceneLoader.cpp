/*
 * Builds the objects of a scene from its JSON in two passes. BuildObject creates the GameObjects
 * and their components, parents before children, and records each id; FillFields then reads the
 * component fields, when the objects of the whole scene exist, so a field can refer to an object
 * written later in the file. Both passes share one SceneContext, which resolves names and holds
 * the object, component and field being read for error messages. An error throws and drops the
 * half-built scene.
 */
#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/Project.h"

namespace engine {

namespace {
using nlohmann::json;

// Resolves what fields refer to: objects by id, assets and layers by name. It holds references, so
// the assets and the project must outlive the load. `ids` is complete only once the first pass is
// over.
class SceneContext : public LoadContext {
  public:
    SceneContext(const AssetDatabase& a, const Project& p) : assets(a), project(p) {}
    GameObject* FindObject(const std::string& id) override {
        auto it = ids.find(id);
        return it == ids.end() ? nullptr : it->second;
    }
    Object* FindAsset(const std::string& n, const std::type_info& t) override {
        return assets.Find(n, t);
    }
    int LayerIndex(const std::string& n) override { return project.LayerIndex(n); }

    const AssetDatabase& assets;
    const Project& project;
    std::unordered_map<std::string, GameObject*> ids;
};

// A component made in the first pass whose fields the second still has to read. `entry` points
// into the parsed JSON, which must stay alive and unchanged until FillFields is done.
struct Pending {
    const json* entry;
    Component* component;
    GameObject* object;
};

// A key that BuildObject learns to read must be added here too, or it is refused as unknown.
const char* kObjectKeys[] = {"id",       "name",  "tag",        "layer",    "active", "position",
                             "rotation", "scale", "components", "children", "static"};

class Builder {
  public:
    Builder(SceneContext& c, BuiltScene& s) : ctx(c), scene(s) {}

    void BuildObject(const json& o, Transform* parent) {
        ctx.object = o.is_object() ? o.value("name", o.value("id", std::string("?"))) : "?";
        ctx.component.clear();
        ctx.field.clear();
        if (!o.is_object()) ctx.Fail("an object must be a JSON object");
        for (auto& [k, v] : o.items()) {
            bool known = false;
            for (const char* key : kObjectKeys) known |= k == key;
            if (!known) ctx.Fail("unknown object key \"" + k + "\"");
        }
        auto go =
            std::make_unique<GameObject>(o.value("name", o.value("id", std::string("GameObject"))));
        // Stays valid after `go` is moved into the scene, since moving a unique_ptr leaves the
        // object where it is.
        GameObject& g = *go;
        if (o.contains("id")) {
            if (!o["id"].is_string()) ctx.Fail("\"id\" must be a string");
            auto id = o["id"].get<std::string>();
            if (!ctx.ids.emplace(id, &g).second) ctx.Fail("id \"" + id + "\" is used twice");
        }
        Read(o, "tag", [&](const FieldSource& s) {
            g.tag = s.asString();
            if (!ctx.project.HasTag(g.tag))
                s.Fail("unknown tag \"" + g.tag + "\" (add it to project.json)");
        });
        Read(o, "layer", [&](const FieldSource& s) {
            if (s.isString()) {
                g.layer = ctx.project.LayerIndex(s.asString());
                if (g.layer < 0) s.Fail("unknown layer \"" + s.asString() + "\"");
            } else {
                long long l = s.asInteger();
                // Checked before the cast, as narrowing first could turn 4294967296 into 0.
                if (l < 0 || l > 31) s.Fail("layer must be 0 to 31");
                g.layer = static_cast<int>(l);
            }
        });
        Read(o, "active", [&](const FieldSource& s) { g.SetActive(s.asBool()); });
        // The value is read as a bool but not stored.
        Read(o, "static", [&](const FieldSource& s) { (void)s.asBool(); });
        Read(o, "position", [&](const FieldSource& s) {
            Vec3 v;
            FieldTraits<Vec3>::Read(v, s);
            g.transform().SetLocalPosition(v);
        });
        Read(o, "rotation", [&](const FieldSource& s) {
            Quat q;
            FieldTraits<Quat>::Read(q, s);
            g.transform().SetLocalRotation(q);
        });
        Read(o, "scale", [&](const FieldSource& s) {
            Vec3 v;
            FieldTraits<Vec3>::Read(v, s);
            g.transform().SetLocalScale(v);
        });
        if (parent) g.transform().SetParent(parent, false);
        scene.objects.push_back(std::move(go));

        if (o.contains("components")) {
            if (!o["components"].is_array()) ctx.Fail("\"components\" must be an array");
            // Components are handled before children, because BuildObject overwrites ctx.object
            // when it recurses, and messages about a component would then name the wrong object.
            for (auto& c : o["components"]) {
                ctx.component.clear();
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    ctx.Fail("a component needs a \"type\"");
                std::string type = c["type"].get<std::string>();
                ctx.component = type;
                const ClassInfo* ci = Registry().Find(type);
                if (!ci || !ci->isComponent) ctx.Fail("unknown component type \"" + type + "\"");
                // The code relies on Fail throwing: `ci` is used without another test after each
                // of these checks.
                if (!ci->create)
                    ctx.Fail("component type \"" + type + "\" cannot be placed in a scene");
                Component* comp;
                // The GameObject already has a Transform, filled in above, so one listed as a
                // component is refused.
                if (ci->type == typeid(Transform))
                    ctx.Fail("the Transform is given by position, rotation and scale");
                comp = &g.AddComponent(*ci);
                pending.push_back({&c, comp, &g});
            }
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) ctx.Fail("\"children\" must be an array");
            // The recursion is bounded, as ParseContentJson refuses nesting beyond
            // kMaxContentNesting and each generation uses two levels.
            for (auto& ch : o["children"]) BuildObject(ch, &g.transform());
        }
    }

    void FillFields() {
        for (auto& p : pending) {
            ctx.object = p.object->name;
            const ClassInfo* ci = p.component->classInfo();
            ctx.component = ci->name;
            for (auto& [key, value] : p.entry->items()) {
                if (key == "type") continue;
                ctx.field = key;
                FieldSource s(value, ctx);
                // "enabled" is set through Behaviour and not looked up as a field, so it has to be
                // handled before FindField. A component that is not a Behaviour refuses it.
                if (key == "enabled") {
                    auto* b = dynamic_cast<Behaviour*>(p.component);
                    if (!b) s.Fail("this component cannot be switched off");
                    b->SetEnabled(s.asBool());
                    continue;
                }
                const FieldInfo* f = ci->FindField(key);
                if (!f) s.Fail("unknown field \"" + key + "\"");
                f->read(p.component, s);
            }
            ctx.field.clear();
        }
    }

    // Does nothing when the key is absent, which leaves the GameObject's own default. ctx.field is
    // set just for the call, so an error inside names the key and a later one does not.
    template <class F>
    void Read(const json& o, const char* key, F&& f) {
        if (!o.contains(key)) return;
        ctx.field = key;
        f(FieldSource(o[key], ctx));
        ctx.field.clear();
    }

    SceneContext& ctx;
    BuiltScene& scene;
    std::vector<Pending> pending;
};
}  // namespace

// `j` has to outlive both passes, as the pending entries of `b` point into it. The settings are
// kept as JSON text and not interpreted here.
std::unique_ptr<BuiltScene> BuildSceneFromText(const std::string& text, const std::string& file,
                                               const std::string& name, const AssetDatabase& assets,
                                               const Project& project) {
    json j = ParseContentJson(text, file);
    if (!j.is_object()) throw SceneError(file + ": a scene must be a JSON object with \"objects\"");
    for (auto& [k, v] : j.items())
        if (k != "objects" && k != "settings")
            throw SceneError(file + ": unknown scene key \"" + k + "\"");
    if (!j.contains("objects") || !j["objects"].is_array())
        throw SceneError(file + ": a scene needs an \"objects\" array");
    auto scene = std::make_unique<BuiltScene>();
    scene->name = name;
    if (j.contains("settings")) scene->settings = j["settings"].dump();
    SceneContext ctx(assets, project);
    ctx.file = file;
    Builder b(ctx, *scene);
    try {
        for (auto& o : j["objects"]) b.BuildObject(o, nullptr);
        b.FillFields();
    } catch (const json::exception& e) {
        // Errors of the json library know nothing of the scene, so Where adds the place from the
        // context.
        throw SceneError(ctx.Where() + ": " + e.what());
    }
    return scene;
}

std::unique_ptr<BuiltScene> BuildScene(const std::filesystem::path& file, const std::string& name,
                                       const AssetDatabase& assets, const Project& project) {
    std::ifstream in(file);
    if (!in) throw SceneError(file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return BuildSceneFromText(ss.str(), file.string(), name, assets, project);
}

}  // namespace engine
namespace engine {
// Defined here, where GameObject is a complete type, as destroying the unique_ptrs in `objects`
// needs.
BuiltScene::~BuiltScene() = default;
}
