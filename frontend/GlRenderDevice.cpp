/*
 * Draws the game with OpenGL ES: each camera's meshes, 3D text and particles go into an offscreen
 * scene target, which EndFrame presents to the output framebuffer. The UI, touch controls and
 * immediate-mode overlay are then drawn over the output as 2D quads. The first camera of a frame
 * opens it through BeginFrame and clears the colour; later ones clear only depth within their
 * view. Meshes are uploaded on first use and kept, as are skin fonts. The passes share GL state,
 * so each sets what it needs and restores the depth mask. A GL context must be current from
 * construction to destruction.
 */
#include "frontend/GlRenderDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "framework/controls/TouchControls.h"
#include "frontend/PrimitiveMeshes.h"
#include "frontend/render/Font.h"
#include "frontend/render/GlProgram.h"
#include "frontend/render/MeshFiles.h"
#include "frontend/render/PostPasses.h"
#include "frontend/render/ShaderSources.h"
#include "frontend/render/Textures.h"

namespace frontend {

using engine::Color;
using engine::Quat;
using engine::Rect;
using engine::Vec3;

namespace {

// The light arrays are sent whole at this size, so the surface shader has to use the same limit.
constexpr int kMaxLights = 8;
constexpr float kAmbient = 0.22f;
// 3D text is rasterised at this size and scaled into the world.
constexpr int kWorldTextPixels = 48;
// The keyword that keeps the distorting shader still while a camera renders.
constexpr const char* kDistortOff = "DISTORT_OFF";

// The values go to the shader as uMode, so they must agree with the numbers it tests.
enum SurfaceMode { kUnlit = 0, kLit = 1, kSelfIllumin = 2 };

bool StartsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}

// Picks the lighting from the shader's name. A missing material or shader counts as lit. The unlit
// families must start the name, while the self-illuminated one may sit further in, as in "Legacy
// Shaders/Self-Illumin/Diffuse".
SurfaceMode ModeOf(const engine::Material* m) {
    if (!m || !m->shader()) return kLit;
    const std::string& n = m->shader()->name;
    if (StartsWith(n, "Unlit/") || StartsWith(n, "UI/") || StartsWith(n, "GUI/") ||
        StartsWith(n, "Particles/"))
        return kUnlit;
    if (n.find("Self-Illumin/") != std::string::npos) return kSelfIllumin;
    return kLit;
}

// Colours blend over what is there; the picture itself stays opaque.
void BlendOver() {
    // Alpha has its own factors, zero for the source and one for the target, so a half transparent
    // draw mixes the colours but leaves the stored alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

}  // namespace

// A quad of a 2D draw: its corners' positions, texture coordinates and place in the quad.
struct GlRenderDevice::Quad2D {
    float x, y, w, h;      // position of the top left corner and size (y grows down)
    float u0, v0, u1, v1;  // texture coordinates at the top left and bottom right
};

// Matrices are column-major, as GL takes them: m[c * 4 + row]. In a * b the right operand applies
// to a point first.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    float v[4];
    for (int row = 0; row < 4; ++row)
        v[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
    // A point in the camera's plane has w = 0; the tiny substitute avoids dividing by zero and
    // gives a very large coordinate instead.
    float w = std::fabs(v[3]) > 1e-12f ? v[3] : 1e-12f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

// Builds translation * rotation * scale by rotating each scaled axis into a column. Only the upper
// 3x3 and the translation are written, so a new Mat4 has to start as the identity.
Mat4 ModelMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 r;
    Vec3 axes[3] = {rotation * Vec3{scale.x, 0, 0}, rotation * Vec3{0, scale.y, 0},
                    rotation * Vec3{0, 0, scale.z}};
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.m[c * 4 + row] = axes[c][row];
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Mat4 ViewMatrix(Vec3 position, Quat rotation) {
    // The inverse rotation's columns are the camera's axes as rows.
    Vec3 right = rotation * Vec3::right(), up = rotation * Vec3::up(),
         forward = rotation * Vec3::forward();
    Mat4 r;
    const Vec3 rows[3] = {right, up, forward};
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) r.m[c * 4 + row] = rows[row][c];
        // Moves the camera to the origin: the translation is the camera's position measured along
        // each of its own axes, negated. A camera at z = 5 looking along +z puts a point at z = 8
        // at depth 3.
        r.m[12 + row] = -Vec3::Dot(rows[row], position);
    }
    return r;
}

// The field of view is the full vertical angle; the width follows from the aspect. Near and far
// must differ and aspect must not be zero. With n = 1 and f = 3, m[10] is 2 and m[14] is -3: z = 1
// gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
Mat4 PerspectiveMatrix(float fovYDeg, float aspect, float n, float f) {
    float t = 1.f / std::tan(fovYDeg * 0.5f * engine::Mathf::Deg2Rad);
    Mat4 r;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // Camera space looks along +z: w is z, and near..far maps to -1..1.
    r.m[10] = (f + n) / (f - n);
    r.m[11] = 1;
    r.m[14] = -2 * f * n / (f - n);
    r.m[15] = 0;
    return r;
}

