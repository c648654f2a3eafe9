#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Light;
class ParticleSystem;
class TextMesh;
class OcclusionPortal;
class MeshRenderer;
class Material;

// The render-side components of the running game, so that one frame step can advance the
// particle systems and notice what scripts changed on lights, 3D texts and portals.
struct RenderScene {
    std::vector<Ref<Light>> lights;
    std::vector<Ref<ParticleSystem>> particles;
    std::vector<Ref<TextMesh>> texts;
    std::vector<Ref<OcclusionPortal>> portals;
    std::vector<Ref<MeshRenderer>> renderers;  // enabled ones, in enable order
    // Renderers' own material copies. They outlive their renderer, as a copy of the renderer
    // (an instantiated prefab) may still draw with it, and go with the run.
    std::vector<std::unique_ptr<Material>> instances;
    ~RenderScene();

    template <class T>
    static void Track(std::vector<Ref<T>>& list, T* c) {
        std::erase_if(list, [](const Ref<T>& r) { return !r; });
        for (const Ref<T>& r : list)
            if (r.get() == c) return;
        list.emplace_back(c);
    }
    // Tracks `c` in the running game's render scene (nothing without a game).
    static void Add(Light* c);
    static void Add(ParticleSystem* c);
    static void Add(TextMesh* c);
    static void Add(OcclusionPortal* c);
    static void Add(MeshRenderer* c);
    static void Remove(MeshRenderer* c);

    // The frame steps.
    void SimulateParticles(float dt);
    void TraceChanges();
};

}  // namespace engine
