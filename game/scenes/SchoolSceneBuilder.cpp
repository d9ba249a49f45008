/*
 * Assembles the school scene in one pass: game logic objects first, then the building, the
 * grounds, the stage, rigs, crowd and HUD, and last the wiring, the navigation mesh and a check.
 * The steps share the builder's members: the layout sets the sizes, scene_ collects handles to
 * what was made, and nav_ holds the geometry the mesh is built from. Later steps read what earlier
 * ones stored, such as the door positions that decide where the corridor walls are cut, so the
 * order in Build matters.
 */
#include "game/scenes/SchoolSceneBuilder.h"

#include <algorithm>
#include <functional>

#include "game/scenes/SchoolDayStarter.h"
#include "game/scenes/SchoolTextures.h"
#include "game/simulation/CheatingManager.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/Door.h"
#include "game/simulation/HomeWorkPaperController.h"
#include "game/simulation/PaperManagerAsset.h"
#include "game/simulation/QuizManager.h"
#include "game/simulation/QuizManagerAsset.h"
#include "game/simulation/SubjectSlectionManager.h"
#include "game/simulation/TaskTrigger.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/simulation/TriggerDetection.h"
#include "game/world/PEDestoryTimed.h"
#include "kit/gdk/GDK_SFXController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/storage/DataFolder.h"

using namespace engine;

namespace {
constexpr float kWallThickness = 0.2f;
constexpr float kHallDepth = 6.0f;  // the entrance hall runs from the front door (z 0) to the corridor
constexpr float kHallHalfWidth = 6.0f;
constexpr float kEntranceHalfWidth = 1.5f;
constexpr float kEntranceHeight = 2.6f;
// The home end of the road: the road stops 3 m short of it at z -33, and the house front stands
// half a metre behind it at z -36.5.
constexpr float kHomeZ = -36.0f;
constexpr Color kGrass{0.36f, 0.55f, 0.3f};
constexpr Color kAsphalt{0.25f, 0.25f, 0.27f};
constexpr Color kPaving{0.66f, 0.63f, 0.58f};
constexpr Color kBrick{0.66f, 0.36f, 0.28f};
}  // namespace

SchoolSceneBuilder::SchoolSceneBuilder(const SchoolSceneOptions& options) : options_(options) {}

// The builder is a local that lives for this one call, so its members are scratch space for the
// steps. The layout and the layer numbers are filled in before the first step because the steps
// read them.
SchoolScene SchoolSceneBuilder::Build(const SchoolSceneOptions& options) {
    SchoolSceneBuilder b(options);
    b.scene_.layout = SchoolLayout::Load(options.layoutPath);
    b.scene_.doorLayer = LayerMask::NameToLayer(kDoorLayer);
    b.chairLayer_ = LayerMask::NameToLayer(TeacherSimulationManager::kChairLayer);
    b.studentLayer_ = LayerMask::NameToLayer(TeacherSimulationManager::kStudentLayer);
    b.teacherLayer_ = LayerMask::NameToLayer("Teacher");
    b.modelLayer_ = LayerMask::NameToLayer(kTeacherModelLayer);
    b.crowdLayer_ = LayerMask::NameToLayer(kCrowdLayer);
    b.gateLayer_ = LayerMask::NameToLayer(kTravelTriggerLayer);
    b.groundLayer_ = LayerMask::NameToLayer(kGroundLayer);
    // The staff gate advances the day for whatever leaves it: only the travelling player may reach it.
    for (int layer : {b.studentLayer_, b.teacherLayer_, b.crowdLayer_, b.modelLayer_})
        Physics::IgnoreLayerCollision(b.gateLayer_, layer);

    // BuildBuilding fills the classroom list, the corridor's end and the office spots, and
    // WireDirector follows the steps whose objects it connects. The mesh is built once from the
    // collected geometry, so a step that adds floors, walls or desks has to run before
    // BuildNavMesh.
    b.BuildDirector();
    b.BuildBuilding();
    b.BuildOutdoors();
    b.BuildSelectionStage();
    b.BuildTravelRig();
    b.BuildFirstPersonRig();
    b.BuildStrangers();
    b.BuildHud();
    b.WireDirector();
    b.BuildNavMesh();
    // Runs after every step so that the whole object tree is visited; an object added later would
    // escape the check.
    b.scene_.buildErrors = CheckScene(b.scene_.doorLayer);
    // Returns a copy of the handles. The pointers in it refer to scene objects, not to members of
    // the builder, which ends here.
    return b.scene_;
}

