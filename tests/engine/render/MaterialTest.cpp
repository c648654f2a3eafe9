// Materials: a renderer's own instance against the shared asset, shaders by name, and the
// render-side assets read from assets.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Assets.h"
#include "support/World.h"

using namespace engine;

namespace {

// A world whose asset database holds `assets` (an assets.json text).
struct AssetRig {
    // The file name contains the rig's own address, so two rigs alive together do not overwrite
    // each other's file. Removing a file that was never written is no error, so a rig may go away
    // without Load having been called.
    test::TestWorld w;
    std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("nt-render-assets-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json");
    ~AssetRig() { std::filesystem::remove(file); }
    AssetDatabase& db() { return w.app().Get<AssetDatabase>(); }
    void Load(const std::string& text) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the database opens the file. A named stream still open at that point could leave the
        // text partly unwritten.
        std::ofstream(file) << text;
        db().Load(file.string());
    }
};

// The material "wall" sets just _Color and _DissolveTex itself; _DissolvePower and _Wind have
// values through the shader's defaults alone. Several tests rest on that difference. Its colour is
// given with three numbers and reads back with alpha 1.
const char* kAssets = R"({
  "textures": [{"name": "noise", "size": [64, 64]}],
  "shaders": [{"name": "Custom/Dissolve", "properties": {
      "_Color": {"type": "color", "default": [1, 1, 1, 1]},
      "_DissolvePower": {"type": "float", "default": 1},
      "_DissolveTex": {"type": "texture"},
      "_Wind": {"type": "vector", "default": [0, 1, 0, 0]}}}],
  "materials": [
    {"name": "wall", "shader": "Custom/Dissolve", "colors": {"_Color": [0.5, 0.5, 0.5]},
     "textures": {"_DissolveTex": "noise"}},
    {"name": "plain", "shader": "Diffuse"}]
})";

