/*
 * Boots a scene written as JSON and checks that its audio sources read their fields, find their
 * clips by name and start or stay silent as playOnAwake says. A silent source is then started by
 * message, and both its start and its end are followed.
 */
#include <gtest/gtest.h>

#include "support/World.h"

using namespace engine;

namespace {
// Radio leaves playOnAwake out and must start by itself, so the default is on; Bell turns it off
// and waits for the message.
const char* kRoom = R"({ "objects": [
    { "name": "Radio", "components": [
        { "type": "AudioSource", "clip": "creak", "loop": true, "volume": 0.5, "pitch": 2,
          "spatialBlend": 1, "minDistance": 2, "maxDistance": 20 } ] },
    { "name": "Bell", "components": [
        { "type": "AudioSource", "clip": "touch", "playOnAwake": false } ] },
    { "name": "Ears", "components": [ { "type": "AudioListener" } ] }
  ] })";
}  // namespace

TEST(AudioScene, SourcesReadTheirFieldsAndPlayOnAwake) {
    test::ContentFolder c(test::Scenes{{"Room", kRoom}});
    test::TestWorld w({c.dir(), {}});
    ASSERT_TRUE(w.app().Boot());
    w.Tick();
    auto* radio = w.world().Find("Radio")->GetComponent<AudioSource>();
    auto* bell = w.world().Find("Bell")->GetComponent<AudioSource>();
    ASSERT_TRUE(radio && bell);
    ASSERT_TRUE(radio->clip);
    EXPECT_EQ(radio->clip->name, "creak");
    EXPECT_FLOAT_EQ(radio->clip->length, 1.5f);
    EXPECT_TRUE(radio->loop);
    EXPECT_FLOAT_EQ(radio->maxDistance, 20);
    EXPECT_TRUE(radio->isPlaying());
    EXPECT_FALSE(bell->isPlaying());
    EXPECT_TRUE(w.trace().Has("sound-played", "Radio"));

    // Played from the scene's side, by name, as an event list or a script would.
    ASSERT_TRUE(w.world().Find("Bell")->SendMessage("Play"));
    EXPECT_TRUE(bell->isPlaying());
    w.RunFor(0.35);
    EXPECT_FALSE(bell->isPlaying());
    EXPECT_TRUE(w.trace().Has("sound-stopped", "Bell"));
    EXPECT_TRUE(radio->isPlaying()) << "a loop plays on";
}
