#pragma once
// SchoolSceneBuilder makes "SchoolScene", the school a day is played in, from the school's layout data:
//
//   ClassroomObj      the building: the entrance hall with the school-entrance volume ("TPSPlayer") in its
//                     doorway, the corridor and the classrooms along it (desks and chairs on layer "Chair",
//                     seated students on "Student" — hidden until their door opens —, a board tagged
//                     "Board"), one Door per classroom on the door-only layer "Door" with its entrance and
//                     exit volumes, and the waypoint paths from the entrance to every door
//   Yard, Road, Home  outdoors: the way from home to the school for the travel stage, the staff gate
//   TeacherSlectionGO the selection stage: three teacher models, the presentation spot and its camera
//   driveManager      the travel rig: the TeacherContainer with one travelling teacher per model and
//                     vehicleHand; TPS holds its follow camera
//   FPS               the first-person rig: the Teacher with its controller, camera, crosshair, selections,
//                     navigation arrow, destination indicator and warning text
//   Strangers         the wandering crowd with its waypoint registry
//   HUD               the director's dialogs and buttons, the selection stage's and the on-screen controls
//   Director          the TeacherSimulationManager wired to all of the above, the task controllers
//
// The navigation mesh is built from the floors, walls and desks (or read from its cache in the data folder)
// while the scene is built. Sizes are metres; +z runs from the road through the entrance down the corridor.
// The scene is checked before it is handed over: an object on the door layer without a Door is reported as
// a build error (and taken off the layer) rather than met by the crosshair at run time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/SchoolLayout.h"
#include "platform/engine/Math.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace engine {
class AnimatorController;
class BakedMeshRenderer;
class Button;
class Camera;
class GameObject;
class OrbitCamera;
class Text;
class Transform;
}  // namespace engine
namespace teacherSimulation {
class Student;
}
class AICharacterControl;
class AIThirdPersonCharacterControll;
class CheatingManager;
class CharSlectionController;
class ClassRoom;
class ClassroomSlection;
class Detectore;
class Door;
class FpCharacterController;
class NavArrow;
class StudentSelection;
class TargetActivator;
class TaskTrigger;
class Teacher;
class TeacherContainer;
class TeacherSelector;
class TeacherSimulationManager;
class TriggerDetection;
class WaypointsManager;

struct SchoolSceneOptions {
    std::string layoutPath = SchoolLayout::kResourcePath;
    bool startDay = true;      // the day starts on the first tick (until a gameplay frame does it)
    bool audio = true;         // an audio controller when none is live yet
    bool navMeshCache = true;  // keep the navigation mesh in the data folder's cache
};

// One classroom as built.
struct SchoolClassroom {
    ClassRoom* room = nullptr;
    Door* door = nullptr;
    TargetActivator* entrance = nullptr;   // classroom side: starts the task
    TargetActivator* exit = nullptr;       // corridor side
    engine::GameObject* lights = nullptr;  // the entrance volume's target
    engine::GameObject* board = nullptr;
    std::vector<teacherSimulation::Student*> students;
    std::vector<engine::Transform*> path;  // entrance to door
    engine::Vector3 doorPosition{0};       // centre of the doorway at floor height
    engine::Vector3 intoRoom{0};           // unit direction from the corridor into the room
};

// Handles to the key objects, for the app's tools and the tests.
struct SchoolScene {
    SchoolLayout layout;
    TeacherSimulationManager* director = nullptr;

    Teacher* teacher = nullptr;
    FpCharacterController* teacherBody = nullptr;
    engine::OrbitCamera* teacherCamera = nullptr;
    engine::Camera* firstPersonCamera = nullptr;
    Detectore* crosshair = nullptr;
    StudentSelection* studentSelection = nullptr;
    ClassroomSlection* classroomSelection = nullptr;
    NavArrow* navArrow = nullptr;
    engine::GameObject* destinationIndicator = nullptr;
    engine::Text* warningText = nullptr;

    TeacherSelector* teacherSelector = nullptr;
    CharSlectionController* charSelection = nullptr;
    std::vector<AICharacterControl*> teacherModels;
    engine::Transform* presentationSpot = nullptr;
    engine::Camera* stageCamera = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* prevButton = nullptr;
    engine::Button* goButton = nullptr;  // the selection stage's "next stage" control

    TeacherContainer* teacherContainer = nullptr;
    std::vector<engine::GameObject*> travellers;  // the TeacherContainer's children
    engine::OrbitCamera* followCamera = nullptr;
    TriggerDetection* entranceTrigger = nullptr;
    TaskTrigger* staffGate = nullptr;

    std::vector<SchoolClassroom> classrooms;

    engine::GameObject* strangers = nullptr;
    WaypointsManager* crowdWaypoints = nullptr;
    std::vector<AIThirdPersonCharacterControll*> crowd;

    engine::Button* startTaskButton = nullptr;
    engine::Button* taskButton = nullptr;
    engine::Button* closeInstructionsButton = nullptr;

    int doorLayer = -1;
    bool navMeshBuilt = false;
    int buildErrors = 0;  // faults found by the scene check
};

