// The classrooms: walls, floor, board, desks and chairs, the seated class, the door with its two volumes
// and the waypoint path from the entrance hall to the door.
#include <algorithm>

#include "game/scenes/SchoolSceneBuilder.h"
#include "game/scenes/SchoolTextures.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/Door.h"
#include "game/simulation/Student.h"
#include "game/simulation/TargetActivator.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/AICharacterControl.h"
#include "game/world/AIThirdPersonCharacterControll.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderRoom.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/figures/HingeVisual.h"

using namespace engine;
using teacherSimulation::Student;

namespace {
constexpr float kWallThickness = 0.2f;
constexpr float kDoorOffset = 1.5f;  // from the board wall to the middle of the doorway
constexpr float kWaypointSpacing = 6.0f;
constexpr const char* kStartMoveEvent = "StartMove";
constexpr float kPathStartZ = 3.0f;  // in the entrance hall
constexpr Color kBoardGreen{0.12f, 0.3f, 0.2f};
constexpr Color kPaperWhite{0.96f, 0.96f, 0.93f};
constexpr Color kChairGrey{0.35f, 0.37f, 0.4f};
constexpr Color kDoorWood{0.55f, 0.38f, 0.22f};
constexpr Color kLamp{1.0f, 0.96f, 0.8f};
}  // namespace

void SchoolSceneBuilder::BuildClassroom(const ClassroomLayout& layout, float zStart) {
    const SchoolLayout& L = scene_.layout;
    const float c = L.corridorWidth / 2.0f;
    const float h = L.wallHeight;
    const float s = layout.leftSide ? -1.0f : 1.0f;
    const float xMid = s * (c + layout.depth / 2.0f);
    const float zMid = zStart + layout.width / 2.0f;
    const float xFar = s * (c + layout.depth - kWallThickness / 2);  // the far wall's inner face

    GameObject* go = GameObject::Create(layout.name, building_->transform());
    Transform* t = go->transform();
    SchoolClassroom room;
    room.room = go->AddComponent<ClassRoom>();
    room.room->tsm = scene_.director;
    room.doorPosition = Vector3(s * c, 0, zStart + kDoorOffset);
    room.intoRoom = Vector3(s, 0, 0);
    // The walls are solid but for the doorway (the windows are painted panes): from inside, the corridor and
    // the grounds show only through the door.
    auto* sight = go->AddComponent<RenderRoom>();
    sight->air = Bounds::FromMinMax(
        Vector3(std::min(s * (c + kWallThickness / 2), xFar), 0, zStart + kWallThickness / 2),
        Vector3(std::max(s * (c + kWallThickness / 2), xFar), h, zStart + layout.width - kWallThickness));
    sight->openings.push_back({Vector3(s * c, kDoorHeight / 2, room.doorPosition.z), Vector3(0, 0, kDoorWidth / 2),
                               Vector3(0, kDoorHeight / 2, 0)});

    SchoolTextures::Apply(Floor("Floor", t, Vector3(xMid, -0.05f, zMid), Vector3(layout.depth, 0.1f, layout.width),
                                layout.floorColor, true),
                          SchoolTextures::Kind::FloorBoards);
    Wall("FarWall", t, Vector3(s * (c + layout.depth), h / 2.0f, zMid), Vector3(kWallThickness, h, layout.width),
         layout.wallColor);
    Wall("BoardWall", t, Vector3(xMid, h / 2.0f, zStart), Vector3(layout.depth, h, kWallThickness), layout.wallColor);
    // The next room's board wall is centred on this room's end; stepping this wall in by half its thickness
    // keeps the two from sharing a face plane, where they would flicker through each other.
    Wall("BackWall", t, Vector3(xMid, h / 2.0f, zStart + layout.width - kWallThickness / 2.0f),
         Vector3(layout.depth, h, kWallThickness), layout.wallColor);

    room.board = SchoolTextures::Apply(Box("Board", t, Vector3(xMid, 1.5f, zStart + 0.13f),
                                           Vector3(std::min(layout.depth - 2.0f, 4.0f), 1.2f, 0.05f), kBoardGreen),
                                       SchoolTextures::Kind::Chalkboard);
    room.board->tag = "Board";
    SchoolTextures::Apply(Box("TeacherDesk", t, Vector3(s * (c + layout.depth - 1.5f), 0.4f, zStart + 1.4f),
                              Vector3(1.4f, 0.8f, 0.7f), layout.deskColor, true, true),
                          SchoolTextures::Kind::Wood)
        ->layer = chairLayer_;

    // The class lights come on when the teacher has stepped in.
    room.lights = GameObject::Create("ClassLights", t);
    for (int i = 0; i < 2; ++i) {
        GameObject* lamp = Box("Lamp" + std::to_string(i), room.lights->transform(),
                               Vector3(xMid, h - 0.075f, zStart + layout.width * (0.3f + 0.4f * static_cast<float>(i))),
                               Vector3(1.24f, 0.01f, 0.32f), kLamp, false);
        lamp->GetComponent<ShapeRenderer>()->material.unlit = true;
    }
    room.lights->SetActive(false);

    // Desks in rows facing the board; the class sits behind them.
    GameObject* furniture = GameObject::Create("Furniture", t);
    GameObject* students = GameObject::Create("Students", t);
    const float across = (layout.depth - 2.0f * SchoolLayout::kSideSpace) / static_cast<float>(layout.columns);
    const float along =
        (layout.width - SchoolLayout::kFrontSpace - SchoolLayout::kBackSpace) / static_cast<float>(layout.rows());
    for (int i = 0; i < layout.students; ++i) {
        const int column = i % layout.columns;
        const int row = i / layout.columns;
        const Vector3 seat(s * (c + SchoolLayout::kSideSpace + (static_cast<float>(column) + 0.5f) * across), 0.0f,
                           zStart + SchoolLayout::kFrontSpace + (static_cast<float>(row) + 0.5f) * along);
        const std::string n = std::to_string(i + 1);
        SchoolTextures::Apply(Box("Desk" + n, furniture->transform(), seat + Vector3(0, 0.38f, -0.6f),
                                  Vector3(0.7f, 0.76f, 0.45f), layout.deskColor, true, true),
                              SchoolTextures::Kind::Wood)
            ->layer = chairLayer_;
        SchoolTextures::Apply(Box("Chair" + n, furniture->transform(), seat + Vector3(0, 0.23f, 0.05f),
                                  Vector3(0.45f, 0.46f, 0.45f), kChairGrey),
                              SchoolTextures::Kind::Fabric)
            ->layer = chairLayer_;
        SchoolTextures::Apply(Box("ChairBack" + n, furniture->transform(), seat + Vector3(0, 0.72f, 0.26f),
                                  Vector3(0.45f, 0.5f, 0.05f), kChairGrey),
                              SchoolTextures::Kind::Fabric)
            ->layer = chairLayer_;
        BuildStudent(room, layout, students->transform(), seat, i);
    }

    BuildDoor(room, layout, t);
    DressClassroom(layout, zStart, t);
    scene_.classrooms.push_back(room);
}

