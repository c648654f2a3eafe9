/*
 * Plays clips for game objects by turning component calls into voices on an audio device and
 * keeping the ids of those voices. A source attaches itself to the run's mixer when it first needs
 * one, and the mixer then drives it once a step: the source's fields go to its voices, the
 * device's clock moves on, and voices that ended are traced and dropped. The play state lives in
 * the device, so a source asks it by id whether something still sounds. The listener's static
 * calls pass the global volume and pause to the same mixer.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {
// Null both when no run is active and when the run has no mixer, so callers handle the two cases
// alike.
AudioMixer* CurrentMixer() {
    Runtime* run = Runtime::TryCurrent();
    return run ? run->TryGet<AudioMixer>() : nullptr;
}
std::string ClipName(const AudioClip* c) {
    return c ? c->name : "(no clip)";
}
}  // namespace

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
        .method("PlayDelayed", &AudioSource::PlayDelayed)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        .method("SetTime", &AudioSource::SetTime)
        .property("isPlaying", &AudioSource::isPlaying)
        .property("time", &AudioSource::time)
        .property("oneShotsPlaying", &AudioSource::oneShotsPlaying);
}

// The mixer holds a raw pointer to the source and would follow it in the next Step, so the source
// must take itself out. The voices are stopped without trace lines. A source that never attached
// has no voices and nothing to undo.
AudioSource::~AudioSource() {
    if (!mixer_) return;
    AudioDevice& d = mixer_->device();
    if (main_.id) d.Stop(main_.id);
    for (auto& s : shots_) d.Stop(s.id);
    mixer_->Remove(this);
}

// Joins the mixer's list exactly once, since mixer_ is set nowhere else. While no mixer exists it
// stays null and the next call tries again.
AudioMixer* AudioSource::Mixer() {
    if (!mixer_) {
        mixer_ = CurrentMixer();
        if (mixer_) mixer_->Add(this);
    }
    return mixer_;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// There is no upper limit: volume 2 with scale 0.5 gives 1, and volume 2 alone gives 2. A negative
// product becomes 0.
float AudioSource::VoiceVolume(float volumeScale) const {
    if (mute) return 0;
    return std::max(0.f, volume * volumeScale);
}

void AudioSource::Traced(const char* kind, const std::string& clipName, float volumeScale) const {
    std::string detail = clipName;
    // The string_view makes this compare the text; two plain char pointers would compare
    // addresses.
    if (std::string_view(kind) == "sound-stopped") {
        Trace::Add(kind, gameObject().Path(), std::move(detail));
        return;
    }
    if (volumeScale != 1) detail += " x" + Value(volumeScale).ToString();
    if (pitch != 1) detail += " pitch " + Value(pitch).ToString();
    Trace::Add(kind, gameObject().Path(), std::move(detail));
}

// Hands over the settings as they are now; later changes to the fields, and the position, reach
// the voice through Sync. The result is 0 without a mixer, which callers keep as no voice.
VoiceId AudioSource::StartVoice(const AudioClip& c, double delay, double at, float volumeScale,
                                bool loops) {
    AudioMixer* m = Mixer();
    if (!m) return 0;
    VoiceStart v;
    v.clip = c.name;
    v.length = std::max(0.f, c.length);
    v.at = at;
    v.delay = delay;
    v.volume = VoiceVolume(volumeScale);
    v.pitch = pitch;
    v.loop = loops;
    AudioDevice& d = m->device();
    VoiceId id = d.Start(v);
    // Play and PlayDelayed clear paused_ before they get here, so this holds back one-shots
    // started while the source is paused.
    if (paused_) d.SetPaused(id, true);
    return id;
}

// Restarts the main voice at startAt_. One-shots are not ended, only released from a pause.
void AudioSource::Play() {
    AudioMixer* m = Mixer();
    if (m && main_.id && m->device().State(main_.id).alive) {
        m->device().Stop(main_.id);
        // A voice still in its delay was never traced as played, so its end is not traced either.
        if (!mainWaiting_) Traced("sound-stopped", main_.clip, 1);
    }
    main_ = {};
    mainWaiting_ = false;
    paused_ = false;
    // paused_ stands for the main voice and the one-shots together. Clearing it without releasing
    // the one-shots would leave them held while the source reports that it is not paused.
    if (m)
        for (auto& s : shots_) m->device().SetPaused(s.id, false);
    if (!clip) {
        Trace::Add("sound-played", gameObject().Path(), ClipName(nullptr));
        return;
    }
    main_.clip = clip->name;
    main_.id = StartVoice(*clip, 0, startAt_, 1, loop);
    // A start time set by SetTime serves one play; the next begins at 0 unless it is set again.
    startAt_ = 0;
    Traced("sound-played", main_.clip, 1);
}

void AudioSource::PlayDelayed(float delay) {
    // The negated comparison also catches NaN, for which every ordering test is false. isfinite
    // then turns away infinity.
    if (!(delay >= 0) || !std::isfinite(delay)) {
        Log::Warning("AudioSource on " + gameObject().Path() +
                     ": PlayDelayed needs a delay of zero or more seconds, not " +
                     Value(delay).ToString());
        return;
    }
    if (delay == 0) {
        Play();
        return;
    }
    AudioMixer* m = Mixer();
    if (m && main_.id && m->device().State(main_.id).alive) {
        m->device().Stop(main_.id);
        if (!mainWaiting_) Traced("sound-stopped", main_.clip, 1);
    }
    main_ = {};
    paused_ = false;
    if (!clip) {
        Trace::Add("sound-played", gameObject().Path(), ClipName(nullptr) + " delayed");
        return;
    }
    main_.clip = clip->name;
    main_.id = StartVoice(*clip, delay, startAt_, 1, loop);
    // With a voice, the played line waits until Collect sees the delay run out. Without one,
    // Collect would have nothing to watch, so the line is written at once.
    mainWaiting_ = main_.id != 0;
    startAt_ = 0;
    if (!mainWaiting_) Traced("sound-played", main_.clip, 1);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& c, float volumeScale) {
    AudioClip* a = c.get();
    if (!a) {
        Log::Warning("AudioSource on " + gameObject().Path() + ": PlayOneShot without a clip");
        return;
    }
    // A one-shot ignores loop and startAt_. It keeps its own scale so that Sync can combine it
    // with the source's current volume.
    Voice shot{StartVoice(*a, 0, 0, volumeScale, false), a->name, volumeScale};
    // Ids of 0 are not stored, so the loops over shots_ can pass their ids to the device untested.
    if (shot.id) shots_.push_back(shot);
    Traced("sound-played", a->name, volumeScale);
}

void AudioSource::Stop() {
    // Reads mixer_ instead of calling Mixer(), so stopping a source that has not attached yet does
    // not attach it.
    AudioMixer* m = mixer_;
    if (m) {
        AudioDevice& d = m->device();
        if (main_.id && d.State(main_.id).alive) {
            d.Stop(main_.id);
            if (!mainWaiting_) Traced("sound-stopped", main_.clip, 1);
        }
        for (auto& s : shots_) {
            if (!d.State(s.id).alive) continue;
            d.Stop(s.id);
            Traced("sound-stopped", s.clip, s.volumeScale);
        }
    }
    main_ = {};
    mainWaiting_ = false;
    shots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    // Set before the mixer check, so a source paused before it has any voice still holds the
    // one-shots started later.
    paused_ = true;
    if (!mixer_) return;
    AudioDevice& d = mixer_->device();
    if (main_.id) d.SetPaused(main_.id, true);
    for (auto& s : shots_) d.SetPaused(s.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (!mixer_) return;
    AudioDevice& d = mixer_->device();
    if (main_.id) d.SetPaused(main_.id, false);
    for (auto& s : shots_) d.SetPaused(s.id, false);
}

// Asks the device for each entry, because shots_ can keep an ended voice until Collect drops it.
int AudioSource::oneShotsPlaying() const {
    if (!mixer_) return 0;
    const AudioDevice& d = mixer_->device();
    return static_cast<int>(std::count_if(shots_.begin(), shots_.end(),
                                          [&](const Voice& s) { return d.State(s.id).alive; }));
}

bool AudioSource::isPlaying() const {
    if (paused_ || !mixer_) return false;
    if (main_.id && mixer_->device().State(main_.id).alive) return true;
    return oneShotsPlaying() > 0;
}

// Compares the name copied when the voice started, so assigning another clip to the field does not
// change the answer.
bool AudioSource::IsPlayingClip(std::string_view name) const {
    if (paused_ || !mixer_) return false;
    const AudioDevice& d = mixer_->device();
    auto sounding = [&](const Voice& v) { return v.id && v.clip == name && d.State(v.id).alive; };
    return sounding(main_) || std::any_of(shots_.begin(), shots_.end(), sounding);
}

std::string AudioSource::DescribePlaying() const {
    if (!mixer_) return "stopped";
    const AudioDevice& d = mixer_->device();
    std::string s;
    if (main_.id && d.State(main_.id).alive) s = "playing '" + main_.clip + "'";
    // The first voice found opens the text and later ones are joined to it: main clip a with
    // one-shot b reads playing 'a', one-shot 'b'. Paused voices are listed too, unlike in
    // isPlaying.
    for (const Voice& shot : shots_)
        if (d.State(shot.id).alive)
            s += (s.empty() ? "playing one-shot '" : ", one-shot '") + shot.clip + "'";
    if (s.empty()) return "stopped";
    return paused_ ? s + " (paused)" : s;
}

// Without a main voice this is where the next play will begin, which is 0 unless SetTime changed
// it.
float AudioSource::time() const {
    if (!mixer_ || !main_.id) return startAt_;
    VoiceState s = mixer_->device().State(main_.id);
    return s.alive ? static_cast<float>(s.time) : 0.f;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("AudioSource on " + gameObject().Path() +
                     ": time must be zero or more seconds, not " + Value(seconds).ToString());
        return;
    }
    if (mixer_ && main_.id && mixer_->device().State(main_.id).alive) {
        mixer_->device().Seek(main_.id, seconds);
        return;
    }
    // Kept for the next play and limited to the clip: 7 seconds on a clip of 5 is stored as 5.
    startAt_ = clip ? std::min(seconds, clip->length) : seconds;
}

// Sends the values on every step without tracking changes, so writing a public field is enough to
// alter a running voice.
void AudioSource::Sync(AudioDevice& d) {
    Vec3 at = gameObject().transform().position();
    auto push = [&](VoiceId id, float volumeScale) {
        d.SetVolume(id, VoiceVolume(volumeScale));
        d.SetPitch(id, pitch);
        d.SetPosition(id, at, spatialBlend, minDistance, maxDistance);
    };
    if (main_.id) {
        push(main_.id, 1);
        // Only the main voice follows loop; a one-shot that looped would not end by itself.
        d.SetLoop(main_.id, loop);
    }
    for (auto& s : shots_) push(s.id, s.volumeScale);
}

void AudioSource::Collect(AudioDevice& d) {
    if (main_.id) {
        VoiceState s = d.State(main_.id);
        if (!s.alive) {
            // A short delayed clip can start and end within one frame.
            if (mainWaiting_) Traced("sound-played", main_.clip, 1);
            Traced("sound-stopped", main_.clip, 1);
            main_ = {};
            mainWaiting_ = false;
        } else if (mainWaiting_ && !s.waiting) {
            // The delay ran out and the voice lives on. Clearing the flag keeps the played line
            // from being written again next step.
            mainWaiting_ = false;
            Traced("sound-played", main_.clip, 1);
        }
    }
    // The predicate traces as it selects, so each ended one-shot gets one stop line and leaves the
    // list in the same pass.
    std::erase_if(shots_, [&](const Voice& s) {
        if (d.State(s.id).alive) return false;
        Traced("sound-stopped", s.clip, s.volumeScale);
        return true;
    });
}

// ---- listener

AudioListener::~AudioListener() {
    // A listener enabled later may have taken over, and that one must stay in place.
    if (mixer_ && mixer_->listener() == this) mixer_->SetListener(nullptr);
}
void AudioListener::OnEnable() {
    mixer_ = CurrentMixer();
    if (mixer_) mixer_->SetListener(this);
}
void AudioListener::OnDisable() {
    if (mixer_ && mixer_->listener() == this) mixer_->SetListener(nullptr);
}
void AudioListener::Describe(ClassBuilder<AudioListener>&) {}

float AudioListener::volume() {
    return Runtime::Current().Get<AudioMixer>().volume();
}
void AudioListener::SetVolume(float v) {
    Runtime::Current().Get<AudioMixer>().SetVolume(v);
}
bool AudioListener::pause() {
    return Runtime::Current().Get<AudioMixer>().paused();
}
void AudioListener::SetPause(bool p) {
    Runtime::Current().Get<AudioMixer>().SetPaused(p);
}

// ---- mixer

void AudioMixer::Add(AudioSource* s) {
    sources_.push_back(s);
}
void AudioMixer::Remove(AudioSource* s) {
    std::erase(sources_, s);
}

void AudioMixer::SetVolume(float v) {
    // std::clamp would let NaN through unchanged, so it is turned away before the range is
    // applied.
    if (!std::isfinite(v)) {
        Log::Warning("AudioListener.volume must be a number");
        return;
    }
    volume_ = std::clamp(v, 0.f, 1.f);
    device_->SetMasterVolume(volume_);
}

// Repeats the volume and the pause because the new device has not been told them. Voices do not
// move over: ids held by sources belong to the old device. The device is borrowed and must outlive
// its use here.
void AudioMixer::UseDevice(AudioDevice& device) {
    device_ = &device;
    device_->SetMasterVolume(volume_);
    device_->SetPausedAll(paused_);
}

void AudioMixer::SetPaused(bool p) {
    paused_ = p;
    device_->SetPausedAll(p);
}

void AudioMixer::Step(double realSeconds) {
    // Must come before Advance, so that this step already runs with the current pitch: at pitch 2,
    // a step of 0.5 seconds moves the play head by 1.
    for (AudioSource* s : sources_) s->Sync(*device_);
    if (listener_) {
        const Transform& t = listener_->gameObject().transform();
        device_->SetListener(t.position(), t.rotation());
    }
    device_->Advance(realSeconds);
    // Collecting traces only; no source comes or goes meanwhile.
    for (AudioSource* s : sources_) s->Collect(*device_);
}

}  // namespace engine
