#pragma once
// The test classroom: a director with every scene object it switches, one teacher with its first-person
// body, camera, crosshair and selections, two classrooms (three students and one student) with their
// waypoint paths, the three task controllers, and optionally the audio controller and the gameplay frame.
// Frames are 0.02 s, the physics step's length, so every frame runs exactly one physics step and a key tap
// reaches exactly one teacher tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/simulation/CheatingManager.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/ClassroomSlection.h"
#include "game/simulation/Detectore.h"
#include "game/simulation/Door.h"
#include "game/simulation/GameManager.h"
#include "game/simulation/HomeWorkPaperController.h"
#include "game/simulation/QuizManager.h"
#include "game/simulation/Student.h"
#include "game/simulation/StudentSelection.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherContainer.h"
#include "game/simulation/TeacherSelector.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/AICharacterControl.h"
#include "game/world/FpCharacterController.h"
#include "game/world/NavArrow.h"
#include "game/world/ThirdPersonCharacter.h"
#include "kit/gdk/GDK_GamePlay.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/SaveData.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/ScratchDataFolder.h"

namespace simtest {

using teacherSimulation::Student;

// The students' animation controller: every parameter the classroom sets, and a hand-over state whose end
// raises "GivePaper".
std::shared_ptr<engine::AnimatorController> StudentController();
inline constexpr float kHandOverSeconds = 0.6f;

struct Parts {
    Student* student = nullptr;
    engine::Animator* anim = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    ThirdPersonCharacter* body = nullptr;
    engine::GameObject* pen = nullptr;
    engine::GameObject* paper = nullptr;
    engine::GameObject* sheet = nullptr;
};

struct SceneOptions {
    bool audio = false;          // a GDK_SFXController with both sources and a clip per effect
    bool gameplayFrame = false;  // a GDK_GamePlay with its text widgets
};

class ClassroomScene : public ::testing::Test {
protected:
    explicit ClassroomScene(SceneOptions options = {}) : options_(options) {}

    void SetUp() override;
    void TearDown() override;

    // A student on the "Student" layer with its props, collider, body and animator.
    Parts MakeStudent(const std::string& name, const engine::Vector3& position, engine::Transform* parent);
    // Points the camera (the crosshair) at a student's chest.
    void Aim(const Student* s);
    void AimAway();
    // The action key, pressed in the next frame.
    void Confirm();
    // Steps whole physics steps' worth of frames.
    void StepSeconds(double seconds) { h.StepSeconds(seconds); }
    // The teacher's body walks to a point.
    void WalkTo(const engine::Vector3& p);
    static engine::GameObject* Object(const engine::Ref<engine::GameObject>& r) { return r.get(); }

    testsupport::SceneHarness h{0.02f, 7};
    testsupport::ScratchDataFolder data{"classday-sim"};
    SceneOptions options_;

    TeacherSimulationManager* director = nullptr;
    Teacher* teacher = nullptr;
    FpCharacterController* fpBody = nullptr;
    engine::Camera* camera = nullptr;
    Detectore* crosshair = nullptr;
    StudentSelection* selection = nullptr;
    ClassroomSlection* doors = nullptr;
    NavArrow* arrow = nullptr;
    engine::Text* warning = nullptr;
    engine::GameObject* indicator = nullptr;

    QuizManager* quiz = nullptr;
    HomeWorkPaperController* homework = nullptr;
    CheatingManager* exam = nullptr;

    ClassRoom* roomA = nullptr;  // three students
    ClassRoom* roomB = nullptr;  // one student
    Door* doorA = nullptr;
    Door* doorB = nullptr;
    std::vector<Parts> classA;
    Parts loner;

    TeacherSelector* selector = nullptr;
    std::vector<AICharacterControl*> models;
    engine::Transform* presentationSpot = nullptr;
    TeacherContainer* container = nullptr;

    OrvikInteractive::RozoVuvOze::GDK_SFXController* audio = nullptr;
    OrvikInteractive::RozoVuvOze::GDK_GamePlay* frame = nullptr;
};

}  // namespace simtest
