// The school's looks beyond what the game plays with: ceilings and light fittings, windows with the sky
// beyond, skirting, door frames, the board's frame and tray, notice boards and posters, lockers, the
// building's roof and front, and the land around it to the horizon (floor boards and tiles are the floors'
// textures, SchoolTextures). All of it is baked scenery (BakedMeshRenderer): no colliders, no navigation
// geometry, no random draws — variation comes from a hash of the piece's index — so the day plays the same
// with or without it.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "game/scenes/SchoolSceneBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/render/BakedMeshRenderer.h"
#include "platform/render/ShapeRenderer.h"

using namespace engine;

namespace {
constexpr float kWall = 0.2f;
constexpr Color kCeiling{0.8f, 0.79f, 0.76f};
constexpr Color kCeilingGrid{0.66f, 0.65f, 0.62f};
constexpr Color kFitting{0.9f, 0.9f, 0.9f};
constexpr Color kLampGlow{1.0f, 0.97f, 0.86f};
constexpr Color kSkirting{0.32f, 0.24f, 0.18f};
constexpr Color kFrameWhite{0.94f, 0.94f, 0.92f};
constexpr Color kSkyPane{0.62f, 0.8f, 0.96f};
constexpr Color kSkyPaneLow{0.86f, 0.92f, 0.97f};
constexpr Color kDistantTrees{0.42f, 0.6f, 0.42f};
constexpr Color kBoardFrame{0.62f, 0.63f, 0.66f};
constexpr Color kChalk{0.93f, 0.93f, 0.9f};
constexpr Color kCork{0.72f, 0.55f, 0.36f};
constexpr Color kDoorFrame{0.42f, 0.3f, 0.2f};
constexpr Color kLockerEdge{0.2f, 0.22f, 0.26f};
constexpr Color kRoof{0.42f, 0.2f, 0.17f};
constexpr Color kRoofEdge{0.3f, 0.3f, 0.32f};
constexpr Color kGround{0.4f, 0.6f, 0.33f};
constexpr Color kFarGround{0.47f, 0.64f, 0.4f};
constexpr Color kAsphalt{0.27f, 0.27f, 0.29f};
constexpr Color kKerb{0.7f, 0.7f, 0.68f};
constexpr Color kLine{0.95f, 0.95f, 0.9f};
constexpr Color kBark{0.38f, 0.26f, 0.16f};
constexpr Color kFence{0.92f, 0.9f, 0.84f};
constexpr Color kPosterColors[] = {{0.9f, 0.35f, 0.3f},   {0.3f, 0.55f, 0.85f}, {0.95f, 0.8f, 0.3f},
                                   {0.45f, 0.75f, 0.45f}, {0.7f, 0.45f, 0.8f},  {0.95f, 0.6f, 0.3f}};
constexpr Color kLockerColors[] = {{0.25f, 0.45f, 0.7f}, {0.72f, 0.3f, 0.28f}, {0.85f, 0.66f, 0.3f}};
constexpr Color kLeafColors[] = {{0.24f, 0.5f, 0.24f}, {0.3f, 0.56f, 0.26f}, {0.2f, 0.44f, 0.26f}};
constexpr Color kHouseColors[] = {
    {0.92f, 0.86f, 0.74f}, {0.82f, 0.72f, 0.62f}, {0.9f, 0.9f, 0.86f}, {0.76f, 0.5f, 0.4f}};

// A fixed scatter in [0, 1): the same scene every build, and no draw from the game's generator.
float Hash(int i, int salt = 0) {
    const float v = std::sin(static_cast<float>(i) * 12.9898f + static_cast<float>(salt) * 78.233f) * 43758.5453f;
    return v - std::floor(v);
}

Color Shade(const Color& c, float k) {
    return Color(c.r * k, c.g * k, c.b * k, c.a);
}

}  // namespace

BakedMeshRenderer* SchoolSceneBuilder::Dressing(const std::string& name, Transform* parent, DressingKind kind) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<BakedMeshRenderer>();
    // A ceiling faces away from the sun and would only get the ground's ambient: drawn unlit, in the
    // brightness a lit room gives it, and at the price of an unlit fragment.
    r->material.unlit = kind == DressingKind::Glow || kind == DressingKind::Ceiling;
    // Trim laid flat on walls and floors would only add triangles to the shadow pass: only what stands
    // free in the light casts.
    r->material.castShadows = kind == DressingKind::Standing;
    if (kind == DressingKind::Solid || kind == DressingKind::Standing) r->occlusionCeilingY = scene_.layout.wallHeight;
    return r;
}