// The size is half the view's height, so y = size lands on the top edge. Depth is linear: with n =
// 1 and f = 3 it becomes z - 2, which takes 1 to -1 and 3 to 1. The last row stays that of the
// identity, so w remains 1.
Mat4 OrthographicMatrix(float size, float aspect, float n, float f) {
    Mat4 r;
    r.m[0] = 1.f / (size * aspect);
    r.m[5] = 1.f / size;
    r.m[10] = 2.f / (f - n);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

namespace {
// The font every text is drawn with unless an overlay skin names another.
constexpr const char* kGameFont = "DejaVuSans.ttf";
}  // namespace

// The match is exact, including case; a name other than these two gives mid grey.
Color StandInColor(const std::string& name) {
    if (name == "black") return Color::black();
    if (name == "white") return Color::white();
    return {0.5f, 0.5f, 0.5f, 1};
}

// Compiles the programs, opens the content folders and records two vertex layouts. The buffers for
// quads and particle instances get no data here; they are filled at each draw.
GlRenderDevice::GlRenderDevice(const std::filesystem::path& content) {
    surface_ = std::make_unique<GlProgram>(glsl::kSurfaceVertex, glsl::kSurfaceFragment);
    quad_ = std::make_unique<GlProgram>(glsl::kQuadVertex, glsl::kQuadFragment);
    particle_ = std::make_unique<GlProgram>(glsl::kParticleVertex, glsl::kParticleFragment);
    textures_ = std::make_unique<TextureCache>(content / "textures");
    meshFolder_ = content / "meshes";
    fontFolder_ = content / "fonts";
    font_ = std::make_unique<Font>(fontFolder_ / kGameFont);
    post_ = std::make_unique<PostPasses>();

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // Three pairs of floats per vertex: position, texture coordinate and place in the quad, at
    // byte offsets 0, 8 and 16 of a 24-byte stride. DrawQuads writes its vertices in this order.
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(a * 2 * sizeof(float)));
    }

    // Two triangles covering the unit square. All particles share these six corners; what differs
    // between them comes from the instance buffer.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleCorners_);
    glGenBuffers(1, &particleInstances_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // glVertexAttribPointer remembers the buffer bound at the time of the call, so the instance
    // buffer must be bound before attributes 1 and 2 are set up.
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    // A divisor of 1 steps the attribute once per particle instead of once per corner. Each
    // instance is eight floats: position and size, then the colour.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

GlRenderDevice::~GlRenderDevice() {
    for (auto& [name, m] : meshes_) {
        // A mesh file that could not be read has an entry without GL objects.
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleCorners_);
    glDeleteBuffers(1, &particleInstances_);
}

// At least one pixel each way, so the render targets and the divisions by the size stay valid
// while a window is minimised to nothing.
void GlRenderDevice::SetDrawableSize(int w, int h) {
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
}

// The frame step holds this device's pointer, so the device must outlive the run's frame steps. It
// covers only the UI; cameras and the overlay come in through their own calls.
void GlRenderDevice::Install(engine::Runtime& run) {
    run.frame().Add(engine::FramePhase::Render, 60, "frontend.ui", [this] { DrawUi(); });
}

namespace {

// Creates the buffers and a vertex array for interleaved vertices: position (3 floats), normal
// (3), texture coordinate (2). The Index type must match the indexType the caller stores, since
// glDrawElements reads the buffer by that.
template <class Index>
void UploadMesh(unsigned& vao, unsigned& vbo, unsigned& ibo, const std::vector<float>& vertices,
                const std::vector<Index>& indices) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(Index)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    // The vertex array also records the index buffer. It is unbound first and the index buffer is
    // left alone: unbinding that one earlier would detach it from the mesh.
    glBindVertexArray(0);
}

}  // namespace

// Returns the uploaded mesh, building it on the first request. A null mesh and an asset without a
// file share one entry under the empty key; DrawMeshes scales the latter to the asset's size.
const GlRenderDevice::GpuMesh& GlRenderDevice::MeshFor(const engine::Mesh* mesh) {
    const bool fromFile = mesh && !mesh->primitive && !mesh->file.empty();
    // The "file:" prefix keeps a mesh from a file called "Cube" apart from the primitive of that
    // name.
    std::string key = fromFile ? "file:" + mesh->name : mesh && mesh->primitive ? mesh->name : "";
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    GpuMesh g;
    if (fromFile) {
        // Read once: a file that cannot be read is logged here and then draws nothing.
        g.fromFile = true;
        std::string error;
        const std::filesystem::path file = meshFolder_ / mesh->file;
        if (std::optional<FileMesh> data = ReadMeshFile(file, error)) {
            g.indexCount = static_cast<int>(data->indices.size());
            g.indexType = GL_UNSIGNED_INT;
            UploadMesh(g.vao, g.vbo, g.ibo, data->vertices, data->indices);
        } else {
            engine::Log::Error("mesh \"" + mesh->name + "\" cannot be drawn (" + file.string() +
                               ": " + error + "); drawn as nothing");
        }
        // A failed read is stored as well, so later frames find the entry and neither read the
        // file nor log again.
        return meshes_.emplace(key, g).first->second;
    }
    MeshData data = BuildPrimitive(key);
    g.indexCount = static_cast<int>(data.indices.size());
    // Primitives use 16-bit indices, unlike the 32-bit ones of mesh files; the type is kept per
    // mesh for the draw call.
    g.indexType = GL_UNSIGNED_SHORT;
    UploadMesh(g.vao, g.vbo, g.ibo, data.vertices, data.indices);
    return meshes_.emplace(key, g).first->second;
}

