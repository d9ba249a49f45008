// The travel stage end to end: the car, driven by the same axes a player uses, goes from home to the
// school entrance within the time budget and sets off the entrance trigger once; traffic runs meanwhile.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/driving/CarController.h"
#include "platform/driving/FollowCamera.h"
#include "platform/driving/TrafficCar.h"
#include "platform/driving/TravelStageBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// Counts entries into the trigger by objects tagged TPSPlayer, so other traffic passing through
// isn't an arrival. Only the first entry sets the time; later ones just raise the count.
class EntranceListener : public Component {
public:
    int arrivals = 0;
    double at = -1;
    void OnTriggerEnter(Collider& other) override {
        if (!other.gameObject()->CompareTag("TPSPlayer")) return;
        if (arrivals++ == 0) at = Time::time();
    }
};

// A player at the wheel: aims at the entrance, brakes for what is close ahead.
class ScriptedDriver : public Component {
public:
    Ref<CarController> car;
    Vector3 goal{0};
    // Not owned: it points at the harness local to the test, which the driver writes its axes to
    // on each fixed step.
    testsupport::SceneHarness* harness = nullptr;
    int brakes = 0;
    void FixedUpdate() override {
        Transform* t = car->transform();
        Vector3 to = goal - t->position();
        // Height is dropped so that only the heading towards the goal counts.
        to.y = 0;
        // Positive: the goal is to the right (clockwise seen from above).
        const Vector3 f = t->forward();
        // Both headings are measured from +Z towards +X. Facing +Z with the goal due +X gives 90 -
        // 0 = 90, a right turn; DeltaAngle picks the shorter way round.
        const float angle =
            Mathf::DeltaAngle(std::atan2(f.x, f.z) * Mathf::Rad2Deg, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
        float throttle = 1.0f;
        RaycastHit hit;
        // The sphere has a radius of 1 and starts 2.5 m ahead of the car's origin, so even its
        // rear edge is 1.5 m in front of that origin.
        const Vector3 eye = t->position() + Vec::up * 1.0f + t->forward() * 2.5f;
        // Triggers are ignored, so the entrance itself can't hide a car. Only a hit on a collider
        // whose own object has a TrafficCar brakes; for anything else the throttle stays on, which
        // is why the drive ends against the school front.
        if (Physics::SphereCast(eye, 1.0f, t->forward(), hit, 14.0f, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore) &&
            hit.collider->gameObject()->GetComponent<TrafficCar>()) {
            throttle = -1.0f;
            ++brakes;
        }
        // Steering is proportional up to full lock at 15 degrees: 7.5 degrees off gives 0.5, and
        // 90 is clamped to 1.
        harness->input().SetAxis("Joystick Move X", Mathf::Clamp(angle / 15.0f, -1.0f, 1.0f));
        harness->input().SetAxis("Joystick Move Y", throttle);
    }
};

}  // namespace

TEST(TravelStageBuilder, TheCarDrivesFromHomeToTheSchoolEntranceWithinAMinute) {
    struct Case {
        const char* name;
        Vector3 home, school;
    };
    // The second case makes the road run diagonally at a height of 3, which would expose code that
    // assumes the +Z axis or y = 0.
    for (Case c : {Case{"along +Z", {0, 0, 0}, {0, 0, 200}}, Case{"turned and raised", {50, 3, -20}, {-90, 3, 120}}}) {
        SCOPED_TRACE(c.name);
        testsupport::SceneHarness h(0.02f);
        TravelStage stage;
        EntranceListener* listener = nullptr;
        ScriptedDriver* driver = nullptr;
        h.Build([&] {
            TravelStageLayout layout;
            layout.home = c.home;
            layout.school = c.school;
            stage = TravelStageBuilder::Build(layout);
            // Attached while the stage is being built, so it is in place before the first step and
            // can't miss an entry.
            listener = stage.entrance->AddComponent<EntranceListener>();
            driver = GameObject::Create("driver")->AddComponent<ScriptedDriver>();
            driver->car = stage.car;
            driver->goal = stage.entrancePosition;
            driver->harness = &h;
        });
        ASSERT_EQ(stage.traffic.size(), 3u);
        EXPECT_EQ(stage.car->gameObject()->tag, "TPSPlayer");
        // The length is measured in plan, without height. The second case spans 140 m in both x
        // and z, about 198 m in all.
        EXPECT_NEAR(stage.roadLength, Vec::Distance(Vector3(c.home.x, 0, c.home.z), Vector3(c.school.x, 0, c.school.z)),
                    1e-3f);
        EXPECT_EQ(stage.followCamera->target.get(), stage.car->transform());

        const Vector3 trafficStart = stage.traffic[0]->transform()->position();
        // An assertion rather than an expectation, because the arrival time checked next is still
        // -1 if the car never got there.
        ASSERT_TRUE(h.StepUntil([&] { return listener->arrivals > 0; }, 60.0)) << "arrived within the minute";
        EXPECT_LT(listener->at, 30.0) << "at normal speed it is a short trip";
        EXPECT_NEAR(stage.car->transform()->position().y, c.home.y, 0.05f) << "on the road all the way";
        EXPECT_GT(Vec::Distance(stage.traffic[0]->transform()->position(), trafficStart), 10.0f) << "traffic ran";
        // The driver keeps its throttle on for these 3 s, so a car that bounced out and in again
        // would raise the count to 2.
        h.StepSeconds(3.0);
        EXPECT_EQ(listener->arrivals, 1) << "it drove into the school front, not back and forth";
        EXPECT_LT(Vec::Distance(stage.followCamera->transform()->position(), stage.car->transform()->position()),
                  15.0f);
    }
}

// Asks for a 5 m road. The builder must log it, stretch the road to 20 m and move the entrance out
// to the new end at z = 20. Traffic, camera and visuals are turned off, which also checks that the
// stage then holds no traffic cars and a null camera.
TEST(TravelStageBuilder, TooShortARoadIsLengthenedWithALogLine) {
    testsupport::SceneHarness h(0.02f);
    TravelStage stage;
    h.Build([&] {
        TravelStageLayout layout;
        layout.school = {0, 0, 5};
        layout.trafficCars = 0;
        layout.withCamera = false;
        layout.withVisuals = false;
        stage = TravelStageBuilder::Build(layout);
    });
    EXPECT_TRUE(h.log().Contains("TravelStageBuilder: home and school are"));
    EXPECT_FLOAT_EQ(stage.roadLength, 20.0f);
    EXPECT_NEAR(stage.entrancePosition.z, 20.0f, 1e-4f);
    EXPECT_TRUE(stage.traffic.empty());
    EXPECT_EQ(stage.followCamera, nullptr);
    EXPECT_TRUE(stage.entrance->GetComponent<BoxCollider>()->isTrigger);
}
