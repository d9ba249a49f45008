/*
 * Builds small scenes, steps them through the render world and checks what reaches the backend. A
 * test reads either the totals NullRenderBackend keeps for its last frame or the exact call
 * sequence written down by RecordingBackend. SetBackend takes ownership, so a test keeps a raw
 * pointer to read from, and the tests that swap in a recorder read only that recorder afterwards.
 * Scenes are set up first, then stepped, and the results belong to the latest frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderRoom.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShapeRenderer.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {

// Writes down the calls of a frame.
class RecordingBackend : public IRenderBackend {
public:
    std::vector<std::string> calls;
    // Clearing here leaves only the latest frame in calls, so a test can step many times and still
    // compare the whole list.
    void BeginFrame(const RenderFrameInfo&) override { calls.clear(), calls.push_back("frame"); }
    void BeginCamera(const CameraView& v) override { calls.push_back("camera " + v.camera->gameObject()->name); }
    // Column 3 of the matrix holds the translation. The cast cuts z towards zero, so a mesh at z
    // 0.2 is written down as "z 0".
    void DrawMesh(const Mesh& m, const Matrix4x4& world, const Material& mat) override {
        calls.push_back("mesh " + mat.name + " at z " + std::to_string(static_cast<int>(world[3].z)));
    }
    void DrawUI(const UIDrawList&) override { calls.push_back("ui"); }
    void EndFrame() override { calls.push_back("end"); }
};

class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend the world starts with is idle and gets no scene walked into it, so its
        // camera and mesh counts would stay at 0. The fixture therefore installs one of its own.
        auto owned = std::make_unique<NullRenderBackend>();
        backend = owned.get();
        RenderWorld::Current().SetBackend(std::move(owned));
    }
    SceneHarness h;
    NullRenderBackend* backend = nullptr;  // owned by the render world
};

}  // namespace

TEST_F(RenderWorldTest, EachCameraDrawsTheLiveRenderersOnItsLayers) {
    Camera* second = nullptr;
    ShapeRenderer* shape = nullptr;
    MeshRenderer* meshRenderer = nullptr;
    GameObject* hidden = nullptr;
    h.Build([&] {
        GameObject::Create("Main Camera")->AddComponent<Camera>();
        second = GameObject::Create("Overlay Camera")->AddComponent<Camera>();
        second->depth = 1;
        shape = GameObject::Create("Box")->AddComponent<ShapeRenderer>();
        shape->transform()->SetPosition({0, 0, 5});
        GameObject* meshGo = GameObject::Create("Plane");
        meshGo->AddComponent<MeshFilter>()->mesh = Mesh::CreatePlane();
        meshRenderer = meshGo->AddComponent<MeshRenderer>();
        auto* line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
        // Two points make one segment, which is drawn as two triangles.
        line->SetPositions({{0, 0, 5}, {1, 0, 5}});
        hidden = GameObject::Create("Hidden");
        hidden->AddComponent<ShapeRenderer>();
        // Inactive for the first frame: if it were drawn, the mesh count below would be 8 instead
        // of 6.
        hidden->SetActive(false);
    });
    h.Step();
    EXPECT_EQ(backend->lastFrame.cameras, 2);
    EXPECT_EQ(backend->lastFrame.meshes, 6);  // box, plane, line for each camera
    const int64_t boxTriangles = static_cast<int64_t>(shape->mesh().triangles.size() / 3);
    EXPECT_EQ(backend->lastFrame.triangles, 2 * (boxTriangles + 200 + 2));

    // The second camera leaves out layer 5; the plane goes there.
    second->cullingMask = ~(1 << 5);
    // Camera 2's mask has every bit set but bit 5, so it loses the plane and nothing else, while
    // camera 1 still draws it.
    meshRenderer->gameObject()->layer = 5;
    Destroy(shape->gameObject());
    hidden->SetActive(true);
    h.Step();
    EXPECT_EQ(backend->lastFrame.meshes, 3 + 2);  // camera 1: plane, line, hidden; camera 2: line, hidden

    std::vector<std::string> seen;
    // This visits renderers without regard to cameras, so the plane is listed once although one
    // camera leaves it out, and the destroyed box is gone.
    RenderWorld::Current().ForEachRenderer([&](Renderer& r) { seen.push_back(r.gameObject()->name); });
    EXPECT_EQ(seen, (std::vector<std::string>{"Plane", "Stroke", "Hidden"}));
}

TEST_F(RenderWorldTest, OpaqueFirstThenTransparentFarthestFirstAndUIOnTop) {
    auto owned = std::make_unique<RecordingBackend>();
    RecordingBackend* recorder = owned.get();
    RenderWorld::Current().SetBackend(std::move(owned));
    h.Build([&] {
        GameObject::Create("Cam")->AddComponent<Camera>();
        struct Item {
            const char* name;
            float z;
            // The creation order is mixed on purpose. The near glass is created before the far one
            // but must be drawn after it, since blending needs what lies behind to be there
            // already. The two opaque items come out as created, the wall at z 9 before the floor
            // at z 2, so no sorting by distance is expected of them.
            bool transparent;
        } items[] = {{"glassNear", 3, true}, {"wall", 9, false}, {"glassFar", 8, true}, {"floor", 2, false}};
        for (auto& it : items) {
            auto* s = GameObject::Create(it.name)->AddComponent<ShapeRenderer>();
            s->transform()->SetPosition({0, 0, it.z});
            // The recorder writes down the material's name, so it has to be set for the calls to
            // be told apart.
            s->material.name = it.name;
            s->material.transparent = it.transparent;
        }
    });
    h.Step();
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"frame", "camera Cam", "mesh wall at z 9", "mesh floor at z 2",
                                        "mesh glassFar at z 8", "mesh glassNear at z 3", "ui", "end"}));
}

TEST_F(RenderWorldTest, AnInvalidMeshIsSkippedWithOneWarning) {
    h.Build([&] {
        GameObject::Create("Cam")->AddComponent<Camera>();
        GameObject* go = GameObject::Create("Broken");
        go->transform()->SetPosition({0, 0, 5});  // in view
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // Index 3 is past the end: three vertices allow only 0 to 2.
        mesh->triangles = {0, 1, 3};
        go->AddComponent<MeshFilter>()->mesh = mesh;
        go->AddComponent<MeshRenderer>();
    });
    // Three frames meet the same broken mesh, yet the log may hold a single warning, so it must
    // not be repeated for each frame.
    h.Step(3);
    EXPECT_EQ(backend->lastFrame.meshes, 0);
    EXPECT_EQ(h.log().Count("not drawing 'Broken'"), 1);
}

// Headless runs render into the idle null backend the world starts with (frames, no walk), and taking a
// backend out puts it back.
TEST(RenderWorldBackend, TheIdleNullBackendIsTheDefaultAndWhatTakingOneOutLeaves) {
    SceneHarness h;
    h.Build([&] { GameObject::Create("Cam")->AddComponent<Camera>(); });
    // Both frames are counted although the camera in the scene is never passed on.
    h.Step(2);
    auto* fresh = dynamic_cast<NullRenderBackend*>(&RenderWorld::Current().backend());
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->WantsScene());
    EXPECT_EQ(fresh->frames, 2);
    EXPECT_EQ(fresh->lastFrame.cameras, 0) << "nothing is walked into it";

    // No step runs between these two calls, so the recorder gets no frame and adds nothing to the
    // world's total.
    RenderWorld::Current().SetBackend(std::make_unique<RecordingBackend>());
    RenderWorld::Current().SetBackend(nullptr);
    h.Step();
    auto* again = dynamic_cast<NullRenderBackend*>(&RenderWorld::Current().backend());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->WantsScene());
    // The count starts again from zero, while framesRendered() belongs to the world and runs on
    // across backends: 2 frames before the swap and 1 after it make 3.
    EXPECT_EQ(again->frames, 1);
    EXPECT_EQ(RenderWorld::Current().framesRendered(), 3);
}

TEST_F(RenderWorldTest, RenderersOutsideTheViewAreNotDrawn) {
    auto owned = std::make_unique<RecordingBackend>();
    RecordingBackend* recorder = owned.get();
    RenderWorld::Current().SetBackend(std::move(owned));
    h.Build([&] {
        GameObject::Create("Cam")->AddComponent<Camera>();  // at the origin, looking along +z
        struct Item {
            const char* name;
            // "farLeft" is in front of the camera but 40 to the side at a depth of 5, about 83
            // degrees off the view direction. "edge" is a unit cube centred at z 0.2, so it spans
            // z -0.3 to 0.7 and lies partly behind the eye.
            Vector3 at;
        } items[] = {{"ahead", {0, 0, 5}}, {"behind", {0, 0, -5}}, {"farLeft", {-40, 0, 5}}, {"edge", {0, 0, 0.2f}}};
        for (auto& it : items) {
            auto* s = GameObject::Create(it.name)->AddComponent<ShapeRenderer>();
            s->transform()->SetPosition(it.at);
            s->material.name = it.name;
        }
    });
    h.Step();
    // The box at the camera reaches into the view through the near plane and stays.
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"frame", "camera Cam", "mesh ahead at z 5", "mesh edge at z 0", "ui", "end"}));
}

TEST_F(RenderWorldTest, FromInsideAClosedRoomTheRestShowsOnlyThroughItsOpenings) {
    auto owned = std::make_unique<RecordingBackend>();
    RecordingBackend* recorder = owned.get();
    RenderWorld::Current().SetBackend(std::move(owned));
    Camera* cam = nullptr;
    h.Build([&] {
        // Kept so that each case below can move the eye through the same scene.
        cam = GameObject::Create("Cam")->AddComponent<Camera>();  // looking along +z
        // A room 6 m across with a doorway in its far wall (z 3), to the right of the middle.
        auto* room = GameObject::Create("Room")->AddComponent<RenderRoom>();
        room->air = Bounds::FromMinMax({-3, 0, -3}, {3, 3, 3});
        room->openings.push_back({{1, 1, 3}, {0.5f, 0, 0}, {0, 1, 0}});
        struct Item {
            const char* name;
            // Seen from (0, 1.5, 0), the line to "throughDoor" crosses the wall plane z 3 at about
            // x 0.94, close to the opening, while the line to "behindWall" crosses it at about x
            // -1.13, where the wall is closed.
            Vector3 at;
        } items[] = {{"inside", {-2, 1, 2}}, {"throughDoor", {2.5f, 1, 8}}, {"behindWall", {-3, 1, 8}}};
        for (auto& it : items) {
            auto* s = GameObject::Create(it.name)->AddComponent<ShapeRenderer>();
            s->transform()->SetPosition(it.at);
            s->material.name = it.name;
        }
    });
    const std::vector<std::string> all{
        "frame", "camera Cam", "mesh inside at z 2", "mesh throughDoor at z 8", "mesh behindWall at z 8", "ui", "end"};
    struct Case {
        const char* where;
        // At z 2.9 the eye is still within the room's air but only 0.1 from the wall. "inside"
        // drops out of that case because it is now behind the camera, not because of the room.
        Vector3 eye;
        std::vector<std::string> drawn;
    } cases[] = {
        {"in the room",
         {0, 1.5f, 0},
         {"frame", "camera Cam", "mesh inside at z 2", "mesh throughDoor at z 8", "ui", "end"}},
        {"outside it", {0, 1.5f, -10}, all},
        // The near plane would reach through the wall: the walls no longer hide anything.
        {"against the wall",
         {0, 1.5f, 2.9f},
         {"frame", "camera Cam", "mesh throughDoor at z 8", "mesh behindWall at z 8", "ui", "end"}},
    };
    for (const Case& c : cases) {
        cam->transform()->SetPosition(c.eye);
        h.Step();
        EXPECT_EQ(recorder->calls, c.drawn) << c.where;
    }
}
