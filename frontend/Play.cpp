/*
 * Runs the game in a window, from command line to exit code. PlayMain parses the arguments into
 * PlayOptions and rejects bad combinations, then Play builds the application, opens the display,
 * attaches renderer, sound, movies and inspector, and boots the first scene. Each pass of the loop
 * feeds input, tells the game its frame time, ticks it, draws the layers above it, swaps and
 * sleeps. Declaration order in Play matters, since locals die in reverse and several hold
 * references to earlier ones. Preferences are saved once the loop ends, whether it ended normally
 * or by a std::exception.
 */
#include "frontend/Play.h"

#include <SDL.h>
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "app/ScreenSize.h"
#include "app/StopSignals.h"
#include "app/TempFolder.h"
#include "engine/app/Application.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/FieldIO.h"
#include "engine/render/Screen.h"
#include "engine/scene/Project.h"
#include "frontend/GlRenderDevice.h"
#include "frontend/SdlInput.h"
#include "frontend/audio/OpenAlDevice.h"
#include "frontend/input/ScriptedInput.h"
#include "frontend/inspector/Inspector.h"
#include "frontend/movie/MovieView.h"
#include "frontend/render/PngFile.h"
#include "game/register.h"

namespace frontend {

namespace fs = std::filesystem;

namespace {

// The longest real frame the game is told about: a stall (a window drag, a slow disk) is not
// a jump of seconds.
constexpr double kMaxFrameTime = 0.1;

// Filled by PlayMain and only read by Play. An empty scene, window or screenshot means the option
// was not given: the game's first scene, the project's screen size, no picture.
struct PlayOptions {
    fs::path content = "content";
    fs::path data;  // empty: a scratch folder
    std::string scene;
    std::optional<runner::ScreenSize> window;
    bool fullscreen = false;
    fs::path screenshot;
    std::optional<double> seconds;
    std::optional<runner::PlayScript> script;  // input lines played in real time
};

// SDL, its window and its context, gone in the right order however the run ends.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The context belongs to the window, so it goes first. Null members are skipped, which lets a
    // half-finished start unwind through here too.
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Returns the exit code. Checks that need no display come first, so a wrong folder, a locked store
// or an unknown scene is reported before a window appears.
int Play(const PlayOptions& opts, std::ostream& out, std::ostream& err) {
    auto fail = [&](int code, const std::string& msg) {
        err << "nighttape: " << msg << "\n";
        return code;
    };
    std::error_code ec;
    if (!fs::is_directory(opts.content, ec))
        return fail(runner::kExitUsage, "no content folder at '" + opts.content.string() +
                                            "' (give one with --content DIR)");
    // Kept at function scope and ahead of the game: dataDir is only a path, while this object owns
    // the folder the game works in.
    std::optional<runner::TempFolder> scratch;
    fs::path dataDir = opts.data;
    // Without a data option the default folder is tried first; the scratch folder is used only
    // when there is no default.
    if (dataDir.empty()) {
        auto d = runner::DefaultDataDir();
        if (!d)
            dataDir = scratch.emplace("nighttape-play").path();
        else
            dataDir = *d;
    }

    std::unique_ptr<OpenAlDevice> sound;  // outlives the game, whose sources play on it
    std::unique_ptr<engine::Application> app;
    try {
        // Only SceneError is worded as invalid content here. Other exceptions leave Play and are
        // reported by PlayMain.
        app = std::make_unique<engine::Application>(engine::Application::Options{
            opts.content, dataDir, 1.0 / 60.0, 0, false, {&game::Register}});
    } catch (const engine::SceneError& e) {
        return fail(runner::kExitFailed, std::string("invalid content: ") + e.what());
    }
    app->trace().recording = false;
    // Holds a reference to the caller's stream, which outlives the game. Entries of other types
    // are not printed.
    app->log().listener = [&err](const engine::LogEntry& e) {
        if (e.type == engine::LogType::Error) err << "[error] " << e.text << "\n";
    };
    engine::PrefStore& store = app->Get<engine::PrefStore>();
    if (store.access() == engine::PrefAccess::Locked)
        return fail(runner::kExitFailed, "the preference store " + store.file().string() + " " +
                                             store.problem() +
                                             "; close the other game and try again");
    if (!opts.scene.empty() && !app->Get<engine::Project>().FindScene(opts.scene))
        return fail(runner::kExitUsage, "unknown scene '" + opts.scene + "'");

    // The display is opened only here: every other command stays headless.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Declared before SDL_Init so that SDL_Quit runs on each later return, including the one for a
    // failed init.
    Window win;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail(runner::kExitFailed, std::string("no display: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const engine::Project& project = app->Get<engine::Project>();
    // These are window units. On a high-DPI display the drawable can have more pixels, which is
    // why resize() asks for its size separately.
    int ww = opts.window ? opts.window->width : project.screenWidth;
    int wh = opts.window ? opts.window->height : project.screenHeight;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win.window = SDL_CreateWindow("Night Tape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww,
                                  wh, flags);
    if (!win.window)
        return fail(runner::kExitFailed, std::string("cannot open a window: ") + SDL_GetError());
    win.context = SDL_GL_CreateContext(win.window);
    if (!win.context)
        return fail(runner::kExitFailed,
                    std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
    SDL_GL_SetSwapInterval(0);  // the loop keeps the frame rate itself

    std::unique_ptr<GlRenderDevice> device;
    try {
        device = std::make_unique<GlRenderDevice>(opts.content);
    } catch (const std::exception& e) {
        return fail(runner::kExitFailed, e.what());
    }
    // The device goes before the context, the game before the device.
    struct Teardown {
        // References to the two owners declared above. By plain reverse order the game would die
        // last, after the device it was given and the context; this resets both while the context
        // still exists.
        std::unique_ptr<engine::Application>& app;
        std::unique_ptr<GlRenderDevice>& device;
        ~Teardown() {
            app.reset();
            device.reset();
        }
    } teardown{app, device};
    // Device and sound are provided before Boot, so the first scene already starts with them in
    // place.
    app->services().Provide<engine::RenderDevice>(*device);
    device->Install(app->runtime());
    std::string noSound;
    sound = InstallSound(app->services(), opts.content, noSound);
    if (!sound) err << "nighttape: no sound (" << noSound << "); the game plays silently\n";
    // The sound pointer may be null here. Declared after the sound device, the movie view is
    // destroyed before it.
    MovieView movie(opts.content, sound.get());
    std::unique_ptr<Inspector> inspector;  // F1; a context it cannot draw on leaves it out
    try {
        inspector = std::make_unique<Inspector>(win.window, win.context, app->runtime());
    } catch (const std::exception& e) {
        err << "nighttape: no inspector: " << e.what() << "\n";
    }

    int dw = 0, dh = 0;
    // Keeps the renderer, the game's Screen and the local dw and dh on one size. A drawable of 0 x
    // 0 becomes 1 x 1, so later divisions by the height stay defined.
    auto resize = [&]() {
        SDL_GL_GetDrawableSize(win.window, &dw, &dh);
        dw = std::max(dw, 1);
        dh = std::max(dh, 1);
        device->SetDrawableSize(dw, dh);
        engine::Screen::SetSize(dw, dh);
    };
    // Called once by hand, because the first scene may read the screen size before any resize
    // event arrives.
    resize();

    if (!app->Boot(opts.scene))
        return fail(runner::kExitFailed, "the first scene could not be started");

    SdlInput sdlInput;
    std::optional<ScriptedInput> scripted;
    if (opts.script) {
        try {
            scripted.emplace(*opts.script);
        } catch (const runner::PlayScriptError& e) {
            return fail(runner::kExitUsage, e.what());
        }
    }
    engine::InputState& input = app->Get<engine::InputState>();
    using Clock = std::chrono::steady_clock;
    // Taken after Boot, so loading time does not count as part of a frame.
    auto last = Clock::now();
    runner::StopSignals signals;
    bool quit = false;
    int status = runner::kExitOk;
    try {
        while (!quit) {
            // Read anew each frame, so a change made by the game applies from the next one. Zero
            // or less falls back to 60; a target of 30 gives a frame of about 0.033 s.
            int target = engine::Application::targetFrameRate();
            const double frame = 1.0 / (target > 0 ? target : 60);
            SDL_Event e;
            int winW = 1, winH = 1;
            SDL_GetWindowSize(win.window, &winW, &winH);
            while (SDL_PollEvent(&e)) {
                // Quit only makes a request: this frame still runs to its end, and quitRequested()
                // is looked at after the tick.
                if (e.type == SDL_QUIT) engine::Application::Quit();
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    resize();
                // Events the inspector takes never reach the game. Quit and resize are handled
                // above it, so they count even then.
                if (inspector && inspector->Handle(e)) continue;
                // SDL reports the mouse in window units; the ratio turns them into pixels. A 2560
                // pixel drawable in a 1280 unit window gives 2.
                sdlInput.Handle(e, input, static_cast<float>(dw) / static_cast<float>(winW), dh);
            }
            sdlInput.EndFrame(input);
            // Script lines go into the same input state after the real events, timed by the game's
            // clock as the previous tick left it. A false result ends the run.
            if (scripted && !scripted->Feed(app->time().unscaledTime, input))
                engine::Application::Quit();
            if (runner::StopSignals::received()) engine::Application::Quit();

            // Real time: the game is told how long the last frame really took.
            auto now = Clock::now();
            double real = std::chrono::duration<double>(now - last).count();
            last = now;
            // The first frame has no predecessor to measure, so it gets the nominal length. Later
            // a stall of 0.5 s is passed on as 0.1 s, and the lower bound keeps the step above
            // zero.
            app->time().frameTime =
                app->time().frameCount == 0 ? frame : std::clamp(real, 1e-4, kMaxFrameTime);
            // The tick draws the cameras and the screen UI; overlay, movie and inspector follow in
            // that order, each on top of the one before. The inspector gets the unclamped time.
            app->Tick();
            device->DrawOverlay(app->Get<engine::GuiState>());
            movie.Draw(app->runtime(), dw, dh);
            if (inspector) inspector->Draw(real);

            // The small tolerance absorbs rounding in the summed time: with 2 seconds asked for, a
            // clock at 1.9999999999 counts as reached.
            bool timeUp = opts.seconds && app->time().unscaledTime >= *opts.seconds - 1e-9;
            quit = timeUp || app->quitRequested();
            if (quit && !opts.screenshot.empty()) {
                std::string error;
                // Read before the swap, since the back buffer's contents are undefined after it. A
                // failed write changes the status but still lets the run finish and save.
                if (!WriteRgbaPng(opts.screenshot, dw, dh, device->ReadPixels(), error)) {
                    err << "nighttape: " << error << "\n";
                    status = runner::kExitFailed;
                } else {
                    out << "screenshot: " << opts.screenshot.string() << " " << dw << "x" << dh
                        << "\n";
                }
            }
            SDL_GL_SwapWindow(win.window);

            // Keep to the target frame rate.
            auto due = now + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(frame));
            // The deadline counts from before the tick, so only the rest of the frame is slept: 5
            // ms of work at 60 frames a second leaves about 11.7 ms. A late frame does not sleep,
            // and its delay is not made up later.
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
    } catch (const std::exception& e) {
        // The exception stops here rather than in PlayMain, so that the preferences below are
        // still saved.
        err << "nighttape: the game stopped at " << fmt::format("{:.3f}", app->time().unscaledTime)
            << " s: " << e.what() << "\n";
        status = runner::kExitFailed;
    }
    if (!store.Save()) {
        err << "nighttape: the preferences could not be saved: " << store.lastSaveError() << "\n";
        status = runner::kExitFailed;
    }
    return status;
}

}  // namespace

// Bad arguments give kExitUsage; an exception that escapes Play gives kExitFailed.
int PlayMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Night Tape in a window (OpenGL ES 3.0).", "nighttape play"};
    PlayOptions opts;
    std::string content = "content", data, window, screenshot;
    double seconds = 0;
    cli.add_option("--content", content, "Content folder (default: ./content)")->type_name("DIR");
    auto* dataOpt =
        cli.add_option("--data", data,
                       "Data folder holding prefs.sqlite (default: $XDG_DATA_HOME/nighttape)")
            ->type_name("DIR");
    cli.add_option("--scene", opts.scene, "First scene (default: the first of the build list)")
        ->type_name("NAME");
    auto* windowOpt =
        cli.add_option("--window", window, "Window size in pixels (default: the project's screen)")
            ->type_name("WxH");
    cli.add_flag("--fullscreen", opts.fullscreen, "Fill the desktop");
    cli.add_option("--screenshot", screenshot, "Write the last frame to FILE.png before exiting")
        ->type_name("FILE");
    std::string script;
    cli.add_option("--script", script, "Input lines of a .play script, played in real time")
        ->type_name("F.play");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Quit after N seconds of real time")
                           ->check(CLI::PositiveNumber)
                           ->type_name("N");

    if (auto code = runner::ParseCommandLine(cli, "nighttape play", args, out, err)) return *code;
    // count() tells an explicit empty name from an absent option. Play would take both as a
    // request for the default folder.
    if (dataOpt->count() && data.empty()) {
        err << "nighttape: --data needs a folder, got an empty name\n";
        return runner::kExitUsage;
    }
    if (windowOpt->count()) {
        opts.window = runner::ParseScreenSize(window);
        if (!opts.window) {
            err << "nighttape: --window takes WIDTHxHEIGHT in whole pixels (e.g. 1280x720), got '"
                << window << "'\n";
            return runner::kExitUsage;
        }
    }
    if (!screenshot.empty() && !secondsOpt->count()) {
        err << "nighttape: --screenshot needs --seconds N: the frame at N seconds is written\n";
        return runner::kExitUsage;
    }
    // Loaded before Play starts, so an unreadable script is reported without building the game.
    if (!script.empty()) {
        try {
            opts.script = runner::PlayScript::Load(script);
        } catch (const runner::PlayScriptError& e) {
            err << e.what() << "\n";
            return runner::kExitUsage;
        }
    }
    opts.content = content;
    opts.data = data;
    opts.screenshot = screenshot;
    // Set only when given: the variable's initial 0 would otherwise end the run after its first
    // frame.
    if (secondsOpt->count()) opts.seconds = seconds;
    try {
        return Play(opts, out, err);
    } catch (const std::exception& e) {
        err << "nighttape: " << e.what() << "\n";
        return runner::kExitFailed;
    }
}

}  // namespace frontend