void SchoolSceneBuilder::BuildDirector() {
    GameObject* go = GameObject::Create("Director");
    scene_.director = go->AddComponent<TeacherSimulationManager>();
    // The first day after the app starts begins with choosing the teacher.
    scene_.director->currentState = SIMULATIONSTATE::TEACHERSLECTION;
    // With startDay off no starter is attached, and the caller has to begin the day itself.
    if (options_.startDay) go->AddComponent<SchoolDayStarter>()->director = scene_.director;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quat::Euler(50.0f, -30.0f, 0.0f));
    sun->AddComponent<Light>();

    // A controller that is already live is kept, so building the scene again does not add a second
    // one.
    if (options_.audio && !OrvikInteractive::RozoVuvOze::GDK_SFXController::Instance())
        OrvikInteractive::RozoVuvOze::GDK_SFXController::Create();

    GameObject* tasks = GameObject::Create("TaskControllers");
    GameObject* quiz = GameObject::Create("QuizManager", tasks->transform());
    scene_.director->quizManager = quiz->AddComponent<QuizManager>();
    GameObject* homework = GameObject::Create("HomeWorkPaperController", tasks->transform());
    scene_.director->paperManager = homework->AddComponent<HomeWorkPaperController>();
    // Kept in exam_ rather than assigned to the director here, unlike the quiz and the homework.
    exam_ = GameObject::Create("CheatingManager", tasks->transform())->AddComponent<CheatingManager>();
    // One loaded copy of each subject data set, shared by the holder and the two tasks.
    auto* subjects =
        GameObject::Create("SubjectSlectionManager", tasks->transform())->AddComponent<SubjectSlectionManager>();
    subjects->paperAsset = PaperManagerAsset::Load();
    subjects->quizAsset = QuizManagerAsset::Load();
    // Needs the paperManager and quizManager assigned above. Both tasks point at the same data as
    // the holder, so a change to a loaded set shows in all of them.
    scene_.director->paperManager->paper = subjects->paperAsset;
    scene_.director->quizManager->quiz = subjects->quizAsset;
}

