/*
 * Builds navigation meshes from a small box room and checks the paths, sampled points, cache reuse
 * and agent movement that come out of them. Each test makes its SceneHarness first, since a run
 * starts with that object and ends when it goes out of scope. Reuse is checked on two levels: a
 * tile still held by the current run, and a file in a cache folder that a later run reads. The
 * agent tests build the mesh before they create the walker, then drive it by stepping the harness.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/navigation/NavMeshAgent.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {
// A 20 x 20 m floor with a wall across the middle that leaves a gap at x > 6.
NavMeshGeometry Room() {
    NavMeshGeometry g;
    // Centred at y = -0.05 and 0.1 thick, so the walkable top is at y = 0, the height the tests
    // use for their points.
    g.AddBox({0, -0.05f, 0}, {20, 0.1f, 20});
    // Spans x from -10 to 6 (centre -2, half of 16 either way), so it closes the floor's left edge
    // and leaves 4 m open on the right.
    g.AddBox({-2, 1.5f, 0}, {16, 3, 0.3f});
    return g;
}
}  // namespace

TEST(NavMesh, BuildsAndFindsAPathAroundAWall) {
    SceneHarness h;
    ASSERT_TRUE(NavMesh::Build(Room()));
    EXPECT_GT(NavMesh::polygonCount(), 0);
    NavMeshPath path;
    // Both ends are at x = -5, on opposite sides of the wall at z = 0, so the straight line
    // between them is blocked.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {-5, 0, 5}, path));
    EXPECT_TRUE(path.complete);
    ASSERT_GE(path.corners.size(), 3u) << "the path bends around the wall";
    bool wentThroughGap = false;
    // The wall ends at x = 6; the limit is half a metre lower to leave some slack for where the
    // corner lands.
    for (auto& c : path.corners) wentThroughGap |= c.x > 5.5f;
    EXPECT_TRUE(wentThroughGap);
    NavMeshHit hit;
    // The point hangs 1 m above the floor, within the 2 m reach, and the hit must come back at
    // floor height.
    EXPECT_TRUE(NavMesh::SamplePosition({3, 1, 3}, hit, 2.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
    // The floor ends at x = 10, so this point is 40 m off it with only 1 m of reach.
    EXPECT_FALSE(NavMesh::SamplePosition({50, 0, 50}, hit, 1.0f));
}

TEST(NavMesh, EmptyGeometryFailsWithAMessage) {
    SceneHarness h;
    EXPECT_FALSE(NavMesh::Build(NavMeshGeometry{}));
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_TRUE(h.log().Contains("no geometry"));
}

TEST(NavMesh, CacheFileIsReusedForTheSameGeometry) {
    auto dir = std::filesystem::temp_directory_path() / "classday-navcache-test";
    // A folder left by an interrupted run would turn the first build into a cache hit and fail the
    // test.
    std::filesystem::remove_all(dir);
    int polys = 0;
    {
        SceneHarness h;
        ASSERT_TRUE(NavMesh::Build(Room(), {}, dir.string()));
        EXPECT_FALSE(NavMesh::lastBuildFromCache());
        polys = NavMesh::polygonCount();
    }
    // The first harness is gone by now, so this run holds no tile and its hit has to come from the
    // file.
    SceneHarness nextRun;
    ASSERT_TRUE(NavMesh::Build(Room(), {}, dir.string()));
    EXPECT_TRUE(NavMesh::lastBuildFromCache());
    EXPECT_EQ(NavMesh::polygonCount(), polys);
    std::filesystem::remove_all(dir);
}

// A run that builds again from the same geometry and settings (a scene loaded again) gets the tile it has, the
// same mesh with the same paths; any other geometry or settings is built afresh, and the first again after it.
TEST(NavMesh, ARunReusesItsTileOnlyForTheSameGeometryAndSettings) {
    SceneHarness h;
    auto pathOf = [] {
        NavMeshPath path;
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a lambda that returns the corners.
        EXPECT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {-5, 0, 5}, path));
        return path.corners;
    };
    ASSERT_TRUE(NavMesh::Build(Room()));
    EXPECT_FALSE(NavMesh::lastBuildFromCache());
    const int polys = NavMesh::polygonCount();
    const std::vector<Vector3> corners = pathOf();
    ASSERT_TRUE(NavMesh::Build(Room()));
    EXPECT_TRUE(NavMesh::lastBuildFromCache());
    EXPECT_EQ(NavMesh::polygonCount(), polys);
    EXPECT_EQ(pathOf(), corners);

    NavMeshGeometry moved = Room();
    moved.AddBox({6, 0.5f, 6}, {1, 1, 1});  // a crate in the room
    NavMeshBuildSettings wider;
    wider.agentRadius = 0.5f;
    const std::vector<std::pair<const char*, std::pair<NavMeshGeometry, NavMeshBuildSettings>>> others = {
        {"other geometry", {moved, {}}},
        {"other settings", {Room(), wider}},
    };
    // Each round ends with the plain room built again, so the next case also starts from a tile
    // that differs from its input.
    for (const auto& [name, input] : others) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(NavMesh::Build(input.first, input.second));
        EXPECT_FALSE(NavMesh::lastBuildFromCache());
        ASSERT_TRUE(NavMesh::Build(Room()));
        EXPECT_FALSE(NavMesh::lastBuildFromCache()) << "the room's tile was replaced, so it is built again";
        EXPECT_EQ(pathOf(), corners);
    }
}

// A cache file that differs in any byte from what was written (flipped tile bytes behind intact headers, a cut
// or a longer file) is rebuilt with a warning, never handed to Detour; the rebuilt mesh replaces it.
TEST(NavMesh, ADamagedCacheFileIsRebuilt) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "classday-navcache-damage-test";
    using Damage = void (*)(std::string&);
    const std::vector<std::pair<const char*, Damage>> cases = {
        {"200 flipped bytes behind the headers",
         [](std::string& bytes) {
             // Inverting all the bits changes every byte it touches, whatever its value was, so
             // the damage cannot be a no-op.
             for (size_t i = 200; i < 400 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(~bytes[i]);
         }},
        {"one flipped byte at the end", [](std::string& bytes) { bytes.back() = static_cast<char>(~bytes.back()); }},
        {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() - 1); }},
        {"a byte too many", [](std::string& bytes) { bytes.push_back('\0'); }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(dir);
        {
            SceneHarness h;
            ASSERT_TRUE(NavMesh::Build(Room(), {}, dir.string()));
        }
        // Exactly one file must exist, because the next line takes the folder's first entry as the
        // cache file.
        ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        const fs::path file = fs::directory_iterator(dir)->path();
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Makes sure the 200 to 399 range is flipped in full and that back() and the shortening
        // have bytes to work on.
        ASSERT_GT(bytes.size(), 400u);
        damage(bytes);
        // The temporary stream closes at the end of this statement, so the damaged bytes are on
        // disk before the next build opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        // Each build in a run of its own: a run reuses the tile it already has without reading the file.
        {
            SceneHarness next;
            ASSERT_TRUE(NavMesh::Build(Room(), {}, dir.string()));
            EXPECT_FALSE(NavMesh::lastBuildFromCache());
            EXPECT_TRUE(next.log().Contains("ignoring a broken cache file"));
            NavMeshPath path;
            EXPECT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {-5, 0, 5}, path));
        }
        SceneHarness third;
        ASSERT_TRUE(NavMesh::Build(Room(), {}, dir.string()));
        EXPECT_TRUE(NavMesh::lastBuildFromCache()) << "the rebuilt mesh was written back";
    }
    fs::remove_all(dir);
}

TEST(NavMeshAgent, WalksToTheDestinationAndStopsAtTheStoppingDistance) {
    SceneHarness h(0.02f);
    ASSERT_TRUE(NavMesh::Build(Room()));
    NavMeshAgent* agent = nullptr;
    h.Build([&] {
        auto* go = GameObject::Create("walker");
        go->transform()->SetPosition({-5, 0, -5});
        agent = go->AddComponent<NavMeshAgent>();
        agent->stoppingDistance = 0.5f;
        agent->speed = 3.0f;
    });
    ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
    float start = agent->remainingDistance();
    EXPECT_GT(start, 10.0f) << "the walk goes around the wall, longer than the straight 10 m";
    ASSERT_TRUE(h.StepUntil([&] { return agent->remainingDistance() <= agent->stoppingDistance; }, 20.0));
    // Ten more steps are 0.2 s, or up to 0.6 m at speed 3. An agent that kept walking would go
    // from 0.5 to below the 0.3 limit checked next.
    h.Step(10);
    EXPECT_LE(agent->remainingDistance(), 0.5f + 1e-3f);
    EXPECT_GT(agent->remainingDistance(), 0.3f) << "it stops near the stopping distance, not on the point";
    EXPECT_EQ(agent->desiredVelocity(), Vector3(0));
    EXPECT_LT(std::abs(agent->transform()->position().z), 10.0f);
}

TEST(NavMeshAgent, StoppedAgentWantsNoVelocityAndOtherMoversAreFollowed) {
    SceneHarness h(0.02f);
    ASSERT_TRUE(NavMesh::Build(Room()));
    NavMeshAgent* agent = nullptr;
    h.Build([&] {
        auto* go = GameObject::Create("walker");
        go->transform()->SetPosition({2, 0, -5});
        agent = go->AddComponent<NavMeshAgent>();
        agent->updatePosition = false;
    });
    // Start and goal are on the same side of the wall, so the route is a straight 4 m along z.
    ASSERT_TRUE(agent->SetDestination({2, 0, -1}));
    EXPECT_GT(glm::length(agent->desiredVelocity()), 0.0f);
    h.Step(20);
    EXPECT_EQ(agent->transform()->position(), Vector3(2, 0, -5)) << "position updating off: the agent never moves";
    // Stands in for another mover. No step follows, so the 1 m left (z from -2 to -1) must be
    // measured from the transform's present position.
    agent->transform()->SetPosition({2, 0, -2});
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.05f);
    agent->Stop();
    EXPECT_EQ(agent->desiredVelocity(), Vector3(0));
}
