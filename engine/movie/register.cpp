/*
 * Registers the video component and, for a running application, the movie state, a loader for
 * "movies" assets and a frame step. The step joins input and movies: it tells MovieState whether
 * the user acted this frame and how much real time passed.
 */
#include "engine/movie/register.h"

#include <nlohmann/json.hpp>

#include "engine/core/Setup.h"
#include "engine/input/Input.h"
#include "engine/movie/Movie.h"
#include "engine/movie/VideoPlayer.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {
bool AnyInput(const InputState& in) {
    if (in.anyKeyDown()) return true;
    // Clicks and touches are read from the frame's events, and only their start counts: a finger
    // already down or moving does not cancel a movie.
    for (const InputEvent& e : in.frameEvents) {
        if (e.kind == InputEvent::Kind::MouseDown) return true;
        if (e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Began) return true;
    }
    return false;
}
}  // namespace

void RegisterMovie(Setup& s) {
    s.classes.Register<VideoPlayer>();
    if (!s.running()) return;
    MovieState& movies = s.services().Emplace<MovieState>();
    s.services().Get<AssetDatabase>().RegisterKind(
        "movies", {}, [](const nlohmann::json& j, AssetDatabase&) {
            auto m = std::make_unique<MovieClip>();
            if (!j.contains("length") || !j["length"].is_number())
                throw SceneError("expected a \"length\" in seconds");
            m->length = j["length"].get<float>();
            // Zero is accepted; such a movie finishes as soon as it is played.
            if (m->length < 0) throw SceneError("length must not be negative");
            m->path = j.value("path", "");
            if (j.contains("size")) {
                // The size is optional, but once given it needs two entries, as at() throws on a
                // shorter array.
                m->width = j["size"].at(0).get<int>();
                m->height = j["size"].at(1).get<int>();
            }
            return std::unique_ptr<Asset>(std::move(m));
        });
    Runtime& run = s.runtime();
    // After the frame's input is applied: a touch of this frame ends a CancelOnInput movie before
    // the movie's clock moves on.
    s.frame().Add(FramePhase::Input, 100, "movie.step", [&run, &movies] {
        if (!movies.current) return;
        auto* in = run.TryGet<InputState>();
        // Unscaled time keeps the movie running at its own pace when game time is slowed or
        // paused.
        movies.Step(run.time().unscaledDeltaTime, in && AnyInput(*in));
    });
}

}  // namespace engine
