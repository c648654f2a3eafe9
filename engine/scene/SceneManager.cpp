/*
 * Queues scene loads and replaces the running scene at the end of a frame. The static calls reach
 * the manager through Runtime and pass a name to RequestLoad or RequestLoadAsync, which check it
 * against the build list and append a Request. EndOfFrame works on the front request, building it
 * with Build and handing the result to Switch, while LoadNow does both at once without the queue.
 * The new scene is fully built before the old one is destroyed.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

// Defined here because Request owns a BuiltScene, which the header only forward-declares and which
// must be complete to be destroyed.
SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() {
    return Runtime::Current().Get<SceneManager>();
}

bool SceneManager::LoadScene(const std::string& name) {
    return Get().RequestLoad(name);
}

bool SceneManager::LoadScene(int buildIndex) {
    auto& p = Runtime::Current().Get<Project>();
    // With three scenes on the list, 0 to 2 are accepted, while 3 and -1 are refused.
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= p.buildList.size()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: it is not on the build list");
        return false;
    }
    return Get().RequestLoad(p.buildList[static_cast<size_t>(buildIndex)].name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Get().RequestLoadAsync(name);
}

SceneInfo SceneManager::GetActiveScene() {
    return Get().active_;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Runtime::Current().Get<Project>().buildList.size());
}

static bool OnBuildList(const std::string& name) {
    // Only names on the build list are loaded; a name never becomes a path.
    if (Runtime::Current().Get<Project>().FindScene(name)) return true;
    Log::Error("Scene '" + name + "' couldn't be loaded: it is not on the build list");
    return false;
}

bool SceneManager::RequestLoad(const std::string& name) {
    if (!OnBuildList(name)) return false;
    queue_.push_back({name, nullptr, nullptr, 0});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!OnBuildList(name)) {
        // A refused load still returns an operation, already done, so a caller can wait on it and
        // then read `failed`.
        op->failed = true;
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    queue_.push_back({name, op, nullptr, 0});
    return op;
}

bool SceneManager::switchPending() const {
    return !queue_.empty();
}

static std::unique_ptr<BuiltScene> Build(const std::string& name) {
    Runtime& app = Runtime::Current();
    // The entry is used unchecked, so callers must have passed the name through OnBuildList first.
    const BuildEntry* e = app.Get<Project>().FindScene(name);
    try {
        return BuildScene(app.Get<Project>().contentDir / e->file, name, app.Get<AssetDatabase>(),
                          app.Get<Project>());
    } catch (const SceneError& err) {
        // A bad scene leaves the running one in place.
        Log::Error(std::string("Scene '") + name + "' couldn't be loaded: " + err.what());
        return nullptr;
    }
}

void SceneManager::EndOfFrame() {
    // Requests are served in order; one switch per frame.
    while (!queue_.empty()) {
        Request& r = queue_.front();
        if (r.op) {
            // The first frame only reports 0.3, the second builds and reports 0.9, and from the
            // third on the switch waits for allowSceneActivation. Requests queued behind a held
            // one wait with it.
            ++r.framesWaited;
            if (r.framesWaited == 1) {
                r.op->progress = 0.3f;
                return;
            }
            if (r.framesWaited == 2) {
                r.built = Build(r.name);
                if (!r.built) {
                    r.op->failed = r.op->isDone = true;
                    r.op->progress = 1;
                    queue_.erase(queue_.begin());
                    continue;
                }
                r.op->progress = 0.9f;
                return;
            }
            if (!r.op->allowSceneActivation) return;
        } else {
            r.built = Build(r.name);
            if (!r.built) {
                queue_.erase(queue_.begin());
                continue;
            }
        }
        // Taken off the queue first: code run by Switch may request another load, and that push
        // could move the storage `r` refers to.
        Request taken = std::move(r);
        queue_.erase(queue_.begin());
        Switch(taken);
        return;
    }
}

bool SceneManager::LoadNow(const std::string& name) {
    if (!OnBuildList(name)) return false;
    Request r{name, nullptr, Build(name), 0};
    if (!r.built) return false;
    return Switch(r);
}

bool SceneManager::Switch(Request& r) {
    Runtime& app = Runtime::Current();
    World& w = app.world();
    for (WorldSystem* s : w.systems()) s->BeforeSceneSwitch();
    if (active_.isLoaded) w.DestroyScene(active_.handle);
    SceneInfo info{r.name, nextHandle_++, app.Get<Project>().SceneIndex(r.name), true};
    // Set before Adopt, so code that runs while the objects are adopted already reads the new
    // scene and its settings.
    active_ = info;
    lastSettings_ = std::move(r.built->settings);
    w.SetCurrentScene(info.handle);
    Trace::Add("scene-loaded", r.name);
    w.Adopt(std::move(r.built->objects), info.handle);
    if (r.op) {
        r.op->progress = 1;
        r.op->isDone = true;
    }
    // Iterates over a copy, so a listener may add to or clear `sceneLoaded` while it runs.
    auto listeners = sceneLoaded;
    for (auto& l : listeners) l(active_);
    // Progress survives a crash from here on: what the old scene left and the new one's wake
    // wrote is on disk before the new scene's first frame.
    if (afterSwitch) afterSwitch();
    return true;
}

}  // namespace engine
