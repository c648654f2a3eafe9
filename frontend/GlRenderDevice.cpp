#include "frontend/GlRenderDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Screen.h"
#include "frontend/PrimitiveMeshes.h"

namespace frontend {

using engine::Color;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr int kMaxLights = 8;
constexpr float kAmbient = 0.22f;

const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Unlit, or diffuse with an ambient floor and up to 8 lights: w of a light's position is 0 for
// a directional light (xyz: the direction towards it), 1 for a point or spot light.
const char* const kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform int uUnlit;
uniform float uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];  // rgb: colour times intensity, a: range
out vec4 fragColor;
void main() {
    if (uUnlit != 0) { fragColor = uColor; return; }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = vec3(uAmbient);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight;
        float falloff = 1.0;
        if (uLightPosition[i].w == 0.0) {
            toLight = uLightPosition[i].xyz;
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float dist = length(d);
            toLight = d / max(dist, 1e-4);
            float k = clamp(1.0 - dist / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
            falloff = k * k;
        }
        light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * falloff;
    }
    fragColor = vec4(uColor.rgb * light, uColor.a);
}
)";

const char* const kFlatVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform vec4 uRect;  // x y w h in pixels, origin top left
uniform vec2 uScreen;
void main() {
    vec2 p = uRect.xy + aPosition * uRect.zw;
    gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
const char* const kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

unsigned Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("a shader does not compile: ") + log);
    }
    return s;
}

unsigned Link(const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("a shader program does not link: ") + log);
    }
    return p;
}

GLint Loc(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

bool IsUnlit(const engine::Material* m) {
    if (!m || !m->shader()) return false;
    const std::string& n = m->shader()->name;
    return n.rfind("Unlit/", 0) == 0 || n.rfind("UI/", 0) == 0 || n.rfind("GUI/", 0) == 0;
}

}  // namespace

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
    float w = std::fabs(v[3]) > 1e-12f ? v[3] : 1e-12f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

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
        r.m[12 + row] = -Vec3::Dot(rows[row], position);
    }
    return r;
}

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

