/*
 * Checks that a random clip is picked from a list and played at a random pitch, and that the
 * component wrapping this does the same. The shared rig builds a world with one audio source and
 * three named clips, and reseeds the global random generator before each series of draws, so a
 * series can be repeated exactly. Results are read from the returned clip, the source's pitch and
 * one-shot count, and the sound entries in the world's trace. Drawing runs no frames, so one-shots
 * pile up until a test advances the world.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/audio/AudioUtility.h"
#include "support/World.h"

using namespace engine;
using framework::AudioUtility;

namespace {
// A player's audio source and a list of three footstep clips.
struct Steps {
    test::TestWorld w;
    AudioClip clips[3];
    // Built from the addresses of the elements of `clips`, so a Steps has to stay where it was
    // constructed.
    std::vector<Ref<AudioClip>> list;
    AudioSource* source = nullptr;

    Steps() {
        const char* names[] = {"step1", "step2", "step3"};
        for (int i = 0; i < 3; ++i) {
            clips[i].name = names[i];
            clips[i].length = 0.3f;
            list.emplace_back(&clips[i]);
        }
        source = &w.Create("Player").Add<AudioSource>();
    }
    // (clip, pitch) of `n` plays from `seed`.
    std::vector<std::pair<std::string, float>> Draws(uint64_t seed, int n, Vec2 range) {
        // Seeding on every call restarts the sequence, which is what makes two calls with one seed
        // comparable.
        Random::InitState(seed);
        std::vector<std::pair<std::string, float>> out;
        for (int i = 0; i < n; ++i) {
            AudioClip* c = AudioUtility::PlayRandomClip(source, list, range);
            // The pitch is read straight after the play, because the next play sets it again. A
            // null result becomes an empty name, which would then show up in the compared lists
            // and sets.
            out.emplace_back(c ? c->name : "", source->pitch);
        }
        return out;
    }
};

struct RangeCase {
    Vec2 range;
    float lo, hi;
};
class RandomClip : public ::testing::TestWithParam<RangeCase> {};
}  // namespace

TEST_P(RandomClip, PicksFromItsListAtAPitchInItsRange) {
    auto c = GetParam();
    Steps s;
    std::set<std::string> seen;
    // Both start far outside any pitch used here, so the first draw replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (auto& [clip, pitch] : s.Draws(7, 200, c.range)) {
        seen.insert(clip);
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"step1", "step2", "step3"}));
    EXPECT_GE(lowest, c.lo);
    EXPECT_LE(highest, c.hi);
    // A range with equal ends has no spread to measure. For 1 to 1.5, the 200 pitches have to span
    // more than 0.5 * 0.8 = 0.4.
    if (c.hi > c.lo) {
        EXPECT_GT(highest - lowest, (c.hi - c.lo) * 0.8f) << "spread over the range";
    }
    // No time has passed since the first draw, so none of the 200 one-shots can have ended.
    EXPECT_EQ(s.source->oneShotsPlaying(), 200);
    EXPECT_EQ(s.w.trace().OfKind("sound-played").size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomClip,
                         ::testing::Values(RangeCase{{1, 1.5f}, 1, 1.5f},
                                           RangeCase{{0.8f, 1.2f}, 0.8f, 1.2f},
                                           RangeCase{{1.5f, 1}, 1, 1.5f},  // either order
                                           RangeCase{{0.9f, 0.9f}, 0.9f, 0.9f}));

TEST(RandomClip, IsTheSameForTheSameSeed) {
    Steps s;
    auto a = s.Draws(42, 20, {1, 1.5f});
    auto b = s.Draws(42, 20, {1, 1.5f});
    auto other = s.Draws(43, 20, {1, 1.5f});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
}

TEST(RandomClip, PlaysTheClipOnceAtThePitchItSet) {
    Steps s;
    Random::InitState(3);
    // Equal ends pin the pitch to 1.2, so the clip's name is the one random part of the trace
    // text.
    AudioClip* c = AudioUtility::PlayRandomClip(s.source, s.list, {1.2f, 1.2f}, 0.5f);
    ASSERT_NE(c, nullptr);
    auto played = s.w.trace().OfKind("sound-played");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].detail, c->name + " x0.5 pitch 1.2");
    // A 0.3-second clip at pitch 1.2 lasts 0.25 seconds; the extra 0.02 leaves room for whole
    // frames.
    s.w.RunFor(0.3 / 1.2 + 0.02);
    EXPECT_EQ(s.source->oneShotsPlaying(), 0) << "ends after its length over the pitch";
}

TEST(RandomClip, NothingToPlayChangesNothing) {
    Steps s;
    // Lies outside the requested 1 to 2, so a pitch set by any of the three calls would show at
    // the end.
    s.source->pitch = 0.7f;
    EXPECT_EQ(AudioUtility::PlayRandomClip(s.source, {}, {1, 2}), nullptr);
    EXPECT_EQ(AudioUtility::PlayRandomClip(nullptr, s.list, {1, 2}), nullptr);
    // Not an empty list: it has two entries, but neither refers to a clip.
    std::vector<Ref<AudioClip>> holes(2);
    EXPECT_EQ(AudioUtility::PlayRandomClip(s.source, holes, {1, 2}), nullptr);
    EXPECT_TRUE(s.w.log().Contains("missing"));
    EXPECT_FLOAT_EQ(s.source->pitch, 0.7f);
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(RandomClipPlayer, PlaysOnItsObjectsSourceWhenNoneIsSet) {
    Steps s;
    auto& player = s.source->gameObject().Add<framework::RandomClipPlayer>();
    player.clips = s.list;
    player.pitchRange = {1, 1.5f};
    ASSERT_TRUE(s.source->gameObject().SendMessage("Play"));
    EXPECT_EQ(s.source->oneShotsPlaying(), 1);
    EXPECT_GE(s.source->pitch, 1);
    EXPECT_LE(s.source->pitch, 1.5f);
    // This object has no audio source of its own, so the play is expected to end in a log message.
    auto& bare = s.w.Create("Bare").Add<framework::RandomClipPlayer>();
    bare.clips = s.list;
    bare.Play();
    EXPECT_TRUE(s.w.log().Contains("no audio source"));
}