void SchoolSceneBuilder::BuildStudent(SchoolClassroom& room, const ClassroomLayout& layout, Transform* parent,
                                      const Vector3& seat, int index) {
    const std::string name = layout.name + " student " + std::to_string(index + 1);
    GameObject* go =
        Character(name, parent, seat, 180.0f, layout.uniformColor, "Classday/Animators/Student", index * 7 + 3);
    go->tag = Student::kStudentTag;
    go->layer = studentLayer_;

    Student* student = go->AddComponent<Student>();
    student->anim = go->GetComponent<Animator>();
    student->currentState = STUDENTSTATE::IdleSitting;
    // Desk props, in front of the seat (the student faces -z, so local +z is towards the desk).
    auto prop = [&](const char* what, const Vector3& local, const Vector3& size, const Color& color) {
        GameObject* p = GameObject::Create(what, go->transform());
        p->transform()->SetLocalPosition(local);
        p->transform()->SetLocalScale(size);
        auto* r = p->AddComponent<ShapeRenderer>();
        r->color = color;
        return p;
    };
    student->papersheet = prop("HomeworkSheet", Vector3(0.12f, 0.77f, 0.6f), Vector3(0.21f, 0.005f, 0.3f), kPaperWhite);
    student->paper = prop("Paper", Vector3(-0.1f, 0.77f, 0.55f), Vector3(0.21f, 0.005f, 0.3f), kPaperWhite);
    student->pen = prop("Pen", Vector3(0.05f, 0.79f, 0.5f), Vector3(0.01f, 0.01f, 0.14f), Color(0.1f, 0.1f, 0.5f));
    student->papersheet->SetActive(false);
    student->paper->SetActive(false);
    student->pen->SetActive(false);
    student->leftHand = Marker("LeftHandTarget", go->transform(), Vector3(0));
    student->leftHand->transform()->SetLocalPosition(Vector3(-0.18f, 0.8f, 0.45f));
    student->rightHand = Marker("RightHandTarget", go->transform(), Vector3(0));
    student->rightHand->transform()->SetLocalPosition(Vector3(0.12f, 0.8f, 0.5f));
    student->headLook = Marker("LookTarget", go->transform(), Vector3(0));
    student->headLook->transform()->SetLocalPosition(Vector3(0, 0.78f, 0.55f));
    student->headWeight = 0.8f;
    student->handRotWeight = 0.5f;

    // Led off after being caught: out of the room to the office by the entrance, where they leave the scene.
    GameObject* seatMarker = Marker("Seat", go->transform(), seat);
    AICharacterControl* walker = NavWalker(go, seatMarker->transform(), 1.2f);
    auto* wander = go->AddComponent<AIThirdPersonCharacterControll>();
    wander->thirdperson = walker;
    wander->useCustomNavMesh = false;
    wander->thinkTime = 1.0f;
    wander->distinations = {officeDoor_, officeBench_};
    // Standing up from the seat (the end of the stand-up animation) sets the walk going; the walking agent
    // holds it back in every state but Jogging and Caught.
    student->anim->AddEventHandler(kStartMoveEvent, wander, &AIThirdPersonCharacterControll::StartMove);

    go->SetActive(false);  // shown one by one when the door opens
    room.students.push_back(student);
}

