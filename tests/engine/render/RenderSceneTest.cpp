// Lights, 3D text, portals and renderers as scenes write them, and their changes in the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/World.h"

using namespace engine;

namespace {

// The lights, text and portal start with known values so that later changes can be told apart.
// "rust" and "Blocker" are references by name, to a material in assets.json and to a project
// layer.
const char* kScene = R"({"objects": [
  {"name": "Lamp", "components": [
    {"type": "Light", "lightType": "Spot", "color": [1, 0.5, 0.25, 1], "intensity": 2.5, "range": 7,
     "spotAngle": 45}]},
  {"name": "Spare", "components": [{"type": "Light", "enabled": false}]},
  {"name": "Timer", "components": [
    {"type": "TextMesh", "text": "05:00", "color": [1, 0, 0, 1], "fontSize": 32,
     "characterSize": 0.1, "anchor": "MiddleCenter"}]},
  {"name": "Doorway", "components": [{"type": "OcclusionPortal", "open": false}]},
  {"name": "Crate", "layer": "Blocker", "components": [
    {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["rust"]}]},
  {"name": "Shot", "components": [
    {"type": "Camera", "cullingMask": ["Blocker"]},
    {"type": "ParticleSystem", "playOnAwake": false, "startLifetime": 0.5,
     "emission": {"enabled": false, "rateOverTime": 30}}]}
]})";

// The folder is declared before the world and so is destroyed after it, which keeps the content on
// disk for as long as the world lives.
struct SceneRig {
    test::ContentFolder c{test::Scenes{{"Main", kScene}}};
    // A pointer, because the world may be built only after assets.json has been written; as a
    // plain member it would be constructed before the constructor's body runs.
    std::unique_ptr<test::TestWorld> w;
    SceneRig() {
        c.Write("assets.json", R"({"materials": [{"name": "rust", "shader": "Diffuse",
                                  "colors": {"_Color": [0.6, 0.3, 0.1, 1]}}]})");
        w = std::make_unique<test::TestWorld>(Application::Options{c.dir(), {}});
    }
};

TEST(RenderScene, FieldsAreReadFromTheSceneFile) {
    SceneRig r;
    // Boot loads the scene, so the lookups by name below find nothing before it. A failed boot
    // ends the test here instead of at a null pointer.
    ASSERT_TRUE(r.w->app().Boot());
    auto* light = GameObject::Find("Lamp")->GetComponent<Light>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->type, LightType::Spot);
    EXPECT_EQ(light->color, Color(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    EXPECT_FLOAT_EQ(light->range, 7);
    EXPECT_FLOAT_EQ(light->spotAngle, 45);
    auto* text = GameObject::Find("Timer")->GetComponent<TextMesh>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "05:00");
    EXPECT_EQ(text->fontSize, 32);
    EXPECT_FLOAT_EQ(text->characterSize, 0.1f);
    EXPECT_EQ(text->anchor, TextAnchor::MiddleCenter);
    EXPECT_FALSE(GameObject::Find("Doorway")->GetComponent<OcclusionPortal>()->open);
    GameObject* crate = GameObject::Find("Crate");
    EXPECT_EQ(crate->GetComponent<MeshFilter>()->mesh->name, "Cube");
    EXPECT_TRUE(crate->GetComponent<MeshFilter>()->mesh->primitive);
    auto* mr = crate->GetComponent<MeshRenderer>();
    // The material is checked for null first: an unresolved "rust" would otherwise crash on the
    // next line.
    ASSERT_TRUE(mr->sharedMaterial());
    EXPECT_EQ(mr->sharedMaterial()->name, "rust");
    // The renderer reports its object's layer. "Blocker" is layer 8, and the camera's mask,
    // written as a list of names, becomes the single bit 1 << 8 = 256.
    EXPECT_EQ(mr->layer(), 8);
    GameObject* shot = GameObject::Find("Shot");
    EXPECT_EQ(shot->GetComponent<Camera>()->cullingMask.value, 1u << 8);
    auto* ps = shot->GetComponent<ParticleSystem>();
    // playOnAwake comes from the file, so it must be set before the component wakes; applied
    // later, the system would already be playing.
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->emission.enabled);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 30);
}

TEST(RenderScene, ChangesMadeByScriptsShowInTheTraceOncePerChange) {
    SceneRig r;
    ASSERT_TRUE(r.w->app().Boot());
    // One frame runs first so that whatever loading puts in the trace is there before Clear drops
    // it. What remains afterwards is due to the writes below.
    r.w->Tick();
    r.w->trace().Clear();
    auto* light = GameObject::Find("Lamp")->GetComponent<Light>();
    auto* text = GameObject::Find("Timer")->GetComponent<TextMesh>();
    auto* portal = GameObject::Find("Doorway")->GetComponent<OcclusionPortal>();
    light->intensity = 0.5f;
    light->color = Color(0, 0, 1, 1);
    text->text = "04:59";
    portal->open = true;
    // Three frames pass after the four writes, yet each may appear once. A trace that kept
    // comparing with the loaded values would repeat them in every frame.
    r.w->Tick(3);
    // Switched off and on with no frame between. Both events are expected, so a comparison once
    // per frame is not enough: it would see no difference.
    light->SetEnabled(false);
    light->SetEnabled(true);
    // This light was loaded disabled, so switching it on is a real change and gives one event.
    GameObject::Find("Spare")->GetComponent<Light>()->SetEnabled(true);
    text->text = "04:59";  // the same text again: no change
    r.w->Tick();
    std::vector<std::string> seen;
    // Other kinds of events are skipped, so unrelated activity in these frames does not disturb
    // the expected list.
    for (const auto& e : r.w->trace().events())
        if (e.kind == "light" || e.kind == "text-mesh" || e.kind == "portal")
            seen.push_back(e.kind + " " + e.subject + " " + e.detail);
    // The order is part of the check: events follow the order of the writes above, with intensity
    // before color.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"light Lamp intensity 0.5", "light Lamp color (0,0,1,1)",
                                        "text-mesh Timer 04:59", "portal Doorway open",
                                        "light Lamp off", "light Lamp on", "light Spare on"}));
}

}  // namespace
