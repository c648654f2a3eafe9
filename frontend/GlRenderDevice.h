#pragma once
// Draws the engine's render data with OpenGL ES 3.0 on the current context.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {
struct GuiState;
class Mesh;
}  // namespace engine

namespace frontend {

// Column-major 4 x 4, as the shaders take it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Mat4 operator*(const Mat4& o) const;
    engine::Vec3 TransformPoint(engine::Vec3 p) const;  // with the perspective divide
};
// Object to world: position, rotation, scale.
Mat4 ModelMatrix(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
// World to the camera's space (+z forward, as the engine's cameras look).
Mat4 ViewMatrix(engine::Vec3 position, engine::Quat rotation);
// Camera space to clip space; `aspect` is the viewport's width over height.
Mat4 PerspectiveMatrix(float fovYDeg, float aspect, float nearZ, float farZ);
Mat4 OrthographicMatrix(float size, float aspect, float nearZ, float farZ);

class GlRenderDevice : public engine::RenderDevice {
  public:
    // Needs a current OpenGL ES 3.0 context; throws std::runtime_error when a shader fails.
    GlRenderDevice();
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    // The drawable's size in pixels, for the viewports of the next frame.
    void SetDrawableSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    void BeginFrame() override;
    void RenderCamera(const engine::Camera& camera) override;
    void EndFrame() override {}
    // The overlay's draws of the frame, over everything the cameras drew.
    void DrawOverlay(const engine::GuiState& gui);
    // The framebuffer as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels() const;
    // The framebuffer as the game's photos take it: RGB rows, top row first.
    engine::Pixels ReadScreen() override;

    int drawCalls() const { return drawCalls_; }

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    const GpuMesh& MeshFor(const engine::Mesh* mesh);
    void DrawRect(engine::Rect r, engine::Color c);

    int width_ = 1, height_ = 1;
    bool clearedThisFrame_ = false;
    int drawCalls_ = 0;
    unsigned litProgram_ = 0, flatProgram_ = 0;
    unsigned rectVao_ = 0, rectVbo_ = 0;
    std::map<std::string, GpuMesh> meshes_;  // by primitive name; "" is the unit box
};

// The colour a texture stands for until its pixels are loaded: "black" is black, "white" white,
// any other texture a mid grey.
engine::Color StandInColor(const std::string& textureName);

}  // namespace frontend
