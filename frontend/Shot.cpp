/*
 * Runs the game without a visible window and saves chosen frames as PNG files. ShotMain checks the
 * whole command line before it touches the display, then opens a hidden window for its GL context
 * and hands RunGame two callbacks: one builds the render target once the screen size is known, the
 * other copies pixels out when a requested time is reached. The pictures wait in memory and are
 * written after the run. The lists of times, files, pictures and draw calls are matched by index.
 */
#include "frontend/Shot.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "app/ScreenSize.h"
#include "engine/app/Application.h"
#include "engine/gui/GUI.h"
#include "engine/render/Screen.h"
#include "engine/scene/Project.h"
#include "frontend/GlRenderDevice.h"
#include "frontend/render/PngFile.h"

namespace frontend {

namespace fs = std::filesystem;

namespace {

// A hidden window only to own the context; the frame is drawn into a target of our own, so it
// is the same on any display, virtual or not.
struct OffscreenContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    unsigned fbo = 0, colour = 0;
    // Teardown runs backwards: the GL objects need the context, the context needs its window, and
    // SDL goes last. The checks let it clean up after a setup that stopped halfway.
    ~OffscreenContext() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colour) glDeleteRenderbuffers(1, &colour);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

}  // namespace

// Returns a usage status for bad arguments and a failure status when the display, the device or a
// PNG fails; otherwise the run's own status decides.
int ShotMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App cli{"One frame of Night Tape drawn offscreen (OpenGL ES 3.0) to a PNG.",
                 "nighttape shot"};
    std::string content = "content", data, scene, script, size;
    std::vector<double> at;
    std::vector<std::string> files;
    cli.add_option("--content", content, "Content folder (default: ./content)")->type_name("DIR");
    auto* dataOpt = cli.add_option("--data", data,
                                   "Data folder holding prefs.sqlite and the photos (default: a "
                                   "scratch folder, removed afterwards)")
                        ->type_name("DIR");
    cli.add_option("--scene", scene, "First scene (default: the first of the build list)")
        ->type_name("NAME");
    cli.add_option("--script", script, "A .play script of timed input played up to the frame")
        ->type_name("F.play");
    cli.add_option("--at", at,
                   "The frame at this many seconds from the start (again for more frames of the "
                   "same run, each with its --out)")
        ->required()
        ->check(CLI::PositiveNumber)
        ->type_name("SECONDS");
    cli.add_option("--out", files, "The PNG to write, one per --at")
        ->required()
        ->type_name("FILE.png");
    auto* sizeOpt =
        cli.add_option("--size", size, "Picture size in pixels (default: the project's screen)")
            ->type_name("WxH");
    // A value here means the parser has settled the outcome, and it becomes the exit status.
    if (auto code = runner::ParseCommandLine(cli, "nighttape shot", args, out, err)) return *code;
    auto fail = [&](int code, const std::string& msg) {
        err << "nighttape shot: " << msg << "\n";
        return code;
    };
    // The first --at belongs to the first --out and so on, so unequal counts leave no way to pair
    // them.
    if (files.size() != at.size())
        return fail(runner::kExitUsage, fmt::format("{} --at for {} --out: give one file per frame",
                                                    at.size(), files.size()));
    // The frame callback waits for one time after another, and the last time sets the length of
    // the run, so both need strictly rising values.
    for (size_t i = 1; i < at.size(); ++i)
        if (at[i] <= at[i - 1])
            return fail(runner::kExitUsage, "the --at times must go up, one after the other");
    // The option's count tells an empty name that was given from an option left out, which also
    // leaves `data` empty.
    if (dataOpt->count() && data.empty())
        return fail(runner::kExitUsage, "--data needs a folder, got an empty name");
    runner::RunOptions run;
    run.contentDir = content;
    run.dataDir = data;
    run.scene = scene;
    run.seconds = at.back();
    if (sizeOpt->count()) {
        run.screen = runner::ParseScreenSize(size);
        if (!run.screen)
            return fail(
                runner::kExitUsage,
                "--size takes WIDTHxHEIGHT in whole pixels (e.g. 1280x720), got '" + size + "'");
    }
    if (!script.empty()) {
        try {
            run.script = runner::PlayScript::Load(script);
        } catch (const runner::PlayScriptError& e) {
            err << e.what() << "\n";
            return runner::kExitUsage;
        }
    }
    // With an error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(content, ec))
        return fail(runner::kExitUsage, "no content folder at '" + content + "'");

    // The display is opened only here and in `play`.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Declared before `device`, so on each return below the device is destroyed first, while the
    // context still exists.
    OffscreenContext gl;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail(runner::kExitFailed, std::string("no display: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // The tiny size does not matter, since drawing goes to the framebuffer made in onSetUp.
    gl.window = SDL_CreateWindow("Night Tape", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gl.window)
        return fail(runner::kExitFailed, std::string("cannot open a window: ") + SDL_GetError());
    gl.context = SDL_GL_CreateContext(gl.window);
    if (!gl.context)
        return fail(runner::kExitFailed,
                    std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());

    std::unique_ptr<GlRenderDevice> device;
    try {
        device = std::make_unique<GlRenderDevice>(content);
    } catch (const std::exception& e) {
        return fail(runner::kExitFailed, e.what());
    }
    int w = 0, h = 0;
    // Entry i of these three lists belongs to at[i] and files[i]; the number of pictures also says
    // which time is awaited next.
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<double> shotAt;
    std::vector<int> drawCalls;
    run.onSetUp = [&](engine::Application& app) {
        // The picture has the game's screen size.
        const engine::ScreenState& screen = engine::Screen::state();
        // A renderbuffer with a zero side would leave the framebuffer incomplete, so each side is
        // at least 1.
        w = std::max(screen.width, 1);
        h = std::max(screen.height, 1);
        glGenRenderbuffers(1, &gl.colour);
        glBindRenderbuffer(GL_RENDERBUFFER, gl.colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenFramebuffers(1, &gl.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl.colour);
        // The device is pointed at the finished target and told its size before the game can reach
        // it through the services.
        device->SetOutput(gl.fbo);
        device->SetDrawableSize(w, h);
        app.services().Provide<engine::RenderDevice>(*device);
        device->Install(app.runtime());
    };
    run.afterFrame = [&](engine::Application& app) {
        // The overlay goes on before the pixels are read, or the GUI would be absent from the
        // picture.
        device->DrawOverlay(app.Get<engine::GuiState>());
        const size_t next = pictures.size();
        // The small allowance accepts a clock that rounding left just under the mark, such as
        // 1.9999999 for 2. One frame serves one time at most: with --at 1 and --at 1.001, the
        // second picture comes from a later frame.
        if (next < at.size() && app.time().unscaledTime >= at[next] - 1e-6) {
            pictures.push_back(device->ReadPixels());
            // The frame's real time is kept for the report, as it can lie past the one asked for.
            shotAt.push_back(app.time().unscaledTime);
            drawCalls.push_back(device->drawCalls());
        }
    };
    runner::RunResult result = runner::RunGame(run, out, err);
    // The device is released while its GL context is still there; the pictures are plain memory by
    // now and do not need it.
    device.reset();
    // What was taken is written, even when the run ended early.
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::string error;
        // The first file that cannot be written ends the command; those before it stay on disk.
        if (!WriteRgbaPng(files[i], w, h, pictures[i], error))
            return fail(runner::kExitFailed, error);
        out << fmt::format("shot: {} {}x{} at {:.3f} s, {} draw calls\n", files[i], w, h, shotAt[i],
                           drawCalls[i]);
    }
    // A run that failed keeps its own status. One that ended normally but too early is reported
    // with the first time it did not reach.
    if (pictures.size() < at.size()) {
        if (result.exitCode != runner::kExitOk) return result.exitCode;
        return fail(runner::kExitFailed, fmt::format("the run ended at {:.3f} s, before --at {}",
                                                     result.endTime, at[pictures.size()]));
    }
    // Even with each picture written, a failed run still gives a failing status.
    return result.exitCode;
}

}  // namespace frontend
