#pragma once
#include <string>
#include <string_view>

namespace engine {

// A component that plays named clips (a sound source, an animation): what play scripts and tools
// ask when they check that something is or is not playing. Components implement it next to
// their base class; lookups find it with dynamic_cast.
class Playable {
  public:
    virtual ~Playable() = default;
    // True while the clip of that name is playing (a one-shot of it counts).
    virtual bool IsPlayingClip(std::string_view clip) const = 0;
    // True while anything is playing.
    virtual bool IsPlayingAny() const = 0;
    // What is playing, for messages: "playing 'hum'", "stopped".
    virtual std::string DescribePlaying() const { return IsPlayingAny() ? "playing" : "stopped"; }
};

}  // namespace engine
