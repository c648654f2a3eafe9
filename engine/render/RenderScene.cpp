/*
 * Holds the render components of the running game and does their share of each frame. Components
 * join through the static Add methods, which do nothing when no scene is running. One frame step
 * advances the particle systems; another compares lights, texts and portals with the values last
 * seen and traces the differences. Lists are cleared of empty references before they are walked.
 */
#include "engine/render/RenderScene.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OcclusionPortal.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace {
RenderScene* Scene() {
    Runtime* run = Runtime::TryCurrent();
    return run ? run->TryGet<RenderScene>() : nullptr;
}
// Exact comparison on purpose: even the smallest change of a channel counts as a change.
bool Same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
std::string Text(Color c) {
    char b[96];
    std::snprintf(b, sizeof b, "(%g,%g,%g,%g)", c.r, c.g, c.b, c.a);
    return b;
}
template <class T>
void Prune(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

// Defined here because destroying `instances` needs the full Material type, which the header only
// forward-declares.
RenderScene::~RenderScene() = default;

void RenderScene::Add(Light* c) {
    if (auto* s = Scene()) Track(s->lights, c);
}
void RenderScene::Add(ParticleSystem* c) {
    if (auto* s = Scene()) Track(s->particles, c);
}
void RenderScene::Add(TextMesh* c) {
    if (auto* s = Scene()) Track(s->texts, c);
}
void RenderScene::Add(OcclusionPortal* c) {
    if (auto* s = Scene()) Track(s->portals, c);
}

void RenderScene::Add(MeshRenderer* c) {
    if (auto* s = Scene()) Track(s->renderers, c);
}
// Drops empty references along the way. A renderer that is added again later goes to the end,
// which keeps the list in enable order.
void RenderScene::Remove(MeshRenderer* c) {
    if (auto* s = Scene())
        std::erase_if(s->renderers, [c](const Ref<MeshRenderer>& r) { return !r || r.get() == c; });
}

void RenderScene::SimulateParticles(float dt) {
    Prune(particles);
    // Snapshot: a system's trace listener may add or destroy others.
    auto list = particles;
    // The check of `p` is needed although the list was pruned: an earlier system in this loop may
    // have led to its destruction.
    for (Ref<ParticleSystem>& p : list)
        if (p && p->gameObject().activeInHierarchy()) p->Simulate(dt);
}

// Compares states, not writes: an intensity set from 5 to 7 and back between two calls leaves no
// trace.
void RenderScene::TraceChanges() {
    Prune(lights);
    Prune(texts);
    Prune(portals);
    // The lights change every frame where they flicker: their text is made only when wanted.
    const bool wanted = Trace::Wanted();
    for (Ref<Light>& l : lights) {
        if (l->intensity != l->seenIntensity) {
            if (wanted) {
                char b[48];
                std::snprintf(b, sizeof b, "intensity %g", l->intensity);
                Trace::Add("light", l->gameObject().Path(), b);
            }
            // Updated even when nobody wants the trace, so that a listener arriving later is not
            // told of an old change.
            l->seenIntensity = l->intensity;
        }
        if (!Same(l->color, l->seenColor)) {
            if (wanted) Trace::Add("light", l->gameObject().Path(), "color " + Text(l->color));
            l->seenColor = l->color;
        }
    }
    for (Ref<TextMesh>& t : texts) {
        if (t->text != t->seenText) {
            Trace::Add("text-mesh", t->gameObject().Path(), t->text);
            t->seenText = t->text;
        }
        if (!Same(t->color, t->seenColor)) {
            Trace::Add("text-mesh", t->gameObject().Path(), "color " + Text(t->color));
            t->seenColor = t->color;
        }
    }
    for (Ref<OcclusionPortal>& p : portals) {
        if (p->open != p->seenOpen) {
            Trace::Add("portal", p->gameObject().Path(), p->open ? "open" : "closed");
            p->seenOpen = p->open;
        }
    }
}

}  // namespace engine
