#pragma once
// A story moment in a scene of its own: named objects (links by name), the assets the members
// play, and the times objects were shown and hidden, relative to the scene's start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/shared/FadeInOut.h"
#include "support/Game.h"

namespace storytest {

using namespace engine;

struct Obj {
    std::string name;
    bool active = false;
    std::string components = "";  // JSON objects, comma separated
    std::string parent = "";      // the name of an object listed before it
};

inline constexpr const char* kAssets = R"({
  "audio": [{"name": "moan", "length": 3}, {"name": "creak", "length": 1.5}],
  "textures": [{"name": "black", "size": [4, 4]}],
  "animations": [
    {"name": "text_open", "length": 1, "curves": [{"property": "localScale.y", "keys": [[0, 0], [1, 1]]}]},
    {"name": "text_close", "length": 1, "curves": [{"property": "localScale.y", "keys": [[0, 1], [1, 0]]}]},
    {"name": "lid_open", "length": 2, "curves": [{"property": "localRotation.x", "keys": [[0, 0], [2, 90]]}]}
  ],
  "controllers": [{"name": "walk", "layers": [{"name": "Base Layer", "default": "Walk",
                   "states": [{"name": "Walk", "length": 2, "loop": true}]}]}],
  "movies": [{"name": "ed_1024_512kb.mp4", "length": 2}, {"name": "short.mp4", "length": 1}]
})";

inline std::string SceneJson(const std::vector<Obj>& objects) {
    // Children go inside their parents; parents are listed first.
    std::function<std::string(const Obj&)> write = [&](const Obj& o) {
        std::string s = "{\"id\": \"" + o.name + "\", \"name\": \"" + o.name +
                        "\", \"active\": " + (o.active ? "true" : "false") + ", \"components\": [" +
                        o.components + "], \"children\": [";
        bool first = true;
        for (const Obj& c : objects)
            if (c.parent == o.name) {
                s += (first ? "" : ", ") + write(c);
                first = false;
            }
        return s + "]}";
    };
    std::string s = "{\"objects\": [";
    bool first = true;
    for (const Obj& o : objects)
        if (o.parent.empty()) {
            s += (first ? "" : ", ") + write(o);
            first = false;
        }
    return s + "]}";
}

class StoryRig {
  public:
    explicit StoryRig(const std::vector<Obj>& objects)
        : c_(test::Scenes{{"Main", SceneJson(objects)}, {"LoadLevel3", R"({"objects": []})"}}) {
        c_.Write("assets.json", kAssets);
        test::RegisterGameClasses();
        w_ = std::make_unique<test::TestWorld>(Application::Options{c_.dir(), {}});
        EXPECT_TRUE(w_->app().Boot("Main")) << test::LogText(w_->log());
        start_ = w_->time();
    }

    test::TestWorld& w() { return *w_; }
    GameObject& operator[](const std::string& name) { return test::RequireObject(w_->app(), name); }
    bool Has(const std::string& name) { return test::ObjectNamed(w_->app(), name) != nullptr; }
    // Seconds since the scene started.
    double now() const { return w_->time() - start_; }
    void RunTo(double t) {
        if (t > now()) w_->RunFor(t - now());
    }
    // When the object was last shown or hidden (seconds after the start); -1 when never.
    double Last(std::string_view kind, const std::string& path) const {
        double at = -1;
        for (const auto& e : w_->trace().OfKind(kind))
            if (e.subject == path) at = e.time - start_;
        return at;
    }
    std::vector<double> Times(std::string_view kind, const std::string& path) const {
        std::vector<double> out;
        for (const auto& e : w_->trace().OfKind(kind))
            if (e.subject == path) out.push_back(e.time - start_);
        return out;
    }
    bool ColliderOn(const std::string& name) {
        return (*this)[name].GetComponent<Collider>()->enabled();
    }
    bool CameraOn(const std::string& name) {
        return (*this)[name].GetComponent<Camera>()->enabled();
    }
    std::string Log() const { return test::LogText(w_->log()); }

  private:
    test::ContentFolder c_;
    std::unique_ptr<test::TestWorld> w_;
    double start_ = 0;
};

// One frame's slack on each of the waits before a step.
inline constexpr double kSlack = 0.2;

// Shorthands for the scene's parts.
inline std::string Link(const std::string& field, const std::string& id) {
    return ", \"" + field + "\": \"" + id + "\"";
}
inline std::string Links(const std::vector<std::string>& fields) {
    std::string s;
    for (const auto& f : fields) s += Link(f, f);
    return s;
}
inline constexpr const char* kCollider = R"({"type": "BoxCollider"})";
inline constexpr const char* kCamera = R"({"type": "Camera"})";
inline constexpr const char* kAnimation = R"({"type": "Animation", "playAutomatically": false})";
inline constexpr const char* kAudio = R"({"type": "AudioSource", "playOnAwake": false})";
inline constexpr const char* kAnimator =
    R"({"type": "Animator", "controller": "walk", "enabled": false})";

}  // namespace storytest
