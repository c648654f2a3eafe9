#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/movie/Movie.h"
#include "engine/reflect/Event.h"

namespace engine {

template <class T>
class ClassBuilder;

// Plays a movie file full screen when told to (or when enabled, with `playOnEnable`): raises
// `onStartPlaying`, plays the movie, and raises `onFinishPlaying` once the movie call has given
// control back, however the movie ended.
class VideoPlayer : public Behaviour {
  public:
    float mockupDelay = 2;  // kept for the scenes; nothing reads it
    bool playOnEnable = false;
    std::string path;
    Color backgroundColor{0, 0, 0, 1};
    FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full;
    FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit;
    Event<> onStartPlaying;
    Event<> onFinishPlaying;

    void Play();
    void OnEnable();
    static void Describe(ClassBuilder<VideoPlayer>& c);
};

}  // namespace engine
