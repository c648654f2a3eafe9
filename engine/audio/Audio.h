#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Playable.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"

namespace engine {

class AudioClip : public Asset {
  public:
    float length = 0;  // seconds
};

// A sound emitter. Headless it plays on a null device that keeps the exact playing state.
class AudioSource : public Behaviour, public Playable {
  public:
    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;
    float minDistance = 1, maxDistance = 500;

    void Play();
    void PlayDelayed(float delay);
    void PlayOneShot(const Ref<AudioClip>& c, float volumeScale = 1);
    void PlayOneShot(AudioClip* c, float volumeScale = 1) {
        PlayOneShot(Ref<AudioClip>(c), volumeScale);
    }
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    float time() const;  // seconds into the current clip

    // One-shots still sounding.
    int oneShotsPlaying() const;

    // Playable: the clip, or a one-shot still sounding, by asset name.
    bool IsPlayingClip(std::string_view name) const override;
    bool IsPlayingAny() const override { return isPlaying(); }
    std::string DescribePlaying() const override;

    void Awake();
    static void Describe(ClassBuilder<AudioSource>& c);

  private:
    double startedAt_ = -1;  // unscaled time the clip started; -1 stopped
    double pausedAt_ = -1;
    struct Shot {
        double until;
        std::string clip;
    };
    bool ClipPlaying() const;  // the clip itself, not a one-shot
    mutable std::vector<Shot> shots_;
};

class AudioListener : public Behaviour {
  public:
    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool p);
};

struct AudioState {
    float listenerVolume = 1;
    bool paused = false;
};

}  // namespace engine
