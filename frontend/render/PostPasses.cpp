/*
 * Keeps an offscreen colour and depth picture, redraws a camera's rectangle of it through the
 * enabled effects on that camera's object, and copies the finished picture to an output
 * framebuffer. Resize has to come first, since it sets the size the targets are made with and the
 * texture coordinates are divided by. After that a frame runs BindScene, the camera's drawing,
 * Apply, and finally Present. Inside Apply each effect reads a copy of the scene and writes back
 * into the scene, so the next effect works on its result. Construction, destruction and each call
 * in between need the GL context to be current.
 */
#include "frontend/render/PostPasses.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "framework/effects/BloomOptimized.h"
#include "framework/effects/Blur.h"
#include "framework/effects/ColorGlowFilter.h"
#include "framework/effects/NightVisionFilter.h"
#include "framework/effects/NoiseFilter.h"
#include "framework/effects/VideoTapeFilter.h"
#include "frontend/render/GlProgram.h"
#include "frontend/render/ShaderSources.h"

namespace frontend {

namespace {
// These numbers reach the shader as uEffect and must agree with the literals kPassFragment
// compares against. Renumbering one side alone draws a different effect, and a number without a
// branch there draws the source unchanged.
enum Effect {
    kCopy = 0,
    kNightVision = 1,
    kVideoTape = 2,
    kNoise = 3,
    kColorGlow = 4,
    kBrightPass = 5,
    kBlurStep = 6,
    kAdd = 7
};
}  // namespace

// The six points are two triangles covering the unit square. kPassVertex stretches them to clip
// space (0 becomes -1, 1 becomes +1), so one draw fills whatever viewport Pass has set.
PostPasses::PostPasses() {
    program_ = std::make_unique<GlProgram>(glsl::kPassVertex, glsl::kPassFragment);
    const float unit[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
    // Location 0 is aPosition in kPassVertex. The vertex array records this attribute together
    // with its buffer, so Apply only has to bind vao_ before drawing.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

// Defined here rather than in the header because the unique_ptr needs the complete GlProgram type
// to delete it.
PostPasses::~PostPasses() {
    for (Target* t : {&scene_, &a_, &b_, &c_}) Free(*t);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

// Resetting the handles to 0 makes a second Free harmless and lets a zero fbo mean "not made yet",
// which Apply tests before using the scratch targets.
void PostPasses::Free(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.texture) glDeleteTextures(1, &t.texture);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

// Takes its size from w_ and h_, so those must be set before the call. Whatever the target held is
// freed first, and framebuffer 0 is bound on return, so callers must bind the target they want to
// draw into.
void PostPasses::Make(Target& t, bool withDepth) {
    Free(t);
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter expects mipmaps, without
    // which the texture would be incomplete. Linear filtering also lets the blur step average
    // neighbouring texels with one fetch.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur and glow sample beside the current pixel. Clamping stops them from pulling in colour
    // from the opposite edge of the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    // Only the target the cameras draw into asks for depth; the effect passes run with the depth
    // test off.
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w_, h_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void PostPasses::Resize(int w, int h) {
    // A minimised window may report 0. At least one pixel keeps the attachments valid and the
    // divisions by w_ and h_ in Apply defined.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == w_ && h == h_ && scene_.fbo) return;
    w_ = w;
    h_ = h;
    Make(scene_, true);
    // The scratch pictures are made on first use: most frames run no effect.
    for (Target* t : {&a_, &b_, &c_}) Free(*t);
}

void PostPasses::BindScene() const {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
}

// Copies the current camera rectangle to the same place in the other target. The blit takes
// corners, not sizes: a rectangle at 960, 0 of 960 x 540 runs from (960, 0) to (1920, 540). Blits
// obey the scissor test, which is why Apply turns it off beforehand.
void PostPasses::Copy(const Target& from, const Target& to) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
    glBlitFramebuffer(vx_, vy_, vx_ + vw_, vy_ + vh_, vx_, vy_, vx_ + vw_, vy_ + vh_,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Expects the program, the vertex array and the effect's uniforms to be set already by Apply.
// Source and dest must be different targets, because sampling a texture while drawing into it is
// undefined in GL. The source goes to texture unit 0, and that unit stays active on return.
void PostPasses::Pass(int effect, const Target& source, const Target& dest) {
    glBindFramebuffer(GL_FRAMEBUFFER, dest.fbo);
    glViewport(vx_, vy_, vw_, vh_);
    glUniform1i((*program_)["uEffect"], effect);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

int PostPasses::Apply(const engine::GameObject& obj, int x, int y, int w, int h, float time) {
    using namespace framework;
    std::vector<const CameraEffect*> effects;
    for (const auto& c : obj.components()) {
        // The component order decides the result: noise before blur gives softened grain, blur
        // before noise leaves the grain sharp.
        auto* e = dynamic_cast<const CameraEffect*>(c.get());
        if (e && e->enabled()) effects.push_back(e);
    }
    // Leaves before any GL state is touched, so a camera without effects costs no passes and no
    // scratch targets.
    if (effects.empty()) return 0;
    for (Target* t : {&a_, &b_, &c_})
        if (!t->fbo) Make(*t, false);
    // Copy and Pass read the rectangle from these members, so they must be set before the loop.
    vx_ = x, vy_ = y, vw_ = w, vh_ = h;
    // A full-screen triangle must replace each pixel of the rectangle, so nothing may reject or
    // mix it. These three stay off after the return; later drawing that needs them has to enable
    // them again.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    GlProgram& p = *program_;
    // glUniform calls write to the program in use, so this has to precede all of them.
    p.Use();
    glBindVertexArray(vao_);
    glUniform1i(p["uSource"], 0);
    glUniform1i(p["uSecond"], 1);
    glUniform2f(p["uTexel"], 1.f / static_cast<float>(w_), 1.f / static_cast<float>(h_));
    // The camera's rectangle as fractions of the whole picture, which is what texture coordinates
    // need. In a 1920 x 1080 picture, a camera at 960, 0 of 960 x 540 gives (0.5, 0, 0.5, 0.5).
    glUniform4f(p["uViewport"], static_cast<float>(x) / static_cast<float>(w_),
                static_cast<float>(y) / static_cast<float>(h_),
                static_cast<float>(w) / static_cast<float>(w_),
                static_cast<float>(h) / static_cast<float>(h_));
    glUniform1f(p["uTime"], time);
    int passes = 0;
    auto tint = [&](engine::Color c) { glUniform4f(p["uTint"], c.r, c.g, c.b, c.a); };
    for (const CameraEffect* e : effects) {
        // The effect will write scene_, so it needs its input elsewhere. Taking the copy anew for
        // each effect is what carries the earlier effects' results forward.
        Copy(scene_, a_);
        if (auto* nv = dynamic_cast<const NightVisionFilter*>(e)) {
            tint(nv->tint);
            glUniform1f(p["uA"], nv->brightness);
            glUniform1f(p["uB"], nv->vignette);
            Pass(kNightVision, a_, scene_), ++passes;
        } else if (auto* vt = dynamic_cast<const VideoTapeFilter*>(e)) {
            glUniform1f(p["uA"], vt->intensity);
            glUniform1f(p["uB"], vt->jitter);
            Pass(kVideoTape, a_, scene_), ++passes;
        } else if (auto* nf = dynamic_cast<const NoiseFilter*>(e)) {
            glUniform1f(p["uA"], nf->grainIntensity);
            glUniform1f(p["uB"], nf->scratchIntensity);
            Pass(kNoise, a_, scene_), ++passes;
        } else if (auto* cg = dynamic_cast<const ColorGlowFilter*>(e)) {
            tint(cg->glowColor);
            glUniform1f(p["uIntensity"], cg->intensity);
            Pass(kColorGlow, a_, scene_), ++passes;
        } else if (auto* bl = dynamic_cast<const Blur*>(e)) {
            const Target* from = &a_;
            // At least one step is needed, since it is the last step that writes the scene.
            int n = std::clamp(bl->iterations, 1, 10);
            for (int i = 0; i < n; ++i) {
                // Steps alternate between a_ and b_ so that none reads its own target, and the
                // last one lands in the scene. With three iterations the path is a_ to b_, b_ to
                // a_, a_ to scene_; with one it is a_ to scene_.
                const Target* to = i == n - 1 ? &scene_ : (from == &a_ ? &b_ : &a_);
                // The spread grows with each step, and the shader adds half a texel. A blurSpread
                // of 0.6 samples 0.5, 1.1 and 1.7 texels away in the first three steps.
                glUniform1f(p["uSpread"], static_cast<float>(i) * bl->blurSpread);
                Pass(kBlurStep, *from, *to), ++passes;
                from = to;
            }
        } else if (auto* bo = dynamic_cast<const BloomOptimized*>(e)) {
            glUniform1f(p["uA"], bo->threshold);
            // Subtracts the threshold from each colour channel and keeps what remains above zero
            // in b_. The untouched picture stays in a_ for the final add.
            Pass(kBrightPass, a_, b_), ++passes;
            int n = std::clamp(bo->blurIterations, 1, 4);
            // Each round goes b_ to c_ and back, so the blurred light is in b_ however many rounds
            // run. With blurSize 1 the spreads are 1 and 2 in the first round, then 2 and 3. Four
            // rounds make ten passes in all with the bright pass and the add.
            for (int i = 0; i < n; ++i) {
                glUniform1f(p["uSpread"], bo->blurSize * static_cast<float>(1 + i));
                Pass(kBlurStep, b_, c_);
                glUniform1f(p["uSpread"], bo->blurSize * static_cast<float>(2 + i));
                Pass(kBlurStep, c_, b_);
                passes += 2;
            }
            glUniform1f(p["uIntensity"], bo->intensity);
            // uSecond samples unit 1, so the unblurred picture is bound there. Pass selects unit 0
            // for its own source and leaves this binding alone; the shader then outputs a_ plus b_
            // times uIntensity.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, a_.texture);
            Pass(kAdd, b_, scene_), ++passes;
            // Pass left unit 0 active, so unit 1 must be selected again to clear it. Otherwise a_
            // would stay bound there while later effects use it as a target.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE0);
        }
    }
    glBindVertexArray(0);
    // The scene is bound again, so further drawing goes into the picture and not into the last
    // blit or pass target.
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    return passes;
}

// Copies the whole picture pixel for pixel, without scaling, and colour only. The output stays
// bound for reading and drawing, so whatever is drawn next lands on top of it.
void PostPasses::Present(unsigned output) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, output);
}

}  // namespace frontend
