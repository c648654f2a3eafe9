/*
 * Exposes the open flag to scenes and adds the waking portal to the render scene.
 */
#include "engine/render/OcclusionPortal.h"

#include "engine/reflect/ClassBuilder.h"
#include "engine/render/RenderScene.h"

namespace engine {

void OcclusionPortal::Describe(ClassBuilder<OcclusionPortal>& c) {
    c.field("open", &OcclusionPortal::open);
}

void OcclusionPortal::Awake() {
    // The starting state is the baseline for later changes.
    seenOpen = open;
    RenderScene::Add(this);
}

}  // namespace engine
