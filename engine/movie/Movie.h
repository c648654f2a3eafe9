#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

namespace engine {

// How the viewer can control a full-screen movie.
enum class FullScreenMovieControlMode { Full, Minimal, CancelOnInput, Hidden };
constexpr auto EnumNames(FullScreenMovieControlMode) {
    using M = FullScreenMovieControlMode;
    return std::array{std::pair{"Full", M::Full}, std::pair{"Minimal", M::Minimal},
                      std::pair{"CancelOnInput", M::CancelOnInput}, std::pair{"Hidden", M::Hidden}};
}
const char* ControlModeName(FullScreenMovieControlMode m);

// How a full-screen movie fills the screen.
enum class FullScreenMovieScalingMode { None, AspectFit, AspectFill, Fill };
constexpr auto EnumNames(FullScreenMovieScalingMode) {
    using S = FullScreenMovieScalingMode;
    return std::array{std::pair{"None", S::None}, std::pair{"AspectFit", S::AspectFit},
                      std::pair{"AspectFill", S::AspectFill}, std::pair{"Fill", S::Fill}};
}

// A movie file the game can play (assets.json section "movies"): found by its name or its
// `path`, and how long it runs.
class MovieClip : public Asset {
  public:
    std::string path;
    float length = 0;  // seconds
    int width = 0, height = 0;
};

class AssetDatabase;
// The movie asset a full-screen movie call names, by its name or its `path`; null when none.
MovieClip* FindMovie(const AssetDatabase& db, const std::string& nameOrPath);

enum class MovieEnd { Finished, Touched, Missing, Replaced };
const char* MovieEndName(MovieEnd e);

// The full-screen movie of the running game, as a service: plain data for the front end, which
// draws `current` over everything.
class MovieState {
  public:
    struct Playing {
        std::string path;
        Color backgroundColor{0, 0, 0, 1};
        FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full;
        FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit;
        float length = 0;
        double elapsed = 0;  // real (unscaled) seconds shown so far
        std::function<void(MovieEnd)> whenDone;
    };
    std::optional<Playing> current;
    std::vector<std::pair<std::string, MovieEnd>> ended;  // every movie that ended, in order

    void Start(Playing p);
    void End(MovieEnd why);
    // One frame: input of the frame first (a touch, a click or a key ends a CancelOnInput movie),
    // then `dt` real seconds.
    void Step(double dt, bool anyInput);
};

// The platform's handheld calls.
class Handheld {
  public:
    // Plays the movie at `path` full screen. The call returns at once; `whenDone` runs when the
    // movie has ended (finished, ended by a touch, or at once when there is no such movie), the
    // moment a caller on the phone would get control back.
    static void PlayFullScreenMovie(
        const std::string& path, Color backgroundColor = Color{0, 0, 0, 1},
        FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full,
        FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit,
        std::function<void(MovieEnd)> whenDone = {});
    static bool isPlayingMovie();
};

}  // namespace engine
