/*
 * Registers two scenes, switches between them and checks when the change takes effect and which
 * objects live through it. Loads asked for through SceneManager are carried out in a later frame,
 * so the tests look at the active scene before and after a step. A separate test writes files to a
 * temporary folder and reads them back as resources, then builds an object from a registered
 * template.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

struct SceneFixture : ::testing::Test {
    // Declared before the harness, so it is destroyed after it and can still take the callbacks of
    // the final teardown.
    Journal j;
    SceneHarness h{0.1f};
    void SetUp() override {
        SceneManager::RegisterScene("A", [this](Scene&) {
            auto* r = GameObject::Create("inA")->AddComponent<Recorder>();
            r->journal = &j;
            r->id = "a";
            auto* keep = GameObject::Create("keeper")->AddComponent<Recorder>();
            keep->journal = &j;
            keep->id = "keep";
            SceneManager::DontDestroyOnLoad(keep->gameObject());
        });
        // The trailing 4 is the number by which the first test loads this scene; the name works as
        // well.
        SceneManager::RegisterScene(
            "B",
            [this](Scene&) {
                auto* r = GameObject::Create("inB")->AddComponent<Recorder>();
                r->journal = &j;
                r->id = "b";
            },
            4);
    }
};

TEST_F(SceneFixture, ReplacingLoadTakesEffectNextFrameAndKeepsPersistentObjects) {
    h.engine().LoadSceneImmediately("A");
    h.Step();
    std::vector<std::pair<std::string, std::string>> changes;
    SceneManager::activeSceneChanged().Add(&changes, 0,
                                           [&](SceneInfo a, SceneInfo b) { changes.emplace_back(a.name, b.name); });
    j.lines.clear();
    SceneManager::LoadScene(4);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    EXPECT_TRUE(j.lines.empty());
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    ASSERT_GE(j.lines.size(), 4u);
    // The old scene is fully torn down before the new one wakes, so the two sets of objects do not
    // overlap.
    EXPECT_EQ(j.lines[0], "a.OnDisable");
    EXPECT_EQ(j.lines[1], "a.OnDestroy");
    EXPECT_EQ(j.lines[2], "b.Awake");
    EXPECT_FALSE(j.Has("keep.OnDisable"));
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"A", "B"}}));
}

TEST_F(SceneFixture, HeldBackAsyncLoadStopsAtNinetyPercent) {
    h.engine().LoadSceneImmediately("A");
    auto op = SceneManager::LoadSceneAsync("B");
    // Holds the load just short of its end: progress climbs to 0.9 and stays there, and the old
    // scene remains active.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 8; ++i) {
        h.Step();
        progress.push_back(op->progress);
    }
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    op->allowSceneActivation = true;
    // Giving permission does not switch scenes on the spot. The next frame does.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(SceneFixture, UnknownSceneIsLoggedAndIgnored) {
    h.engine().LoadSceneImmediately("A");
    SceneManager::LoadScene("Nowhere");
    h.Step();
    // A failed lookup leaves the current scene loaded, and the log names the scene that was asked
    // for.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    EXPECT_TRUE(h.log().Contains("Nowhere"));
}

TEST(Resources, DataAssetsAndTemplates) {
    Journal j;
    SceneHarness h;
    auto dir = std::filesystem::temp_directory_path() / "classday-res-test";
    std::filesystem::create_directories(dir / "Kit");
    // The temporary stream is closed at the end of the statement, so the text is on disk before it
    // is read.
    std::ofstream(dir / "Kit" / "Settings.json") << "{\"a\":1}";
    Resources::ClearRoots();
    Resources::AddRoot(dir.string());
    EXPECT_EQ(Resources::LoadText("Kit/Settings").value_or(""), "{\"a\":1}");
    EXPECT_FALSE(Resources::LoadText("Kit/Missing"));
    EXPECT_FALSE(Resources::LoadText("../etc/passwd"));
    std::string blob(70000, '\0');
    // Multiplying by 7 and keeping the low byte runs through all 256 values: index 37 gives 259,
    // stored as 3. Zero bytes and line ends are among them, so a read that treats the data as text
    // would show.
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<char>(i * 7);
    std::ofstream(dir / "Kit" / "Blob.bin", std::ios::binary) << blob;
    std::ofstream(dir / "Kit" / "Empty.bin").flush();
    EXPECT_EQ(Resources::LoadBytes("Kit/Blob.bin"), std::vector<uint8_t>(blob.begin(), blob.end()));
    // An empty file yields an empty list of bytes, which is different from the missing file below,
    // where there is no value at all.
    EXPECT_EQ(Resources::LoadBytes("Kit/Empty.bin"), std::vector<uint8_t>{});
    EXPECT_FALSE(Resources::LoadBytes("Kit/Missing.bin"));

    // The function fills in an object that already exists. It runs before Awake, so the journal it
    // sets catches the first callbacks.
    Resources::RegisterTemplate("Prefabs/Fader (Landscape)", [&](GameObject& root) {
        auto* r = GameObject::Create("child", root.transform())->AddComponent<Recorder>();
        r->journal = &j;
        j.lines.push_back("built");
    });
    GameObject* made = Resources::Instantiate("Prefabs/Fader (Landscape)");
    ASSERT_NE(made, nullptr);
    // The object is named after the last part of the template's path.
    EXPECT_EQ(made->name, "Fader (Landscape)");
    EXPECT_EQ(j.lines, (std::vector<std::string>{"built", "r.Awake", "r.OnEnable"}));
    EXPECT_EQ(Resources::Instantiate("Prefabs/None"), nullptr);
    std::filesystem::remove_all(dir);
}
