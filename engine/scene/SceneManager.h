#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sequence/AsyncOperation.h"

namespace engine {

class GameObject;
class AssetDatabase;
struct Project;

struct SceneInfo {
    std::string name;
    int handle = 0;
    int buildIndex = -1;
    bool isLoaded = false;
};

struct BuiltScene;

// Loads scenes of the build list; the switch happens at the end of the frame.
class SceneManager {
  public:
    SceneManager();
    ~SceneManager();

    // Immediate form: the switch happens at the end of this frame. False (and a logged
    // error) when the name is not on the build list.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static SceneInfo GetActiveScene();
    static int sceneCountInBuildSettings();

    bool RequestLoad(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name);
    // Called at frame end: advances async loads and performs a requested switch.
    void EndOfFrame();
    // Builds and switches to `name` at once (start-up, tests). False on error.
    bool LoadNow(const std::string& name);
    bool switchPending() const;

    const SceneInfo& active() const { return active_; }
    // The "settings" object of the running scene's file, as JSON text (empty when none).
    const std::string& settings() const { return lastSettings_; }
    // Listeners called after a new scene has been woken.
    // Runs last in every switch, after the new scene woke and its listeners ran (the game's
    // composition root flushes the preference store here).
    std::function<void()> afterSwitch;
    std::vector<std::function<void(const SceneInfo&)>> sceneLoaded;

    static SceneManager& Get();

  private:
    struct Request {
        std::string name;
        std::shared_ptr<AsyncOperation> op;  // null for the immediate form
        std::unique_ptr<BuiltScene> built;
        int framesWaited = 0;
    };
    bool Switch(Request& r);
    std::vector<Request> queue_;
    SceneInfo active_;
    std::string lastSettings_;
    int nextHandle_ = 1;
};

}  // namespace engine
