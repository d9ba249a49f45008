/*
 * Loads the school scene into the harness without sound, then moves the teacher or presses Return
 * in it. BuildSchool must come first, since PlaceTeacher uses the body and camera it stores in
 * school.
 */
#include "tests/game/scenes/SchoolFixture.h"

#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/FpCharacterController.h"
#include "kit/gdk/SaveData.h"
#include "platform/character/OrbitCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/input/KeyCode.h"

namespace schooltest {

using namespace engine;

void SchoolFixture::SetUp() {
    // Cleared here and again in TearDown, so an instance set during one test does not reach the
    // next.
    OrvikInteractive::RozoVuvOze::SaveData::SetInstance(nullptr);
}

void SchoolFixture::TearDown() {
    OrvikInteractive::RozoVuvOze::SaveData::SetInstance(nullptr);
}

void SchoolFixture::BuildSchool(SchoolSceneOptions options, bool startDay) {
    options.startDay = startDay;
    options.audio = false;
    h.LoadScene(SchoolSceneBuilder::kSceneName, [&](Scene&) { school = SchoolSceneBuilder::Build(options); });
}

// The facing needs a horizontal part, because the camera drops its height: (0, -1, 1) becomes (0,
// 0, 1).
void SchoolFixture::PlaceTeacher(const Vector3& feet, const Vector3& facing) {
    Transform* body = school.teacherBody->transform();
    body->SetPositionAndRotation(feet, Quat::LookRotation(facing));
    // The orbit camera looks level along its planar direction; it follows the body at its next update.
    school.teacherCamera->PlanarDirection = Vec::Normalized(Vector3(facing.x, 0, facing.z));
}

void SchoolFixture::TapReturn() {
    h.Step();
    h.input().TapKey(KeyCode::Return);
    h.Step();
}

}  // namespace schooltest
