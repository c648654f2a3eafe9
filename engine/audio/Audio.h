#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Playable.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"

namespace engine {

class AudioMixer;

class AudioClip : public Asset {
  public:
    float length = 0;  // seconds
};

// A sound emitter. Its clip plays on the run's audio device (engine/audio/AudioDevice.h); the
// play state advances once a frame after the components' Update, by real time times the pitch.
// The trace shows "sound-played" when a clip starts sounding (detail: the clip, then " x<scale>"
// for a one-shot's volume scale and " pitch <p>" when the pitch is not 1) and "sound-stopped"
// (detail: the clip) when it is stopped or ends.
class AudioSource : public Behaviour, public Playable {
  public:
    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;  // silent, but the clip's time runs on
    float spatialBlend = 0;
    float minDistance = 1, maxDistance = 500;

    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    void Play();
    // Starts the clip after `delay` seconds of real time; it counts as playing meanwhile.
    void PlayDelayed(float delay);
    // Plays `c` once over whatever the source plays; Stop ends it too.
    void PlayOneShot(const Ref<AudioClip>& c, float volumeScale = 1);
    void PlayOneShot(AudioClip* c, float volumeScale = 1) {
        PlayOneShot(Ref<AudioClip>(c), volumeScale);
    }
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is sounding (or waiting for its delay), and the source is not paused.
    bool isPlaying() const;
    // Seconds into the current clip; 0 when nothing plays.
    float time() const;
    // Moves the play head; before Play it sets where the next Play starts.
    void SetTime(float seconds);

    // One-shots still sounding.
    int oneShotsPlaying() const;
    bool paused() const { return paused_; }

    // Playable: the clip, or a one-shot still sounding, by asset name.
    bool IsPlayingClip(std::string_view name) const override;
    bool IsPlayingAny() const override { return isPlaying(); }
    std::string DescribePlaying() const override;

    // With playOnAwake the clip starts whenever the source comes on (its object activated, the
    // component enabled); switching it off stops everything it plays.
    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<AudioSource>& c);

  private:
    friend class AudioMixer;
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float volumeScale = 1;
    };
    AudioMixer* Mixer();
    VoiceId StartVoice(const AudioClip& c, double delay, double at, float volumeScale, bool loops);
    float VoiceVolume(float volumeScale) const;
    void Sync(AudioDevice& device);     // the fields, as they are now, to the voices
    void Collect(AudioDevice& device);  // voices that ended
    void Traced(const char* kind, const std::string& clipName, float volumeScale) const;

    AudioMixer* mixer_ = nullptr;
    Voice main_;
    bool mainWaiting_ = false;  // delayed: "sound-played" comes when it starts sounding
    std::vector<Voice> shots_;
    bool paused_ = false;
    float startAt_ = 0;
};

// The ears of the scene: its position is where sources are heard from. The volume and the pause
// are global, as on the device: while paused no source's time moves on.
class AudioListener : public Behaviour {
  public:
    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool p);

    ~AudioListener() override;
    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<AudioListener>& c);

  private:
    AudioMixer* mixer_ = nullptr;
};

// The sources of a run and the frame step that moves their voices on.
class AudioMixer {
  public:
    explicit AudioMixer(AudioDevice& device) : device_(&device) {}

    AudioDevice& device() { return *device_; }
    // Sounds go to `device` from now on (the window's sound card in place of the null device);
    // the master volume and the pause go with them. Called before any voice starts.
    void UseDevice(AudioDevice& device);
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    size_t sourceCount() const { return sources_.size(); }

    float volume() const { return volume_; }
    void SetVolume(float v);
    bool paused() const { return paused_; }
    void SetPaused(bool p);

    // The enabled listener sources are heard from (the latest one enabled).
    void SetListener(const AudioListener* l) { listener_ = l; }
    const AudioListener* listener() const { return listener_; }

    // One frame of `realSeconds`: fields to the device, the device on, ended voices traced.
    void Step(double realSeconds);

  private:
    AudioDevice* device_;
    std::vector<AudioSource*> sources_;
    const AudioListener* listener_ = nullptr;
    float volume_ = 1;
    bool paused_ = false;
};

}  // namespace engine
