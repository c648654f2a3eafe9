// Full-screen movies: their length, the control modes that let a touch end them, and files that
// are not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/World.h"

using namespace engine;

namespace {

// A content folder with two listed movies and an application booted from it. The folder is
// declared before the world, so it is made first and destroyed last and outlives the application
// that uses it.
struct MovieRig {
    test::ContentFolder c;
    std::unique_ptr<test::TestWorld> w;
    explicit MovieRig(const char* scene = R"({"objects": []})") : c(test::Scenes{{"Main", scene}}) {
        // Written before the world is made and booted, so the movies are known by the time a scene
        // starts. The first entry has no path and goes by its name alone; the second can be asked
        // for by name or path.
        c.Write("assets.json", R"({"movies": [
            {"name": "ed_1024_512kb.mp4", "length": 2},
            {"name": "intro", "path": "movies/intro.mp4", "length": 1}]})");
        w = std::make_unique<test::TestWorld>(Application::Options{c.dir(), {}});
        // An ASSERT can't be used in a constructor, because it returns from the function.
        EXPECT_TRUE(w->app().Boot());
    }
    MovieState& movies() { return w->app().Get<MovieState>(); }
    // Queues a whole tap without running a frame; the caller has to tick for it to have an effect.
    void Touch() {
        InputEvent e{InputEvent::Kind::Touch};
        e.position = {100, 100};
        e.phase = TouchPhase::Began;
        w->app().Get<InputState>().Queue(e);
        e.phase = TouchPhase::Ended;
        w->app().Get<InputState>().Queue(e);
    }
};

TEST(Movie, EndsAfterItsLengthOrOnATouchWhenItsControlModeSaysSo) {
    using M = FullScreenMovieControlMode;
    struct Case {
        const char* path;
        M mode;
        bool touch;  // a touch half a second in
        // Seconds from the start of the movie to the expected callback.
        double endsAfter;
        MovieEnd why;
    };
    // Only CancelOnInput lets the touch at 0.5 s end the 2 s movie; the three other modes play it
    // out. Without a touch CancelOnInput runs to the full length too.
    std::vector<Case> cases = {
        {"ed_1024_512kb.mp4", M::CancelOnInput, true, 0.5, MovieEnd::Touched},
        {"ed_1024_512kb.mp4", M::Full, true, 2, MovieEnd::Finished},
        {"ed_1024_512kb.mp4", M::Minimal, true, 2, MovieEnd::Finished},
        {"ed_1024_512kb.mp4", M::Hidden, true, 2, MovieEnd::Finished},
        {"ed_1024_512kb.mp4", M::CancelOnInput, false, 2, MovieEnd::Finished},
        {"movies/intro.mp4", M::Full, false, 1, MovieEnd::Finished},  // found by its path
        {"intro", M::Full, false, 1, MovieEnd::Finished},             // and by its name
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.path) + " " + ControlModeName(k.mode));
        // A new rig for each case keeps the trace to one movie, which the count of ended entries
        // below relies on.
        MovieRig r;
        // Stays at -1 if the callback never runs, which the ASSERT_GE below catches.
        double endedAt = -1;
        MovieEnd why{};
        Handheld::PlayFullScreenMovie(k.path, Color(0, 0, 0, 1), k.mode,
                                      FullScreenMovieScalingMode::AspectFit, [&](MovieEnd e) {
                                          endedAt = r.w->app().time().unscaledTime;
                                          why = e;
                                      });
        EXPECT_TRUE(Handheld::isPlayingMovie());
        ASSERT_TRUE(r.movies().current);
        EXPECT_EQ(r.movies().current->controlMode, k.mode);
        double start = r.w->app().time().unscaledTime;
        r.w->RunFor(0.5);
        if (k.touch) r.Touch();
        // With the half second above this makes 3 s, longer than either movie, so each case has
        // ended by now.
        r.w->RunFor(2.5);
        EXPECT_FALSE(Handheld::isPlayingMovie());
        ASSERT_GE(endedAt, 0) << "the caller got control back";
        // The end falls on a frame and not on the exact moment, hence the tolerance.
        EXPECT_NEAR(endedAt - start, k.endsAfter, 0.05);
        EXPECT_EQ(why, k.why);
        auto ended = r.w->trace().OfKind("movie-ended");
        ASSERT_EQ(ended.size(), 1u);
        // The trace names the movie as the caller did: "intro" stays "intro" and is not turned
        // into its file path.
        EXPECT_EQ(ended[0].subject, k.path);
        EXPECT_EQ(ended[0].detail, MovieEndName(k.why));
        EXPECT_TRUE(r.w->trace().Has("movie-started", k.path));
    }
}

