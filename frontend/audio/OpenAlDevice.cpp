/*
 * Makes the engine's voices audible through OpenAL. Each call goes first to NullAudioDevice, whose
 * state decides whether a voice is alive, waiting or paused, and is then repeated on the voice's
 * OpenAL source, if it has one. Clips are loaded from the sounds folder on first use and their
 * buffers shared by all voices that play them. Sample blocks from PlaySamples live apart in
 * streams_, each with its own source and buffer. Advance has to be called regularly: it starts
 * voices that had to wait and frees finished ones.
 */
#include "frontend/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace frontend {

namespace fs = std::filesystem;

struct OpenAlDevice::Native {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // A context must not be current when it is destroyed, and the device can be closed only after
    // its contexts are gone. Null members are skipped, so this also cleans up after a failed Open.
    ~Native() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

namespace {

// The engine's space is left-handed (z forward), OpenAL's right-handed (z toward the viewer).
void ToAl(const engine::Vec3& v, ALfloat out[3]) {
    // Turning z over changes the handedness: (1, 2, 3) becomes (1, 2, -3).
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// OpenAL plays forward only; a reversed or stopped pitch keeps the quietest rate it has.
float AlPitch(float pitch) {
    // The sign is dropped and the size kept: -1.5 plays forward at 1.5, 0 becomes 0.01, and NaN or
    // infinity becomes 1.
    float p = std::fabs(pitch);
    return std::isfinite(p) ? std::clamp(p, 0.01f, 100.f) : 1.f;
}

}  // namespace

// Returns null with the reason in `problem` when there is no device or context; what was opened by
// then is released by Native.
std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(fs::path soundsFolder, std::string& problem) {
    // The reason goes into our one line; OpenAL's own error log stays quiet unless asked for.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    auto native = std::make_unique<Native>();
    native->device = alcOpenDevice(nullptr);
    if (!native->device) {
        problem = "no sound card could be opened";
        return nullptr;
    }
    native->context = alcCreateContext(native->device, nullptr);
    if (!native->context || !alcMakeContextCurrent(native->context)) {
        problem = "the sound card gave no OpenAL context";
        return nullptr;
    }
    // A voice has full gain up to its reference distance, then fades as reference / distance, and
    // stops fading at its maximum. With 1 and 10, a distance of 2 gives 0.5, and 50 gives the same
    // 0.1 as 10.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenAlDevice>(
        new OpenAlDevice(std::move(soundsFolder), std::move(native)));
}

OpenAlDevice::OpenAlDevice(fs::path soundsFolder, std::unique_ptr<Native> native)
    : folder_(std::move(soundsFolder)), native_(std::move(native)) {}

// This body runs before native_ is destroyed, so the context is still there. Sources go before
// buffers, because OpenAL refuses to delete a buffer that a source still uses.
OpenAlDevice::~OpenAlDevice() {
    for (auto& [id, m] : mirrors_) alDeleteSources(1, &m.source);
    for (auto& [source, buffer] : streams_) {
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
    }
    for (auto& [name, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
}

// The candidates in order of preference: "rain" gives rain.wav, then rain.ogg. A name that is not
// allowed gives an empty list.
std::vector<fs::path> OpenAlDevice::ClipFiles(const fs::path& folder, const std::string& clip) {
    // A clip's name is a file name in the sounds folder, never a path out of it.
    if (clip.empty() || clip == "." || clip == ".." ||
        clip.find_first_of("/\\:") != std::string::npos || clip.find('\0') != std::string::npos)
        return {};
    return {folder / (clip + ".wav"), folder / (clip + ".ogg")};
}

// Gives the clip's buffer, loading it at the first request, or 0 for a clip that stays silent.
unsigned OpenAlDevice::Buffer(const std::string& clip) {
    if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    // The entry is made, as 0, before loading. Each failure below leaves it so, which means a bad
    // clip is tried and logged once and not at every start.
    unsigned& buffer = buffers_[clip];
    std::vector<fs::path> files = ClipFiles(folder_, clip);
    std::error_code ec;
    for (const fs::path& file : files) {
        if (!fs::is_regular_file(file, ec)) continue;
        SF_INFO info{};
        SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
        if (!f) {
            // The first file that exists decides: an unreadable .wav is not replaced by an .ogg
            // beside it.
            engine::Log::Error("sound clip \"" + clip + "\": " + file.string() +
                               " cannot be read (" + sf_strerror(nullptr) + "); it stays silent");
            return buffer;
        }
        std::vector<int16_t> samples;
        // Any other channel count leaves `samples` empty and is reported below.
        if (info.channels == 1 || info.channels == 2) {
            samples.resize(static_cast<size_t>(info.frames) * info.channels);
            // This call counts frames, not single samples. If 900 of 1000 stereo frames arrive,
            // the list shrinks from 2000 to 1800; a negative result counts as none.
            sf_count_t got = sf_readf_short(f, samples.data(), info.frames);
            samples.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * info.channels);
        }
        sf_close(f);
        if (samples.empty()) {
            engine::Log::Error("sound clip \"" + clip + "\": " + file.string() +
                               " holds no mono or stereo samples; it stays silent");
            return buffer;
        }
        alGetError();  // an earlier call's error is not this clip's
        alGenBuffers(1, &buffer);
        alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                     info.samplerate);
        // The name is given back and the entry set to 0 again, so later starts see a silent clip
        // and not a dead buffer.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
            engine::Log::Error("sound clip \"" + clip + "\": the sound card refused " +
                               file.string() + "; it stays silent");
        }
        return buffer;
    }
    engine::Log::Error("sound clip \"" + clip + "\" has no file (" +
                       (files.empty() ? std::string("its name is not a file name")
                                      : "looked for " + files[0].string() + " and .ogg") +
                       "); it stays silent");
    return buffer;
}

