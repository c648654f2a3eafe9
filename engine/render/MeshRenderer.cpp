/*
 * Registers enabled renderers with the render scene and hands out private copies of their
 * materials. InstanceAt does the work for both material() and materials(): it puts a copy in the
 * slot in place of the shared asset, so later reads of sharedMaterials see the copy. The list
 * mine_ remembers which materials are such copies, and first_ serves the quick check in
 * material().
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderScene.h"

namespace engine {

void MeshFilter::Describe(ClassBuilder<MeshFilter>& c) {
    c.field("mesh", &MeshFilter::mesh);
}

void MeshRenderer::Describe(ClassBuilder<MeshRenderer>& c) {
    c.field("materials", &MeshRenderer::sharedMaterials)
        .property("sharedMaterial", &MeshRenderer::sharedMaterial);
}

void MeshRenderer::OnEnable() {
    RenderScene::Add(this);
}
void MeshRenderer::OnDisable() {
    RenderScene::Remove(this);
}

Material* MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
}

void MeshRenderer::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(m);
    else
        sharedMaterials.front() = m;
}

int MeshRenderer::layer() const {
    return gameObject().layer;
}

Material* MeshRenderer::InstanceAt(size_t slot) {
    // Slots up to the one asked for are added empty.
    if (slot >= sharedMaterials.size()) sharedMaterials.resize(slot + 1);
    Material* cur = sharedMaterials[slot].get();
    // Already a copy made here, so it is returned as it is; copying again would drop the changes
    // made through it. first_ is refreshed because the copy may have come from another slot.
    if (cur && std::find(mine_.begin(), mine_.end(), cur) != mine_.end()) {
        if (slot == 0) first_ = cur;
        return cur;
    }
    std::unique_ptr<Material> inst;
    if (cur) {
        inst = Material::InstanceOf(*cur);
    } else {
        inst = std::make_unique<Material>(Shader::Find("Standard"));
        inst->name = "Default-Material (Instance)";
    }
    // Taken before the move below, which empties inst.
    Material* out = inst.get();
    mine_.push_back(out);
    Runtime* run = Runtime::TryCurrent();
    // With a render scene the copy belongs to the scene and may outlive this renderer; otherwise
    // owned_ keeps it alive.
    if (RenderScene* scene = run ? run->TryGet<RenderScene>() : nullptr)
        scene->instances.push_back(std::move(inst));
    else
        owned_.push_back(std::move(inst));
    sharedMaterials[slot] = out;
    if (slot == 0) first_ = out;
    return out;
}

std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> out;
    // At least one slot, so a renderer without materials still yields a default instance.
    size_t n = std::max<size_t>(1, sharedMaterials.size());
    for (size_t i = 0; i < n; ++i) out.push_back(InstanceAt(i));
    return out;
}

}  // namespace engine
