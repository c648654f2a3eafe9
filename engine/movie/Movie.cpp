/*
 * Holds at most one full-screen movie as plain state. A play request looks up the clip, fills a
 * Playing record and hands it to Start; Step then adds time until the length is reached or input
 * cancels it. A movie that has started finishes through End, which records the reason and then
 * runs the callback. A request with no clip is recorded and reported as Missing without becoming
 * current.
 */
#include "engine/movie/Movie.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/scene/Assets.h"

namespace engine {

const char* ControlModeName(FullScreenMovieControlMode m) {
    for (auto [n, v] : EnumNames(m))
        if (v == m) return n;
    return "?";
}

const char* MovieEndName(MovieEnd e) {
    switch (e) {
        case MovieEnd::Finished:
            return "finished";
        case MovieEnd::Touched:
            return "touched";
        case MovieEnd::Missing:
            return "missing";
        case MovieEnd::Replaced:
            return "replaced";
    }
    return "?";
}

void MovieState::Start(Playing p) {
    // The running movie's callback hears Replaced before the new one becomes current.
    if (current) End(MovieEnd::Replaced);
    Trace::Add("movie-started", p.path, ControlModeName(p.controlMode));
    current = std::move(p);
}

void MovieState::End(MovieEnd why) {
    if (!current) return;
    Playing done = std::move(*current);
    // Cleared before the callback runs, so a whenDone that starts another movie finds nothing
    // current and does not end this one twice.
    current.reset();
    ended.emplace_back(done.path, why);
    Trace::Add("movie-ended", done.path, MovieEndName(why));
    if (done.whenDone) done.whenDone(why);
}

void MovieState::Step(double dt, bool anyInput) {
    if (!current) return;
    // Input is tested before the clock, so a touch in the frame where time would run out gives
    // Touched, not Finished.
    if (anyInput && current->controlMode == FullScreenMovieControlMode::CancelOnInput) {
        End(MovieEnd::Touched);
        return;
    }
    current->elapsed += dt;
    // With length 2 and dt 0.5, the fourth step brings elapsed to 2.0 and ends the movie.
    if (current->elapsed >= current->length) End(MovieEnd::Finished);
}

MovieClip* FindMovie(const AssetDatabase& db, const std::string& path) {
    if (auto* m = db.Find<MovieClip>(path)) return m;
    // Paths are compared only after the lookup by name fails, and clips without a path are
    // skipped.
    for (const Asset* a : db.All())
        if (auto* m = dynamic_cast<const MovieClip*>(a); m && !m->path.empty() && m->path == path)
            return const_cast<MovieClip*>(m);
    return nullptr;
}

void Handheld::PlayFullScreenMovie(const std::string& path, Color backgroundColor,
                                   FullScreenMovieControlMode controlMode,
                                   FullScreenMovieScalingMode scalingMode,
                                   std::function<void(MovieEnd)> whenDone) {
    Runtime& run = Runtime::Current();
    MovieState& movies = run.Get<MovieState>();
    auto* db = run.TryGet<AssetDatabase>();
    MovieClip* clip = db ? FindMovie(*db, path) : nullptr;
    if (!clip) {
        Log::Warning("no movie \"" + path + "\" to play");
        // A request that cannot play still ends the current movie, and its callback runs before
        // the new caller's.
        if (movies.current) movies.End(MovieEnd::Replaced);
        movies.ended.emplace_back(path, MovieEnd::Missing);
        Trace::Add("movie-ended", path, MovieEndName(MovieEnd::Missing));
        if (whenDone) whenDone(MovieEnd::Missing);
        return;
    }
    MovieState::Playing p;
    p.path = path;
    p.backgroundColor = backgroundColor;
    p.controlMode = controlMode;
    p.scalingMode = scalingMode;
    p.length = clip->length;
    p.whenDone = std::move(whenDone);
    movies.Start(std::move(p));
    // A movie of no length is over as soon as it starts.
    if (clip->length <= 0) movies.End(MovieEnd::Finished);
}

bool Handheld::isPlayingMovie() {
    auto* m = Runtime::Current().TryGet<MovieState>();
    return m && m->current.has_value();
}

}  // namespace engine