Mat4 OrthographicMatrix(float size, float aspect, float n, float f) {
    Mat4 r;
    r.m[0] = 1.f / (size * aspect);
    r.m[5] = 1.f / size;
    r.m[10] = 2.f / (f - n);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Color StandInColor(const std::string& name) {
    if (name == "black") return Color::black();
    if (name == "white") return Color::white();
    return {0.5f, 0.5f, 0.5f, 1};
}

GlRenderDevice::GlRenderDevice() {
    litProgram_ = Link(kLitVertex, kLitFragment);
    flatProgram_ = Link(kFlatVertex, kFlatFragment);
    const float unit[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &rectVao_);
    glGenBuffers(1, &rectVbo_);
    glBindVertexArray(rectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, rectVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

GlRenderDevice::~GlRenderDevice() {
    for (auto& [name, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteVertexArrays(1, &rectVao_);
    glDeleteBuffers(1, &rectVbo_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(flatProgram_);
}

const GlRenderDevice::GpuMesh& GlRenderDevice::MeshFor(const engine::Mesh* mesh) {
    std::string key = mesh && mesh->primitive ? mesh->name : "";
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    MeshData data = BuildPrimitive(key);
    GpuMesh g;
    g.indexCount = static_cast<int>(data.indices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return meshes_.emplace(key, g).first->second;
}

void GlRenderDevice::BeginFrame() {
    clearedThisFrame_ = false;
    drawCalls_ = 0;
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderDevice::RenderCamera(const engine::Camera& cam) {
    const engine::Rect& r = cam.rect;
    int x = static_cast<int>(std::lround(std::clamp(r.x, 0.f, 1.f) * width_));
    int y = static_cast<int>(std::lround(std::clamp(r.y, 0.f, 1.f) * height_));
    int w = static_cast<int>(std::lround(std::clamp(r.x + r.width, 0.f, 1.f) * width_)) - x;
    int h = static_cast<int>(std::lround(std::clamp(r.y + r.height, 0.f, 1.f) * height_)) - y;
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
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
    float n = std::max(cam.nearClipPlane, 1e-3f), f = std::max(cam.farClipPlane, n + 1e-3f);
    Mat4 proj = cam.orthographic ? OrthographicMatrix(cam.orthographicSize, aspect, n, f)
                                 : PerspectiveMatrix(cam.fieldOfView, aspect, n, f);
    Mat4 viewProj = proj * ViewMatrix(ct.position(), ct.rotation());

    auto* scene = engine::Runtime::Current().TryGet<engine::RenderScene>();
    if (!scene) return;
    // Lights of the scene: directional ones first, as they light everything.
    float lightPos[kMaxLights * 4] = {}, lightCol[kMaxLights * 4] = {};
    int lights = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& l : scene->lights) {
            if (!l || !l->isActiveAndEnabled() || lights == kMaxLights) continue;
            bool directional = l->type == engine::LightType::Directional;
            if (directional != (pass == 0)) continue;
            const engine::Transform& lt = l->transform();
            Vec3 p = directional ? -lt.forward() : lt.position();
            float* lp = lightPos + lights * 4;
            float* lc = lightCol + lights * 4;
            lp[0] = p.x, lp[1] = p.y, lp[2] = p.z, lp[3] = directional ? 0.f : 1.f;
            lc[0] = l->color.r * l->intensity, lc[1] = l->color.g * l->intensity;
            lc[2] = l->color.b * l->intensity, lc[3] = l->range;
            ++lights;
        }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(litProgram_);
    glUniformMatrix4fv(Loc(litProgram_, "uViewProjection"), 1, GL_FALSE, viewProj.m);
    glUniform1f(Loc(litProgram_, "uAmbient"), kAmbient);
    glUniform1i(Loc(litProgram_, "uLightCount"), lights);
    glUniform4fv(Loc(litProgram_, "uLightPosition"), kMaxLights, lightPos);
    glUniform4fv(Loc(litProgram_, "uLightColor"), kMaxLights, lightCol);
    GLint modelLoc = Loc(litProgram_, "uModel"), normalLoc = Loc(litProgram_, "uNormalMatrix"),
          colorLoc = Loc(litProgram_, "uColor"), unlitLoc = Loc(litProgram_, "uUnlit");

    const uint32_t mask = cam.cullingMask;
    for (const engine::Ref<engine::MeshRenderer>& ref : scene->renderers) {
        const engine::MeshRenderer* mr = ref.get();
        if (!mr || !mr->isActiveAndEnabled() || !(mask & (1u << mr->layer()))) continue;
        const engine::GameObject& obj = mr->gameObject();
        const auto* filter = obj.GetComponent<engine::MeshFilter>();
        if (!filter) continue;
        const engine::Mesh* mesh = filter->sharedMesh();
        const GpuMesh& gm = MeshFor(mesh);
        const engine::Transform& t = mr->transform();
        Vec3 scale = t.lossyScale();
        // A mesh asset without its geometry yet is drawn as its bounding box.
        if (mesh && !mesh->primitive) scale = Vec3::Scale(scale, mesh->size);
        Quat rot = t.rotation();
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
        glUniform1i(unlitLoc, IsUnlit(mat) ? 1 : 0);
        glBindVertexArray(gm.vao);
        glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderDevice::DrawRect(engine::Rect r, Color c) {
    glUniform4f(Loc(flatProgram_, "uRect"), r.x, r.y, r.width, r.height);
    glUniform4f(Loc(flatProgram_, "uColor"), c.r, c.g, c.b, c.a);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls_;
}

void GlRenderDevice::DrawOverlay(const engine::GuiState& gui) {
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flatProgram_);
    // The overlay is laid out on the game's screen, which a resolution change can make smaller
    // than the drawable; it is stretched over the whole drawable as a phone scales its output.
    const engine::ScreenState& screen = engine::Screen::state();
    glUniform2f(Loc(flatProgram_, "uScreen"), static_cast<float>(std::max(screen.width, 1)),
                static_cast<float>(std::max(screen.height, 1)));
    glBindVertexArray(rectVao_);
    for (const engine::GuiDraw& d : gui.frameDraws) {
        Color c = d.color;
        switch (d.kind) {
            case engine::GuiDraw::Kind::Texture: {
                Color t = StandInColor(d.texture);
                DrawRect(d.rect, {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a});
                break;
            }
            case engine::GuiDraw::Kind::Box:
            case engine::GuiDraw::Kind::Button:
                // The default skin's dark translucent panel.
                DrawRect(d.rect, {0.1f * c.r, 0.1f * c.g, 0.1f * c.b, 0.6f * c.a});
                break;
            case engine::GuiDraw::Kind::Label:
                // Text needs the font renderer.
                break;
        }
    }
    glBindVertexArray(0);
}

std::vector<uint8_t> GlRenderDevice::ReadPixels() const {
    std::vector<uint8_t> px(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows start at the bottom.
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
    return px;
}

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
