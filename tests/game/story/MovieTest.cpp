// Movies of the story: what follows a movie is called exactly once however the movie ends, and
// the test movie plays on black until a touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoryRig.h"
#include "game/story/Cinematics.h"

using namespace storytest;

namespace {

// Queues a whole tap, press and release, without advancing time; the caller has to tick the world
// before it takes effect.
void Touch(StoryRig& r) {
    InputEvent ev{InputEvent::Kind::Touch};
    ev.position = {100, 100};
    ev.phase = TouchPhase::Began;
    r.w().app().Get<InputState>().Queue(ev);
    ev.phase = TouchPhase::Ended;
    r.w().app().Get<InputState>().Queue(ev);
}

// Each case starts a movie, disturbs it at 0.3 seconds or leaves it alone, then checks at 3
// seconds how it ended and that the finish callbacks ran.
TEST(StoryMovies, WhatFollowsAMovieIsCalledOnceWhateverTheMovieDoes) {
    struct Case {
        const char* path;
        const char* controlMode;
        const char* what;  // "run", "touch", "replace"
        MovieEnd end;
    };
    const std::vector<Case> cases = {
        {"short.mp4", "Full", "run", MovieEnd::Finished},
        {"ed_1024_512kb.mp4", "CancelOnInput", "touch", MovieEnd::Touched},
        {"nowhere.mp4", "CancelOnInput", "run", MovieEnd::Missing},
        {"ed_1024_512kb.mp4", "Hidden", "replace", MovieEnd::Replaced},
        // A touch does not end a movie the viewer cannot control; it plays to its end.
        {"short.mp4", "Hidden", "touch", MovieEnd::Finished},
    };
    for (const Case& c : cases) {
        // All three objects start switched off. "Movie" plays on enable, so keeping it off leaves
        // room to add the listener first, and "Started" and "Next" become active only if the
        // movie's lists are called.
        SCOPED_TRACE(std::string(c.path) + " " + c.what);
        // The movie's lists switch the next part of the scene on and count in its name.
        StoryRig r({{"Started", false, R"({"type": "ObjectSwitch"})"},
                    {"Next", false, R"({"type": "ObjectSwitch"})"},
                    {"Movie", false,
                     std::string(R"({"type": "VideoPlayer", "playOnEnable": true, "path": ")") +
                         c.path + R"(", "controlMode": ")" + c.controlMode + R"(",
                         "onStartPlaying": [{"target": "Started", "component": "ObjectSwitch", "method": "SwitchOn"}],
                         "onFinishPlaying": [{"target": "Next", "component": "ObjectSwitch", "method": "SwitchOn"}]})"}});
        int finished = 0;
        r["Movie"].GetComponent<VideoPlayer>()->onFinishPlaying.AddListener([&] { ++finished; });
        r["Movie"].SetActive(true);
        // No tick has passed since the activation, so the start list must be called within
        // SetActive itself, even for the path that has no movie.
        EXPECT_TRUE(r["Started"].activeSelf());
        r.RunTo(0.3);
        if (std::string(c.what) == "touch") {
            Touch(r);
            r.w().Tick();
        } else if (std::string(c.what) == "replace") {
            // A second movie takes the place of the first, which must then report Replaced.
            Handheld::PlayFullScreenMovie("short.mp4");
        }
        r.RunTo(3);
        // A counter is needed because switching "Next" on twice would look the same as once.
        EXPECT_EQ(finished, 1) << "called exactly once";
        EXPECT_TRUE(r["Next"].activeSelf()) << "the scene's list too";
        auto& ended = r.w().app().Get<MovieState>().ended;
        ASSERT_FALSE(ended.empty());
        // The first entry is the movie under test; in the replace case the second movie may add
        // its own entry behind it.
        EXPECT_EQ(ended.front().first, c.path);
        EXPECT_EQ(ended.front().second, c.end);
        // A missing file still goes through the finish callbacks above, so the story moves on, and
        // it also leaves a message in the log.
        if (c.end == MovieEnd::Missing) {
            EXPECT_NE(r.Log().find("no movie \"nowhere.mp4\" to play"), std::string::npos);
        }
    }
}

TEST(StoryMovies, TheTestMoviePlaysFullScreenOnBlackUntilATouch) {
    StoryRig r({{"Run", true, R"({"type": "VideoTest"})"}});
    r.w().Tick();
    // Held by reference, so the same variable shows the state both before and after the touch.
    auto& movies = r.w().app().Get<MovieState>();
    ASSERT_TRUE(movies.current);
    EXPECT_EQ(movies.current->path, "ed_1024_512kb.mp4");
    EXPECT_EQ(movies.current->controlMode, FullScreenMovieControlMode::CancelOnInput);
    EXPECT_EQ(movies.current->scalingMode, FullScreenMovieScalingMode::AspectFit);
    EXPECT_EQ(movies.current->backgroundColor.r, 0);
    EXPECT_EQ(movies.current->backgroundColor.a, 1);
    Touch(r);
    r.w().Tick();
    // The touch must both clear the current movie and record a single ending, with Touched as the
    // reason.
    EXPECT_FALSE(movies.current);
    ASSERT_EQ(movies.ended.size(), 1u);
    EXPECT_EQ(movies.ended[0].second, MovieEnd::Touched);
}

}  // namespace
