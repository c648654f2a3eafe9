#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

// One sounding clip on the device; 0 is no voice.
using VoiceId = uint32_t;

// How a voice starts: the clip's length in seconds, where in it to begin, and how long to wait
// (seconds of real time) before it sounds.
struct VoiceStart {
    std::string clip;  // the clip asset's name: a device that sounds finds its samples by it
    double length = 0;
    double at = 0;
    double delay = 0;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

// What the device reports about a voice. An ended or stopped voice is not alive.
struct VoiceState {
    bool alive = false;
    bool paused = false;
    bool waiting = false;  // still in its start delay
    double time = 0;       // seconds into the clip
};

// The sound output behind the audio sources. Voices advance on the device's own clock, which
// the frame loop moves on by real (unscaled) time: the game's time scale reaches a sound only
// through the pitch the game gives it, as on a real sound card. A voice's play head moves by
// |pitch| seconds per second, so a clip ends after its length divided by its pitch.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    virtual VoiceId Start(const VoiceStart& v) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void SetPaused(VoiceId id, bool paused) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    virtual void SetPitch(VoiceId id, float pitch) = 0;
    virtual void SetLoop(VoiceId id, bool loop) = 0;
    virtual void Seek(VoiceId id, double seconds) = 0;
    virtual void SetPosition(VoiceId id, const Vec3& position, float spatialBlend,
                             float minDistance, float maxDistance) = 0;
    virtual VoiceState State(VoiceId id) const = 0;

    virtual void SetListener(const Vec3& position, const Quat& rotation) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // Every voice holds where it is while the device is paused.
    virtual void SetPausedAll(bool paused) = 0;

    // The device's clock moves on by `seconds` of real time.
    virtual void Advance(double seconds) = 0;
};

// No sound: keeps the exact playing state of every voice, for the headless runs and the tests.
class NullAudioDevice : public AudioDevice {
  public:
    struct Voice {
        VoiceStart start;
        double time = 0;
        double delay = 0;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        Vec3 position;
        float spatialBlend = 0, minDistance = 1, maxDistance = 500;
    };

    VoiceId Start(const VoiceStart& v) override;
    void Stop(VoiceId id) override { voices_.erase(id); }
    void SetPaused(VoiceId id, bool paused) override;
    void SetVolume(VoiceId id, float volume) override;
    void SetPitch(VoiceId id, float pitch) override;
    void SetLoop(VoiceId id, bool loop) override;
    void Seek(VoiceId id, double seconds) override;
    void SetPosition(VoiceId id, const Vec3& position, float spatialBlend, float minDistance,
                     float maxDistance) override;
    VoiceState State(VoiceId id) const override;

    void SetListener(const Vec3& position, const Quat& rotation) override {
        listenerPosition = position;
        listenerRotation = rotation;
    }
    void SetMasterVolume(float volume) override { masterVolume = volume; }
    void SetPausedAll(bool paused) override { pausedAll = paused; }
    void Advance(double seconds) override;

    // The voice, or null once it ended or was stopped.
    const Voice* Find(VoiceId id) const;
    // How loud the listener hears the voice (0 when gone): its volume times the master volume
    // times, for the spatial part of its blend, the inverse-distance roll-off (full up to
    // minDistance, minDistance / distance beyond it, held at its maxDistance level farther out).
    float Heard(VoiceId id) const;
    size_t voiceCount() const { return voices_.size(); }

    Vec3 listenerPosition;
    Quat listenerRotation;
    float masterVolume = 1;
    bool pausedAll = false;

  private:
    Voice* Get(VoiceId id);
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace engine