class SchoolSceneBuilder {
public:
    static constexpr const char* kSceneName = "SchoolScene";
    static constexpr const char* kDoorLayer = "Door";
    static constexpr const char* kTeacherModelLayer = "TeacherModel";
    static constexpr const char* kCrowdLayer = "Crowd";
    static constexpr const char* kTravelTriggerLayer = "TravelTrigger";
    static constexpr const char* kGroundLayer = "Ground";  // floors and ground: never in the follow camera's way
    static constexpr const char* kNavMeshCacheFolder = "NavMeshCache";
    static constexpr float kDoorWidth = 1.4f;  // wide enough for the mesh to pass a 0.3 m agent
    static constexpr float kDoorHeight = 2.1f;
    static constexpr float kAgentRadius = 0.2f;  // walking characters on the navigation mesh

    // Builds the school into the scene being built (call inside a scene build).
    static SchoolScene Build(const SchoolSceneOptions& options = {});

    // Faults of the finished scene: objects on the door layer without a Door (taken off the layer).
    static int CheckScene(int doorLayer);

private:
    explicit SchoolSceneBuilder(const SchoolSceneOptions& options);

    // SchoolSceneBuilder.cpp: the building shell, outdoors, the director and the final wiring.
    void BuildDirector();
    void BuildBuilding();
    void BuildOutdoors();
    void BuildNavMesh();
    void WireDirector();

    // SchoolSceneBuilderClassrooms.cpp
    void BuildClassroom(const ClassroomLayout& layout, float zStart);
    void BuildStudent(SchoolClassroom& room, const ClassroomLayout& layout, engine::Transform* parent,
                      const engine::Vector3& seat, int index);
    void BuildDoor(SchoolClassroom& room, const ClassroomLayout& layout, engine::Transform* parent);
    void BuildPath(SchoolClassroom& room, engine::Transform* parent);

    // SchoolSceneBuilderDressing.cpp: looks only (no colliders, navigation geometry or random draws).
    enum class DressingKind {
        Solid,     // lit, casts no shadow: trim on walls and floors
        Standing,  // lit, casts shadows: trees and houses
        Overhead,  // lit, casts none: roofs would keep the sun out of every room
        Ceiling,   // unlit, casts none
        Glow,      // unlit: window skies and lamps
    };
    engine::BakedMeshRenderer* Dressing(const std::string& name, engine::Transform* parent, DressingKind kind);
    void DressClassroom(const ClassroomLayout& layout, float zStart, engine::Transform* parent);
    void DressCorridor(float zFrom, float zTo, engine::Transform* parent);
    void DressHall(float halfWidth, float depth, float entranceHalfWidth, float entranceHeight,
                   engine::Transform* parent);
    void DressExterior(float halfWidth, float entranceHalfWidth, float entranceHeight, float zEnd,
                       engine::Transform* parent);
    void DressOutdoors(float homeZ, engine::Transform* parent);
    void DressStage(const engine::Vector3& centre, float halfSize, float height, engine::Transform* parent);

    // SchoolSceneBuilderRigs.cpp: the selection stage, the travel rig and the first-person rig.
    void BuildSelectionStage();
    void BuildTravelRig();
    void BuildFirstPersonRig();

    // SchoolSceneBuilderCrowd.cpp
    void BuildStrangers();

    // SchoolSceneBuilderUI.cpp
    void BuildHud();

    // Shared pieces (SchoolSceneBuilderParts.cpp).
    engine::GameObject* Box(const std::string& name, engine::Transform* parent, const engine::Vector3& center,
                            const engine::Vector3& size, const engine::Color& color, bool solid = true,
                            bool walkableGeometry = false);
    // A floor or ground surface, on the ground layer.
    engine::GameObject* Floor(const std::string& name, engine::Transform* parent, const engine::Vector3& center,
                              const engine::Vector3& size, const engine::Color& color, bool walkableGeometry);
    engine::GameObject* Wall(const std::string& name, engine::Transform* parent, const engine::Vector3& center,
                             const engine::Vector3& size, const engine::Color& color);
    engine::GameObject* Marker(const std::string& name, engine::Transform* parent, const engine::Vector3& position);
    engine::GameObject* Volume(const std::string& name, engine::Transform* parent, const engine::Vector3& center,
                               const engine::Vector3& size);
    // A walking character: capsule, rotation-locked body, motor, animator, footsteps and a figure posed from
    // the animator (`look` picks its face and hair, `color` is what it wears).
    engine::GameObject* Character(const std::string& name, engine::Transform* parent, const engine::Vector3& position,
                                  float yawDegrees, const engine::Color& color, const char* controllerPath,
                                  int look = 0);
    // The navigation-mesh walking agent on a character.
    AICharacterControl* NavWalker(engine::GameObject* character, engine::Transform* target, float speed);

    std::shared_ptr<const engine::AnimatorController> Controller(const char* path);

    SchoolSceneOptions options_;
    std::map<std::string, std::shared_ptr<const engine::AnimatorController>> controllers_;
    SchoolScene scene_;
    engine::NavMeshGeometry nav_;
    engine::GameObject* building_ = nullptr;
    engine::GameObject* hud_ = nullptr;
    CheatingManager* exam_ = nullptr;
    engine::Transform* officeDoor_ = nullptr;  // where caught students are led
    engine::Transform* officeBench_ = nullptr;
    float corridorEnd_ = 0.0f;
    int chairLayer_ = 0, studentLayer_ = 0, teacherLayer_ = 0, modelLayer_ = 0, crowdLayer_ = 0, gateLayer_ = 0,
        groundLayer_ = 0;
};
