/*
 * Simulates playback without sound: each voice is a map entry whose play head moves on in Advance.
 * Ending and stopping both erase the entry, so a missing id is what marks a voice as gone, and
 * setters given such an id do nothing. Loudness is worked out on request from the stored volumes
 * and positions.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
double Clamp(double t, double length) {
    return std::clamp(t, 0.0, std::max(0.0, length));
}
}  // namespace

VoiceId NullAudioDevice::Start(const VoiceStart& v) {
    VoiceId id = next_++;
    // 0 means no voice, so the counter skips it when it wraps round.
    if (next_ == 0) next_ = 1;
    Voice& n = voices_[id];
    n.start = v;
    n.time = Clamp(v.at, v.length);
    n.delay = std::max(0.0, v.delay);
    n.volume = v.volume;
    n.pitch = v.pitch;
    n.loop = v.loop;
    return id;
}

NullAudioDevice::Voice* NullAudioDevice::Get(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioDevice::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = Get(id)) v->paused = paused;
}
void NullAudioDevice::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Get(id)) v->volume = volume;
}
void NullAudioDevice::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Get(id)) v->pitch = pitch;
}
void NullAudioDevice::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Get(id)) v->loop = loop;
}
void NullAudioDevice::Seek(VoiceId id, double seconds) {
    if (Voice* v = Get(id)) v->time = Clamp(seconds, v->start.length);
}
void NullAudioDevice::SetPosition(VoiceId id, const Vec3& position, float spatialBlend,
                                  float minDistance, float maxDistance) {
    if (Voice* v = Get(id)) {
        v->position = position;
        v->spatialBlend = spatialBlend;
        v->minDistance = minDistance;
        v->maxDistance = maxDistance;
    }
}

float NullAudioDevice::Heard(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v || v->paused || pausedAll) return 0;
    float blend = std::clamp(v->spatialBlend, 0.f, 1.f);
    // With a minDistance of 0 the ratio below would be 0 at any distance, so a small floor is
    // kept. The next line keeps the far limit from falling below the near one.
    float nearest = std::max(v->minDistance, 1e-3f);
    float farthest = std::max(v->maxDistance, nearest);
    float d = std::min(Vec3::Distance(v->position, listenerPosition), farthest);
    float rolloff = d <= nearest ? 1.f : nearest / d;
    // With both volumes at 1, minDistance 1 and distance 4, the roll-off is 0.25. Blend 1 then
    // gives 0.25, and blend 0.5 gives 0.5 + 0.125 = 0.625.
    return v->volume * masterVolume * ((1 - blend) + blend * rolloff);
}

VoiceState NullAudioDevice::State(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return {};
    return {true, v->paused, v->delay > 0, v->time};
}

void NullAudioDevice::Advance(double seconds) {
    if (pausedAll || seconds <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        double run = seconds;
        if (!v.paused && v.delay > 0) {
            v.delay -= run;
            // What is left of the step after the delay is played at once: a delay of 0.2 in a step
            // of 0.5 leaves 0.3 to run.
            run = v.delay < 0 ? -v.delay : 0;
            v.delay = std::max(0.0, v.delay);
        }
        if (!v.paused && run > 0) {
            // A pitch that is not a number holds the voice rather than spoiling its time.
            double rate = std::isfinite(v.pitch) ? std::abs(static_cast<double>(v.pitch)) : 0;
            v.time += run * rate;
            double length = v.start.length;
            // A loop wraps and keeps the overshoot: length 2 and time 2.5 continue at 0.5. A
            // length of 0 is held at 0, since fmod by zero gives NaN.
            if (v.loop) {
                if (length > 0)
                    v.time = std::fmod(v.time, length);
                else
                    v.time = 0;
            } else if (v.time >= length) {
                // erase returns the following entry, so the increment at the end of the loop must
                // be skipped.
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine
