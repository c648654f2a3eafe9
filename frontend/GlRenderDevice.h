#pragma once
// Draws the engine's render data with OpenGL ES 3.0 on the current context.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {
struct GuiState;
class Mesh;
class Runtime;
}  // namespace engine

namespace frontend {

class Font;
class GlProgram;
class PostPasses;
class TextureCache;
struct TextLayout;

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

// How a frame is drawn: every camera in depth order into an offscreen picture, each camera's
// filters and image effects as full-screen passes over its part of it right after it; the
// picture to the window; then the screen UI (canvases and the on-screen touch controls) and
// the overlay's draws on top.
class GlRenderDevice : public engine::RenderDevice {
  public:
    // Needs a current OpenGL ES 3.0 context; throws std::runtime_error when a shader fails or
    // the font cannot be read. Textures come from `content`/textures, the font from
    // `content`/fonts, mesh assets' files from `content`/meshes.
    explicit GlRenderDevice(const std::filesystem::path& content = "content");
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    // The drawable's size in pixels, for the viewports of the next frame.
    void SetDrawableSize(int w, int h);
    // Where the finished frame goes: 0 is the window; `nighttape shot` gives its own target.
    void SetOutput(unsigned framebuffer) { output_ = framebuffer; }
    // Adds the frame step that draws the screen UI after its layout ("frontend.ui", after
    // "ui.draw"); the device must outlive the run's frames.
    void Install(engine::Runtime& run);
    void BeginFrame() override;
    void RenderCamera(const engine::Camera& camera) override;
    void EndFrame() override;
    // The screen UI of the last layout and the touch controls under "Panelroot".
    void DrawUi();
    // The overlay's draws of the frame, over everything the cameras drew.
    void DrawOverlay(const engine::GuiState& gui);
    // The framebuffer as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels() const;
    // The framebuffer as the game's photos take it: RGB rows, top row first.
    engine::Pixels ReadScreen() override;

    // Draw calls since the frame began (meshes, particles, texts, passes, UI, overlay).
    int drawCalls() const { return drawCalls_; }

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;  // 0: nothing to draw (a mesh file that could not be read)
        unsigned indexType = 0;
        bool fromFile = false;  // its own geometry: drawn at the object's scale, its own UVs
    };
    struct Quad2D;
    const GpuMesh& MeshFor(const engine::Mesh* mesh);
    void DrawMeshes(const engine::Camera& cam, const Mat4& viewProj);
    void DrawParticles(const engine::Camera& cam, const Mat4& viewProj);
    void DrawTextMeshes(const engine::Camera& cam, const Mat4& viewProj);
    // Quads in pixels (origin top left) or through `transform`.
    void BeginQuads(const Mat4& transform);
    void DrawQuads(const std::vector<Quad2D>& quads, unsigned texture, engine::Color c, bool font);
    void DrawRect(engine::Rect topLeft, unsigned texture, engine::Color c, engine::Rect uv);
    void DrawText(const TextLayout& layout, float x, float y, engine::Color c,
                  const Font* font = nullptr);
    // The font of an overlay skin by its file in content/fonts; the game's own for "" or a file
    // that cannot be read (logged once).
    Font& FontFor(const std::string& file);
    void DrawTouchControls();
    Mat4 PixelTransform() const;

    int width_ = 1, height_ = 1;
    unsigned output_ = 0;
    bool clearedThisFrame_ = false;
    bool inFrame_ = false;
    int drawCalls_ = 0;
    std::unique_ptr<GlProgram> surface_, quad_, particle_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Font> font_;
    std::filesystem::path fontFolder_;
    std::map<std::string, std::unique_ptr<Font>> skinFonts_;  // null: could not be read
    std::unique_ptr<PostPasses> post_;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    unsigned particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
    // By primitive name, "" for the unit box, "file:" and the name for a mesh asset's file.
    std::map<std::string, GpuMesh> meshes_;
    std::filesystem::path meshFolder_;
};

// The colour a texture stands for until its pixels are loaded: "black" is black, "white" white,
// any other texture a mid grey.
engine::Color StandInColor(const std::string& textureName);

}  // namespace frontend
