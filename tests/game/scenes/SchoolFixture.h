#pragma once
// The built school for tests: a harness on 0.02 s frames (one physics step per frame), a fresh data folder,
// and SchoolScene built with the day started by the test itself. Helpers walk the teacher by its transform
// (until tests drive the first-person controller), aim the first-person camera and tap the action key.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/SchoolSceneBuilder.h"
#include "platform/engine/Math.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/ScratchDataFolder.h"

namespace schooltest {

class SchoolFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the school without sound; the day starts on the first tick only when `startDay` is set.
    void BuildSchool(SchoolSceneOptions options = {}, bool startDay = false);
    // Places the first-person teacher (feet) and turns it and its camera to look along `facing`.
    void PlaceTeacher(const engine::Vector3& feet, const engine::Vector3& facing);
    // Steps frames until a frame without the key went by, then taps the action key for one frame.
    void TapReturn();

    testsupport::ScratchDataFolder data{"classday-school"};
    testsupport::SceneHarness h{0.02f, 11};
    SchoolScene school;
};

}  // namespace schooltest
