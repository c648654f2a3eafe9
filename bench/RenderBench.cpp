// A frame of Level1 at 1280 x 720 through the game and the front end's renderer, against a bare
// OpenGL ES loop drawing the same boxes with the same programs, textures and passes; and the
// headless frame of the runner, which links the renderer but never uses it, against a bare
// Tick. The window benchmarks need a display (Xvfb will do) and are skipped without one.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/gui/GUI.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "frontend/GlRenderDevice.h"
#include "frontend/PrimitiveMeshes.h"
#include "frontend/render/GlProgram.h"
#include "frontend/render/ShaderSources.h"
#include "frontend/render/Textures.h"
#include "game/register.h"

namespace bench {

namespace {

// Times a Level1 frame in two settings: on screen, through the engine's renderer and through plain
// OpenGL ES calls, and headless, with and without the runner's extra check. The on-screen pair
// draws into a framebuffer of this size owned by Gl, which must outlive every other GL object
// because it holds the context. The plain version first runs the level without a render device,
// copies its boxes, lights and camera into local arrays, and replays those frozen values. Both end
// a frame with glFinish, so the time covers finished drawing and not just queued commands.
constexpr int kW = 1280, kH = 720;

// A hidden window for the context and a 1280 x 720 target of our own.
struct Gl {
    // Everything starts empty so that the destructor can release whatever a constructor that
    // returned early had managed to create.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    unsigned fbo = 0, colour = 0;
    bool ok = false;
    Gl() {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // These attributes apply to windows and contexts made afterwards, so they must come before
        // SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        // The window can be tiny because drawing goes to the framebuffer made below.
        window = SDL_CreateWindow("bench", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) return;
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // This target has colour only, so depth-tested drawing needs another framebuffer.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        // Reached only when the context exists; callers test it before making any GL call.
        ok = true;
    }
    // Releases in reverse order: deleting GL objects needs the context to be current, and the
    // context goes before its window.
    ~Gl() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colour) glDeleteRenderbuffers(1, &colour);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Only creates the application and sets the screen size. The level is loaded later by Warm, which
// leaves the caller room to install a render device in between.
std::unique_ptr<engine::Application> Level1(const engine::Application::Options& o) {
    auto app = std::make_unique<engine::Application>(o);
    engine::Screen::SetSize(kW, kH);
    return app;
}

engine::Application::Options Level1Options() {
    return engine::Application::Options{NT_CONTENT_DIR,   {}, 1.0 / 60.0, 0, false,
                                        {&game::Register}};
}

// Boots Level1 and plays it until its opening fade is over.
void Warm(engine::Application& app) {
    // Switched off before booting, so neither the warm-up nor the timed frames record a trace.
    app.trace().recording = false;
    app.Boot("Level1");
    for (int i = 0; i < 120; ++i) app.Tick();
}

}  // namespace

static void BM_Render_Level1(benchmark::State& state) {
    Gl gl;
    if (!gl.ok) return state.SkipWithError("no display for an OpenGL ES 3.0 context");
    frontend::GlRenderDevice device(NT_CONTENT_DIR);
    device.SetOutput(gl.fbo);
    device.SetDrawableSize(kW, kH);
    {
        // The inner scope destroys the application while the device and the context it draws with
        // are still alive.
        auto app = Level1(Level1Options());
        // The device has to be in place before Warm boots the level, so that the scene is loaded
        // and warmed up with it.
        app->services().Provide<engine::RenderDevice>(device);
        device.Install(app->runtime());
        Warm(*app);
        int calls = 0;
        for (auto _ : state) {
            app->Tick();
            device.DrawOverlay(app->Get<engine::GuiState>());
            // Read after the overlay so its draws are included; the counter reports the last
            // frame's value.
            calls = device.drawCalls();
            glFinish();
        }
        state.counters["draw_calls"] = calls;
    }
}
BENCHMARK(BM_Render_Level1)->Apply(Configure);

// The same boxes of Level1, drawn straight: one program, the level's textures and lights, the
// offscreen picture copied out, the fade and the move pad as screen quads.
static void BM_Render_BareGl(benchmark::State& state) {
    Gl gl;
    if (!gl.ok) return state.SkipWithError("no display for an OpenGL ES 3.0 context");
    // All that one box needs at draw time, copied out so that the timed loop touches no engine
    // object.
    struct Draw {
        frontend::Mat4 model;
        float normal[9];
        engine::Color color;
        unsigned texture;
        engine::Vec3 scale;
    };
    std::vector<Draw> draws;
    std::vector<float> lightPos, lightCol, lightSpot;
    frontend::Mat4 viewProj;
    frontend::TextureCache textures(std::filesystem::path(NT_CONTENT_DIR) / "textures");
    {
        // What Level1 shows, read once from a warmed-up run.
        auto app = Level1(Level1Options());
        Warm(*app);
        auto& scene = app->Get<engine::RenderScene>();
        for (const auto& ref : scene.renderers) {
            const engine::MeshRenderer* mr = ref.get();
            // The scene's list can hold references that are gone or switched off; neither is
            // drawn.
            if (!mr || !mr->isActiveAndEnabled()) continue;
            const engine::Transform& t = mr->transform();
            engine::Vec3 s = t.lossyScale();
            engine::Quat q = t.rotation();
            // The tint is plain white for every box, since only the texture is taken from the
            // material.
            Draw d{frontend::ModelMatrix(t.position(), q, s), {}, engine::Color::white(), 0, s};
            // The normal matrix is the inverse transpose of rotation times scale, which equals the
            // rotation with each column divided by that axis's scale. With a scale of (2, 1, 1)
            // the first column is half the rotated x axis. No scale component may be zero.
            engine::Vec3 axes[3] = {q * engine::Vec3{1 / s.x, 0, 0},
                                    q * engine::Vec3{0, 1 / s.y, 0},
                                    q * engine::Vec3{0, 0, 1 / s.z}};
            // Stored column by column as GL expects: column 1, row 2 lands at index 5.
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) d.normal[c * 3 + r] = axes[c][r];
            const engine::Material* m = mr->sharedMaterial();
            d.texture = textures.Get(m ? m->mainTexture() : nullptr);
            draws.push_back(d);
        }
        for (const auto& l : scene.lights) {
            if (!l || !l->isActiveAndEnabled()) continue;
            engine::Vec3 p = l->transform().position();
            // Each light adds exactly four floats to each of the three arrays, which the light
            // count and the uploads below depend on.
            lightPos.insert(lightPos.end(), {p.x, p.y, p.z, 1});
            lightCol.insert(lightCol.end(), {l->color.r * l->intensity, l->color.g * l->intensity,
                                             l->color.b * l->intensity, l->range});
            lightSpot.insert(lightSpot.end(), {0, 0, 1, 0});
        }
        const engine::Camera* cam = engine::Camera::main();
        if (!cam) return state.SkipWithError("Level1 has no main camera");
        const engine::Transform& ct = cam->transform();
        // The view is applied first and the projection second. The aspect ratio 16 / 9 must match
        // kW / kH, 1280 / 720.
        viewProj = frontend::PerspectiveMatrix(cam->fieldOfView, 16.f / 9.f, cam->nearClipPlane,
                                               cam->farClipPlane) *
                   frontend::ViewMatrix(ct.position(), ct.rotation());
    }
    // At most eight lights are used. The uploads always read 8 * 4 = 32 floats, so the arrays are
    // brought to that length: three lights give 12 floats and 20 zeros of padding, ten lights are
    // cut from 40 floats to 32.
    const int lights = static_cast<int>(std::min<size_t>(8, lightPos.size() / 4));
    lightPos.resize(32), lightCol.resize(32), lightSpot.resize(32);
    frontend::GlProgram surface(frontend::glsl::kSurfaceVertex, frontend::glsl::kSurfaceFragment);
    frontend::GlProgram quad(frontend::glsl::kQuadVertex, frontend::glsl::kQuadFragment);
    frontend::MeshData cube = frontend::BuildPrimitive("Cube");
    unsigned vao = 0, vbo = 0, ibo = 0, qvao = 0, qvbo = 0, pic = 0, picFbo = 0, depth = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // Bound before the buffers because the vertex array records the index buffer and the attribute
    // layout.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.vertices.size() * 4),
                 cube.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // Two bytes an index, matching GL_UNSIGNED_SHORT in the draw call.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.indices.size() * 2),
                 cube.indices.data(), GL_STATIC_DRAW);
    // A vertex is eight floats, 32 bytes: three at offset 0, three at 12 and two at 24.
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, 32,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(a * 12)));
    }
    // Two triangles covering the unit square, six floats a corner: the position, the same pair
    // again, and the pair with y flipped, so corner (0, 0) carries (0, 1) last.
    const float corners[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0,
                             0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    glGenVertexArrays(1, &qvao);
    glGenBuffers(1, &qvbo);
    glBindVertexArray(qvao);
    glBindBuffer(GL_ARRAY_BUFFER, qvbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 2, GL_FLOAT, GL_FALSE, 24,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(a * 8)));
    }
    glGenTextures(1, &pic);
    glBindTexture(GL_TEXTURE_2D, pic);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, while the default filter expects mipmaps and would leave it
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
    glGenFramebuffers(1, &picFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, picFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pic, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    frontend::Mat4 pixels;
    // Maps pixels with the origin at the top left to clip space: x * 2 / 1280 - 1 and 1 - y * 2 /
    // 720. Pixel (640, 0) becomes (0, 1) and (1280, 720) becomes (1, -1).
    pixels.m[0] = 2.f / kW, pixels.m[5] = -2.f / kH, pixels.m[12] = -1, pixels.m[13] = 1;
    int calls = 0;
    for (auto _ : state) {
        calls = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, picFbo);
        glViewport(0, 0, kW, kH);
        glClearColor(0.19f, 0.3f, 0.47f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Needed every frame, because the quad pass at the end of the previous one turned it off.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        // Colour is mixed by source alpha while the target keeps its own alpha, so the picture
        // stays at the cleared value of 1. White at 0.2 over 0.3 gives 0.2 + 0.24 = 0.44.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        surface.Use();
        glUniformMatrix4fv(surface["uViewProjection"], 1, GL_FALSE, viewProj.m);
        glUniform1f(surface["uAmbient"], 0.22f);
        glUniform1i(surface["uLightCount"], lights);
        glUniform4fv(surface["uLightPosition"], 8, lightPos.data());
        glUniform4fv(surface["uLightColor"], 8, lightCol.data());
        glUniform4fv(surface["uLightSpot"], 8, lightSpot.data());
        glUniform1i(surface["uMode"], 1);
        glUniform4f(surface["uUvTransform"], 1, 1, 0, 0);
        glUniform1i(surface["uBoxTiling"], 1);
        glBindVertexArray(vao);
        for (const Draw& d : draws) {
            glUniformMatrix4fv(surface["uModel"], 1, GL_FALSE, d.model.m);
            glUniformMatrix3fv(surface["uNormalMatrix"], 1, GL_FALSE, d.normal);
            glUniform4f(surface["uColor"], d.color.r, d.color.g, d.color.b, d.color.a);
            glUniform3f(surface["uBoxScale"], d.scale.x, d.scale.y, d.scale.z);
            glBindTexture(GL_TEXTURE_2D, d.texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cube.indices.size()),
                           GL_UNSIGNED_SHORT, nullptr);
            ++calls;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.fbo);
        glBlitFramebuffer(0, 0, kW, kH, 0, 0, kW, kH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The copy left reading and drawing on different framebuffers; this puts both on the
        // output for the quads.
        glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo);
        glDisable(GL_DEPTH_TEST);
        quad.Use();
        glBindVertexArray(qvao);
        glBindTexture(GL_TEXTURE_2D, textures.White());
        // The move pad, its knob and the look area; then the fade over the whole screen.
        const float rects[4][4] = {
            {100, 320, 200, 200}, {160, 380, 80, 80}, {640, 0, 640, 720}, {0, 0, kW, kH}};
        for (const auto& r : rects) {
            frontend::Mat4 m;
            // Scales the unit square to the rectangle's size and moves it to its corner. For the
            // first one, corner (1, 1) lands on pixel (300, 520), which is about (-0.53, -0.44) in
            // clip space.
            m.m[0] = r[2], m.m[5] = r[3], m.m[12] = r[0], m.m[13] = r[1];
            glUniformMatrix4fv(quad["uTransform"], 1, GL_FALSE, (pixels * m).m);
            glUniform4f(quad["uColor"], 1, 1, 1, 0.2f);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++calls;
        }
        glFinish();
    }
    state.counters["draw_calls"] = calls;
    // These are plain handles without owners, deleted here while gl still holds the context.
    glDeleteFramebuffers(1, &picFbo);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &pic);
    glDeleteVertexArrays(1, &vao);
    glDeleteVertexArrays(1, &qvao);
    for (unsigned b : {vbo, ibo, qvbo}) glDeleteBuffers(1, &b);
}
BENCHMARK(BM_Render_BareGl)->Apply(Configure);

// The headless runner's frame: this binary links the renderer, the run has the null device.
static void BM_Headless_Level1Runner(benchmark::State& state) {
    auto app = Level1(Level1Options());
    Warm(*app);
    std::function<void(engine::Application&)> afterFrame;  // what `shot` would set
    for (auto _ : state) {
        app->Tick();
        if (afterFrame) afterFrame(*app);
    }
}
BENCHMARK(BM_Headless_Level1Runner)->Apply(Configure);

// Same set-up as the runner's benchmark with nothing but Tick in the loop, so the gap between the
// two is the cost of testing an empty callback.
static void BM_Headless_Level1Tick(benchmark::State& state) {
    auto app = Level1(Level1Options());
    Warm(*app);
    for (auto _ : state) app->Tick();
}
BENCHMARK(BM_Headless_Level1Tick)->Apply(Configure);

}  // namespace bench