void SchoolSceneBuilder::DressClassroom(const ClassroomLayout& layout, float zStart, Transform* parent) {
    const SchoolLayout& L = scene_.layout;
    const float c = L.corridorWidth / 2.0f;
    const float h = L.wallHeight;
    const float s = layout.leftSide ? -1.0f : 1.0f;
    const float xMid = s * (c + layout.depth / 2.0f);
    const float xFar = s * (c + layout.depth - kWall / 2.0f);  // the outer wall's inner face
    const float zEnd = zStart + layout.width;
    const float zMid = zStart + layout.width / 2.0f;
    BakedMeshRenderer* d = Dressing("Dressing", parent, DressingKind::Solid);
    BakedMeshRenderer* top = Dressing("Ceiling", parent, DressingKind::Ceiling);
    BakedMeshRenderer* glow = Dressing("Windows", parent, DressingKind::Glow);

    // Skirting round the four walls.
    d->AddBox(Vector3(xFar - s * 0.11f, 0.06f, zMid), Vector3(0.02f, 0.12f, layout.width), kSkirting);
    d->AddBox(Vector3(s * (c + kWall / 2 + 0.01f), 0.06f, zMid), Vector3(0.02f, 0.12f, layout.width), kSkirting);
    d->AddBox(Vector3(xMid, 0.06f, zStart + kWall / 2 + 0.01f), Vector3(layout.depth, 0.12f, 0.02f), kSkirting);
    d->AddBox(Vector3(xMid, 0.06f, zEnd - kWall - 0.01f), Vector3(layout.depth, 0.12f, 0.02f), kSkirting);

    // The ceiling with its tile grid and two light fittings (the lamps that switch on sit under them).
    top->AddBox(Vector3(xMid, h + 0.05f, zMid), Vector3(layout.depth + kWall, 0.1f, layout.width + kWall), kCeiling);
    for (float f = 0.2f; f < 1.0f; f += 0.2f)
        top->AddBox(Vector3(xMid, h - 0.005f, zStart + f * layout.width), Vector3(layout.depth, 0.01f, 0.03f),
                    kCeilingGrid);
    for (int i = 0; i < 2; ++i) {
        const float z = zStart + layout.width * (0.3f + 0.4f * static_cast<float>(i));
        top->AddBox(Vector3(xMid, h - 0.04f, z), Vector3(1.4f, 0.06f, 0.45f), kFitting);
    }

    // Windows along the outer wall: frame, sill and the sky beyond (unlit, it is the light outside).
    const int windows = std::max(1, static_cast<int>(layout.width / 2.6f));
    for (int i = 0; i < windows; ++i) {
        const float z = zStart + (static_cast<float>(i) + 0.5f) * layout.width / static_cast<float>(windows);
        const float inner = xFar - s * 0.105f;
        glow->AddBox(Vector3(xFar, 2.05f, z), Vector3(kWall + 0.02f, 1.1f, 1.6f), kSkyPane);
        glow->AddBox(Vector3(xFar, 1.25f, z), Vector3(kWall + 0.02f, 0.5f, 1.6f), kSkyPaneLow);
        glow->AddBox(Vector3(xFar - s * 0.002f, 1.12f, z), Vector3(kWall + 0.024f, 0.2f, 1.6f), kDistantTrees);
        for (float dz : {-0.82f, 0.0f, 0.82f})
            d->AddBox(Vector3(inner, 1.8f, z + dz), Vector3(0.04f, 1.7f, 0.06f), kFrameWhite);
        d->AddBox(Vector3(inner, 2.64f, z), Vector3(0.04f, 0.08f, 1.7f), kFrameWhite);
        d->AddBox(Vector3(inner, 1.6f, z), Vector3(0.04f, 0.05f, 1.7f), kFrameWhite);
        d->AddBox(Vector3(inner - s * 0.06f, 0.97f, z), Vector3(0.16f, 0.05f, 1.8f), kFrameWhite);  // sill
    }

    // The board's frame, tray and a lesson left in chalk (the board itself is the game's).
    const float boardWidth = std::min(layout.depth - 2.0f, 4.0f);
    const float bz = zStart + 0.16f;
    d->AddBox(Vector3(xMid, 2.13f, bz - 0.01f), Vector3(boardWidth + 0.1f, 0.06f, 0.06f), kBoardFrame);
    d->AddBox(Vector3(xMid, 0.87f, bz + 0.03f), Vector3(boardWidth + 0.1f, 0.05f, 0.14f), kBoardFrame);  // tray
    for (float sx : {-1.0f, 1.0f})
        d->AddBox(Vector3(xMid + sx * (boardWidth / 2 + 0.03f), 1.5f, bz - 0.01f), Vector3(0.06f, 1.3f, 0.06f),
                  kBoardFrame);
    for (int i = 0; i < 6; ++i) {
        const float w = 0.5f + 1.4f * Hash(i, 3) * (i == 0 ? 0.5f : 1.0f);
        const float x = xMid - boardWidth / 2 + 0.3f + w / 2 + (i == 0 ? boardWidth * 0.25f : 0.0f);
        d->AddBox(Vector3(x, 1.92f - 0.17f * static_cast<float>(i), bz), Vector3(w, 0.035f, 0.01f), kChalk);
    }
    d->AddBox(Vector3(xMid + 0.6f, 0.9f, bz + 0.03f), Vector3(0.08f, 0.02f, 0.02f), kChalk);  // a stick in the tray

    // The teacher's desk: a top that overhangs the game's block, drawers and a chair behind it.
    const Vector3 desk(s * (c + layout.depth - 1.5f), 0.0f, zStart + 1.4f);
    d->AddBox(desk + Vector3(0, 0.82f, 0), Vector3(1.55f, 0.05f, 0.8f), Shade(layout.deskColor, 0.8f));
    d->AddBox(desk + Vector3(-0.45f, 0.45f, 0.36f), Vector3(0.5f, 0.6f, 0.01f), Shade(layout.deskColor, 1.15f));
    d->AddBox(desk + Vector3(-0.45f, 0.45f, 0.37f), Vector3(0.12f, 0.03f, 0.02f), kBoardFrame);
    d->AddBox(desk + Vector3(0.3f, 0.88f, 0.0f), Vector3(0.3f, 0.06f, 0.22f), Color(0.75f, 0.2f, 0.2f));  // books
    d->AddBox(desk + Vector3(0.32f, 0.94f, 0.02f), Vector3(0.26f, 0.05f, 0.2f), Color(0.2f, 0.4f, 0.7f));
    d->AddCylinder(desk + Vector3(-0.4f, 0.9f, -0.1f), 0.04f, 0.11f, Color(0.95f, 0.95f, 0.95f));  // a mug

    // The back wall: a cork notice board with notes pinned on it, posters and a clock above the board.
    const float wz = zEnd - kWall - 0.02f;
    d->AddBox(Vector3(xMid, 1.6f, wz), Vector3(2.4f, 1.1f, 0.03f), kCork);
    d->AddBox(Vector3(xMid, 1.6f, wz + 0.005f), Vector3(2.5f, 1.2f, 0.02f), kDoorFrame);
    for (int i = 0; i < 7; ++i) {
        const float x = xMid - 1.0f + 2.0f * Hash(i, 11);
        const float y = 1.25f + 0.7f * Hash(i, 12);
        d->AddBox(Vector3(x, y, wz - 0.02f), Vector3(0.21f, 0.28f, 0.005f),
                  i % 3 == 0 ? kPosterColors[static_cast<size_t>(i) % std::size(kPosterColors)] : kFrameWhite);
    }
    for (int i = 0; i < 2; ++i) {
        const float x = xMid + (i == 0 ? -1.0f : 1.0f) * (layout.depth / 2 - 0.9f);
        const Color& poster = kPosterColors[static_cast<size_t>(i + layout.students) % std::size(kPosterColors)];
        d->AddBox(Vector3(x, 1.7f, wz), Vector3(0.6f, 0.85f, 0.01f), poster);
        d->AddBox(Vector3(x, 1.82f, wz - 0.006f), Vector3(0.44f, 0.3f, 0.004f), kFrameWhite);
        d->AddBox(Vector3(x, 1.45f, wz - 0.006f), Vector3(0.44f, 0.05f, 0.004f), Shade(poster, 0.55f));
    }
    d->AddCylinder(Vector3(xMid, 2.55f, zStart + kWall / 2 + 0.03f), 0.17f, 0.04f, kFrameWhite);
    d->AddShape(PrimitiveType::Cylinder,
                glm::translate(Matrix4x4(1), Vector3(xMid, 2.55f, zStart + kWall / 2 + 0.02f)) *
                    glm::rotate(Matrix4x4(1), glm::radians(90.0f), Vec::right) *
                    glm::scale(Matrix4x4(1), Vector3(0.38f, 0.02f, 0.38f)),
                kSkirting);
}