// Three renderers start on one asset. Reading material() gives a renderer a private copy, while
// writes through sharedMaterial() reach whoever still points at the asset.
TEST(Material, AnInstanceChangesOneRendererTheSharedAssetChangesAllThatShareIt) {
    AssetRig r;
    r.Load(kAssets);
    Material* wall = r.db().Find<Material>("wall");
    ASSERT_TRUE(wall);
    std::vector<MeshRenderer*> rs;
    for (const char* n : {"A", "B", "C"}) {
        auto& mr = r.w.Create(n).AddComponent<MeshRenderer>();
        // The three renderers hold the same pointer here, so any later difference between them
        // comes from the calls below.
        mr.SetSharedMaterial(wall);
        rs.push_back(&mr);
    }
    // Through `material`: A gets its own copy; the asset and B, C keep theirs.
    Material* own = rs[0]->material();
    // The first call to material() creates the copy and puts it in the renderer's slot, which is
    // why sharedMaterial() returns the copy from then on.
    ASSERT_NE(own, wall);
    EXPECT_EQ(rs[0]->material(), own) << "the instance is made once";
    EXPECT_EQ(rs[0]->sharedMaterial(), own) << "afterwards the renderer uses its instance";
    EXPECT_EQ(own->name, "wall (Instance)");
    EXPECT_EQ(own->shader(), wall->shader());
    EXPECT_EQ(own->GetTexture("_DissolveTex"), wall->GetTexture("_DissolveTex"));
    // "wall" has no _DissolvePower of its own, so after this write the copy reads 0.25 while the
    // asset and B still fall back to the shader's 1.
    own->SetFloat("_DissolvePower", 0.25f);
    EXPECT_FLOAT_EQ(own->GetFloat("_DissolvePower"), 0.25f);
    EXPECT_FLOAT_EQ(wall->GetFloat("_DissolvePower"), 1.f) << "shader default, untouched";
    EXPECT_FLOAT_EQ(rs[1]->sharedMaterial()->GetFloat("_DissolvePower"), 1.f);
    // Through `sharedMaterial`: B's change reaches C (and the asset), not A's instance.
    rs[1]->sharedMaterial()->SetColor("_Color", Color(1, 0, 0, 1));
    // B and C still point at the asset, so one write is seen by both. A's copy was taken before it
    // and keeps the 0.5 grey.
    EXPECT_EQ(rs[2]->sharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(wall->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(own->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
    // Changes show in the trace, once per change of value.
    own->SetFloat("_DissolvePower", 0.25f);
    // Writing 0.25 a second time leaves the value as it was and adds no event. That leaves two:
    // the copy's _DissolvePower and the asset's _Color.
    auto changes = r.w.trace().OfKind("material");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].subject, "wall (Instance)");
    EXPECT_EQ(changes[0].detail, "_DissolvePower 0.25");
    EXPECT_EQ(changes[1].subject, "wall");
}

// Ownership of an instance stays with the renderer that made it. A cloned renderer draws with the
// same instance at first, but must not treat it as its own to change.
TEST(Material, ACopiedRendererGetsItsOwnInstanceAndOutlivesTheOriginal) {
    AssetRig r;
    r.Load(kAssets);
    auto& original = r.w.Create("Doll");
    auto& mr = original.AddComponent<MeshRenderer>();
    mr.SetSharedMaterial(r.db().Find<Material>("wall"));
    // Changing the value first makes the copies distinguishable from the asset: 0.5 has to travel
    // from the original's instance, as the shader default would give 1.
    mr.material()->SetFloat("_DissolvePower", 0.5f);
    GameObject& copy = r.w.world().Instantiate(original);
    auto* cr = copy.GetComponent<MeshRenderer>();
    ASSERT_EQ(cr->sharedMaterial(), mr.sharedMaterial()) << "a copy draws with the same material";
    // The clone's current material is an instance already, yet it belongs to the other renderer,
    // so a further copy is made. Deciding by the name's "(Instance)" ending would wrongly reuse
    // it.
    Material* own = cr->material();
    EXPECT_NE(own, mr.material()) << "and asking for its material gives it a copy of its own";
    EXPECT_FLOAT_EQ(own->GetFloat("_DissolvePower"), 0.5f);
    // Fetched before the object is destroyed, because the renderer reference cannot be used
    // afterwards. The Tick gives the destruction a frame to be carried out.
    Material* originals = mr.material();
    Destroy(&original);
    r.w.Tick();
    // The clone's material must not depend on the original renderer's lifetime.
    EXPECT_EQ(cr->sharedMaterial(), own);
    EXPECT_FLOAT_EQ(originals->GetFloat("_DissolvePower"), 0.5f) << "still alive";
}

TEST(Material, PropertiesReadBackWithShaderDefaultsAndHasPropertyKnowsBoth) {
    AssetRig r;
    r.Load(kAssets);
    Material* m = r.db().Find<Material>("wall");
    struct Case {
        const char* property;
        bool has;
    };
    // A property counts as present when either the material sets it or its shader declares it:
    // _Wind passes through the shader alone. Names are case-sensitive, so "_color" is not
    // "_Color".
    for (Case k : {Case{"_Color", true}, Case{"_DissolvePower", true}, Case{"_Wind", true},
                   Case{"_DissolveEmissionColor", false}, Case{"_color", false}}) {
        EXPECT_EQ(m->HasProperty(k.property), k.has) << k.property;
    }
    // Read once before any write to get the shader's default, then again after SetVector to show
    // that the material's own value takes precedence.
    EXPECT_EQ(m->GetVector("_Wind"), (ShaderVector{0, 1, 0, 0}));
    m->SetVector("_Wind", {1, 2, 3, 4});
    EXPECT_EQ(m->GetVector("_Wind"), (ShaderVector{1, 2, 3, 4}));
    // Setting a property the shader does not declare adds it to the material.
    m->SetColor("_DissolveEmissionColor", Color(1, 0.5f, 0, 1));
    EXPECT_TRUE(m->HasProperty("_DissolveEmissionColor"));
    // A texture's offset is stored apart from the texture, so setting it leaves the "noise"
    // binding in place.
    m->SetTextureOffset("_DissolveTex", {3, 7});
    EXPECT_EQ(m->GetTextureOffset("_DissolveTex"), Vec2(3, 7));
    EXPECT_EQ(m->GetTexture("_DissolveTex"), r.db().Find<Texture>("noise"));
    // A new shader changes the defaults a material falls back to, not its own values.
    m->SetShader(Shader::Find("Self-Illumin/Diffuse"));
    // _DissolvePower was never set on this material, so it disappears together with the shader
    // that declared it. _Color came from the material's own entry and survives the switch.
    EXPECT_FALSE(m->HasProperty("_DissolvePower"));
    EXPECT_EQ(m->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(r.w.trace().Has("material", "wall"));
}

// Ids and names are two keys to one stored value. Values are written through one and read through
// the other, in both directions, so that separate storage for the two would be noticed.
TEST(Material, PropertyIdsAndNamesReachTheSameValues) {
    AssetRig r;
    r.Load(kAssets);
    Material* m = r.db().Find<Material>("wall");
    // PropertyToID registers a name on first use and returns the same number afterwards, so
    // callers may keep the id.
    const int power = Shader::PropertyToID("_DissolvePower");
    const int color = Shader::PropertyToID("_Color");
    EXPECT_NE(power, color);
    EXPECT_EQ(Shader::PropertyToID("_DissolvePower"), power) << "an id is made once";
    EXPECT_EQ(Shader::FindPropertyID("_DissolvePower"), power);
    EXPECT_EQ(Shader::PropertyName(power), "_DissolvePower");
    // FindPropertyID looks a name up without registering it. The second call would return a real
    // id if the first had added the name.
    EXPECT_EQ(Shader::FindPropertyID("_NeverAskedFor"), -1);
    EXPECT_EQ(Shader::FindPropertyID("_NeverAskedFor"), -1) << "asking does not add it";
    // The id for "not found" maps to an empty name, so the result of a failed lookup can be passed
    // on without a check.
    EXPECT_EQ(Shader::PropertyName(-1), "");
    // Loaded by name, read by id; set by id, read by name; defaults by id too.
    EXPECT_EQ(m->GetColor(color), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(m->GetFloat(power), 1.f) << "the shader's default";
    m->SetFloat(power, 0.4f);
    EXPECT_FLOAT_EQ(m->GetFloat("_DissolvePower"), 0.4f);
    m->SetFloat("_DissolvePower", 0.3f);
    EXPECT_FLOAT_EQ(m->GetFloat(power), 0.3f);
    const int tex = Shader::PropertyToID("_DissolveTex");
    m->SetTextureOffset(tex, {2, 5});
    EXPECT_EQ(m->GetTextureOffset("_DissolveTex"), Vec2(2, 5));
    EXPECT_EQ(m->GetTexture(tex), r.db().Find<Texture>("noise"));
    // A change by id is traced under the property's name.
    auto changes = r.w.trace().OfKind("material");
    // The three events are 0.4 set by id, 0.3 set by name and the texture offset. Reading values
    // and asking for ids add none.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].detail, "_DissolvePower 0.4");
    EXPECT_EQ(changes[2].detail, "_DissolveTex.offset (2,5)");
}

// Whether material() copies depends on what the renderer holds at the moment, not on whether it
// has ever made a copy.
TEST(Material, ARendererGivenAnotherMaterialCopiesThatOneNotItsOldCopy) {
    AssetRig r;
    r.Load(kAssets);
    auto& mr = r.w.Create("Doll").AddComponent<MeshRenderer>();
    mr.SetSharedMaterial(r.db().Find<Material>("wall"));
    Material* first = mr.material();
    // A second call returns the first copy, which gives the later comparison its baseline.
    ASSERT_EQ(mr.material(), first);
    Material* plain = r.db().Find<Material>("plain");
    mr.SetSharedMaterial(plain);
    // "plain" is not a copy made by this renderer, so a new one is made from it. Returning a
    // remembered copy of "wall" here would silently undo the SetSharedMaterial call.
    Material* second = mr.material();
    EXPECT_NE(second, first);
    EXPECT_NE(second, plain);
    EXPECT_EQ(second->name, "plain (Instance)");
    EXPECT_EQ(mr.material(), second);
    mr.SetSharedMaterial(first);  // its own old copy again: kept, not copied a second time
    // The first copy was replaced twice in between and is still usable, so changing a renderer's
    // material must not free the copies it made.
    EXPECT_EQ(mr.material(), first);
}

// A miss gives null and writes nothing to the log, so a script may probe for a shader that might
// not exist.
TEST(Shader, FindMatchesTheExactNameAndIsSilentOtherwise) {
    AssetRig r;
    r.Load(kAssets);
    struct Case {
        const char* name;
        const char* found;  // null: not found
    };
    // The leading "Legacy Shaders/" is dropped before matching. Otherwise the full path has to
    // match with its case: "Self-Illumin" alone is no match, and "wall" exists but is a material.
    for (Case k : {Case{"Self-Illumin/Diffuse", "Self-Illumin/Diffuse"},
                   Case{"Legacy Shaders/Self-Illumin/Diffuse", "Self-Illumin/Diffuse"},
                   Case{"Custom/Dissolve", "Custom/Dissolve"}, Case{"Diffuse", "Diffuse"},
                   Case{"self-illumin/diffuse", nullptr}, Case{"Self-Illumin", nullptr},
                   Case{"", nullptr}, Case{"wall", nullptr}}) {
        Shader* s = Shader::Find(k.name);
        if (k.found) {
            // Fatal on a null result, since the next line reads the shader's name.
            ASSERT_TRUE(s) << k.name;
            EXPECT_EQ(s->name, k.found);
        } else {
            EXPECT_FALSE(s) << k.name;
        }
    }
    EXPECT_TRUE(r.w.log().entries().empty());
}

// Bounds come from the "size" in the entry, so the mesh has dimensions even though no geometry is
// opened.
TEST(RenderAssets, AMeshAssetKeepsItsFileAndBoundsWithoutReadingIt) {
    AssetRig r;
    // Headless the file is only a name: it need not exist.
    r.Load(R"({"meshes": [{"name": "doll", "file": "doll.gltf", "size": [0.5, 1, 0.3]},
                          {"name": "crate", "size": [2, 2, 2]}]})");
    Mesh* doll = r.db().Find<Mesh>("doll");
    ASSERT_TRUE(doll);
    EXPECT_EQ(doll->file, "doll.gltf");
    // A mesh that names a file is not marked as a primitive, unlike the built-in Cube.
    EXPECT_FALSE(doll->primitive);
    EXPECT_FLOAT_EQ(doll->size.y, 1.f);
    Mesh* crate = r.db().Find<Mesh>("crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->file, "");
    // "Cube" is not listed in the JSON above: built-in meshes stay available beside the loaded
    // ones, and have no file.
    ASSERT_TRUE(r.db().Find<Mesh>("Cube"));
    EXPECT_EQ(r.db().Find<Mesh>("Cube")->file, "");
}

// The first fragment in each list is the section and, in quotes, the entry's name, so that the
// author of a large assets.json can find the faulty line. The rest pin down the reason.
TEST(RenderAssets, BadEntriesAreRefusedNamingTheEntry) {
    struct Case {
        const char* name;
        const char* assets;
        // Fragments that must each occur somewhere in the message; the wording around them is free
        // to change.
        std::vector<const char*> mentions;
    };
    // Material cases cover references that do not resolve and values whose type differs from the
    // shader's declaration or from the section they stand in. Mesh files are checked by their text
    // alone: no path out of the folder, and one of two endings.
    std::vector<Case> cases = {
        {"unknown shader",
         R"({"materials": [{"name": "rust", "shader": "Nope/Shiny"}]})",
         {"materials \"rust\"", "no shader named \"Nope/Shiny\""}},
        {"no shader", R"({"materials": [{"name": "rust"}]})", {"materials \"rust\"", "shader"}},
        {"declared type differs",
         R"({"materials": [{"name": "rust", "shader": "Diffuse", "floats": {"_Color": 1}}]})",
         {"materials \"rust\"", "\"_Color\"", "declares it a color"}},
        {"value of the wrong type",
         R"({"materials": [{"name": "rust", "shader": "Diffuse", "colors": {"_Tint": 2}}]})",
         {"materials \"rust\"", "\"_Tint\"", "expected a colour"}},
        {"unknown texture",
         R"({"materials": [{"name": "rust", "shader": "Diffuse", "textures": {"_MainTex": "x"}}]})",
         {"materials \"rust\"", "no texture named \"x\""}},
        {"bad property type",
         R"({"shaders": [{"name": "S", "properties": {"_A": {"type": "matrix"}}}]})",
         {"shaders \"S\"", "\"_A\"", "unknown property type \"matrix\""}},
        {"bad default",
         R"({"shaders": [{"name": "S", "properties": {"_A": {"type": "float", "default": "hi"}}}]})",
         {"shaders \"S\"", "\"_A\"", "expected a number"}},
        {"bad mesh size", R"({"meshes": [{"name": "M", "size": [1, 2]}]})", {"meshes \"M\""}},
        {"mesh file outside the meshes folder",
         R"({"meshes": [{"name": "M", "file": "../doll.gltf"}]})",
         {"meshes \"M\"", "\"../doll.gltf\""}},
        {"mesh file of another kind",
         R"({"meshes": [{"name": "M", "file": "doll.obj"}]})",
         {"meshes \"M\"", ".gltf or .glb"}},
        {"mesh file not a name", R"({"meshes": [{"name": "M", "file": 3}]})", {"meshes \"M\""}},
    };
    for (const Case& k : cases) {
        // A new rig per case keeps entries accepted before a failure from leaking into the next
        // one. It is declared outside the try block, so it is still alive while the error is
        // examined.
        AssetRig r;
        try {
            r.Load(k.assets);
            // Reached just when Load returns normally, which means a bad entry was taken.
            ADD_FAILURE() << k.name << ": accepted";
        } catch (const SceneError& e) {
            std::string msg = e.what();
            for (const char* m : k.mentions)
                EXPECT_NE(msg.find(m), std::string::npos) << k.name << ": " << msg;
        }
    }
}

// A renderer is drawn by a camera when the bit for its object's layer is set in the camera's mask,
// its object is active and it is enabled.
TEST(CameraCulling, ACameraDrawsOnlyTheRenderersOfItsLayers) {
    test::TestWorld w;
    auto& wall = w.Create("Wall");
    wall.AddComponent<MeshRenderer>();
    auto& hud = w.Create("Hud");
    // Layer 5 corresponds to bit 1 << 5, that is 32. The two masks below are exact complements, so
    // a visible renderer belongs to one view and not the other.
    hud.layer = 5;
    hud.AddComponent<MeshRenderer>();
    auto& hidden = w.Create("Hidden");
    hidden.AddComponent<MeshRenderer>().SetEnabled(false);
    auto& world = w.Create("WorldCam").AddComponent<Camera>();
    world.cullingMask = ~(1u << 5);
    auto& ui = w.Create("UiCam").AddComponent<Camera>();
    ui.cullingMask = 1u << 5;
    // Puts the UI camera after the world camera, whose depth is left at its default. The views[0]
    // and views[1] checks rely on this order.
    ui.depth = 1;
    w.Tick();
    // Held by reference, so the checks after the second Tick read the new frame through the same
    // variable.
    auto& views = static_cast<NullRenderDevice&>(w.app().Get<RenderDevice>()).lastFrame;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].renderers, (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(views[1].renderers, (std::vector<std::string>{"Hud"}));
    // Hides Wall through its object and shows Hidden through its component, so both switches are
    // tested in one frame and in opposite directions.
    wall.SetActive(false);
    hidden.GetComponent<MeshRenderer>()->SetEnabled(true);
    w.Tick();
    EXPECT_EQ(views[0].renderers, (std::vector<std::string>{"Hidden"}));
}

}  // namespace