// Opens a frame: fits the scene target to the drawable and clears all of it to black, so the parts
// no camera covers are black too.
void GlRenderDevice::BeginFrame() {
    inFrame_ = true;
    clearedThisFrame_ = false;
    drawCalls_ = 0;
    textures_->DropDead();
    post_->Resize(width_, height_);
    post_->BindScene();
    glViewport(0, 0, width_, height_);
    // The scissor test limits glClear as well; a rectangle left on would keep old pixels outside
    // it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Presents the scene to the output. Without a camera this frame there is nothing to present and it
// returns. The UI and the overlay draw straight into the output, so they belong after this.
void GlRenderDevice::EndFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    glDisable(GL_SCISSOR_TEST);
    post_->Present(output_);
}

// Draws one camera's view into its part of the scene target, then runs its post effects over the
// same rectangle. Cameras must come deepest first, since the first call of a frame is the one that
// clears the colour.
void GlRenderDevice::RenderCamera(const engine::Camera& cam) {
    const Rect& r = cam.rect;
    // Both edges are rounded and the size is their difference, so neighbouring views meet without
    // a gap or an overlap. On a width of 101, halves split at 50.5, rounded to 51: the left view
    // gets 51 pixels and the right one starts at 51 with 50.
    int x = static_cast<int>(std::lround(std::clamp(r.x, 0.f, 1.f) * width_));
    int y = static_cast<int>(std::lround(std::clamp(r.y, 0.f, 1.f) * height_));
    int w = static_cast<int>(std::lround(std::clamp(r.x + r.width, 0.f, 1.f) * width_)) - x;
    int h = static_cast<int>(std::lround(std::clamp(r.y + r.height, 0.f, 1.f) * height_)) - y;
    if (w <= 0 || h <= 0) return;
    if (!inFrame_) BeginFrame();
    post_->BindScene();
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // The viewport does not limit glClear, but the scissor does; without it this camera's clear
    // would wipe the other views.
    glEnable(GL_SCISSOR_TEST);
    // The deepest camera fills its view with its background; the ones drawn over it keep what
    // is below and start a fresh depth buffer.
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    if (!clearedThisFrame_) {
        Color bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        clear |= GL_COLOR_BUFFER_BIT;
        clearedThisFrame_ = true;
    }
    glClear(clear);

    const engine::Transform& ct = cam.transform();
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    // Keeps near above zero and far beyond near, as the projection divides by their difference.
    float n = std::max(cam.nearClipPlane, 1e-3f), f = std::max(cam.farClipPlane, n + 1e-3f);
    Mat4 proj = cam.orthographic ? OrthographicMatrix(cam.orthographicSize, aspect, n, f)
                                 : PerspectiveMatrix(cam.fieldOfView, aspect, n, f);
    // The view matrix applies first, then the projection.
    Mat4 viewProj = proj * ViewMatrix(ct.position(), ct.rotation());

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface drawn again at the same depth pass the test.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    BlendOver();
    // Meshes come first because they write depth. Text and particles only test against it, so they
    // are hidden behind meshes without hiding each other.
    DrawMeshes(cam, viewProj);
    DrawTextMeshes(cam, viewProj);
    DrawParticles(cam, viewProj);
    glDisable(GL_SCISSOR_TEST);
    // Unscaled time keeps animated effects moving while the game is paused.
    auto now = static_cast<float>(engine::Runtime::Current().time().unscaledTime);
    drawCalls_ += post_->Apply(cam.gameObject(), x, y, w, h, now);
}

