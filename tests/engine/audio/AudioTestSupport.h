#pragma once
// One speaker and one clip in a world of 10 ms frames; the frame step moves the voices on.
#include <string>

#include "support/World.h"

namespace audiotest {

using namespace engine;

constexpr double kFrame = 0.01;

inline Application::Options TenMsFrames() {
    Application::Options o;
    o.frameTime = kFrame;
    return o;
}

struct Speaker {
    test::TestWorld w{TenMsFrames()};
    AudioClip clip;
    AudioSource* source = nullptr;

    explicit Speaker(float length = 1) {
        clip.name = "hum";
        clip.length = length;
        source = &w.Create("Speaker").Add<AudioSource>();
        source->clip = &clip;
    }
    NullAudioDevice& device() { return w.app().Get<NullAudioDevice>(); }
    double realTime() { return w.app().time().unscaledTime; }

    // Frames until the source is silent (at most `limit` seconds); the real seconds it took.
    double RealSecondsUntilSilent(double limit = 30) {
        double begin = realTime();
        while (source->isPlaying() && realTime() - begin < limit) w.Tick();
        return realTime() - begin;
    }
    int Traced(const std::string& kind, const std::string& detail) {
        int n = 0;
        for (auto& e : w.trace().OfKind(kind)) n += e.subject == "Speaker" && e.detail == detail;
        return n;
    }
};

}  // namespace audiotest