void SchoolSceneBuilder::DressCorridor(float zFrom, float zTo, Transform* parent) {
    const SchoolLayout& L = scene_.layout;
    const float c = L.corridorWidth / 2.0f;
    const float h = L.wallHeight;
    BakedMeshRenderer* d = Dressing("CorridorDressing", parent, DressingKind::Solid);
    BakedMeshRenderer* top = Dressing("CorridorCeiling", parent, DressingKind::Ceiling);
    BakedMeshRenderer* glow = Dressing("CorridorLights", parent, DressingKind::Glow);

    top->AddBox(Vector3(0, h + 0.05f, (zFrom + zTo) / 2), Vector3(2 * c + kWall, 0.1f, zTo - zFrom), kCeiling);
    for (float z = zFrom + 3.0f; z < zTo - 1.0f; z += 5.0f) {
        top->AddBox(Vector3(0, h - 0.03f, z), Vector3(0.5f, 0.04f, 1.3f), kFitting);
        glow->AddBox(Vector3(0, h - 0.055f, z), Vector3(0.36f, 0.01f, 1.16f), kLampGlow);
    }

    // Along both walls: skirting, door frames at every door and lockers on the walls between them.
    for (float sx : {-1.0f, 1.0f}) {
        const float face = sx * (c - kWall / 2);
        std::vector<float> doors;
        for (const SchoolClassroom& r : scene_.classrooms)
            if ((r.doorPosition.x < 0) == (sx < 0)) doors.push_back(r.doorPosition.z);
        std::sort(doors.begin(), doors.end());
        float from = zFrom;
        int locker = 0;
        auto wallRun = [&](float z0, float z1) {
            if (z1 - z0 < 0.05f) return;
            d->AddBox(Vector3(face - sx * 0.01f, 0.06f, (z0 + z1) / 2), Vector3(0.02f, 0.12f, z1 - z0), kSkirting);
            // Lockers in whole units, centred on the run, a hand's breadth from each door frame.
            constexpr float kLocker = 0.45f;
            const int count = static_cast<int>((z1 - z0 - 0.8f) / kLocker);
            if (count < 2) return;
            const float start = (z0 + z1) / 2 - static_cast<float>(count) * kLocker / 2;
            const float x = face - sx * 0.14f;
            d->AddBox(Vector3(x, 0.9f, (z0 + z1) / 2), Vector3(0.28f, 1.8f, static_cast<float>(count) * kLocker),
                      kLockerEdge);
            for (int k = 0; k < count; ++k, ++locker) {
                const float z = start + (static_cast<float>(k) + 0.5f) * kLocker;
                const Color& paint = kLockerColors[static_cast<size_t>(locker / 4) % std::size(kLockerColors)];
                d->AddBox(Vector3(x - sx * 0.145f, 0.95f, z), Vector3(0.01f, 1.66f, kLocker - 0.04f), paint);
                d->AddBox(Vector3(x - sx * 0.152f, 1.0f, z + kLocker * 0.3f), Vector3(0.01f, 0.12f, 0.03f),
                          kLockerEdge);
                for (float vy : {1.6f, 1.66f, 1.72f})
                    d->AddBox(Vector3(x - sx * 0.151f, vy, z), Vector3(0.01f, 0.02f, 0.24f), Shade(paint, 0.6f));
            }
        };
        for (float dz : doors) {
            wallRun(from, dz - kDoorWidth / 2 - 0.1f);
            const float half = kDoorWidth / 2;
            for (float side : {-1.0f, 1.0f})
                d->AddBox(Vector3(face - sx * 0.02f, kDoorHeight / 2, dz + side * (half + 0.05f)),
                          Vector3(0.06f, kDoorHeight, 0.1f), kDoorFrame);
            d->AddBox(Vector3(face - sx * 0.02f, kDoorHeight + 0.05f, dz), Vector3(0.06f, 0.1f, kDoorWidth + 0.2f),
                      kDoorFrame);
            // A name plate beside the door.
            d->AddBox(Vector3(face - sx * 0.01f, 1.6f, dz + half + 0.35f), Vector3(0.02f, 0.16f, 0.3f), kFrameWhite);
            from = dz + kDoorWidth / 2 + 0.1f;
        }
        wallRun(from, zTo);
        // Notice boards up high between the lockers and the ceiling.
        for (size_t i = 0; i + 1 < doors.size(); ++i) {
            const float z = (doors[i] + doors[i + 1]) / 2;
            d->AddBox(Vector3(face - sx * 0.015f, 2.35f, z), Vector3(0.02f, 0.6f, 1.4f), kCork);
            for (int k = 0; k < 3; ++k)
                d->AddBox(
                    Vector3(face - sx * 0.028f, 2.3f + 0.1f * Hash(k, 5), z - 0.45f + 0.45f * static_cast<float>(k)),
                    Vector3(0.005f, 0.28f, 0.21f), k == 1 ? kPosterColors[i % std::size(kPosterColors)] : kFrameWhite);
        }
    }
}