// Sends the lights once, then draws each renderer this camera can see. Uniforms keep their value
// until written again, so the switches that turn a feature on are set for each object, also when
// it is off.
void GlRenderDevice::DrawMeshes(const engine::Camera& cam, const Mat4& viewProj) {
    auto* scene = engine::Runtime::Current().TryGet<engine::RenderScene>();
    if (!scene) return;
    // Lights of the scene: directional ones first, as they light everything.
    float lightPos[kMaxLights * 4] = {}, lightCol[kMaxLights * 4] = {},
                                lightSpot[kMaxLights * 4] = {};
    int lights = 0;
    // Two passes over the list: directional lights, then the rest. Once eight are taken the others
    // are left out, so directional lights are the last to lose their place.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& l : scene->lights) {
            if (!l || !l->isActiveAndEnabled() || lights == kMaxLights) continue;
            bool directional = l->type == engine::LightType::Directional;
            if (directional != (pass == 0)) continue;
            const engine::Transform& lt = l->transform();
            // A directional light has no position; the direction towards it is sent in its place,
            // and the fourth component tells the shader which it got: 0 directional, 1 point, 2
            // spot.
            Vec3 p = directional ? -lt.forward() : lt.position();
            Vec3 d = lt.forward();
            float* lp = lightPos + lights * 4;
            float* lc = lightCol + lights * 4;
            float* ls = lightSpot + lights * 4;
            lp[0] = p.x, lp[1] = p.y, lp[2] = p.z;
            lp[3] = directional ? 0.f : l->type == engine::LightType::Spot ? 2.f : 1.f;
            lc[0] = l->color.r * l->intensity, lc[1] = l->color.g * l->intensity;
            lc[2] = l->color.b * l->intensity, lc[3] = l->range;
            ls[0] = d.x, ls[1] = d.y, ls[2] = d.z;
            // Half the cone's angle as a cosine, to compare with a dot product: a 60 degree spot
            // gives cos 30, about 0.87.
            ls[3] = std::cos(l->spotAngle * 0.5f * engine::Mathf::Deg2Rad);
            ++lights;
        }

    GlProgram& p = *surface_;
    p.Use();
    const bool distortOff = engine::Shader::IsKeywordEnabled(kDistortOff);
    const auto now = static_cast<float>(engine::Runtime::Current().time().time);
    glUniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, viewProj.m);
    glUniform1f(p["uAmbient"], kAmbient);
    glUniform1i(p["uLightCount"], lights);
    glUniform4fv(p["uLightPosition"], kMaxLights, lightPos);
    glUniform4fv(p["uLightColor"], kMaxLights, lightCol);
    glUniform4fv(p["uLightSpot"], kMaxLights, lightSpot);
    glUniform1f(p["uTime"], now);
    glUniform1i(p["uMainTex"], 0);
    glUniform1i(p["uDissolveTex"], 1);
    glUniform1i(p["uIllumTex"], 2);
    const GLint modelLoc = p["uModel"], normalLoc = p["uNormalMatrix"], colorLoc = p["uColor"],
                modeLoc = p["uMode"], uvLoc = p["uUvTransform"], dissolveLoc = p["uDissolve"],
                distortLoc = p["uDistort"];

    const uint32_t mask = cam.cullingMask;
    for (const engine::Ref<engine::MeshRenderer>& ref : scene->renderers) {
        const engine::MeshRenderer* mr = ref.get();
        // Layer n is bit n of the mask: a renderer on layer 3 is drawn if the mask has the bit 8.
        if (!mr || !mr->isActiveAndEnabled() || !(mask & (1u << mr->layer()))) continue;
        const engine::GameObject& obj = mr->gameObject();
        const auto* filter = obj.GetComponent<engine::MeshFilter>();
        const engine::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        // A renderer without a filter or mesh still gets the mesh under the empty key. This call
        // may upload and unbind the vertex array, so the array is bound only just before the draw.
        const GpuMesh& gm = MeshFor(mesh);
        if (gm.indexCount == 0) continue;
        const engine::Transform& t = mr->transform();
        Vec3 scale = t.lossyScale();
        // A mesh asset without a file of geometry is drawn as its bounding box.
        if (mesh && !mesh->primitive && !gm.fromFile) scale = Vec3::Scale(scale, mesh->size);
        Quat rot = t.rotation();
        // Scaling a surface by 2 along x tilts its normals away from x, hence the factor 1/2. A
        // flattened axis gives 0 rather than an infinite value.
        Mat4 model = ModelMatrix(t.position(), rot, scale);
        // Normals go through the rotation and the inverse scale.
        auto inv = [](float s) { return std::fabs(s) > 1e-6f ? 1.f / s : 0.f; };
        Vec3 nx = rot * Vec3{inv(scale.x), 0, 0}, ny = rot * Vec3{0, inv(scale.y), 0},
             nz = rot * Vec3{0, 0, inv(scale.z)};
        float normal[9] = {nx.x, nx.y, nx.z, ny.x, ny.y, ny.z, nz.x, nz.y, nz.z};
        const engine::Material* mat = mr->sharedMaterial();
        Color c = mat && mat->HasProperty("_Color") ? mat->color() : Color::white();
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, model.m);
        glUniformMatrix3fv(normalLoc, 1, GL_FALSE, normal);
        glUniform4f(colorLoc, c.r, c.g, c.b, c.a);
        glUniform1i(modeLoc, ModeOf(mat));

        // Without a material the texture is used once and unshifted. The scale comes from the
        // texture slot if there is one, and otherwise stays 1.
        engine::Vec2 uvScale{1, 1}, uvOffset{0, 0};
        const engine::Texture* mainTex = nullptr;
        if (mat) {
            mainTex = mat->mainTexture();
            if (const auto* slot = mat->textures.Find("_MainTex")) uvScale = slot->scale;
            uvOffset = mat->GetTextureOffset("_MainTex");
        }
        glUniform4f(uvLoc, uvScale.x, uvScale.y, uvOffset.x, uvOffset.y);
        // True for what is drawn as a box: no mesh, the cube primitive, or an asset without
        // geometry. The scale goes along so the tiling can follow the box's size, without the sign
        // a mirrored object has.
        const bool box = !gm.fromFile && (!mesh || mesh->name == "Cube" || !mesh->primitive);
        glUniform1i(p["uBoxTiling"], box && mainTex ? 1 : 0);
        glUniform3f(p["uBoxScale"], std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_->Get(mainTex));

        const std::string shaderName = mat && mat->shader() ? mat->shader()->name : "";
        const bool dissolve = mat && mat->HasProperty("_DissolvePower");
        // Written for each object, or the next one would dissolve along with this one. The other
        // dissolve values are sent only when the switch is on.
        glUniform1i(dissolveLoc, dissolve ? 1 : 0);
        if (dissolve) {
            engine::Vec2 off = mat->GetTextureOffset("_DissolveTex");
            Color rim = mat->GetColor("_DissolveEmissionColor");
            glUniform1f(p["uDissolvePower"], mat->GetFloat("_DissolvePower"));
            glUniform2f(p["uDissolveOffset"], off.x, off.y);
            glUniform4f(p["uRimColor"], rim.r, rim.g, rim.b, rim.a);
            glUniform1f(p["uRimThickness"], mat->GetFloat("_DissolveEmissionThickness"));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, textures_->Get(mat->GetTexture("_DissolveTex")));
        }
        // The distorting shader wobbles on every camera but those that switch it off.
        const bool distorts = shaderName.find("Distort") != std::string::npos;
        glUniform1f(distortLoc, distorts && !distortOff ? 1.f : 0.f);
        // This mode is never chosen for a null material, so mat can be used here without another
        // check.
        if (ModeOf(mat) == kSelfIllumin) {
            glUniform1f(p["uEmission"], mat->GetFloat("_Emission"));
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, textures_->Get(mat->GetTexture("_Illum")));
        }
        // Back to unit 0, as units 1 and 2 may have been made active above.
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(gm.vao);
        glDrawElements(GL_TRIANGLES, gm.indexCount, gm.indexType, nullptr);
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

