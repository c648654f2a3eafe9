#pragma once
// The test support layer, runner part: fixture content, temporary folders, probe components and
// in-process runs of play scripts.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Runner.h"
#include "support/World.h"

// Helpers for the runner's tests: fixture content, temporary folders, in-process runs.

namespace apptest {

inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "app" / "fixtures" / name;
}

// A folder removed with the object.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nt-apptest-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        auto p = path_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

  private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A test-only component for the probe fixture: answers taps, clicks and calls with log lines and
// prefs the scripts can check.
class TapProbe : public engine::Behaviour {
  public:
    void Awake() {
        engine::Log::Info("awake " + gameObject().name + " mark " +
                          std::to_string(engine::Prefs::GetInt("mark")));
    }
    void OnMouseDown() {
        engine::Prefs::SetInt("taps", engine::Prefs::GetInt("taps") + 1);
        engine::Log::Info("tapped " + gameObject().name);
    }
    void OnMouseUp() { engine::Log::Info("released " + gameObject().name); }
    void Click() { engine::Log::Info("clicked " + gameObject().name); }
    void Mark(int v) { engine::Prefs::SetInt("mark", v); }
    void Scale(float f) { engine::Prefs::SetFloat("scale", f); }
    void Say(std::string s) { engine::Log::Info("say " + s); }
    void GoTo(std::string scene) { engine::SceneManager::LoadScene(scene); }
    void Leave() { engine::Application::Quit(); }
    void Complain() { engine::Log::Error("probe complains"); }

    static void Describe(engine::ClassBuilder<TapProbe>& c) {
        c.method("Click", &TapProbe::Click)
            .method("Mark", &TapProbe::Mark)
            .method("Scale", &TapProbe::Scale)
            .method("Say", &TapProbe::Say)
            .method("GoTo", &TapProbe::GoTo)
            .method("Leave", &TapProbe::Leave)
            .method("Complain", &TapProbe::Complain);
    }
};

// Logs the input it sees each frame, with the frame number.
class InputProbe : public engine::Behaviour {
  public:
    void Update() {
        std::string f =
            " at frame " + std::to_string(engine::Application::Current().time().frameCount);
        if (engine::Input::GetKeyDown(engine::KeyCode::E)) engine::Log::Info("E down" + f);
        if (engine::Input::GetKeyUp(engine::KeyCode::E)) engine::Log::Info("E up" + f);
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            engine::Touch t = engine::Input::GetTouch(i);
            if (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Moved ||
                t.phase == engine::TouchPhase::Ended)
                engine::Log::Info("touch " + std::to_string(t.fingerId) + " phase " +
                                  std::to_string(static_cast<int>(t.phase)) + " at " +
                                  std::to_string(static_cast<int>(t.position.x)) + "," +
                                  std::to_string(static_cast<int>(t.position.y)) + f);
        }
        float tilt = engine::Input::GetAxis("Tilt");
        if (tilt != lastTilt_) engine::Log::Info("Tilt " + std::to_string(tilt) + f);
        lastTilt_ = tilt;
    }

  private:
    float lastTilt_ = 0;
};

// Logs the screen it sees when it wakes, so a test can tell what start-up code would read.
class ScreenProbe : public engine::Behaviour {
  public:
    void Awake() {
        engine::Resolution r = engine::Screen::currentResolution();
        engine::Log::Info("screen " + std::to_string(engine::Screen::width()) + "x" +
                          std::to_string(engine::Screen::height()) + " resolution " +
                          std::to_string(r.width) + "x" + std::to_string(r.height));
    }
};

// Logs what passes through its trigger, with the frame number.
class TriggerProbe : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) { Say("enters", other); }
    void OnTriggerExit(engine::Collider& other) { Say("leaves", other); }

  private:
    void Say(const char* what, engine::Collider& other) {
        engine::Log::Info(other.gameObject().name + " " + what + " " + gameObject().name +
                          " at frame " +
                          std::to_string(engine::Application::Current().time().frameCount));
    }
};

inline void RegisterProbe() {
    engine::Registry().Register<TapProbe>("TapProbe");
    engine::Registry().Register<InputProbe>("InputProbe");
    engine::Registry().Register<ScreenProbe>("ScreenProbe");
    engine::Registry().Register<TriggerProbe>("TriggerProbe");
}

struct Outcome {
    runner::RunResult result;
    std::string out, err;
};

// Plays `script` in process against the probe fixture (or `content`) on a fresh data folder.
inline Outcome Play(const std::string& script, runner::RunOptions opts = {},
                    const std::filesystem::path& content = Fixture("probe")) {
    RegisterProbe();
    TempDir data;
    opts.contentDir = content;
    if (opts.dataDir.empty()) opts.dataDir = data.path();
    opts.script = runner::PlayScript::Parse(script, "s.play");
    std::ostringstream out, err;
    Outcome o;
    o.result = runner::RunGame(opts, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

}  // namespace apptest
