#include "engine/audio/register.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Setup.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Assets.h"

namespace engine {

void RegisterAudio(Setup& s) {
    s.classes.Register<AudioSource>();
    s.classes.Register<AudioListener>();
    if (!s.running()) return;
    Services& sv = s.services();
    sv.Provide<AudioDevice>(sv.Emplace<NullAudioDevice>());
    AudioMixer& mixer = sv.Emplace<AudioMixer>(sv.Get<AudioDevice>());
    sv.Get<AssetDatabase>().RegisterKind("audio", {}, [](const nlohmann::json& j, AssetDatabase&) {
        auto a = std::make_unique<AudioClip>();
        a->length = j.at("length").get<float>();
        if (!(a->length >= 0)) throw SceneError("length must not be negative");
        return std::unique_ptr<Asset>(std::move(a));
    });
    // Right after the clock: the voices move on by this frame's real time, so whatever the
    // components see in this frame's Update is the state at this frame's time, and a clip
    // started anywhere in a frame starts sounding at that frame's time (it first moves on in
    // the next frame). Real time, as the device's clock is; the game's time scale reaches a
    // sound through its pitch.
    Runtime& run = s.runtime();
    s.frame().Add(FramePhase::Time, 10, "audio.voices",
                  [&run, &mixer] { mixer.Step(run.time().unscaledDeltaTime); });
}

}  // namespace engine