// Particles store only their ages; direction, place and fade are worked out again for each camera
// from the emitter's current state. A moving or turning emitter therefore carries its live
// particles along.
void GlRenderDevice::DrawParticles(const engine::Camera& cam, const Mat4& viewProj) {
    auto* scene = engine::Runtime::Current().TryGet<engine::RenderScene>();
    if (!scene) return;
    std::vector<float> inst;
    const engine::Transform& ct = cam.transform();
    Vec3 right = ct.rotation() * Vec3::right(), up = ct.rotation() * Vec3::up();
    bool begun = false;
    for (const auto& ref : scene->particles) {
        const engine::ParticleSystem* ps = ref.get();
        if (!ps || !ps->gameObject().activeInHierarchy() || ps->particleCount() == 0) continue;
        if (!(cam.cullingMask & (1u << ps->gameObject().layer))) continue;
        const engine::Transform& t = ps->transform();
        Vec3 origin = t.position();
        Vec3 fwd = t.forward(), side = t.right(), lift = t.up();
        const auto& ages = ps->ages();
        // Ages are taken as oldest first, so this is the spawn number of the oldest live particle.
        // With 10 spawned and 3 alive it is 7, and the particles are 7, 8 and 9. Counting from the
        // spawn number keeps a particle's direction unchanged when older ones die.
        const uint32_t first = ps->spawnedCount() - static_cast<uint32_t>(ages.size());
        inst.clear();
        for (size_t i = 0; i < ages.size(); ++i) {
            // Each particle leaves in its own direction inside a 25 degree cone.
            uint32_t hsh = (first + static_cast<uint32_t>(i)) * 2654435761u;
            float a = static_cast<float>(hsh & 0xFFFF) / 65535.f * 2 * engine::Mathf::PI;
            float s = static_cast<float>((hsh >> 16) & 0xFFFF) / 65535.f * 0.45f;
            Vec3 dir = fwd + side * (std::cos(a) * s) + lift * (std::sin(a) * s);
            Vec3 pos = origin + dir * (ps->startSpeed * ages[i]);
            // The share of the lifetime used up; alpha falls with it in a straight line. At age
            // 0.5 of 2 seconds it is 0.25, leaving 75% of the start colour's alpha. A lifetime of
            // 0 or less gives 1, which is invisible.
            float life = ps->startLifetime > 0 ? ages[i] / ps->startLifetime : 1;
            Color c = ps->startColor;
            inst.insert(inst.end(), {pos.x, pos.y, pos.z, ps->startSize, c.r, c.g, c.b,
                                     c.a * std::clamp(1 - life, 0.f, 1.f)});
        }
        // State is set at the first emitter that has something to draw, so a scene without
        // particles changes nothing. With depth writes off, overlapping transparent quads do not
        // cut holes in each other.
        if (!begun) {
            particle_->Use();
            glUniformMatrix4fv((*particle_)["uViewProjection"], 1, GL_FALSE, viewProj.m);
            glUniform3f((*particle_)["uRight"], right.x, right.y, right.z);
            glUniform3f((*particle_)["uUp"], up.x, up.y, up.z);
            glBindVertexArray(particleVao_);
            glDepthMask(GL_FALSE);
            begun = true;
        }
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
        // Replaces the buffer's whole content for each emitter; the vertex array already points at
        // this buffer.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(float)),
                     inst.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ages.size()));
        ++drawCalls_;
    }
    if (begun) {
        // Must be restored: glClear obeys the depth mask, so the next camera could not clear its
        // depth.
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }
}

Mat4 GlRenderDevice::PixelTransform() const {
    // The UI and the overlay are laid out on the game's screen, which a resolution change can
    // make smaller than the drawable; they are stretched over it as a phone scales its output.
    const engine::ScreenState& screen = engine::Screen::state();
    // Takes pixels with y down to clip space. On an 800 x 480 screen (0, 0) becomes (-1, 1), (400,
    // 240) the centre, and (800, 480) becomes (1, -1). The minimum of 1 avoids dividing by zero.
    Mat4 m;
    m.m[0] = 2.f / static_cast<float>(std::max(screen.width, 1));
    m.m[5] = -2.f / static_cast<float>(std::max(screen.height, 1));
    m.m[12] = -1;
    m.m[13] = 1;
    return m;
}

