/*
 * Draws one frame by sorting a snapshot of the enabled cameras and taking each through its hooks
 * and the device, between BeginFrame and EndFrame.
 */
#include "engine/render/CameraRender.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace engine {

void RenderCameras(World& world, RenderDevice& device) {
    // A copy, because hooks may enable or disable cameras and so change the live list during the
    // loop.
    auto cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    device.BeginFrame();
    for (Ref<Camera> cam : cams) {
        // A camera switched off by an earlier camera's hooks renders no more this frame.
        if (!cam || !cam->isActiveAndEnabled()) continue;
        GameObject& obj = cam->gameObject();
        world.RunRenderHooks(obj, World::RenderHook::Pre);
        // Asked again because the Pre hooks just run may have switched off or destroyed this
        // camera.
        if (!cam || !cam->isActiveAndEnabled()) continue;
        device.RenderCamera(*cam);
        world.RunRenderHooks(obj, World::RenderHook::Post);
        world.RunRenderHooks(obj, World::RenderHook::Image);
    }
    device.EndFrame();
}

}  // namespace engine
