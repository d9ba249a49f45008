/*
 * Gives each school test its own data folder and save state, and builds the scene silently on
 * request. The folder override is global and lasts as long as the fixture's `data` member, which
 * is declared before the harness and so outlives it. BuildSchool has to run before PlaceTeacher,
 * which works on the objects it stores in `school`.
 */
#include "tests/game/scenes/SchoolFixture.h"

#include <unistd.h>

#include <filesystem>

#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/FpCharacterController.h"
#include "kit/gdk/SaveData.h"
#include "platform/character/OrbitCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/input/KeyCode.h"
#include "platform/storage/DataFolder.h"

namespace schooltest {

using namespace engine;

TempDataFolder::TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "classday-school-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
    DataFolder::SetOverride(path_);
}

TempDataFolder::~TempDataFolder() {
    // Lifted before the folder goes, so the override does not point at a deleted path.
    DataFolder::ClearOverride();
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void SchoolFixture::SetUp() {
    // The instance is static and would carry one test's progress into the next.
    OrvikInteractive::RozoVuvOze::SaveData::SetInstance(nullptr);
}

void SchoolFixture::TearDown() {
    OrvikInteractive::RozoVuvOze::SaveData::SetInstance(nullptr);
}

void SchoolFixture::BuildSchool(SchoolSceneOptions options, bool startDay) {
    // The parameter wins over whatever `options.startDay` held, and sound is off even if the
    // caller asked for it.
    options.startDay = startDay;
    options.audio = false;
    h.LoadScene(SchoolSceneBuilder::kSceneName, [&](Scene&) { school = SchoolSceneBuilder::Build(options); });
}

void SchoolFixture::PlaceTeacher(const Vector3& feet, const Vector3& facing) {
    Transform* body = school.teacherBody->transform();
    body->SetPositionAndRotation(feet, Quat::LookRotation(facing));
    // The orbit camera looks level along its planar direction; it follows the body at its next update.
    school.teacherCamera->PlanarDirection = Vec::Normalized(Vector3(facing.x, 0, facing.z));
}

void SchoolFixture::TapReturn() {
    // Because of this key-free frame, two calls in a row count as two separate presses.
    h.Step();
    h.input().TapKey(KeyCode::Return);
    h.Step();
}

}  // namespace schooltest