// Sets the state DrawQuads relies on and switches the fill and rounding modes off, so it has to
// run before a batch of quads and again after another program was used.
void GlRenderDevice::BeginQuads(const Mat4& transform) {
    quad_->Use();
    glUniformMatrix4fv((*quad_)["uTransform"], 1, GL_FALSE, transform.m);
    glUniform1i((*quad_)["uTexture"], 0);
    glUniform1i((*quad_)["uFill"], 0);
    glUniform1i((*quad_)["uRound"], 0);
    glBindVertexArray(quadVao_);
    // The vertex array does not record the current GL_ARRAY_BUFFER, and DrawQuads uploads to
    // whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
}

// Draws quads that share one texture and colour in a single call. Between BeginQuads and this, no
// other program, vertex array or array buffer may be bound.
void GlRenderDevice::DrawQuads(const std::vector<Quad2D>& quads, unsigned texture, Color c,
                               bool font) {
    if (quads.empty()) return;
    std::vector<float> v;
    // Six vertices of six floats for each quad.
    v.reserve(quads.size() * 36);
    for (const Quad2D& q : quads) {
        // Corners: position, texture coordinate, place in the quad (y up).
        const float corner[4][6] = {{q.x, q.y, q.u0, q.v0, 0, 1},
                                    {q.x + q.w, q.y, q.u1, q.v0, 1, 1},
                                    {q.x + q.w, q.y + q.h, q.u1, q.v1, 1, 0},
                                    {q.x, q.y + q.h, q.u0, q.v1, 0, 0}};
        // Two triangles that share the diagonal from the top left to the bottom right corner.
        for (int k : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), corner[k], corner[k] + 6);
    }
    glUniform4f((*quad_)["uColor"], c.r, c.g, c.b, c.a);
    glUniform1i((*quad_)["uSource"], font ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size() * 6));
    ++drawCalls_;
}

void GlRenderDevice::DrawRect(Rect r, unsigned texture, Color c, Rect uv) {
    // Textures' first row is their bottom one: the top of the rect shows the top of the uv.
    DrawQuads({{r.x, r.y, r.width, r.height, uv.x, uv.y + uv.height, uv.x + uv.width, uv.y}},
              texture, c, false);
}

// Turns a layout into quads offset to (x, y). The layout must come from the font passed here, or
// from the game font when it is null, since its texture coordinates refer to that font's texture.
// They are used as they are, without DrawRect's vertical flip.
void GlRenderDevice::DrawText(const TextLayout& layout, float x, float y, Color c,
                              const Font* font) {
    std::vector<Quad2D> quads;
    quads.reserve(layout.quads.size());
    for (const GlyphQuad& g : layout.quads)
        quads.push_back({x + g.x, y + g.y, g.w, g.h, g.u0, g.v0, g.u1, g.v1});
    DrawQuads(quads, (font ? font : font_.get())->texture(), c, true);
}

// Finds or loads a skin's font. One that fails to load is kept as a null entry, so the error is
// logged once and the game font is used from then on.
Font& GlRenderDevice::FontFor(const std::string& file) {
    if (file.empty() || file == kGameFont) return *font_;
    auto it = skinFonts_.find(file);
    if (it == skinFonts_.end()) {
        std::unique_ptr<Font> f;
        try {
            f = std::make_unique<Font>(fontFolder_ / file);
        } catch (const std::exception& e) {
            engine::Log::Error("font \"" + file + "\" cannot be used (" + e.what() +
                               "); drawn with " + kGameFont);
        }
        it = skinFonts_.emplace(file, std::move(f)).first;
    }
    return it->second ? *it->second : *font_;
}

void GlRenderDevice::DrawTextMeshes(const engine::Camera& cam, const Mat4& viewProj) {
    auto* scene = engine::Runtime::Current().TryGet<engine::RenderScene>();
    if (!scene) return;
    bool begun = false;
    for (const auto& ref : scene->texts) {
        const engine::TextMesh* tm = ref.get();
        if (!tm || tm->text.empty() || !tm->gameObject().activeInHierarchy()) continue;
        if (!(cam.cullingMask & (1u << tm->gameObject().layer))) continue;
        // A line is about characterSize x fontSize / 10 world units tall.
        const float fs = tm->fontSize > 0 ? static_cast<float>(tm->fontSize) : 13.f;
        // World units per rasterised pixel. With characterSize 1 and fontSize 48 it is 0.1, so a
        // line of 48 pixels is 4.8 units tall.
        const float unit = tm->characterSize * 0.1f * fs / kWorldTextPixels;
        const engine::Transform& t = tm->transform();
        Mat4 model = ModelMatrix(t.position(), t.rotation(), t.lossyScale());
        Mat4 flip;
        flip.m[0] = unit;
        // The layout counts y downwards and the world upwards. The flip is applied before the
        // model matrix, so the text still turns and scales with its object.
        flip.m[5] = -unit;
        if (!begun) {
            glDepthMask(GL_FALSE);
            begun = true;
        }
        // Done for each text because the transform is a uniform of its own; glyph positions stay
        // in pixels.
        BeginQuads(viewProj * model * flip);
        TextLayout layout = font_->Layout(tm->text, kWorldTextPixels, 0, tm->anchor, 0, 0);
        DrawText(layout, 0, 0, tm->color);
    }
    if (begun) {
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }
}