void SchoolSceneBuilder::BuildDoor(SchoolClassroom& room, const ClassroomLayout& layout, Transform* parent) {
    const float s = layout.leftSide ? -1.0f : 1.0f;
    const Vector3 at = room.doorPosition;

    GameObject* go = GameObject::Create(layout.name + " door", parent);
    go->transform()->SetPosition(at);
    go->layer = scene_.doorLayer;
    auto* collider = go->AddComponent<BoxCollider>();
    collider->center = Vector3(0, kDoorHeight / 2.0f, 0);
    collider->size = Vector3(0.12f, kDoorHeight, kDoorWidth);
    auto* anim = go->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(Controller("Classday/Animators/Door"));
    room.door = go->AddComponent<Door>();
    room.door->classRoom = room.room;
    room.door->anim = anim;
    room.door->tsm = scene_.director;

    // The leaf hangs on a hinge at the board-side jamb and swings into the room.
    GameObject* hinge = GameObject::Create("Hinge", go->transform());
    hinge->transform()->SetLocalPosition(Vector3(0, 0, -kDoorWidth / 2.0f));
    GameObject* leaf = GameObject::Create("Leaf", hinge->transform());
    leaf->transform()->SetLocalPosition(Vector3(0, kDoorHeight / 2.0f, kDoorWidth / 2.0f));
    leaf->transform()->SetLocalScale(Vector3(0.05f, kDoorHeight - 0.02f, kDoorWidth - 0.04f));
    leaf->AddComponent<ShapeRenderer>()->color = kDoorWood;
    SchoolTextures::Apply(leaf, SchoolTextures::Kind::Wood);
    auto* swing = go->AddComponent<HingeVisual>();
    swing->animator = anim;
    swing->leaf = hinge->transform();
    swing->openAngle = s < 0 ? -95.0f : 95.0f;

    // Classroom side: left towards the class, it starts the task. Corridor side: closes the door behind.
    GameObject* entrance =
        Volume(layout.name + " entrance", parent, at + Vector3(s * 1.0f, 1.0f, 0), Vector3(1.2f, 2.0f, 1.6f));
    room.entrance = entrance->AddComponent<TargetActivator>();
    room.entrance->door = room.door;
    room.entrance->target = room.lights;
    room.entrance->exit = false;
    room.entrance->tsm = scene_.director;
    GameObject* exit =
        Volume(layout.name + " exit", parent, at - Vector3(s * 0.9f, -1.0f, 0), Vector3(1.2f, 2.0f, 1.6f));
    room.exit = exit->AddComponent<TargetActivator>();
    room.exit->door = room.door;
    room.exit->exit = true;
    room.exit->tsm = scene_.director;
    room.door->entrance = entrance;
    room.door->exit = exit;
}

void SchoolSceneBuilder::BuildPath(SchoolClassroom& room, Transform* parent) {
    Transform* paths = parent->Find("Paths");
    if (!paths) paths = GameObject::Create("Paths", parent)->transform();
    GameObject* go = GameObject::Create(room.room->gameObject()->name + " path", paths);
    const float s = room.intoRoom.x;
    const float inCorridor = scene_.layout.corridorWidth / 2.0f - 1.0f;  // a metre short of the door
    std::vector<Vector3> points;
    for (float z = kPathStartZ; z < room.doorPosition.z - 3.0f; z += kWaypointSpacing) points.emplace_back(0, 0, z);
    points.emplace_back(s * inCorridor, 0, room.doorPosition.z);
    for (size_t i = 0; i < points.size(); ++i) {
        Transform* wp = Marker("Waypoint" + std::to_string(i), go->transform(), points[i])->transform();
        room.path.push_back(wp);
        room.room->path.push_back(wp);
    }
}
