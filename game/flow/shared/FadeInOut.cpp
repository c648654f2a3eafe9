#include "game/flow/shared/FadeInOut.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using namespace engine;

float FadeInOut::fadeSpeed = 0.3f;
float FadeInOut::alpha = 1.0f;
int FadeInOut::fadeDir = -1;
int FadeInOut::tracedDir_ = 0;
float FadeInOut::tracedSpeed_ = -1;

void FadeInOut::ResetShared() {
    fadeSpeed = 0.3f;
    alpha = 1.0f;
    fadeDir = -1;
    tracedDir_ = 0;
    tracedSpeed_ = -1;
}

void FadeInOut::fadeIn() {
    fadeDir = -1;
}
void FadeInOut::fadeOut() {
    fadeDir = 1;
}

void FadeInOut::Darken(float speed) {
    fadeDir = 1;
    fadeSpeed = speed;
}

void FadeInOut::Lighten(float speed) {
    fadeDir = -1;
    fadeSpeed = speed;
}

void FadeInOut::Start() {
    // Every scene opens covered and lightens at whatever speed the last writer left.
    alpha = 1;
    fadeIn();
}

void FadeInOut::OnGUI() {
    if (fadeDir != tracedDir_ || fadeSpeed != tracedSpeed_) {
        tracedDir_ = fadeDir;
        tracedSpeed_ = fadeSpeed;
        Trace::Add("fade", fadeDir > 0 ? "darken" : "lighten", fmt::format("speed {}", fadeSpeed));
    }
    // Applied on every overlay pass, not once a frame: the fade runs faster than its speed says.
    alpha =
        std::clamp(alpha + fadeSpeed * static_cast<float>(fadeDir) * Time::deltaTime(), 0.f, 1.f);
    Color c = GUI::color();
    c.a = alpha;
    GUI::SetColor(c);
    GUI::SetDepth(drawDepth);
    GUI::DrawTexture(
        Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
        fadeOutTexture);
}

void FadeInOut::Describe(ClassBuilder<FadeInOut>& c) {
    c.field("fadeOutTexture", &FadeInOut::fadeOutTexture)
        .field("drawDepth", &FadeInOut::drawDepth)
        .method("fadeIn", &FadeInOut::fadeIn)
        .method("fadeOut", &FadeInOut::fadeOut)
        // The shared fade starts every run covered, lightening at 0.3.
        .sharedReset(&FadeInOut::ResetShared);
}

}  // namespace game