// Draws the UI elements in list order, later ones over earlier ones, as there is no depth test
// here. Each kind of graphic becomes a quad or a run of glyphs; a kind not handled below draws
// nothing.
void GlRenderDevice::DrawUi() {
    auto& run = engine::Runtime::Current();
    glBindFramebuffer(GL_FRAMEBUFFER, output_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    BlendOver();
    BeginQuads(PixelTransform());
    const float screenH = static_cast<float>(engine::Screen::state().height);
    if (auto* ui = run.TryGet<engine::UiSystem>()) {
        for (const engine::UiElement& e : ui->elements()) {
            const engine::Graphic* g = e.graphic;
            if (!g) continue;
            // Layout rects have their origin at the bottom left.
            Rect r{e.rect.x, screenH - e.rect.y - e.rect.height, e.rect.width, e.rect.height};
            if (auto* text = dynamic_cast<const engine::Text*>(g)) {
                const engine::Canvas* canvas = engine::RootCanvasOf(g->gameObject());
                float scale = canvas ? canvas->scale() : 1.f;
                // The size is scaled before rasterising, so the glyphs stay sharp: 14 on a canvas
                // of scale 2 is rasterised at 28 pixels rather than stretched.
                int px = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale));
                TextLayout l =
                    font_->Layout(text->text(), px, r.width, text->alignment, r.width, r.height);
                DrawText(l, r.x, r.y, g->color);
            } else if (auto* img = dynamic_cast<const engine::Image*>(g)) {
                const engine::Sprite* sprite = img->sprite.get();
                const engine::Texture* tex = sprite ? sprite->texture.get() : nullptr;
                Rect uv{0, 0, 1, 1};
                // A sprite is a part of its texture, given in pixels. One at (32, 0) of 64 x 64 in
                // a 128 x 128 texture becomes the uv rect (0.25, 0, 0.5, 0.5). Without usable
                // sizes the whole texture is shown.
                if (sprite && tex && tex->width > 0 && tex->height > 0 && sprite->rect.width > 0)
                    uv = {sprite->rect.x / static_cast<float>(tex->width),
                          sprite->rect.y / static_cast<float>(tex->height),
                          sprite->rect.width / static_cast<float>(tex->width),
                          sprite->rect.height / static_cast<float>(tex->height)};
                // Without a sprite the white texture leaves just the graphic's colour.
                unsigned id = sprite ? textures_->Get(tex) : textures_->White();
                if (img->type == engine::ImageType::Filled &&
                    (img->fillMethod == engine::FillMethod::Horizontal ||
                     img->fillMethod == engine::FillMethod::Vertical)) {
                    // The filled part of the rect shows the same part of the sprite.
                    Rect f = img->FilledRect(e.rect);
                    // The filled part as fractions of the full rect, measured from the bottom left
                    // as the uv is. A horizontal fill of one half from the left gives fx = 0 and
                    // fw = 0.5, so the sprite is cut off in the middle instead of squeezed.
                    float fx = e.rect.width > 0 ? (f.x - e.rect.x) / e.rect.width : 0;
                    float fy = e.rect.height > 0 ? (f.y - e.rect.y) / e.rect.height : 0;
                    float fw = e.rect.width > 0 ? f.width / e.rect.width : 0;
                    float fh = e.rect.height > 0 ? f.height / e.rect.height : 0;
                    uv = {uv.x + uv.width * fx, uv.y + uv.height * fy, uv.width * fw,
                          uv.height * fh};
                    r = {f.x, screenH - f.y - f.height, f.width, f.height};
                    if (f.width <= 0 || f.height <= 0) continue;
                    DrawRect(r, id, g->color, uv);
                } else if (img->type == engine::ImageType::Filled) {
                    // A radial fill is no rectangle, so the whole quad is drawn and the shader
                    // cuts it by each pixel's place in the quad. These numbers must agree with the
                    // ones it tests.
                    int method = img->fillMethod == engine::FillMethod::Radial90    ? 3
                                 : img->fillMethod == engine::FillMethod::Radial180 ? 4
                                                                                    : 5;
                    glUniform1i((*quad_)["uFill"], method);
                    glUniform1i((*quad_)["uFillOrigin"], img->fillOrigin);
                    glUniform1f((*quad_)["uFillAmount"], img->fillAmount());
                    glUniform1i((*quad_)["uClockwise"], img->fillClockwise ? 1 : 0);
                    DrawRect(r, id, g->color, uv);
                    // Off again, or the elements after this one would be cut as well.
                    glUniform1i((*quad_)["uFill"], 0);
                } else {
                    DrawRect(r, id, g->color, uv);
                }
            } else if (auto* raw = dynamic_cast<const engine::RawImage*>(g)) {
                DrawRect(r, textures_->Get(raw->texture.get()), g->color, raw->uvRect);
            }
        }
    }
    DrawTouchControls();
    glBindVertexArray(0);
}

