#include "app/Runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include "app/ObjectLookup.h"
#include "app/StopSignals.h"
#include "app/TempFolder.h"
#include "engine/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/Project.h"
#include "framework/player/FirstPersonController.h"
#include "game/register.h"

namespace runner {

namespace {

constexpr double kTimeEpsilon = 1e-9;
constexpr double kPrefFloatTolerance = 1e-4;
constexpr int kTapFinger = 0;

const char* LogTypeName(engine::LogType t) {
    switch (t) {
        case engine::LogType::Error:
            return "error";
        case engine::LogType::Warning:
            return "warning";
        case engine::LogType::Info:
            return "info";
    }
    return "info";
}

engine::InputEvent MakeEvent(engine::InputEvent::Kind kind) {
    engine::InputEvent e{};
    e.kind = kind;
    return e;
}

engine::InputEvent TouchEvent(int id, engine::TouchPhase phase, engine::Vec2 at) {
    auto e = MakeEvent(engine::InputEvent::Kind::Touch);
    e.touchId = id;
    e.phase = phase;
    e.position = at;
    return e;
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string Position(engine::Vec3 p) {
    // Values that round to zero print as 0.00, never -0.00.
    auto shown = [](float v) { return std::abs(v) < 0.005f ? 0.f : v; };
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", shown(p.x), shown(p.y), shown(p.z));
}

std::string BuildListNames(const engine::Project& p) {
    std::string s;
    for (auto& b : p.buildList) s += (s.empty() ? "" : ", ") + b.name;
    return s.empty() ? "(empty)" : s;
}

// Plays the lines of one script against a running Application.
class Player {
  public:
    Player(engine::Application& app, const PlayScript& script, std::ostream& err, RunResult& result)
        : app_(app), script_(script), err_(err), result_(result) {}

    // Runs one line. False when the line ends the run (quit).
    bool Execute(const PlayLine& l) {
        app_.trace().Add("play", l.text);
        switch (l.op) {
            case PlayOp::Tap:
                Tap(l);
                break;
            case PlayOp::Click:
                Click(l);
                break;
            case PlayOp::KeyDown:
            case PlayOp::KeyUp: {
                auto e = MakeEvent(l.op == PlayOp::KeyDown ? engine::InputEvent::Kind::KeyDown
                                                           : engine::InputEvent::Kind::KeyUp);
                e.key = l.key;
                app_.input().Queue(e);
                break;
            }
            case PlayOp::Touch:
                app_.input().Queue(TouchEvent(l.touchId, l.phase, l.point));
                break;
            case PlayOp::Axis: {
                auto e = MakeEvent(engine::InputEvent::Kind::Axis);
                e.axis = l.name;
                e.value = l.number;
                app_.input().Queue(e);
                break;
            }
            case PlayOp::WalkTo:
                WalkTo(l);
                break;
            case PlayOp::Call:
                Call(l);
                break;
            case PlayOp::ExpectScene: {
                const std::string& now = app_.scenes().active().name;
                if (now != l.name)
                    Fail(l, "expected scene " + Quoted(l.name) + ", got " + Quoted(now));
                break;
            }
            case PlayOp::ExpectActive:
                ExpectActive(l);
                break;
            case PlayOp::ExpectPref:
                ExpectPref(l);
                break;
            case PlayOp::ExpectLog:
                if (!app_.log().Contains(l.name))
                    Fail(l, "expected a log line containing \"" + l.name + "\", got none in " +
                                std::to_string(app_.log().entries().size()) + " lines");
                break;
            case PlayOp::ExpectNear:
                ExpectNear(l);
                break;
            case PlayOp::SetPref:
                SetPref(l);
                break;
            case PlayOp::Quit:
                return false;
        }
        return true;
    }

    // Releases of last frame's taps, queued before the next frame.
    void QueueReleases() {
        for (auto& e : releases_) app_.input().Queue(e);
        releases_.clear();
    }

    void Fail(const PlayLine& l, const std::string& message) {
        ++result_.failed;
        err_ << script_.file << ":" << l.line << ": " << message << "\n";
        app_.trace().Add("play-failed", l.text, message);
    }

    // After each frame: ends the walk in progress once the player has arrived, or has come no
    // closer for kWalkBlockedAfter seconds.
    void FollowWalk() {
        if (!walk_) return;
        const PlayLine& l = *walk_->line;
        framework::FirstPersonController* fpc = walk_->controller.get();
        if (!fpc) {
            EndWalk();
            Fail(l,
                 l.text + ": the player's FirstPersonController was destroyed before it arrived");
            return;
        }
        const engine::Vec3 at = fpc->transform().position();
        const float distance = fpc->HorizontalDistanceTo(l.target);
        const double now = app_.time().unscaledTime;
        if (distance <= framework::FirstPersonController::kArriveDistance) {
            fpc->StopWalking();
            EndWalk();
            app_.trace().Add("walk-arrived", l.text, Position(at));
            return;
        }
        if (!fpc->walking()) {
            EndWalk();
            Fail(l, l.text + ": stopped at " + Position(at) + " before it arrived");
            return;
        }
        if (distance < walk_->closest - kWalkProgress) {
            walk_->closest = distance;
            walk_->lastProgress = now;
            return;
        }
        if (now - walk_->lastProgress < kWalkBlockedAfter - kTimeEpsilon) return;
        std::string why;
        if (!fpc->isActiveAndEnabled())
            why = " (its FirstPersonController is disabled or on an inactive object)";
        else if (!fpc->characterController)
            why = " (its FirstPersonController has lost its CharacterController)";
        else if (app_.time().timeScale <= 0)
            why = " (game time stands still: the time scale is 0)";
        fpc->StopWalking();
        EndWalk();
        Fail(l, l.text + ": blocked at " + Position(at) + why);
    }

    bool walking() const { return walk_.has_value(); }
    double walkEndedAt() const { return walkEndedAt_; }

    // A walk still going when the run ends never arrived.
    void AbandonWalk(const std::string& endReason) {
        if (!walk_) return;
        const PlayLine& l = *walk_->line;
        std::string at;
        if (auto* fpc = walk_->controller.get())
            at = " at " + Position(fpc->transform().position());
        EndWalk();
        Fail(l, fmt::format("{}: still walking{} when the run ended at {:.3f} s ({})", l.text, at,
                            app_.time().unscaledTime, endReason));
    }

  private:
    struct Walk {
        const PlayLine* line;
        engine::Ref<framework::FirstPersonController> controller;
        float closest;        // the least horizontal distance to the target so far
        double lastProgress;  // when it last came closer, real seconds
    };

    void EndWalk() {
        walk_.reset();
        walkEndedAt_ = app_.time().unscaledTime;
    }

    // The player is the active object tagged "Player"; its FirstPersonController does the
    // walking, frame by frame, through its CharacterController.
    void WalkTo(const PlayLine& l) {
        // A new walk replaces the one in progress, even when it cannot start.
        if (walk_) {
            if (auto* f = walk_->controller.get()) f->StopWalking();
            EndWalk();
        }
        const std::string& what = l.text;
        engine::GameObject* player = app_.world().FindWithTag("Player");
        if (!player) {
            Fail(l, what + ": expected an active object tagged \"Player\", got none");
            return;
        }
        std::string who = Quoted(player->Path());
        auto* fpc = player->GetComponent<framework::FirstPersonController>();
        if (!fpc) {
            Fail(l,
                 what + ": expected a FirstPersonController on the player " + who + ", got none");
            return;
        }
        if (!fpc->enabled()) {
            Fail(l, what + ": expected the FirstPersonController of " + who +
                        " to be enabled, got a disabled one");
            return;
        }
        engine::CharacterController* cc = fpc->characterController.get();
        if (!cc) {
            Fail(l, what +
                        ": expected a CharacterController linked to the FirstPersonController of " +
                        who + ", got none");
            return;
        }
        if (!cc->isActiveAndEnabled()) {
            Fail(l, what + ": expected the CharacterController on " +
                        Quoted(cc->gameObject().Path()) +
                        " to be enabled on an active object, got it switched off");
            return;
        }
        fpc->WalkTo(l.target);
        walk_ = Walk{&l, fpc, fpc->HorizontalDistanceTo(l.target), app_.time().unscaledTime};
    }

    void ExpectNear(const PlayLine& l) {
        engine::GameObject* obj = FindObject(app_.world(), l.name, true);
        if (!obj) {
            Fail(l, "expected an object " + Quoted(l.name) + ", got none in the running scenes");
            return;
        }
        const engine::Vec3 at = obj->transform().position();
        const float distance = (at - l.target).magnitude();
        if (!(distance <= l.number))
            Fail(l, fmt::format("expected {} within {} of ({}, {}, {}), got it at {}, {:.3f} away",
                                Quoted(obj->Path()), l.number, l.target.x, l.target.y, l.target.z,
                                Position(at), distance));
    }

    void Tap(const PlayLine& l) {
        engine::GameObject* obj = RequireActive(l);
        if (!obj) return;
        engine::Collider* collider = nullptr;
        for (auto* c : obj->GetComponents<engine::Collider>())
            if (c->enabled()) {
                collider = c;
                break;
            }
        if (!collider) {
            Fail(l, "expected an enabled collider on " + Quoted(obj->Path()) + " to tap, got " +
                        (obj->GetComponent<engine::Collider>() ? "only disabled ones" : "none"));
            return;
        }
        engine::Camera* cam = engine::Camera::main();
        if (!cam) {
            Fail(l, "expected a main camera (an enabled Camera tagged MainCamera) to tap " +
                        Quoted(obj->Path()) + " through, got none");
            return;
        }
        engine::Vec3 s = cam->WorldToScreenPoint(collider->worldCenter());
        int w = app_.screen().width, h = app_.screen().height;
        if (s.z <= 0) {
            Fail(l, "expected " + Quoted(obj->Path()) + " in front of camera " +
                        Quoted(cam->gameObject().Path()) + ", got it behind");
            return;
        }
        if (s.x < 0 || s.y < 0 || s.x > static_cast<float>(w) || s.y > static_cast<float>(h)) {
            Fail(l, fmt::format("expected {} on the {}x{} screen, got it at ({:.1f}, {:.1f})",
                                Quoted(obj->Path()), w, h, s.x, s.y));
            return;
        }
        // The engine sends the tap to whatever the ray hits first; say so when that is not the
        // target.
        engine::Vec2 at{s.x, s.y};
        engine::RaycastHit hit;
        bool any = app_.physics().Raycast(cam->ScreenPointToRay(at), hit, cam->farClipPlane,
                                          engine::Physics::DefaultRaycastLayers,
                                          engine::QueryTriggerInteraction::Collide);
        if (!any || &hit.collider->gameObject() != obj) {
            Fail(
                l,
                fmt::format(
                    "expected the tap at ({:.1f}, {:.1f}) to hit {}, got {}", at.x, at.y,
                    Quoted(obj->Path()),
                    any ? Quoted(hit.collider->gameObject().Path()) + " in front of it"
                        : std::string("nothing (beyond the far plane or on a layer taps ignore)")));
            return;
        }
        app_.input().Queue(TouchEvent(kTapFinger, engine::TouchPhase::Began, at));
        releases_.push_back(TouchEvent(kTapFinger, engine::TouchPhase::Ended, at));
    }

    // The UI toolkit's buttons answer "Click" with their click list.
    void Click(const PlayLine& l) {
        engine::GameObject* obj = RequireActive(l);
        if (!obj) return;
        if (!obj->SendMessage("Click", {}, engine::SendMessageOptions::DontRequireReceiver))
            Fail(l, "expected a component of " + Quoted(obj->Path()) +
                        " to answer Click (a UI button), got none");
    }

    void Call(const PlayLine& l) {
        engine::GameObject* obj = RequireActive(l);
        if (!obj) return;
        if (!obj->SendMessage(l.method, l.arg, engine::SendMessageOptions::DontRequireReceiver))
            Fail(l, "expected a component of " + Quoted(obj->Path()) + " with a method " +
                        l.method + (l.arg.empty() ? "" : " taking " + l.arg.ToString()) +
                        ", got none");
    }

    void ExpectActive(const PlayLine& l) {
        engine::GameObject* obj = FindObject(app_.world(), l.name, true);
        if (!obj) {
            Fail(l, "expected an object " + Quoted(l.name) + ", got none in the running scenes");
            return;
        }
        bool active = obj->activeInHierarchy();
        if (active != l.flag)
            Fail(l, "expected " + Quoted(obj->Path()) + " to be " +
                        (l.flag ? "active" : "inactive") + ", got " +
                        (active ? "active" : "inactive"));
    }

    void ExpectPref(const PlayLine& l) {
        engine::PrefStore& store = app_.prefs();
        std::string want = "expected pref \"" + l.name + "\" = " + l.value + ", got ";
        switch (store.TypeOf(l.name)) {
            case engine::PrefType::None:
                Fail(l, want + "no such key");
                return;
            case engine::PrefType::Int: {
                int v = 0;
                auto [p, ec] = std::from_chars(l.value.data(), l.value.data() + l.value.size(), v);
                bool ok = ec == std::errc() && p == l.value.data() + l.value.size();
                if (!ok || v != store.GetInt(l.name)) Fail(l, want + store.Describe(l.name));
                return;
            }
            case engine::PrefType::Float: {
                double v = 0;
                auto [p, ec] = std::from_chars(l.value.data(), l.value.data() + l.value.size(), v);
                bool ok = ec == std::errc() && p == l.value.data() + l.value.size();
                if (!ok || std::abs(v - store.GetFloat(l.name)) > kPrefFloatTolerance)
                    Fail(l, want + store.Describe(l.name));
                return;
            }
            case engine::PrefType::String:
                if (store.GetString(l.name) != l.value) Fail(l, want + store.Describe(l.name));
                return;
        }
    }

    void SetPref(const PlayLine& l) {
        // Through the game's facade, so the trace shows the write like any other.
        switch (l.prefKind) {
            case PrefKind::Int:
                engine::Prefs::SetInt(l.name, std::atoi(l.value.c_str()));
                break;
            case PrefKind::Float:  // the parser made sure it fits a float
                engine::Prefs::SetFloat(l.name, std::strtof(l.value.c_str(), nullptr));
                break;
            case PrefKind::String:
                engine::Prefs::SetString(l.name, l.value);
                break;
        }
    }

    engine::GameObject* RequireActive(const PlayLine& l) {
        if (auto* obj = FindObject(app_.world(), l.name, false)) return obj;
        engine::GameObject* inactive = FindObject(app_.world(), l.name, true);
        Fail(l, "expected an active object " + Quoted(l.name) + ", got " +
                    (inactive ? "an inactive one" : "none in the running scenes"));
        return nullptr;
    }

    engine::Application& app_;
    const PlayScript& script_;
    std::ostream& err_;
    RunResult& result_;
    std::vector<engine::InputEvent> releases_;
    std::optional<Walk> walk_;
    double walkEndedAt_ = 0;
};

}  // namespace

std::optional<std::filesystem::path> DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "nighttape";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "nighttape";
    return std::nullopt;
}

RunResult RunGame(const RunOptions& opts, std::ostream& out, std::ostream& err) {
    RunResult result;
    auto usage = [&](const std::string& msg) {
        err << "nighttape: " << msg << "\n";
        result.exitCode = kExitUsage;
        return result;
    };
    auto failed = [&](const std::string& msg) {
        err << "nighttape: " << msg << "\n";
        result.exitCode = kExitFailed;
        return result;
    };

    std::error_code ec;
    if (!std::filesystem::is_directory(opts.contentDir, ec))
        return usage("no content folder at '" + opts.contentDir.string() +
                     "' (give one with --content DIR)");
    if (!(opts.fps > 0) || !std::isfinite(opts.fps))
        return usage("--fps must be a positive number");
    if (opts.seconds && !(*opts.seconds > 0 && *opts.seconds <= kMaxPlaySeconds))
        return usage(fmt::format("--seconds must be a number above 0 and at most {:g}, got {}",
                                 kMaxPlaySeconds, *opts.seconds));
    if (opts.screen && !IsValid(*opts.screen))
        return usage(fmt::format("the screen size {}x{} is not 1 to {} pixels a side",
                                 opts.screen->width, opts.screen->height, kMaxScreenSide));

    std::ofstream json;
    if (opts.trace == TraceMode::Json) {
        json.open(opts.traceJsonFile);
        if (!json)
            return usage("cannot write the trace file '" + opts.traceJsonFile.string() + "'");
    }

    game::RegisterGameClasses();
    // Without a data folder the run gets a scratch one of ours, removed however the run ends.
    std::optional<TempFolder> scratch;
    std::filesystem::path dataDir = opts.dataDir;
    if (dataDir.empty()) dataDir = scratch.emplace("nighttape-run").path();
    std::unique_ptr<engine::Application> appPtr;
    try {
        appPtr = std::make_unique<engine::Application>(engine::Application::Options{
            opts.contentDir, dataDir, 1.0 / opts.fps, opts.seed, opts.echoLog});
    } catch (const engine::SceneError& e) {
        return failed(std::string("invalid content: ") + e.what());
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    engine::Application& app = *appPtr;
    // The device's screen, before anything of the game wakes and reads it.
    if (opts.screen) engine::Screen::SetSize(opts.screen->width, opts.screen->height);

    // The runner only streams the trace; keeping every event of a long run would only cost memory.
    app.trace().recording = false;
    // Log lines join the trace; errors always reach stderr.
    app.log().listener = [&app, &err, echo = opts.echoLog](const engine::LogEntry& e) {
        if (e.type == engine::LogType::Error && !echo) err << "[error] " << e.text << "\n";
        app.trace().Add("log", LogTypeName(e.type), e.text);
    };
    if (opts.trace == TraceMode::Readable)
        app.trace().listener = [&out](const engine::TraceEvent& e) {
            out << engine::TraceSink::Readable(e) << "\n";
        };
    else if (opts.trace == TraceMode::Json)
        app.trace().listener = [&json](const engine::TraceEvent& e) {
            json << engine::TraceSink::JsonLine(e) << "\n";
        };

    // The store is opened before anything plays: a store another process holds is refused now,
    // not found out at the first save.
    engine::PrefStore& store = app.prefs();
    if (store.access() == engine::PrefAccess::Locked)
        return failed("the preference store " + store.file().string() + " " + store.problem() +
                      "; close the other game and try again");

    if (!opts.scene.empty() && !app.project().FindScene(opts.scene))
        return usage("unknown scene '" + opts.scene + "' (the build list has " +
                     BuildListNames(app.project()) + ")");

    static const PlayScript kNoScript;
    const PlayScript& script = opts.script ? *opts.script : kNoScript;
    result.checks = script.checkCount();
    Player player(app, script, err, result);
    size_t next = 0;
    // Leading set-pref lines at 0 s set up the progress the first scene starts from.
    while (next < script.lines.size() && script.lines[next].op == PlayOp::SetPref &&
           script.lines[next].time <= 0)
        player.Execute(script.lines[next++]);

    if (!app.Boot(opts.scene)) return failed("the first scene could not be started");

    std::optional<double> limit = opts.seconds;
    if (!opts.script && !limit) limit = kDefaultSeconds;
    const double frame = app.time().frameTime;
    const double scriptEnd = script.lastTime() + kScriptGrace;
    std::string endReason;
    StopSignals signals;
    // Whatever ends the run, the store gets its last flush; a failed one is the run's failure.
    auto saveStore = [&]() {
        if (store.Save()) return true;
        err << "nighttape: the preferences could not be saved: " << store.lastSaveError() << "\n";
        return false;
    };
    try {
        for (;;) {
            double now = app.time().unscaledTime;
            if (limit && now >= *limit - kTimeEpsilon) {
                endReason = fmt::format("--seconds {}", *limit);
                break;
            }
            if (int sig = StopSignals::received()) {
                err << "nighttape: stopped by signal " << sig << " at "
                    << fmt::format("{:.3f}", now) << " s; saving the preferences\n";
                saveStore();
                result.exitCode = 128 + sig;
                return result;
            }
            player.QueueReleases();
            bool quit = false;
            // Lines due by the time of the frame about to run go before its Tick.
            while (!quit && next < script.lines.size() &&
                   script.lines[next].time <= now + frame + kTimeEpsilon)
                quit = !player.Execute(script.lines[next++]);
            if (quit) {
                endReason = "quit";
                break;
            }
            // After the last line, a walk still going gets to finish (it ends, at the latest,
            // when blocked), then the same grace as the last line.
            if (opts.script && next == script.lines.size() && !player.walking() &&
                now >= std::max(scriptEnd, player.walkEndedAt() + kScriptGrace) - kTimeEpsilon)
                break;
            app.Tick();
            player.FollowWalk();
            if (app.quitRequested()) {
                endReason = "the game quit";
                break;
            }
        }
    } catch (const std::exception& e) {
        // Not an orderly end, but what the game stored so far is still worth keeping.
        err << "nighttape: the run stopped at " << fmt::format("{:.3f}", app.time().unscaledTime)
            << " s: " << e.what() << "\n";
        saveStore();
        result.exitCode = kExitFailed;
        return result;
    }
    result.endTime = app.time().unscaledTime;
    result.finalScene = app.scenes().active().name;
    player.AbandonWalk(endReason);
    for (; next < script.lines.size(); ++next)
        if (script.lines[next].isCheck())
            player.Fail(
                script.lines[next],
                fmt::format("expected this line to run, got the end of the run at {:.3f} s ({})",
                            result.endTime, endReason));
    const bool saved = saveStore();

    if (opts.script)
        out << "play: " << result.checks << " checks, " << result.failed << " failed\n";
    app.trace().listener = nullptr;
    app.log().listener = nullptr;
    result.exitCode = result.failed > 0 || !saved ? kExitFailed : kExitOk;
    return result;
}

}  // namespace runner
