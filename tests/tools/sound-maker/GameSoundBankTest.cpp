/*
 * Composes the game's whole set of sounds and checks the resulting clips without playing them.
 * Each test first sets up a scene harness, which captures the log, then calls ComposeGameSounds
 * and inspects names, lengths and samples. The first test walks the list as it was returned,
 * because the by-name map used by the others would hide duplicates. The rest check that music can
 * loop, effects are short, footsteps differ and a second composition gives the same samples.
 */
#include "tools/sound-maker/GameSoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "tests/support/SceneHarness.h"

namespace {

using soundmaker::ComposeGameSounds;
using soundmaker::NamedClip;

// emplace keeps the first clip for a repeated name and silently drops later ones.
std::map<std::string, engine::AudioClipPtr> ByName(const std::vector<NamedClip>& bank) {
    std::map<std::string, engine::AudioClipPtr> out;
    for (const NamedClip& sound : bank) out.emplace(sound.name, sound.clip);
    return out;
}

TEST(GameSoundBank, EveryClipIsMadeOnceUnderItsOwnName) {
    testsupport::SceneHarness harness;  // the synthesiser logs its refusals
    const std::vector<NamedClip> bank = ComposeGameSounds();
    EXPECT_FALSE(harness.log().Contains("ToneSynth")) << "no clip was refused";
    std::set<std::string> names;
    for (const NamedClip& sound : bank) {
        ASSERT_NE(sound.clip, nullptr) << sound.name;
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(sound.name).second) << sound.name << " twice";
        EXPECT_EQ(sound.clip->frequency(), soundmaker::kSampleRate) << sound.name;
        EXPECT_LE(std::abs(sound.clip->data().front()), 1.0f);
    }
    EXPECT_EQ(names.size(), 14u + soundmaker::kFootstepCount);
}

TEST(GameSoundBank, MusicLoopsWrapAtSilenceEffectsAreBriefFootstepsVary) {
    testsupport::SceneHarness harness;
    const auto sounds = ByName(ComposeGameSounds());
    for (const char* loop : {"MenusMusic", "GamePlayMusic", "GamePlayHomeMusic", "GameSchoolMusic"}) {
        // at throws for a missing name, so a renamed clip fails the test instead of yielding a
        // null pointer.
        const engine::AudioClipPtr& clip = sounds.at(loop);
        EXPECT_GE(clip->length(), 6.0f) << loop;
        EXPECT_LE(clip->length(), 15.0f) << loop;
        // Both ends near silence: no click where the loop wraps.
        EXPECT_LT(std::abs(clip->data().front()), 0.01f) << loop;
        EXPECT_LT(std::abs(clip->data().back()), 0.01f) << loop;
    }
    for (const char* effect : {"ButtonPress", "Door", "Footsteps1", "VehicleDoor", "VirtualItemPurchase"})
        EXPECT_LT(sounds.at(effect)->length(), 2.0f) << effect;
    for (const char* effect : {"SplashScreen", "LevelComplete", "LevelFailed", "GoodMorning", "EnginStart"})
        EXPECT_LT(sounds.at(effect)->length(), 5.0f) << effect;
    // Compares each pair once, with j always above i, so no two footsteps may share the same
    // samples.
    for (int i = 1; i <= soundmaker::kFootstepCount; ++i)
        for (int j = i + 1; j <= soundmaker::kFootstepCount; ++j)
            EXPECT_NE(sounds.at("Footsteps" + std::to_string(i))->data(),
                      sounds.at("Footsteps" + std::to_string(j))->data())
                << i << " and " << j;
}

TEST(GameSoundBank, CompositionIsRepeatable) {
    testsupport::SceneHarness harness;
    const auto first = ByName(ComposeGameSounds());
    const auto again = ByName(ComposeGameSounds());
    // Exact equality holds only if the noise starts from the same seed on each composition, not
    // from state left by the previous one.
    EXPECT_EQ(again.at("GamePlayMusic")->data(), first.at("GamePlayMusic")->data()) << "seeded noise: the same hi-hat";
    EXPECT_EQ(again.at("Footsteps4")->data(), first.at("Footsteps4")->data());
}

}  // namespace