void SchoolSceneBuilder::DressHall(float halfWidth, float depth, float entranceHalfWidth, float entranceHeight,
                                   Transform* parent) {
    const SchoolLayout& L = scene_.layout;
    const float h = L.wallHeight;
    BakedMeshRenderer* d = Dressing("HallDressing", parent, DressingKind::Solid);
    BakedMeshRenderer* top = Dressing("HallCeiling", parent, DressingKind::Ceiling);
    BakedMeshRenderer* glow = Dressing("HallLights", parent, DressingKind::Glow);

    d->AddBox(Vector3(0, 0.003f, 1.2f), Vector3(2.4f, 0.006f, 1.6f), Color(0.55f, 0.22f, 0.2f));  // door mat
    top->AddBox(Vector3(0, h + 0.05f, depth / 2), Vector3(2 * halfWidth + kWall, 0.1f, depth + kWall), kCeiling);
    for (float x : {-3.0f, 3.0f}) {
        top->AddBox(Vector3(x, h - 0.03f, depth / 2), Vector3(1.3f, 0.04f, 0.5f), kFitting);
        glow->AddBox(Vector3(x, h - 0.055f, depth / 2), Vector3(1.16f, 0.01f, 0.36f), kLampGlow);
    }
    for (float sx : {-1.0f, 1.0f}) {
        const float face = sx * (halfWidth - kWall / 2);
        d->AddBox(Vector3(face - sx * 0.01f, 0.06f, depth / 2), Vector3(0.02f, 0.12f, depth), kSkirting);
        // Door frame of the entrance, inside and out.
        d->AddBox(Vector3(sx * (entranceHalfWidth + 0.06f), entranceHeight / 2, 0),
                  Vector3(0.12f, entranceHeight, 0.3f), kFrameWhite);
    }
    d->AddBox(Vector3(0, entranceHeight + 0.05f, 0), Vector3(2 * entranceHalfWidth + 0.24f, 0.1f, 0.3f), kFrameWhite);
    // The left wall: a notice board and a trophy cabinet; the right: a bench by the office and a plant.
    d->AddBox(Vector3(-halfWidth + 0.12f, 1.6f, 3.0f), Vector3(0.03f, 1.0f, 2.2f), kCork);
    for (int k = 0; k < 5; ++k)
        d->AddBox(Vector3(-halfWidth + 0.14f, 1.4f + 0.4f * Hash(k, 21), 2.1f + 0.45f * static_cast<float>(k)),
                  Vector3(0.005f, 0.28f, 0.21f), k % 2 ? kPosterColors[static_cast<size_t>(k)] : kFrameWhite);
    d->AddBox(Vector3(-halfWidth + 0.35f, 0.9f, 5.0f), Vector3(0.5f, 1.8f, 1.2f), kDoorFrame);
    glow->AddBox(Vector3(-halfWidth + 0.61f, 1.1f, 5.0f), Vector3(0.02f, 1.2f, 1.0f), Color(0.75f, 0.85f, 0.9f));
    for (int k = 0; k < 3; ++k)
        d->AddCylinder(
            Vector3(-halfWidth + 0.4f, 1.1f + 0.35f * static_cast<float>(k % 2), 4.7f + 0.3f * static_cast<float>(k)),
            0.06f, 0.22f, Color(0.9f, 0.75f, 0.25f));
    d->AddBox(Vector3(halfWidth - 0.4f, 0.45f, 2.0f), Vector3(0.45f, 0.06f, 1.8f), Color(0.45f, 0.3f, 0.18f));
    for (float z : {1.3f, 2.7f})
        d->AddBox(Vector3(halfWidth - 0.4f, 0.21f, z), Vector3(0.4f, 0.42f, 0.06f), kLockerEdge);
    d->AddCylinder(Vector3(halfWidth - 0.5f, 0.25f, 0.6f), 0.22f, 0.5f, Color(0.7f, 0.4f, 0.3f));
    d->AddSphere(Vector3(halfWidth - 0.5f, 0.85f, 0.6f), Vector3(0.7f, 0.8f, 0.7f), kLeafColors[0]);
}

