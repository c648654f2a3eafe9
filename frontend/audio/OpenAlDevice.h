#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {
class Services;
}

namespace frontend {

// The sound card behind the engine's audio sources, through OpenAL. The exact play state (what
// is alive, where its play head is, when it ends) stays the null device's, so the game sees the
// same voices in a window as headless; every voice is mirrored onto an OpenAL source that plays
// the clip's samples. A clip's samples come from "sounds/NAME.wav" or "sounds/NAME.ogg" in the
// content folder; a clip without a file stays silent and is logged once.
class OpenAlDevice : public engine::NullAudioDevice {
  public:
    // The default sound card, or null when there is none (`problem` says why): the caller keeps
    // the null device and the game plays silently.
    static std::unique_ptr<OpenAlDevice> Open(std::filesystem::path soundsFolder,
                                              std::string& problem);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    engine::VoiceId Start(const engine::VoiceStart& v) override;
    void Stop(engine::VoiceId id) override;
    void SetPaused(engine::VoiceId id, bool paused) override;
    void SetVolume(engine::VoiceId id, float volume) override;
    void SetPitch(engine::VoiceId id, float pitch) override;
    void SetLoop(engine::VoiceId id, bool loop) override;
    void Seek(engine::VoiceId id, double seconds) override;
    void SetPosition(engine::VoiceId id, const engine::Vec3& position, float spatialBlend,
                     float minDistance, float maxDistance) override;
    void SetListener(const engine::Vec3& position, const engine::Quat& rotation) override;
    void SetMasterVolume(float volume) override;
    void SetPausedAll(bool paused) override;
    void Advance(double seconds) override;

    // A movie's sound: interleaved 16-bit samples played once, beside the game's voices, not
    // placed in the world. Returns a handle for StopSamples (0 when there is nothing to play).
    unsigned PlaySamples(const std::vector<int16_t>& samples, int channels, int rate);
    void StopSamples(unsigned handle);

    // Where the clip's samples are looked for; empty for a name that is not a plain file name.
    static std::vector<std::filesystem::path> ClipFiles(const std::filesystem::path& folder,
                                                        const std::string& clip);

  private:
    struct Native;
    OpenAlDevice(std::filesystem::path soundsFolder, std::unique_ptr<Native> native);
    unsigned Buffer(const std::string& clip);  // 0: silent
    void Forget(engine::VoiceId id);

    struct Mirror {
        unsigned source = 0;
        bool started = false;
    };
    std::filesystem::path folder_;
    std::unique_ptr<Native> native_;
    std::unordered_map<engine::VoiceId, Mirror> mirrors_;
    std::unordered_map<std::string, unsigned> buffers_;  // 0 for a clip without samples
    std::unordered_map<unsigned, unsigned> streams_;     // movie sound: source -> buffer
};

// Puts the sound card under the run's audio sources (before any sound starts): the device, or
// null with `problem` saying why, the run then keeping its null device.
std::unique_ptr<OpenAlDevice> InstallSound(engine::Services& services,
                                           const std::filesystem::path& contentFolder,
                                           std::string& problem);

}  // namespace frontend
