/*
 * Owns the services of one run and moves them on frame by frame. Construction creates the
 * services, settles the data folder and loads the project; Boot loads a first scene, and Tick then
 * runs each frame in a fixed order from time and input to the end-of-frame work. Static calls find
 * the run through a global pointer. The constructor saves the previous pointer and the destructor
 * puts it back, so nested applications have to be destroyed in reverse order of creation.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Registry.h"
#include "engine/register.h"
#include "engine/render/Render.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
Application* g_app = nullptr;

std::filesystem::path MakeTempDir() {
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("nighttape-" + std::to_string(rd()));
        std::error_code ec;
        // The result is false both for a name already taken and for an error; either way another
        // random name is tried, up to 100 times.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    throw std::runtime_error("cannot create a temporary data folder");
}
}  // namespace

Application::Application() : Application(Options{}) {}

Application::Application(Options opts) : opts_(std::move(opts)) {
    previous_ = g_app;
    // Set before the services exist, so code called further down can find this application but may
    // still meet null services.
    g_app = this;
    RegisterEngineClasses();
    ClassRegistry::Get().RunStaticResets();
    log_.echo = opts_.echoLog;
    time_.frameTime = opts_.frameTime;
    rng_.seed(opts_.seed);
    project_ = std::make_unique<Project>();
    assets_ = std::make_unique<AssetDatabase>();
    input_ = std::make_unique<InputState>();
    gui_ = std::make_unique<GuiState>();
    audio_ = std::make_unique<AudioState>();
    screen_ = std::make_unique<ScreenState>();
    quality_ = std::make_unique<QualityState>();
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>();
    if (opts_.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        // Marks the folder for deletion at the end of the run. A folder given by the caller is
        // left in place.
        ownsDataDir_ = true;
    } else {
        dataDir_ = opts_.dataDir;
    }
    if (!opts_.contentDir.empty()) {
        // Content errors are the caller's to report; the run cannot go on without a project.
        try {
            *project_ = Project::Load(opts_.contentDir);
            assets_->Load((opts_.contentDir / "assets.json").string());
        } catch (...) {
            // A constructor that throws gets no destructor call, so the temporary folder and the
            // global pointer have to be put right here.
            std::error_code ec;
            if (ownsDataDir_) std::filesystem::remove_all(dataDir_, ec);
            g_app = previous_;
            throw;
        }
        hasContent_ = true;
        input_->SetAxes(project_->axes);
        if (!project_->qualityNames.empty()) quality_->names = project_->qualityNames;
        // The level is forced into the list of names: with 3 names, 7 becomes 2 and -1 becomes 0.
        quality_->level =
            std::clamp(project_->qualityLevel, 0, static_cast<int>(quality_->names.size()) - 1);
        screen_->width = project_->screenWidth;
        screen_->height = project_->screenHeight;
        screen_->current = {screen_->width, screen_->height, 60};
    }
}

Application::~Application() {
    // Objects go before the services they might touch while being destroyed.
    world_.reset();
    // The world holds raw pointers to these two as systems, which is a further reason for it to go
    // first.
    nav_.reset();
    physics_.reset();
    // The preference file lies in the data folder, so its store goes before the folder is removed.
    prefs_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dataDir_, ec);
    }
    g_app = previous_;
}

Application& Application::Current() {
    if (!g_app) throw std::logic_error("no Application is running");
    return *g_app;
}
Application* Application::TryCurrent() {
    return g_app;
}

// The store is opened at the first use, so a run that never touches preferences does not open one.
PrefStore& Application::prefs() {
    if (!prefs_) prefs_ = std::make_unique<PrefStore>(dataDir_ / "prefs.sqlite");
    return *prefs_;
}

// The world steps physics only once something has asked for it here. The world gets a plain
// pointer while ownership stays with the application; nav below works the same way.
PhysicsWorld& Application::physics() {
    if (!physics_) {
        physics_ = std::make_unique<PhysicsWorld>();
        world_->AddSystem(physics_.get());
    }
    return *physics_;
}

NavWorld& Application::nav() {
    if (!nav_) {
        nav_ = std::make_unique<NavWorld>();
        world_->AddSystem(nav_.get());
    }
    return *nav_;
}

// An empty name picks the first scene of the build list, and an empty list is logged and gives
// false.
bool Application::Boot(const std::string& name) {
    std::string first = name;
    if (first.empty()) {
        if (project_->buildList.empty()) {
            Log::Error("the build list of project.json is empty");
            return false;
        }
        first = project_->buildList.front().name;
    }
    return scenes_->LoadNow(first);
}

// Only sets a flag: the current Tick runs to its end and saves the preferences, and the frame
// loops stop before the next one. Without an application it does nothing.
void Application::Quit() {
    if (g_app) g_app->quit_ = true;
}

std::string Application::persistentDataPath() {
    return Current().dataDir_.string();
}
int Application::targetFrameRate() {
    return Current().targetFrameRate_;
}
// The number is stored and traced, but Tick takes its frame length from time_.frameTime.
void Application::SetTargetFrameRate(int fps) {
    Current().targetFrameRate_ = fps;
    Trace::Add("frame-rate", std::to_string(fps));
}

void Application::RunFrames(int n) {
    for (int i = 0; i < n && !quit_; ++i) Tick();
}

void Application::RunFor(double seconds) {
    // The small slack absorbs rounding in the summed frame times. Ten frames of 0.1 add up to
    // slightly less than 1, so RunFor(1) would otherwise run an eleventh.
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end && !quit_) Tick();
}

void Application::DeliverPointers(const std::vector<InputEvent>& events) {
    // A press on a collider under the pointer taps that object.
    for (auto& e : events) {
        bool down = (e.kind == InputEvent::Kind::MouseDown && e.button == 0) ||
                    (e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Began);
        bool up = (e.kind == InputEvent::Kind::MouseUp && e.button == 0) ||
                  (e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Ended);
        if (!down && !up) continue;
        Camera* cam = Camera::main();
        if (!cam) continue;
        RaycastHit hit;
        Ray ray = cam->ScreenPointToRay(e.position);
        if (!physics().Raycast(ray, hit, cam->farClipPlane, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide))
            continue;
        GameObject& target = hit.collider->gameObject();
        if (down) Trace::Add("tap", target.Path());
        // A release goes to the collider under the pointer at that moment, which need not be the
        // one that was pressed.
        world_->SendMouse(target, down ? 0 : 1);
    }
}

// The GUI code runs several times a frame: once for layout, once for each pointer or key event,
// and once for repaint. Two such events make four passes.
void Application::RunOverlay(const std::vector<InputEvent>& events) {
    GuiState& g = *gui_;
    g.building.clear();
    g.passesThisFrame = 0;
    // Color and depth start afresh in each pass, so a setting left by one pass cannot leak into
    // the next.
    auto pass = [&](GuiEvent ev) {
        g.current = ev;
        g.color = Color::white();
        g.depth = 0;
        ++g.passesThisFrame;
        world_->RunOnGUI();
    };
    GuiEvent layout;
    layout.type = EventType::Layout;
    pass(layout);
    for (auto& e : events) {
        GuiEvent ev;
        // The overlay's origin is the top left corner.
        ev.mousePosition = {e.position.x, static_cast<float>(screen_->height) - e.position.y};
        switch (e.kind) {
            case InputEvent::Kind::MouseDown:
                ev.type = EventType::MouseDown;
                ev.button = e.button;
                break;
            case InputEvent::Kind::MouseUp:
                ev.type = EventType::MouseUp;
                ev.button = e.button;
                break;
            case InputEvent::Kind::Touch:
                // A touch is passed on as a mouse: any phase other than began or ended counts as a
                // drag.
                if (e.phase == TouchPhase::Began)
                    ev.type = EventType::MouseDown;
                else if (e.phase == TouchPhase::Ended)
                    ev.type = EventType::MouseUp;
                else
                    ev.type = EventType::MouseDrag;
                break;
            case InputEvent::Kind::KeyDown:
                ev.type = EventType::KeyDown;
                ev.keyCode = static_cast<int>(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                ev.type = EventType::KeyUp;
                ev.keyCode = static_cast<int>(e.key);
                break;
            default:
                // Inside the switch this continues the for loop, so other kinds of event cause no
                // pass.
                continue;
        }
        pass(ev);
    }
    GuiEvent repaint;
    repaint.type = EventType::Repaint;
    pass(repaint);
    // Lower depth is drawn last (in front); draws of equal depth keep their order.
    std::stable_sort(g.building.begin(), g.building.end(),
                     [](const GuiDraw& a, const GuiDraw& b) { return a.depth > b.depth; });
    // The finished list is replaced only here, after sorting, so during the passes frameDraws
    // still holds the previous frame's draws.
    g.frameDraws = std::move(g.building);
    g.building.clear();
}

void Application::Tick() {
    // Another application may be current; for this frame the static calls must reach this one
    // instead.
    Application* prev = g_app;
    g_app = this;
    if (beforeFrame) beforeFrame(*this);
    World& w = *world_;
    Scheduler& sched = w.scheduler();

    // 1. Time.
    TimeState& t = time_;
    double real = t.frameTime;
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    // A long frame is cut before scaling: 0.5 real seconds with a maximum of 0.1 and a scale of 2
    // give 0.2, while the unscaled time still moves by 0.5.
    t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    // The first frame supplies the starting value, so this must run before frameCount is raised.
    // Later frames weigh 80 to 20: an old 0.02 and a new 0.03 give 0.022.
    t.smoothDeltaTime =
        t.frameCount == 0 ? t.deltaTime : t.smoothDeltaTime * 0.8 + t.deltaTime * 0.2;
    ++t.frameCount;
    sched.SetNow(t.time, t.frameCount);

    // 2. Input, then taps on colliders.
    auto events = input_->BeginFrame(static_cast<float>(t.unscaledDeltaTime));
    // The overlay gets the same events in step 9, so one press can both tap a collider and reach
    // the GUI.
    DeliverPointers(events);

    // 3. Start.
    w.RunPendingStarts();

    // 4. Fixed steps.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        // Runs as many steps as fit. From fixedTime 0 with a step of 0.02 and a time of 0.05 there
        // are two, and the remaining 0.01 carries over to later frames.
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        w.RunFixedUpdate();
        // Systems step after the components' fixed update, so what those change counts in the same
        // step.
        for (WorldSystem* s : w.systems()) s->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        sched.ResumeFixedStep();
    }

    // 5. Update.
    w.RunUpdate();
    for (WorldSystem* s : w.systems()) s->AfterUpdate(t.deltaTime);

    // 6. Sequences and delayed calls.
    sched.ResumeDue(t.time, t.frameCount);
    sched.RunDueInvokes(t.time);

    // 7. LateUpdate, destroys.
    w.RunLateUpdate();
    // Runs before the cameras are gathered, so they are listed after these destroys. The second
    // flush below handles those that come due during the render hooks, the overlay and the
    // end-of-frame work.
    w.FlushDestroys(t.time);

    // 8. Cameras in depth order.
    auto cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Two separate loops: every camera gets its first hook before any camera gets its second.
    for (Camera* c : cams) w.RunRenderHooks(c->gameObject(), true);
    for (Camera* c : cams) w.RunRenderHooks(c->gameObject(), false);

    // 9. Overlay.
    RunOverlay(events);

    // 10. End of frame.
    sched.ResumeEndOfFrame();
    w.FlushDestroys(t.time);
    scenes_->EndOfFrame();
    sched.EndFrame();

    if (quit_ && prefs_) prefs_->Save();
    // Hands the pointer back to the application that was current before; if there was none, this
    // one stays current.
    g_app = prev ? prev : this;
}

// Prefs facade.
int Prefs::GetInt(const std::string& k) {
    // Like the other calls here, this throws when no application is running, and the first of them
    // to run opens the store.
    return Application::Current().prefs().GetInt(k);
}
float Prefs::GetFloat(const std::string& k) {
    return Application::Current().prefs().GetFloat(k);
}
std::string Prefs::GetString(const std::string& k) {
    return Application::Current().prefs().GetString(k);
}
void Prefs::SetInt(const std::string& k, int v) {
    Application::Current().prefs().SetInt(k, v);
    // Traced after the write, so a write that throws leaves no line.
    Trace::Add("pref-written", k, std::to_string(v));
}
void Prefs::SetFloat(const std::string& k, float v) {
    Application::Current().prefs().SetFloat(k, v);
    Trace::Add("pref-written", k, Value(v).ToString());
}
void Prefs::SetString(const std::string& k, const std::string& v) {
    Application::Current().prefs().SetString(k, v);
    // The quotes set the text "5" apart from the number 5 in the trace.
    Trace::Add("pref-written", k, "\"" + v + "\"");
}
bool Prefs::HasKey(const std::string& k) {
    return Application::Current().prefs().HasKey(k);
}
void Prefs::DeleteKey(const std::string& k) {
    Application::Current().prefs().DeleteKey(k);
    Trace::Add("pref-deleted", k);
}
void Prefs::Save() {
    Application::Current().prefs().Save();
}

}  // namespace engine
