#pragma once
#include <vector>

#include "engine/Engine.h"

namespace framework {

// The player's sound helper: one clip of a list, at a pitch drawn within a range.
class AudioUtility {
  public:
    // Sets the source's pitch to a value drawn uniformly in [pitchRange.x, pitchRange.y] and
    // plays one clip of `clips`, chosen uniformly, once over whatever the source plays. Draws
    // from the run's seedable Random (the clip first, then the pitch). Returns the clip played;
    // null, with nothing drawn or changed, when there is no source or no clip to choose from.
    static engine::AudioClip* PlayRandomClip(
        engine::AudioSource* source, const std::vector<engine::Ref<engine::AudioClip>>& clips,
        engine::Vec2 pitchRange, float volumeScale = 1);
};

// The helper as a component, for scenes and scripts: `Play` plays one of `clips` on `source`
// (the object's own audio source when unset) at a pitch within `pitchRange`.
class RandomClipPlayer : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> source;
    std::vector<engine::Ref<engine::AudioClip>> clips;
    engine::Vec2 pitchRange{1, 1};
    float volumeScale = 1;

    void Play();

    static void Describe(engine::ClassBuilder<RandomClipPlayer>& c);
};

}  // namespace framework