TEST(Movie, AVideoPlayerOfASceneStartsWhenEnabledAndStopsOnATouch) {
    MovieRig r(R"({"objects": [{"name": "Video", "components": [
        {"type": "VideoPlayer", "playOnEnable": true, "path": "ed_1024_512kb.mp4",
         "backgroundColor": [0, 0, 0, 1], "controlMode": "CancelOnInput",
         "scalingMode": "AspectFill"}]}]})");
    // Playing straight after Boot, with no tick in between.
    ASSERT_TRUE(r.movies().current);
    EXPECT_EQ(r.movies().current->path, "ed_1024_512kb.mp4");
    EXPECT_EQ(r.movies().current->scalingMode, FullScreenMovieScalingMode::AspectFill);
    // Well short of the 2 s length, so only the touch can end the movie here.
    r.w->RunFor(0.3);
    r.Touch();
    r.w->Tick();
    ASSERT_EQ(r.movies().ended.size(), 1u);
    EXPECT_EQ(r.movies().ended[0].second, MovieEnd::Touched);
}

TEST(Movie, AMissingFileIsLoggedAndEndsAtOnce) {
    MovieRig r;
    int done = 0;
    MovieEnd why{};
    Handheld::PlayFullScreenMovie("nowhere.mp4", Color(0, 0, 0, 1),
                                  FullScreenMovieControlMode::CancelOnInput,
                                  FullScreenMovieScalingMode::AspectFit, [&](MovieEnd e) {
                                      ++done;
                                      why = e;
                                  });
    // The callback has already run when the call returns; no frame is needed.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(why, MovieEnd::Missing);
    EXPECT_FALSE(Handheld::isPlayingMovie());
    bool logged = false;
    for (const auto& e : r.w->log().entries())
        logged |= e.text.find("nowhere.mp4") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(r.w->trace().Has("movie-ended", "nowhere.mp4"));
    EXPECT_FALSE(r.w->trace().Has("movie-started", "nowhere.mp4"));
    // Later frames must not report the same end a second time.
    r.w->RunFor(0.5);
    EXPECT_EQ(done, 1);
}

TEST(Movie, AVideoPlayerRaisesItsListsAroundTheMovieAndTheGameRunsOnUnderIt) {
    MovieRig r;
    struct Listener : Behaviour {
        std::vector<std::string> heard;
        int frames = 0;
        void Update() { ++frames; }
    };
    auto& o = r.w->Create("Screen");
    auto& l = o.AddComponent<Listener>();
    // Switched off while the player is set up. With playOnEnable, adding it to an active object
    // could start it before its path, mode and listeners are in place.
    o.SetActive(false);
    auto& vp = o.AddComponent<VideoPlayer>();
    vp.path = "ed_1024_512kb.mp4";
    vp.playOnEnable = true;
    vp.controlMode = FullScreenMovieControlMode::CancelOnInput;
    vp.onStartPlaying.AddListener([&] { l.heard.push_back("start"); });
    vp.onFinishPlaying.AddListener([&] { l.heard.push_back("finish"); });
    o.SetActive(true);
    // The start list runs inside SetActive, before the next frame.
    EXPECT_EQ(l.heard, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(Handheld::isPlayingMovie());
    // Half of the 2 s movie, so it is still playing when the touch comes.
    r.w->RunFor(1);
    EXPECT_GT(l.frames, 50) << "frames go on while the movie plays";
    r.Touch();
    r.w->Tick();
    EXPECT_EQ(l.heard, (std::vector<std::string>{"start", "finish"}));
    // A movie that is not there: both lists still run.
    vp.path = "gone.mp4";
    // Start and finish are both raised before Play returns, so a listener that waits for the
    // finish is not left waiting when the file is missing.
    vp.Play();
    EXPECT_EQ(l.heard, (std::vector<std::string>{"start", "finish", "start", "finish"}));
}

}  // namespace