// Draws the on-screen controls with the quad state DrawUi has set up, so it can only follow
// BeginQuads. The controls are looked up by the tag of their root on each call.
void GlRenderDevice::DrawTouchControls() {
    const float screenH = static_cast<float>(engine::Screen::state().height);
    // A button tied to no object is shown at all times; otherwise it follows that object's active
    // state.
    auto shown = [](const engine::Ref<engine::GameObject>& o) {
        return !o || o->activeInHierarchy();
    };
    for (engine::GameObject* root : engine::GameObject::FindGameObjectsWithTag("Panelroot")) {
        if (!root || !root->activeInHierarchy()) continue;
        for (auto* tc : root->GetComponentsInChildren<framework::TouchControls>()) {
            if (!tc->isActiveAndEnabled()) continue;
            auto top = [&](Rect r) {
                return Rect{r.x, screenH - r.y - r.height, r.width, r.height};
            };
            unsigned white = textures_->White();
            glUniform1i((*quad_)["uRound"], 1);
            // The move pad: a disc of the move radius in the middle of its area, brighter
            // while a finger drives it; the look area a faint panel.
            Rect m = tc->moveArea;
            float d = tc->moveRadius * 2;
            Rect pad{m.x + m.width * 0.5f - tc->moveRadius, m.y + m.height * 0.5f - tc->moveRadius,
                     d, d};
            float lit = tc->move().x != 0 || tc->move().y != 0 ? 0.45f : 0.25f;
            DrawRect(top(pad), white, {1, 1, 1, lit}, {0, 0, 1, 1});
            // The knob is 0.8 radii wide and shifts by 0.4 radii at full input. With a radius of
            // 100 it covers 60 to 140 of the pad at rest and 100 to 180 at moveX = 1, so it stays
            // within the pad's width.
            Rect knob{pad.x + tc->moveRadius * (0.6f + 0.8f * tc->moveX() * 0.5f),
                      pad.y + tc->moveRadius * (0.6f + 0.8f * tc->moveY() * 0.5f),
                      tc->moveRadius * 0.8f, tc->moveRadius * 0.8f};
            DrawRect(top(knob), white, {1, 1, 1, 0.5f}, {0, 0, 1, 1});
            struct Button {
                Rect r;
                const engine::Ref<engine::GameObject>& shownBy;
                Color c;
            };
            for (const Button& b :
                 {Button{tc->runButton, tc->runObject, {0.8f, 0.8f, 1, 0.4f}},
                  Button{tc->interactButton, tc->interactObject, {1, 1, 0.7f, 0.4f}},
                  Button{tc->recordButton, tc->recordObject, {1, 0.3f, 0.3f, 0.45f}}})
                if (shown(b.shownBy)) DrawRect(top(b.r), white, b.c, {0, 0, 1, 1});
            // The look area is a plain rectangle, and so is what is drawn next.
            glUniform1i((*quad_)["uRound"], 0);
            DrawRect(top(tc->lookArea), white, {1, 1, 1, tc->looking() ? 0.08f : 0.03f},
                     {0, 0, 1, 1});
        }
    }
}

// Draws the frame's recorded GUI calls in their order over the output. It sets up all the state it
// needs, since it is a separate entry point. These rects already have y down and are used without
// a flip.
void GlRenderDevice::DrawOverlay(const engine::GuiState& gui) {
    glBindFramebuffer(GL_FRAMEBUFFER, output_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    BlendOver();
    BeginQuads(PixelTransform());
    const Rect whole{0, 0, 1, 1};
    for (const engine::GuiDraw& d : gui.frameDraws) {
        if (d.kind == engine::GuiDraw::Kind::Texture) {
            DrawRect(d.rect, textures_->Get(d.texture), d.color, whole);
            continue;
        }
        // A label, button or box as its skin decided: the panel, then the text inside the
        // padding, placed by the alignment and wrapped at the content's width if it wraps.
        if (d.background.a > 0) DrawRect(d.rect, textures_->White(), d.background, whole);
        if (d.text.empty() || d.textColor.a <= 0) continue;
        const Rect inner = d.padding.Remove(d.rect);
        Font& font = FontFor(d.font);
        const int pixels = d.fontSize > 0 ? d.fontSize : engine::GUISkin::Default().fontSize;
        // A width of 0 turns wrapping off; the inner size is still passed for the alignment.
        TextLayout l = font.Layout(d.text, pixels, d.wordWrap ? inner.width : 0, d.alignment,
                                   inner.width, inner.height);
        DrawText(l, inner.x, inner.y, d.textColor, &font);
    }
    glBindVertexArray(0);
}

// Reads the output framebuffer as RGBA with the top row first. It sees what has been drawn there
// so far, so it should follow the last draw of the frame.
std::vector<uint8_t> GlRenderDevice::ReadPixels() const {
    std::vector<uint8_t> px(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, output_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows start at the bottom.
    const size_t row = static_cast<size_t>(width_) * 4;
    // Swaps rows from both ends towards the middle: with 5 rows, 0 with 4 and 1 with 3, while row
    // 2 stays in place.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
    return px;
}

// Copies the picture without its alpha: i moves by four bytes and j by three, so pixel 2 goes from
// bytes 8 to 10 to bytes 6 to 8.
engine::Pixels GlRenderDevice::ReadScreen() {
    std::vector<uint8_t> rgba = ReadPixels();
    engine::Pixels p;
    p.width = width_;
    p.height = height_;
    p.rgb.resize(rgba.size() / 4 * 3);
    for (size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 3) {
        p.rgb[j] = rgba[i];
        p.rgb[j + 1] = rgba[i + 1];
        p.rgb[j + 2] = rgba[i + 2];
    }
    return p;
}

}  // namespace frontend
