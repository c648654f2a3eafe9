#pragma once
#include "engine/Engine.h"

namespace game {

// The full-screen fade every transition uses. Direction, speed and opacity belong to the class:
// one fade runs through the whole game and outlives every scene. Scene files can set only the
// per-object texture and depth, since the descriptor reaches members through member pointers;
// the shared values are reached through the class (FadeInOut::fadeSpeed ...).
class FadeInOut : public engine::Behaviour {
  public:
    engine::Ref<engine::Texture> fadeOutTexture;
    static float fadeSpeed;
    int drawDepth = -1000;
    static float alpha;
    static int fadeDir;

    void fadeIn();
    void fadeOut();

    // Transitions darken (direction 1) or lighten (direction -1) at a speed and never wait
    // for the fade itself.
    static void Darken(float speed);
    static void Lighten(float speed);
    // Back to the values of a fresh run (registered as a static reset).
    static void ResetShared();

    void Start();
    void OnGUI();

    static void Describe(engine::ClassBuilder<FadeInOut>& c);

  private:
    // What the trace last reported, so it shows each change once.
    static int tracedDir_;
    static float tracedSpeed_;
};

}  // namespace game