// The base class issues the id. It is returned even when the clip has no buffer, so the game can
// go on handling a silent voice like any other.
engine::VoiceId OpenAlDevice::Start(const engine::VoiceStart& v) {
    engine::VoiceId id = NullAudioDevice::Start(v);
    unsigned buffer = Buffer(v.clip);
    if (!id || !buffer) return id;
    Mirror m;
    alGenSources(1, &m.source);
    alSourcei(m.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(m.source, AL_GAIN, std::max(0.f, v.volume));
    alSourcef(m.source, AL_PITCH, AlPitch(v.pitch));
    alSourcei(m.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // Until SetPosition says otherwise, the voice sits at the listener, where distance and
    // direction have no effect.
    alSourcei(m.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m.source, AL_POSITION, 0, 0, 0);
    if (v.at > 0) alSourcef(m.source, AL_SEC_OFFSET, static_cast<float>(v.at));
    mirrors_[id] = m;
    // A voice that is waiting, or that starts while everything is paused, stays unstarted here;
    // Advance plays it later.
    if (!State(id).waiting && !pausedAll) {
        alSourcePlay(m.source);
        mirrors_[id].started = true;
    }
    return id;
}

// Frees the voice's source and leaves the clip's buffer cached. It erases from mirrors_, so it
// must not be called from a loop over that map.
void OpenAlDevice::Forget(engine::VoiceId id) {
    auto it = mirrors_.find(id);
    if (it == mirrors_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    mirrors_.erase(it);
}

void OpenAlDevice::Stop(engine::VoiceId id) {
    NullAudioDevice::Stop(id);
    Forget(id);
}

void OpenAlDevice::SetPaused(engine::VoiceId id, bool paused) {
    NullAudioDevice::SetPaused(id, paused);
    auto it = mirrors_.find(id);
    // An unstarted source is left alone: playing it now would cut its wait short. Advance looks at
    // the pause state when it starts it.
    if (it == mirrors_.end() || !it->second.started) return;
    // Ending one voice's pause during a general pause makes no sound yet; SetPausedAll(false) then
    // plays it.
    if (paused)
        alSourcePause(it->second.source);
    else if (!pausedAll)
        alSourcePlay(it->second.source);
}

void OpenAlDevice::SetVolume(engine::VoiceId id, float volume) {
    NullAudioDevice::SetVolume(id, volume);
    // NaN or infinity mutes the voice, and a negative volume counts as 0.
    if (auto it = mirrors_.find(id); it != mirrors_.end())
        alSourcef(it->second.source, AL_GAIN, std::isfinite(volume) ? std::max(0.f, volume) : 0);
}

void OpenAlDevice::SetPitch(engine::VoiceId id, float pitch) {
    NullAudioDevice::SetPitch(id, pitch);
    if (auto it = mirrors_.find(id); it != mirrors_.end())
        alSourcef(it->second.source, AL_PITCH, AlPitch(pitch));
}

void OpenAlDevice::SetLoop(engine::VoiceId id, bool loop) {
    NullAudioDevice::SetLoop(id, loop);
    if (auto it = mirrors_.find(id); it != mirrors_.end())
        alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlDevice::Seek(engine::VoiceId id, double seconds) {
    NullAudioDevice::Seek(id, seconds);
    // A negative time goes to the start; one that is not finite leaves the source where it is.
    if (auto it = mirrors_.find(id); it != mirrors_.end() && std::isfinite(seconds))
        alSourcef(it->second.source, AL_SEC_OFFSET, static_cast<float>(std::max(0.0, seconds)));
}

void OpenAlDevice::SetPosition(engine::VoiceId id, const engine::Vec3& position, float spatialBlend,
                               float minDistance, float maxDistance) {
    NullAudioDevice::SetPosition(id, position, spatialBlend, minDistance, maxDistance);
    auto it = mirrors_.find(id);
    if (it == mirrors_.end()) return;
    ALuint s = it->second.source;
    // OpenAL has no blend: a mostly spatial voice is placed in the world, any other one plays
    // at the listener's ears.
    bool spatial = spatialBlend >= 0.5f;
    alSourcei(s, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    // The origin stands for a voice that is not spatial: relative to the listener, it is the
    // listener's own place.
    ALfloat p[3] = {0, 0, 0};
    if (spatial) ToAl(position, p);
    alSourcefv(s, AL_POSITION, p);
    // The reference distance is kept above zero and the maximum never below it: 0 and 0 become
    // 0.01 and 0.01.
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, minDistance));
    alSourcef(s, AL_MAX_DISTANCE, std::max(std::max(0.01f, minDistance), maxDistance));
}

void OpenAlDevice::SetListener(const engine::Vec3& position, const engine::Quat& rotation) {
    NullAudioDevice::SetListener(position, rotation);
    ALfloat p[3];
    ToAl(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat forward[3], up[3];
    ToAl(rotation * engine::Vec3::forward(), forward);
    ToAl(rotation * engine::Vec3::up(), up);
    // OpenAL takes the orientation as six numbers in a row, the forward vector and then the up
    // vector.
    ALfloat orientation[6] = {forward[0], forward[1], forward[2], up[0], up[1], up[2]};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlDevice::SetMasterVolume(float volume) {
    NullAudioDevice::SetMasterVolume(volume);
    alListenerf(AL_GAIN, std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0);
}

void OpenAlDevice::SetPausedAll(bool paused) {
    NullAudioDevice::SetPausedAll(paused);
    for (auto& [id, m] : mirrors_) {
        if (!m.started) continue;
        // When the general pause ends, voices that were paused one by one stay paused.
        const Voice* v = Find(id);
        if (paused)
            alSourcePause(m.source);
        else if (v && !v->paused)
            alSourcePlay(m.source);
    }
}

void OpenAlDevice::Advance(double seconds) {
    // The base class moves its clock first, so the states read below belong to the new time.
    NullAudioDevice::Advance(seconds);
    std::vector<engine::VoiceId> gone;
    for (auto& [id, m] : mirrors_) {
        engine::VoiceState st = State(id);
        if (!st.alive) {
            // Collected and forgotten after the loop, since erasing here would invalidate the
            // iterator in use.
            gone.push_back(id);
        } else if (!m.started && !st.waiting && !pausedAll) {
            alSourcePlay(m.source);
            m.started = true;
            // A voice paused during its wait is started and paused at once. It then counts as
            // started, so SetPaused can resume it.
            if (st.paused) alSourcePause(m.source);
        }
    }
    for (engine::VoiceId id : gone) Forget(id);
    // A movie's sound that has played out is let go.
    for (auto it = streams_.begin(); it != streams_.end();) {
        // Preset to stopped, so a source whose state cannot be read is let go as well.
        ALint state = AL_STOPPED;
        alGetSourcei(it->first, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            // Copied because OpenAL wants pointers to the names and the map's key is const.
            ALuint s = it->first, b = it->second;
            alDeleteSources(1, &s);
            alDeleteBuffers(1, &b);
            it = streams_.erase(it);
        } else {
            ++it;
        }
    }
}

// Plays a block of 16-bit samples at the listener and returns the handle for StopSamples, which is
// the source's name. Empty samples, a channel count other than 1 or 2, a rate that is not positive
// or an OpenAL error give 0.
unsigned OpenAlDevice::PlaySamples(const std::vector<int16_t>& samples, int channels, int rate) {
    if (samples.empty() || (channels != 1 && channels != 2) || rate <= 0) return 0;
    ALuint buffer = 0, source = 0;
    // Clears an older error, so the single check after alSourcePlay speaks for the calls in
    // between.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), rate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    streams_[source] = buffer;
    return source;
}

// A handle that is not in streams_, such as 0 or one whose sound Advance has already released, is
// ignored.
void OpenAlDevice::StopSamples(unsigned handle) {
    auto it = streams_.find(handle);
    if (it == streams_.end()) return;
    ALuint s = it->first, b = it->second;
    alSourceStop(s);
    alDeleteSources(1, &s);
    alDeleteBuffers(1, &b);
    streams_.erase(it);
}

// The caller owns the returned device, which the services and the mixer then use. On failure it
// returns null with `problem` filled in, and neither of them has been changed.
std::unique_ptr<OpenAlDevice> InstallSound(engine::Services& services,
                                           const fs::path& contentFolder, std::string& problem) {
    auto device = OpenAlDevice::Open(contentFolder / "sounds", problem);
    if (!device) return nullptr;
    services.Provide<engine::AudioDevice>(*device);
    services.Get<engine::AudioMixer>().UseDevice(*device);
    return device;
}

}  // namespace frontend