void SchoolSceneBuilder::DressExterior(float halfWidth, float entranceHalfWidth, float entranceHeight, float zEnd,
                                       Transform* parent) {
    const SchoolLayout& L = scene_.layout;
    const float h = L.wallHeight;
    float outer = halfWidth;
    for (const ClassroomLayout& room : L.classrooms) outer = std::max(outer, L.corridorWidth / 2 + room.depth);
    BakedMeshRenderer* d = Dressing("Facade", parent, DressingKind::Solid);
    BakedMeshRenderer* roof = Dressing("Roof", parent, DressingKind::Overhead);
    BakedMeshRenderer* glass = Dressing("FacadeGlass", parent, DressingKind::Glow);

    // A pitched roof over the whole building, its eaves standing out past the walls.
    const float span = outer + 0.6f;
    const float rise = span * 0.35f;
    const float slope = std::sqrt(span * span + rise * rise);
    const float angle = glm::degrees(std::atan2(rise, span));
    for (float sx : {-1.0f, 1.0f}) {
        roof->AddShape(PrimitiveType::Cube,
                       glm::translate(Matrix4x4(1), Vector3(sx * span / 2, h + 0.22f + rise / 2, zEnd / 2)) *
                           glm::rotate(Matrix4x4(1), glm::radians(-sx * angle), Vec::forward) *
                           glm::scale(Matrix4x4(1), Vector3(slope, 0.18f, zEnd + 1.2f)),
                       kRoof);
    }
    // The gables, front and back, fill the triangle under the roof.
    for (float z : {-0.05f, zEnd + 0.05f})
        for (int k = 0; k < 6; ++k) {
            const float f = static_cast<float>(k) / 6.0f;
            roof->AddBox(Vector3(0, h + 0.1f + rise * (f + 1.0f / 12.0f), z),
                         Vector3(2 * span * (1.0f - f) - 0.6f, rise / 6.0f + 0.01f, 0.2f), Color(0.66f, 0.36f, 0.28f));
        }
    // Above the rooms' ceilings (h to h + 0.1), never in their plane.
    roof->AddBox(Vector3(0, h + 0.16f, zEnd / 2), Vector3(2 * outer + 0.4f, 0.1f, zEnd + 0.4f), kRoofEdge);

    // The front: windows either side of the entrance, a canopy and a name board over it, steps up to it.
    for (float sx : {-1.0f, 1.0f}) {
        for (float x : {2.6f, 4.6f}) {
            glass->AddBox(Vector3(sx * x, 1.9f, 0), Vector3(1.3f, 1.3f, kWall + 0.02f), Color(0.55f, 0.7f, 0.82f));
            // The frame lies between the wall's face and the glass's, showing round it as a border.
            d->AddBox(Vector3(sx * x, 1.9f, -0.1025f), Vector3(1.45f, 1.45f, 0.005f), kFrameWhite);
            d->AddBox(Vector3(sx * x, 1.9f, -0.13f), Vector3(0.05f, 1.3f, 0.04f), kFrameWhite);
            d->AddBox(Vector3(sx * x, 1.18f, -0.17f), Vector3(1.5f, 0.06f, 0.14f), kFrameWhite);
        }
    }
    d->AddBox(Vector3(0, entranceHeight + 0.12f, -0.7f), Vector3(2 * entranceHalfWidth + 1.2f, 0.12f, 1.4f), kRoofEdge);
    for (float sx : {-1.0f, 1.0f})
        d->AddCylinder(Vector3(sx * (entranceHalfWidth + 0.45f), entranceHeight / 2, -1.3f), 0.07f, entranceHeight,
                       kFrameWhite);
    d->AddBox(Vector3(0, h + 0.35f, -0.16f), Vector3(3.6f, 0.6f, 0.08f), Color(0.16f, 0.3f, 0.55f));
    for (int k = 0; k < 6; ++k)  // its lettering, as far as the road can read
        d->AddBox(Vector3(-1.25f + 0.5f * static_cast<float>(k), h + 0.35f, -0.21f), Vector3(0.3f, 0.34f, 0.02f),
                  kFrameWhite);
    // Windows along the side walls' outside (the classrooms' own windows show through the outer walls).
    d->AddBox(Vector3(0, 0.02f, -1.6f), Vector3(2 * entranceHalfWidth + 1.0f, 0.04f, 0.8f), kKerb);
}

