#include "game/flow/options/ResolAND1.h"

#include <fmt/format.h>

#include <string_view>

namespace game {

using namespace engine;

namespace {

// Single precision, as the platform scales: the size as a float times a float factor, rounded
// to the nearest whole pixel with halves going to the even neighbour.
int Scaled(int size, float factor) {
    return Mathf::RoundToInt(static_cast<float>(size) * factor);
}

bool IsWidePhone(int w, int h) {
    if (h == 1440) return w == 2960 || w == 3040 || w == 2880;
    if (h == 1080) return w == 2340 || w == 2400 || w == 2220 || w == 2160 || w == 1920;
    return false;
}

}  // namespace

void ResolAND1::Start() {
    const Resolution current = Screen::currentResolution();
    const int w = current.width, h = current.height;
    Log::Info(fmt::format("[ResolAND1] Current resolution: {}x{}", w, h));

    int newW = 0, newH = 0;
    std::string_view label;
    if (w == 3168 && h == 1440) {
        newW = 2376;
        newH = 1080;
        label = "Special 75%";
    } else if (w == 1280 && h == 720) {
        newW = 1024;
        newH = 576;
        label = "Special 80%";
    } else if (IsWidePhone(w, h)) {
        newW = Scaled(w, 0.7f);
        newH = Scaled(h, 0.7f);
        label = "Special 70%";
    } else {
        // The line says 85%; the factor has always been 0.8.
        newW = Scaled(w, 0.8f);
        newH = Scaled(h, 0.8f);
        label = "Fallback 85%";
    }
    Screen::SetResolution(newW, newH, FullScreenMode::FullScreenWindow);
    Log::Info(fmt::format("[ResolAND1] {}: {}x{} \u2192 {}x{}", label, w, h, newW, newH));
}

}  // namespace game
