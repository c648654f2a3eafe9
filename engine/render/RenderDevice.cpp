/*
 * Gives the base device a black screen image and lets the headless device record what each camera
 * would draw. Views gather in `building_` between BeginFrame and EndFrame.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"

namespace engine {

// A screen of zero or negative size still gives one pixel, so the image is never empty.
Pixels RenderDevice::ReadScreen() {
    Pixels p;
    p.width = std::max(1, Screen::width());
    p.height = std::max(1, Screen::height());
    p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
    return p;
}

void NullRenderDevice::RenderCamera(const Camera& camera) {
    View v;
    v.camera = camera.gameObject().Path();
    v.depth = camera.depth;
    if (auto* k = Runtime::Current().TryGet<ShaderKeywords>())
        v.keywords.assign(k->enabled.begin(), k->enabled.end());
    uint32_t mask = camera.cullingMask;
    // Bit n of the mask stands for layer n: a mask of 33 (1 + 32) lets layers 0 and 5 through.
    // References that have become empty are skipped.
    if (auto* scene = Runtime::Current().TryGet<RenderScene>())
        for (const Ref<MeshRenderer>& r : scene->renderers)
            if (r && r->isActiveAndEnabled() && (mask & (1u << r->layer())))
                v.renderers.push_back(r->gameObject().Path());
    building_.push_back(std::move(v));
}

}  // namespace engine