// Works from the entrance inwards. The classrooms come before the corridor because their widths
// decide how long it is and their doors decide where its walls open.
void SchoolSceneBuilder::BuildBuilding() {
    const SchoolLayout& L = scene_.layout;
    const float c = L.corridorWidth / 2.0f;
    const float h = L.wallHeight;
    building_ = GameObject::Create("ClassroomObj");
    Transform* root = building_->transform();

    // Entrance hall: the front door opening, with the school-entrance volume just outside it.
    GameObject* hall = GameObject::Create("EntranceHall", root);
    Transform* hallT = hall->transform();
    // Floors are 0.1 m thick and centred at -0.05, which puts the walking surface at y 0.
    SchoolTextures::Apply(Floor("HallFloor", hallT, Vector3(0, -0.05f, kHallDepth / 2.0f),
                                Vector3(2 * kHallHalfWidth, 0.1f, kHallDepth), L.corridorFloorColor, true),
                          SchoolTextures::Kind::Tiles);
    // Each front wall piece is 6 - 1.5 = 4.5 m wide and centred at 1.5 + 2.25 = 3.75, so it runs
    // from the door opening to the hall's corner.
    const float sideWidth = kHallHalfWidth - kEntranceHalfWidth;
    for (float sx : {-1.0f, 1.0f}) {
        Wall(sx < 0 ? "FrontWallLeft" : "FrontWallRight", hallT,
             Vector3(sx * (kEntranceHalfWidth + sideWidth / 2.0f), h / 2.0f, 0), Vector3(sideWidth, h, kWallThickness),
             kBrick);
        Wall(sx < 0 ? "HallWallLeft" : "HallWallRight", hallT,
             Vector3(sx * kHallHalfWidth, h / 2.0f, kHallDepth / 2.0f), Vector3(kWallThickness, h, kHallDepth),
             L.corridorWallColor);
        // Closes the hall's back beside the corridor mouth: for a 4 m corridor c is 2, so each
        // piece is 4 m wide and covers x 2 to 6. The corridor must stay narrower than the 12 m
        // hall for this width to be positive.
        const float backWidth = kHallHalfWidth - c;
        Wall(sx < 0 ? "HallBackLeft" : "HallBackRight", hallT,
             Vector3(sx * (c + backWidth / 2.0f), h / 2.0f, kHallDepth), Vector3(backWidth, h, kWallThickness),
             L.corridorWallColor);
    }
    // Fills the gap above the opening: with 3.2 m walls it is 0.6 m high and centred at 2.9. The
    // walls must be higher than kEntranceHeight.
    Wall("EntranceLintel", hallT, Vector3(0, (kEntranceHeight + h) / 2.0f, 0),
         Vector3(2 * kEntranceHalfWidth, h - kEntranceHeight, kWallThickness), kBrick);
    // Covers z -1.75 to -0.25, clear of the front wall's outer face at -0.1, so it is reached
    // before the doorway.
    GameObject* entrance = Volume("SchoolEntrance", hallT, Vector3(0, 1.0f, -1.0f), Vector3(3.0f, 2.0f, 1.5f));
    scene_.entranceTrigger = entrance->AddComponent<TriggerDetection>();
    GameObject* dust = GameObject::Create("HallDustMotes", hallT);
    dust->transform()->SetPosition(Vector3(3.5f, 2.2f, 3.0f));
    dust->AddComponent<PEDestoryTimed>();

    // The office by the entrance, where caught students are sent.
    Box("OfficeSign", hallT, Vector3(5.85f, 2.2f, 4.5f), Vector3(0.05f, 0.4f, 1.0f), Color(0.2f, 0.3f, 0.6f), false);
    // The office has no room of its own here, only two floor-level spots in the hall near its
    // right wall. Their transforms are kept for later steps.
    officeDoor_ = Marker("OfficeDoor", hallT, Vector3(4.8f, 0, 4.5f))->transform();
    officeBench_ = Marker("OfficeBench", hallT, Vector3(4.8f, 0, 2.0f))->transform();

    // Classrooms along both sides of the corridor, in the layout's order.
    float cursor[2] = {kHallDepth, kHallDepth};
    for (const ClassroomLayout& room : L.classrooms) {
        // Each side has its own cursor, so rooms pack without gaps on their side whatever order
        // the layout mixes them in. The first left and the first right room both start at z 6; an
        // 8 m room moves only its own side on to 14.
        float& z = cursor[room.leftSide ? 0 : 1];
        BuildClassroom(room, z);
        z += room.width;
    }
    // The longer side decides, plus 2 m of corridor past its last room: 16 m of rooms on the left
    // and 8 m on the right give 6 + 16 + 2 = 24.
    corridorEnd_ = std::max(cursor[0], cursor[1]) + 2.0f;

    // The corridor: floor, end wall and its two side walls, open at every door.
    GameObject* corridor = GameObject::Create("Corridor", root);
    Transform* corT = corridor->transform();
    const float length = corridorEnd_ - kHallDepth;
    SchoolTextures::Apply(Floor("CorridorFloor", corT, Vector3(0, -0.05f, kHallDepth + length / 2.0f),
                                Vector3(2 * c, 0.1f, length), L.corridorFloorColor, true),
                          SchoolTextures::Kind::Tiles);
    Wall("CorridorEnd", corT, Vector3(0, h / 2.0f, corridorEnd_), Vector3(2 * c, h, kWallThickness),
         L.corridorWallColor);
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        std::vector<float> doors;
        // The sign of the doorway's x tells its side, negative being left. This reads the finished
        // classrooms, so they must all be built by now.
        for (const SchoolClassroom& r : scene_.classrooms)
            if ((r.doorPosition.x < 0) == (sx < 0)) doors.push_back(r.doorPosition.z);
        // The walls are laid in rising z, each piece starting where the last door ended. Out of
        // order, a piece would come out with negative length and be dropped, and others would run
        // across doorways.
        std::sort(doors.begin(), doors.end());
        float from = kHallDepth;
        int piece = 0;
        // Skips pieces under 1 cm, including negative lengths, so a door at the very start leaves
        // no sliver of wall. The counter is shared with the lintels, which keeps names unique
        // along a side.
        auto segment = [&](float z0, float z1) {
            if (z1 - z0 < 0.01f) return;
            Wall("CorridorWall" + std::to_string(side) + "_" + std::to_string(piece++), corT,
                 Vector3(sx * c, h / 2.0f, (z0 + z1) / 2.0f), Vector3(kWallThickness, h, z1 - z0), L.corridorWallColor);
        };
        // For a door at z 10 the wall stops at 9.3, the lintel spans 9.3 to 10.7 above the 2.1 m
        // opening, and the next piece starts at 10.7.
        for (float dz : doors) {
            segment(from, dz - kDoorWidth / 2.0f);
            Wall("Lintel" + std::to_string(side) + "_" + std::to_string(piece++), corT,
                 Vector3(sx * c, (kDoorHeight + h) / 2.0f, dz), Vector3(kWallThickness, h - kDoorHeight, kDoorWidth),
                 L.corridorWallColor);
            from = dz + kDoorWidth / 2.0f;
        }
        // The rest of the side after its last door, or the whole side when it has no doors.
        segment(from, corridorEnd_);
    }
    for (SchoolClassroom& r : scene_.classrooms) BuildPath(r, root);
    DressCorridor(kHallDepth, corridorEnd_, corT);
    DressHall(kHallHalfWidth, kHallDepth, kEntranceHalfWidth, kEntranceHeight, hallT);
    DressExterior(kHallHalfWidth, kEntranceHalfWidth, kEntranceHeight, corridorEnd_, root);
}