void SchoolSceneBuilder::DressOutdoors(float homeZ, Transform* parent) {
    // Ground to the horizon under the yard, a shade lighter far off. Unlit, in the colour the sun gives grass:
    // it fills much of every outdoor view, and seen from indoors it is drawn before the rooms hide it.
    BakedMeshRenderer* ground = Dressing("Land", parent, DressingKind::Glow);
    ground->AddBox(Vector3(0, -0.115f, 0), Vector3(1600.0f, 0.01f, 1600.0f), kFarGround);
    ground->AddBox(Vector3(0, -0.105f, 0), Vector3(160.0f, 0.01f, 160.0f), kGround);

    // The street in front of home, crossing the road to the school and running off both ways.
    BakedMeshRenderer* street = Dressing("Streets", parent, DressingKind::Solid);
    street->occlusionCeilingY = -1.0f;
    const float streetZ = homeZ + 3.0f;
    street->AddBox(Vector3(0, 0.004f, streetZ), Vector3(1600.0f, 0.008f, 6.0f), kAsphalt);
    street->AddBox(Vector3(0, 0.06f, streetZ - 3.1f), Vector3(1600.0f, 0.12f, 0.2f), kKerb);
    for (float sx : {-1.0f, 1.0f})  // the near kerb stops where the road to the school joins
        street->AddBox(Vector3(sx * 401.5f, 0.06f, streetZ + 3.1f), Vector3(797.0f, 0.12f, 0.2f), kKerb);
    for (float x = -120.0f; x < 120.0f; x += 4.0f)
        if (std::fabs(x) > 4.0f) street->AddBox(Vector3(x, 0.011f, streetZ), Vector3(2.0f, 0.004f, 0.15f), kLine);
    for (float z = streetZ + 5.0f; z < -9.0f; z += 4.0f)
        street->AddBox(Vector3(0, 0.012f, z), Vector3(0.15f, 0.004f, 2.0f), kLine);
    for (float sx : {-1.0f, 1.0f})
        street->AddBox(Vector3(sx * 3.1f, 0.06f, (streetZ + 3.2f - 8.0f) / 2),
                       Vector3(0.2f, 0.12f, -8.0f - streetZ - 3.2f), kKerb);

    // Houses along the street, either side of home, with pitched roofs, windows and a door.
    BakedMeshRenderer* houses = Dressing("Houses", parent, DressingKind::Standing);
    houses->occlusionCeilingY = -1.0f;
    for (int i = -5; i <= 5; ++i) {
        if (i == 0) continue;
        for (float side : {-1.0f, 1.0f}) {
            if (side > 0 && std::abs(i) < 3) continue;  // the school's yard
            const int n = i * 3 + (side > 0 ? 1 : 0);
            const float w = 7.0f + 2.0f * Hash(n, 31), dpt = 6.0f + Hash(n, 32) * 2.0f, hh = 2.8f + 2.6f * Hash(n, 33);
            const float x = static_cast<float>(i) * 14.0f;
            const float z = side < 0 ? homeZ - 3.0f - Hash(n, 34) * 2.0f : streetZ + 12.0f + Hash(n, 35) * 4.0f;
            const Color& wall = kHouseColors[static_cast<size_t>(n + 20) % std::size(kHouseColors)];
            houses->AddBox(Vector3(x, hh / 2, z), Vector3(w, hh, dpt), wall);
            const float rise = 1.6f;
            for (float sx : {-1.0f, 1.0f})
                houses->AddShape(
                    PrimitiveType::Cube,
                    glm::translate(Matrix4x4(1), Vector3(x + sx * w / 4, hh + rise / 2, z)) *
                        glm::rotate(Matrix4x4(1), -std::atan2(sx * rise, w / 2), Vec::forward) *
                        glm::scale(Matrix4x4(1), Vector3(std::sqrt(w * w / 4 + rise * rise) + 0.4f, 0.15f, dpt + 0.5f)),
                    Shade(kRoof, 0.8f + 0.4f * Hash(n, 36)));
            const float front = z - side * (dpt / 2 + 0.02f);
            houses->AddBox(Vector3(x, 1.0f, front), Vector3(0.9f, 2.0f, 0.05f), kDoorFrame);
            for (float wx : {-w / 3.2f, w / 3.2f})
                houses->AddBox(Vector3(x + wx, std::min(1.6f, hh - 0.8f), front), Vector3(1.1f, 0.9f, 0.05f),
                               Color(0.45f, 0.6f, 0.75f));
        }
    }

    // Fences along the yard and trees scattered out to the horizon, clear of the roads and the school. The
    // trees come in four renderers by quarter, so a view keeps only those it faces; they are far from
    // anywhere the game is played, and cast no shadow. The fences too come by side: as one they would reach
    // round every room, and a room hides only what lies wholly outside it.
    auto fenceSide = [&](const std::string& name) {
        BakedMeshRenderer* f = Dressing(name, parent, DressingKind::Solid);
        f->occlusionCeilingY = -1.0f;
        return f;
    };
    BakedMeshRenderer* quarters[4];
    for (int q = 0; q < 4; ++q) {
        quarters[q] = Dressing("Trees" + std::to_string(q), parent, DressingKind::Solid);
        quarters[q]->occlusionCeilingY = -1.0f;
    }
    for (float sx : {-1.0f, 1.0f}) {
        BakedMeshRenderer* fence = fenceSide(sx < 0 ? "FenceLeft" : "FenceRight");
        for (float z = streetZ + 4.0f; z < 60.0f; z += 2.0f)
            fence->AddBox(Vector3(sx * 30.0f, 0.45f, z), Vector3(0.08f, 0.9f, 0.08f), kFence);
        fence->AddBox(Vector3(sx * 30.0f, 0.7f, (streetZ + 64.0f) / 2), Vector3(0.04f, 0.08f, 60.0f - streetZ - 4.0f),
                      kFence);
        fence->AddBox(Vector3(sx * 30.0f, 0.35f, (streetZ + 64.0f) / 2), Vector3(0.04f, 0.08f, 60.0f - streetZ - 4.0f),
                      kFence);
        fence = fenceSide(sx < 0 ? "FenceFrontLeft" : "FenceFrontRight");
        for (float x = 4.0f; x < 30.0f; x += 2.0f)
            fence->AddBox(Vector3(sx * x, 0.45f, streetZ + 4.0f), Vector3(0.08f, 0.9f, 0.08f), kFence);
        fence->AddBox(Vector3(sx * 17.0f, 0.7f, streetZ + 4.0f), Vector3(26.0f, 0.08f, 0.04f), kFence);
        fence->AddBox(Vector3(sx * 17.0f, 0.35f, streetZ + 4.0f), Vector3(26.0f, 0.08f, 0.04f), kFence);
    }
    int planted = 0;
    for (int i = 0; planted < 70 && i < 400; ++i) {
        const float angle = Hash(i, 41) * 2.0f * Mathf::PI;
        const float r = 34.0f + 160.0f * Hash(i, 42) * Hash(i, 43);
        const Vector3 at(std::cos(angle) * r, 0, std::sin(angle) * r - 10.0f);
        const bool onStreet = std::fabs(at.z - streetZ) < 6.0f;
        const bool byHouses = std::fabs(at.x) < 80.0f && at.z > streetZ - 12.0f && at.z < streetZ + 22.0f;
        const bool onStage = std::fabs(at.x + 40.0f) < 9.0f && std::fabs(at.z - 40.0f) < 9.0f;
        const bool onSchool = std::fabs(at.x) < 31.0f && at.z > streetZ && at.z < 62.0f;
        if (onStreet || byHouses || onStage || onSchool) continue;
        ++planted;
        BakedMeshRenderer* trees = quarters[(at.x < 0 ? 0 : 1) + (at.z < -10.0f ? 0 : 2)];
        const float size = 0.8f + 0.6f * Hash(i, 44);
        const Color& leaf = kLeafColors[static_cast<size_t>(i) % std::size(kLeafColors)];
        trees->AddCylinder(at + Vector3(0, 1.2f * size, 0), 0.18f * size, 2.4f * size, kBark);
        trees->AddSphere(at + Vector3(0, 3.3f * size, 0), Vector3(3.0f, 2.6f, 3.0f) * size, leaf);
        trees->AddSphere(at + Vector3(0.5f, 4.3f, 0.3f) * size, Vector3(2.0f, 1.8f, 2.0f) * size, Shade(leaf, 1.1f));
    }
}

