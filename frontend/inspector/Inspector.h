#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace frontend {

// The developer's inspector over the game in the window (Dear ImGui), shown and hidden with F1:
// the scene tree, the selected object's components with their described fields (read from the
// class descriptors every frame, and edited in place), the sequences each component runs, the
// tail of the trace and the frame time. While it is shown it takes the mouse and the keyboard
// it wants; the game gets the rest.
class Inspector {
  public:
    // Needs the window's current OpenGL ES 3.0 context.
    Inspector(SDL_Window* window, void* glContext, engine::Runtime& run);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // F1 toggles; true when the event is the inspector's and must not reach the game.
    bool Handle(const SDL_Event& e);
    // Draws over the frame when shown; `frameSeconds` is the frame's real time.
    void Draw(double frameSeconds);
    bool shown() const { return shown_; }

  private:
    void SceneTree();
    void Components();
    void TraceTail();

    engine::Runtime& run_;
    bool shown_ = false;
    engine::Ref<engine::GameObject> selected_;  // null once the object is gone
    std::deque<std::string> trace_;             // the latest trace lines
    double frameAverage_ = 0;
    char edit_[256] = {};
    std::string editing_;  // "component/field" being edited
};

}  // namespace frontend