// The grounds fill negative z and meet the building at the front door line, z 0.
void SchoolSceneBuilder::BuildOutdoors() {
    GameObject* outdoors = GameObject::Create("Outdoors");
    Transform* t = outdoors->transform();
    SchoolTextures::Apply(Floor("Yard", t, Vector3(0, -0.05f, -25.0f), Vector3(60.0f, 0.1f, 50.0f), kGrass, false),
                          SchoolTextures::Kind::Grass);
    // The road surface carries the tag the walking sensors look past.
    GameObject* road = Floor("Road", t, Vector3(0, 0.005f, (kHomeZ + 3.0f - 8.0f) / 2.0f),
                             Vector3(6.0f, 0.01f, -(kHomeZ + 3.0f) - 8.0f), kAsphalt, false);
    road->tag = "Street";
    SchoolTextures::Apply(road, SchoolTextures::Kind::Asphalt);
    // Runs from z -8 to 0 and takes over where the road, z -33 to -8, ends. Both surfaces lie 1 cm
    // above the grass, so they do not flicker against it.
    SchoolTextures::Apply(Floor("SchoolPath", t, Vector3(0, 0.005f, -4.0f), Vector3(3.0f, 0.01f, 8.0f), kPaving, false),
                          SchoolTextures::Kind::Tiles);
    SchoolTextures::Apply(
        Box("Home", t, Vector3(0, 1.5f, kHomeZ - 3.0f), Vector3(8.0f, 3.0f, 5.0f), Color(0.85f, 0.8f, 0.7f)),
        SchoolTextures::Kind::Plaster);
    Box("HomeRoof", t, Vector3(0, 3.3f, kHomeZ - 3.0f), Vector3(8.6f, 0.6f, 5.6f), Color(0.5f, 0.2f, 0.18f));
    // Yard furniture the wandering characters steer round.
    for (int i = 0; i < 3; ++i) {
        // Rows at z -6, -11 and -16, with each tree 2 m further out than its bench.
        const float z = -6.0f - 5.0f * static_cast<float>(i);
        SchoolTextures::Apply(Box("Bench" + std::to_string(i), t, Vector3(12.0f, 0.25f, z), Vector3(1.6f, 0.5f, 0.5f),
                                  Color(0.45f, 0.3f, 0.18f)),
                              SchoolTextures::Kind::Wood);
        SchoolTextures::Apply(Box("Tree" + std::to_string(i), t, Vector3(-10.0f, 1.5f, z - 2.0f),
                                  Vector3(0.5f, 3.0f, 0.5f), Color(0.4f, 0.26f, 0.14f)),
                              SchoolTextures::Kind::Wood);
        // Grass's scatter of blades reads as leaves at a crown's distance.
        SchoolTextures::Apply(Box("Crown" + std::to_string(i), t, Vector3(-10.0f, 3.4f, z - 2.0f),
                                  Vector3(2.4f, 1.6f, 2.4f), Color(0.2f, 0.45f, 0.2f), false),
                              SchoolTextures::Kind::Grass);
    }
    // Find looks the boxes up by the names given in the loop above, so the two loops must keep the
    // same names and count. Only the drawn shape changes.
    for (int i = 0; i < 3; ++i) {
        // The yard's trees as trees; their trunks keep the colliders of the boxes they were.
        t->Find("Tree" + std::to_string(i))->gameObject()->GetComponent<ShapeRenderer>()->shape =
            PrimitiveType::Cylinder;
        t->Find("Crown" + std::to_string(i))->gameObject()->GetComponent<ShapeRenderer>()->shape =
            PrimitiveType::Sphere;
    }
    DressOutdoors(kHomeZ, t);
    // The staff gate at the side of the school: leaving it also brings the travelling teacher inside.
    GameObject* gate = Volume("StaffGate", t, Vector3(9.0f, 1.0f, -2.0f), Vector3(2.0f, 2.0f, 2.0f));
    // The collision exceptions set at the start of Build belong to this layer; on another layer
    // the gate would react to students and the crowd.
    gate->layer = gateLayer_;
    scene_.staffGate = gate->AddComponent<TaskTrigger>();
}