void SchoolSceneBuilder::DressStage(const Vector3& centre, float halfSize, float height, Transform* parent) {
    BakedMeshRenderer* d = Dressing("StageDressing", parent, DressingKind::Solid);
    d->occlusionFloorY = centre.y;
    d->occlusionCeilingY = centre.y + height;
    BakedMeshRenderer* glow = Dressing("StageLights", parent, DressingKind::Glow);
    constexpr Color kBoards{0.5f, 0.36f, 0.26f};
    constexpr Color kCurtain{0.62f, 0.12f, 0.16f};
    constexpr Color kGold{0.9f, 0.72f, 0.3f};
    // Stage boards across the floor, a curtain in folds along the back wall, drapes at the sides.
    for (int i = 0; i < 24; i += 2)
        d->AddBox(centre + Vector3(-halfSize + 0.25f + 0.5f * static_cast<float>(i), 0.002f, 0),
                  Vector3(0.48f, 0.004f, 2 * halfSize), Shade(kBoards, 0.88f));
    for (int i = 0; i < 20; ++i) {
        const float x = -halfSize + 0.3f + 0.6f * static_cast<float>(i);
        d->AddCylinder(centre + Vector3(x, height / 2, halfSize - 0.25f), 0.17f, height - 0.2f,
                       Shade(kCurtain, i % 2 ? 0.85f : 1.0f));
    }
    for (float sx : {-1.0f, 1.0f}) {
        for (int k = 0; k < 3; ++k)
            d->AddCylinder(centre + Vector3(sx * (halfSize - 0.3f - 0.3f * static_cast<float>(k)), height / 2,
                                            halfSize - 0.7f - 0.9f * static_cast<float>(k)),
                           0.2f, height - 0.2f, Shade(kCurtain, 0.8f + 0.1f * static_cast<float>(k)));
        d->AddCylinder(centre + Vector3(sx * 3.6f, 0.25f, 1.0f), 0.25f, 0.5f, Color(0.7f, 0.4f, 0.3f));
        d->AddSphere(centre + Vector3(sx * 3.6f, 0.85f, 1.0f), Vector3(0.8f, 0.9f, 0.8f), kLeafColors[1]);
        d->AddBox(centre + Vector3(sx * (halfSize - 0.11f), 0.06f, 0), Vector3(0.02f, 0.12f, 2 * halfSize), kSkirting);
    }
    // A pelmet and a banner over the curtain, footlights along the front of the boards.
    d->AddBox(centre + Vector3(0, height - 0.2f, halfSize - 0.45f), Vector3(2 * halfSize, 0.4f, 0.1f), kGold);
    d->AddBox(centre + Vector3(0, height - 0.7f, halfSize - 0.5f), Vector3(4.0f, 0.5f, 0.04f),
              Color(0.16f, 0.3f, 0.55f));
    for (int k = 0; k < 7; ++k)
        d->AddBox(centre + Vector3(-1.5f + 0.5f * static_cast<float>(k), height - 0.7f, halfSize - 0.53f),
                  Vector3(0.32f, 0.3f, 0.02f), kFrameWhite);
    for (int k = 0; k < 9; ++k)
        glow->AddBox(centre + Vector3(-4.0f + static_cast<float>(k), 0.03f, halfSize - 1.2f),
                     Vector3(0.3f, 0.06f, 0.1f), kLampGlow);
}
