#pragma once
// The offscreen picture the cameras draw into, and the full-screen passes of the camera
// filters and image effects over a camera's part of it.
#include <memory>

namespace engine {
class GameObject;
}

namespace frontend {

class GlProgram;

class PostPasses {
  public:
    PostPasses();
    ~PostPasses();
    PostPasses(const PostPasses&) = delete;
    PostPasses& operator=(const PostPasses&) = delete;

    // Makes the targets for a picture of w x h pixels (again only when the size changed).
    void Resize(int w, int h);
    // The cameras draw here.
    void BindScene() const;
    // The enabled effects on the camera's object, in component order, over the camera's
    // viewport (pixels). Returns the passes drawn.
    int Apply(const engine::GameObject& cameraObject, int x, int y, int w, int h, float time);
    // The picture to the framebuffer `output` (0: the window's).
    void Present(unsigned output) const;

  private:
    struct Target {
        unsigned fbo = 0, texture = 0, depth = 0;
    };
    void Make(Target& t, bool withDepth);
    void Free(Target& t);
    // One pass from `source` into `dest`'s viewport part.
    void Pass(int effect, const Target& source, const Target& dest);
    void Copy(const Target& from, const Target& to) const;

    std::unique_ptr<GlProgram> program_;
    unsigned vao_ = 0, vbo_ = 0;
    int w_ = 0, h_ = 0;
    int vx_ = 0, vy_ = 0, vw_ = 1, vh_ = 1;
    Target scene_, a_, b_, c_;
};

}  // namespace frontend
