#pragma once
#include <string>
#include <vector>

#include "engine/render/Pixels.h"

namespace engine {

class Camera;

// What draws the view of each camera. The engine hands it the cameras of a frame in depth order,
// each inside that camera's bracket (its OnPreRender before, its OnPostRender and image effects
// after), so that whatever the camera's own components switch for it holds only for it.
class RenderDevice {
  public:
    virtual ~RenderDevice() = default;
    virtual void BeginFrame() {}
    virtual void RenderCamera(const Camera& camera) = 0;
    virtual void EndFrame() {}
    // The whole screen as drawn so far this frame. A device without a screen to read gives a
    // plain black image of the screen's size (Screen::width() x Screen::height()).
    virtual Pixels ReadScreen();
};

// Headless: draws nothing, but keeps what each camera of the last frame would have drawn with.
class NullRenderDevice : public RenderDevice {
  public:
    struct View {
        std::string camera;  // the camera's object path
        float depth = 0;
        std::vector<std::string> keywords;   // global shader keywords on while it rendered
        std::vector<std::string> renderers;  // objects of the enabled renderers in its mask
    };
    void BeginFrame() override { building_.clear(); }
    void RenderCamera(const Camera& camera) override;
    void EndFrame() override { lastFrame = std::move(building_); }

    std::vector<View> lastFrame;

  private:
    std::vector<View> building_;
};

}  // namespace engine
