#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

template <class T>
class ClassBuilder;

// Draws its object's mesh with its materials, on the object's layer. `sharedMaterial` is the
// asset every renderer using it shares; `material()` gives this renderer its own copy the first
// time it is asked for, so changes through it reach this renderer only.
class MeshRenderer : public Behaviour {
  public:
    std::vector<Ref<Material>> sharedMaterials;  // scenes: "materials"

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* m);
    Material* material() {
        // Asked every frame by effects that drive a property: once the copy is made, the first
        // slot holding it is the whole check.
        if (first_ && !sharedMaterials.empty() && sharedMaterials.front().get() == first_)
            return first_;
        return InstanceAt(0);
    }
    void SetMaterial(Material* m) { SetSharedMaterial(m); }
    std::vector<Material*> materials();
    bool hasInstance() const { return !mine_.empty(); }
    int layer() const;

    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<MeshRenderer>& c);

  private:
    Material* InstanceAt(size_t slot);
    std::vector<std::unique_ptr<Material>> owned_;  // without a run only
    std::vector<const Material*> mine_;             // the copies this renderer made
    Material* first_ = nullptr;                     // the copy in the first slot, once made
};

}  // namespace engine
