/*
 * Checks the synthesised sound set the process shares: the clips must exist, be audible and
 * differ, and groups of them must stay within length limits. The fixture reads the shared set
 * through a const reference, while the repeatability test synthesises a second set and compares
 * samples with it. The harness is declared ahead of the reference because members initialise in
 * that order, so its log exists before Shared() is called.
 */
#include "kit/gdk/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "kit/gdk/SoundType.h"
#include "tests/support/SceneHarness.h"

namespace {

using engine::AudioClipPtr;
using OrvikInteractive::RozoVuvOze::GameSounds;
using OrvikInteractive::RozoVuvOze::SoundType;

// Takes the largest absolute sample, so a negative swing counts as much as a positive one. An
// empty clip gives 0 and fails the audibility check.
float Peak(const AudioClipPtr& clip) {
    float peak = 0.0f;
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    return peak;
}

class GameSoundsTest : public ::testing::Test {
protected:
    testsupport::SceneHarness harness;  // the synthesiser logs its refusals
    const GameSounds& sounds = GameSounds::Shared();
};

TEST_F(GameSoundsTest, EverySoundTypeHasItsOwnAudibleClip) {
    ASSERT_TRUE(sounds.complete());
    EXPECT_FALSE(harness.log().Contains("ToneSynth")) << "no clip was refused";
    // Keyed by the whole sample vector: a second identical clip is not inserted, and the iterator
    // then points to the earlier entry, which lets the failure name both sounds.
    std::map<std::vector<float>, std::string> seen;
    for (const auto& member : OrvikInteractive::Shared::EnumTable<SoundType>::members) {
        AudioClipPtr clip = sounds.ClipFor(member.value);
        ASSERT_NE(clip, nullptr) << member.name;
        EXPECT_EQ(clip->channels(), 1) << member.name;
        EXPECT_EQ(clip->frequency(), GameSounds::kSampleRate) << member.name;
        const float peak = Peak(clip);
        EXPECT_GT(peak, 0.1f) << member.name << " is too quiet to hear";
        EXPECT_LE(peak, 1.0f) << member.name;
        auto [at, fresh] = seen.emplace(clip->data(), std::string(member.name));
        EXPECT_TRUE(fresh) << member.name << " sounds exactly like " << at->second;
    }
    // The loop above found a clip for each listed member, so 8 can only be a value without one,
    // and the lookup must answer null.
    EXPECT_EQ(sounds.ClipFor(static_cast<SoundType>(8)), nullptr);
}

TEST_F(GameSoundsTest, MusicLoopsAreShortAndWrapAtSilence) {
    for (SoundType type : {SoundType::MenusMusic, SoundType::GamePlayMusic, SoundType::Home, SoundType::School}) {
        AudioClipPtr loop = sounds.ClipFor(type);
        ASSERT_NE(loop, nullptr) << type;
        EXPECT_GE(loop->length(), 6.0f) << type;
        EXPECT_LE(loop->length(), 15.0f) << type;
        // Both ends near silence: no click where the loop wraps.
        EXPECT_LT(std::abs(loop->data().front()), 0.01f) << type;
        EXPECT_LT(std::abs(loop->data().back()), 0.01f) << type;
    }
}

TEST_F(GameSoundsTest, EffectsAreBriefAndFootstepsVary) {
    for (SoundType type : {SoundType::ButtonPressed, SoundType::Door, SoundType::FootSteps, SoundType::VehicleDoor,
                           SoundType::VirtualItemPurchased})
        EXPECT_LT(sounds.ClipFor(type)->length(), 2.0f) << type;
    for (SoundType type : {SoundType::GameSplash, SoundType::LevelComplete, SoundType::LevelFailed,
                           SoundType::GoodMorning, SoundType::EnginStart})
        EXPECT_LT(sounds.ClipFor(type)->length(), 5.0f) << type;
    // 3, 2, 1 and GO a second apart, in step with the start counter.
    EXPECT_NEAR(sounds.CountDown->length(), 4.5f, 0.1f);

    ASSERT_EQ(sounds.Footsteps.size(), 4u);
    for (size_t i = 0; i < sounds.Footsteps.size(); ++i)
        for (size_t j = i + 1; j < sounds.Footsteps.size(); ++j)
            EXPECT_NE(sounds.Footsteps[i]->data(), sounds.Footsteps[j]->data()) << i << " and " << j;
}

TEST_F(GameSoundsTest, SynthesisIsRepeatable) {
    GameSounds again = GameSounds::Synthesize();
    // Exact equality of the samples, with no tolerance, so noise drawn from a differently seeded
    // or shared running generator would fail here.
    EXPECT_EQ(again.GamePlayMusic->data(), sounds.GamePlayMusic->data()) << "seeded noise: the same hi-hat";
    EXPECT_EQ(again.Footsteps.back()->data(), sounds.Footsteps.back()->data());
}

}  // namespace