void SchoolSceneBuilder::BuildNavMesh() {
    // Fine cells and slim agents: the aisles between the desks are under a metre wide.
    NavMeshBuildSettings settings;
    settings.cellSize = 0.1f;
    // The mesh keeps this distance from walls, so a 1.4 m doorway leaves a strip about 1 m wide to
    // walk through.
    settings.agentRadius = kAgentRadius;
    std::string cache;
    if (options_.navMeshCache) cache = DataFolder::PathFor(kNavMeshCacheFolder);
    scene_.navMeshBuilt = NavMesh::Build(nav_, settings, cache);
    // A failure does not stop the build: the scene is still returned, with navMeshBuilt false, and
    // buildErrors does not count it.
    if (!scene_.navMeshBuilt) Log::Error("SchoolScene: the navigation mesh could not be built");
}

// Walks every root object and its descendants. It repairs as it counts, so a second call on the
// same scene does not report the same objects again.
int SchoolSceneBuilder::CheckScene(int doorLayer) {
    Scene* scene = Engine::Current().targetScene();
    // Zero here means that nothing was checked, either for lack of a scene or because the layer
    // name is unknown.
    if (!scene || doorLayer < 0) return 0;
    int faults = 0;
    // A std::function rather than a plain lambda, because the visitor calls itself by name.
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        if (go->layer == doorLayer && !go->GetComponent<Door>()) {
            ++faults;
            Log::Error("SchoolScene: " + go->name + " is on the door layer without a Door; taken off the layer");
            go->layer = 0;
        }
        // Children are visited even when their parent was at fault, since each object carries its
        // own layer.
        for (Transform* child : go->transform()->children()) visit(child->gameObject());
    };
    for (GameObject* root : scene->GetRootGameObjects()) visit(root);
    return faults;
}
