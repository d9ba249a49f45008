/*
 * Loads the game's sounds from WAV files and checks both the shipped set and a damaged one.
 * Loading reads only headers; samples are read when a clip's data is first asked for, so the
 * checks on readiness have to come before anything that looks at samples. A file that cannot be
 * used costs a log line and a null or silent clip, never a failed load.
 */
#include "kit/gdk/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "kit/gdk/SoundType.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "tests/support/SceneHarness.h"

namespace {

using engine::AudioClipPtr;
using OrvikInteractive::RozoVuvOze::GameSounds;
using OrvikInteractive::RozoVuvOze::SoundType;

// Asking for the data makes the clip read its samples. The result is the largest distance from
// zero, so -0.4 and 0.3 give 0.4, and a clip without samples gives 0. The clip must not be null.
float Peak(const AudioClipPtr& clip) {
    float peak = 0.0f;
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(GameSounds, EverySoundTypeHasItsOwnAudibleClipFromTheShippedFiles) {
    testsupport::SceneHarness harness;
    const GameSounds sounds = GameSounds::Load();
    ASSERT_TRUE(sounds.complete());
    EXPECT_FALSE(harness.log().Contains("AudioClip")) << "every file was found and usable";
    EXPECT_FALSE(sounds.MenusMusic->ready()) << "only the header is read until the clip is needed";
    // Keyed by the whole sample list, so a clip identical to an earlier one fails to insert and
    // the returned entry names the sound it repeats.
    std::map<std::vector<float>, std::string> seen;
    for (const auto& member : OrvikInteractive::Shared::EnumTable<SoundType>::members) {
        AudioClipPtr clip = sounds.ClipFor(member.value);
        ASSERT_NE(clip, nullptr) << member.name;
        EXPECT_EQ(clip->channels(), 1) << member.name;
        const float peak = Peak(clip);
        EXPECT_GT(peak, 0.1f) << member.name << " is too quiet to hear";
        auto [at, fresh] = seen.emplace(clip->data(), std::string(member.name));
        EXPECT_TRUE(fresh) << member.name << " sounds exactly like " << at->second;
    }
    EXPECT_EQ(sounds.ClipFor(static_cast<SoundType>(8)), nullptr);
    // 3, 2, 1 and GO a second apart, in step with the start counter.
    EXPECT_NEAR(sounds.CountDown->length(), 4.5f, 0.1f);
}

// A resource folder of sound files written by the test: one good, one damaged, the rest missing.
class GameSoundsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "Sounds");
        engine::Resources::AddRoot(root.string());
        const GameSounds shipped = GameSounds::Load();
        // A shipped clip encoded again gives a file known to be usable, without storing test
        // audio.
        Write("Door.wav", shipped.Door->ToWav());
        Write("ButtonPress.wav", {'R', 'I', 'F', 'F', 0, 0});
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Truncating lets a test replace a file already written. The stream closes on return, so
        // the bytes are on disk before the next load.
        std::ofstream out(root / "Sounds" / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    testsupport::SceneHarness harness;
    // The process id keeps test processes running at the same time out of each other's folder,
    // which teardown deletes whole.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("classday-sounds-" + std::to_string(::getpid()));
};

TEST_F(GameSoundsFolderTest, AMissingOrBrokenFileIsALogLineAndSilence) {
    // Setup has already loaded the shipped sounds, so the log is emptied to leave only lines from
    // the load under test.
    harness.log().Clear();
    const GameSounds sounds = GameSounds::Load("Sounds/");
    EXPECT_NE(sounds.Door, nullptr);
    EXPECT_EQ(sounds.ButtonPress, nullptr);
    EXPECT_EQ(sounds.MenusMusic, nullptr);
    EXPECT_FALSE(sounds.complete());
    EXPECT_TRUE(harness.log().Contains("AudioClip 'Sounds/ButtonPress.wav' is not a usable WAV file"));
    EXPECT_TRUE(harness.log().Contains("AudioClip 'Sounds/MenusMusic.wav' not found"));

    // A file spoilt after its header was read plays as silence, with a line saying so.
    Write("Door.wav", {'R', 'I', 'F', 'F'});
    // The clip object from the earlier load is kept, with its header accepted; only the file
    // beneath it has changed.
    engine::AudioSource* source = nullptr;
    harness.Build([&] { source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>(); });
    source->clip = sounds.Door;
    source->Play();
    harness.Step(2);
    EXPECT_FALSE(sounds.Door->ready()) << "the harness's silent output asks for no samples";
    // This is the first request for samples, so it has to follow the readiness check and come
    // before the search for the log line it causes.
    EXPECT_EQ(Peak(sounds.Door), 0.0f) << "read as a sound card would read it";
    EXPECT_TRUE(harness.log().Contains("plays as silence"));
}

}  // namespace
