#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/reflect/Registry.h"

namespace engine {

// The null device runs on unscaled time, as real audio does; pitch changes the play rate.
static double Now() {
    return Runtime::Current().time().unscaledTime;
}

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    startedAt_ = Now();
    pausedAt_ = -1;
    Trace::Add("sound-played", gameObject().Path(), clip ? clip->name : "(no clip)");
}

void AudioSource::PlayDelayed(float delay) {
    startedAt_ = Now() + delay;
    pausedAt_ = -1;
    Trace::Add("sound-played", gameObject().Path(),
               (clip ? clip->name : "(no clip)") + std::string(" delayed"));
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& c, float volumeScale) {
    AudioClip* a = c.get();
    if (!a) return;
    float p = std::max(0.01f, std::abs(pitch));
    shots_.push_back({Now() + a->length / p, a->name});
    Trace::Add("sound-played", gameObject().Path(),
               a->name + (volumeScale != 1 ? " x" + Value(volumeScale).ToString() : std::string()));
}

void AudioSource::Stop() {
    startedAt_ = -1;
    pausedAt_ = -1;
    shots_.clear();
}

void AudioSource::Pause() {
    if (startedAt_ >= 0 && pausedAt_ < 0) pausedAt_ = Now();
}
void AudioSource::UnPause() {
    if (pausedAt_ >= 0) {
        startedAt_ += Now() - pausedAt_;
        pausedAt_ = -1;
    }
}

int AudioSource::oneShotsPlaying() const {
    double now = Now();
    std::erase_if(shots_, [&](const Shot& s) { return s.until <= now; });
    return static_cast<int>(shots_.size());
}

bool AudioSource::isPlaying() const {
    return oneShotsPlaying() > 0 || ClipPlaying();
}

bool AudioSource::ClipPlaying() const {
    if (startedAt_ < 0 || pausedAt_ >= 0) return false;
    if (!clip) return false;
    double now = Now();
    if (now < startedAt_) return false;
    if (loop) return true;
    float p = std::max(0.01f, std::abs(pitch));
    return now < startedAt_ + clip->length / p;
}

bool AudioSource::IsPlayingClip(std::string_view name) const {
    if (ClipPlaying() && clip->name == name) return true;
    oneShotsPlaying();  // drops the shots that have ended
    return std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return s.clip == name; });
}

std::string AudioSource::DescribePlaying() const {
    std::string s;
    if (ClipPlaying()) s = "playing '" + clip->name + "'";
    oneShotsPlaying();
    for (auto& shot : shots_)
        s += (s.empty() ? "playing one-shot '" : ", one-shot '") + shot.clip + "'";
    return s.empty() ? "stopped" : s;
}

float AudioSource::time() const {
    if (startedAt_ < 0 || !clip) return 0;
    double t = ((pausedAt_ >= 0 ? pausedAt_ : Now()) - startedAt_) * std::abs(pitch);
    if (t < 0) return 0;
    if (loop && clip->length > 0) t = std::fmod(t, static_cast<double>(clip->length));
    return static_cast<float>(std::min<double>(t, clip->length));
}

float AudioListener::volume() {
    return Runtime::Current().Get<AudioState>().listenerVolume;
}
void AudioListener::SetVolume(float v) {
    Runtime::Current().Get<AudioState>().listenerVolume = v;
}
bool AudioListener::pause() {
    return Runtime::Current().Get<AudioState>().paused;
}
void AudioListener::SetPause(bool p) {
    Runtime::Current().Get<AudioState>().paused = p;
}

}  // namespace engine
