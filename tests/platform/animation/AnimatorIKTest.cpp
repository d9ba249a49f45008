/*
 * Checks when the animator's IK pass runs and what the goals hold afterwards. The pass calls
 * OnAnimatorIK on the components beside the animator, and it is driven by demand: a read through
 * ikGoals() asks for it, and frames whose goals nobody reads skip it. Writer fills in goals during
 * the pass, while FrameRecorder notes the order of callbacks in a shared Journal, which the tests
 * compare or count. Because reading has an effect, the place of each ikGoals() call among the
 * steps matters.
 */
#include <gtest/gtest.h>

#include "tests/platform/animation/AnimatorTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using animtest::FrameRecorder;
using animtest::Journal;
using animtest::MakeAnimator;
using testsupport::SceneHarness;

namespace {

// Writes like the student's IK pass: hands on their targets and the head on the paper while `writing`.
class Writer : public Component {
public:
    // While false, OnAnimatorIK returns before it sets anything, so whatever the goals then show
    // comes from the pass itself.
    bool writing = true;
    // May stay null, and is not owned. Tests that only count IK passes leave it unset, so no
    // "Event" lines are recorded for them.
    Journal* journal = nullptr;
    // Needs an Animator on the same object already, since the result is used without a check.
    // "Tick" must match the event name that TwoLayers puts on its Write state.
    void Awake() override { GetComponent<Animator>()->AddEventHandler("Tick", this, &Writer::Tick); }
    void Tick() {
        if (journal) journal->lines.push_back("Event");
    }
    void OnAnimatorIK(int layer) override {
        if (!writing) return;
        auto* a = GetComponent<Animator>();
        // The position, rotation and look-at weights all differ (1, 0.4 and 0.6), so a value
        // stored in the wrong field shows up in the checks.
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 0.4f);
        a->SetIKPosition(AvatarIKGoal::RightHand, Vector3(0.2f, 0.8f, 0.3f));
        a->SetIKRotation(AvatarIKGoal::RightHand, Quat::Euler(0, 90, 0));
        a->SetLookAtPosition(Vector3(0, 0.7f, 0.5f));
        a->SetLookAtWeight(0.6f);
    }
};

std::shared_ptr<AnimatorController> TwoLayers(bool upperIK) {
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    base.iKPass = true;
    // The event sits at time 0 of the clip, so the first step into the state already fires it.
    base.AddState("Write", 1.0f, true).AddEvent(0.0f, "Tick");
    auto& upper = c->AddLayer("Upper");
    upper.iKPass = upperIK;
    upper.AddState("Still", 1.0f, true);
    return c;
}

}  // namespace

// Goals read frame after frame (a figure drawn every frame) have their pass in its place: after the events,
// before LateUpdate, once per IK layer.
TEST(AnimatorIK, PassRunsAfterEventsAndBeforeLateUpdatePerIKLayer) {
    Journal j;
    SceneHarness h;
    Animator* a = MakeAnimator(TwoLayers(true));
    a->gameObject()->AddComponent<FrameRecorder>()->journal = &j;
    a->gameObject()->AddComponent<Writer>()->journal = &j;
    // This read comes before the first frame and adds no journal line of its own. It marks the
    // goals as wanted, so the next step runs the pass in its normal place.
    a->ikGoals();
    h.Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Update", "Event", "IK0", "IK1", "LateUpdate"}));

    j.lines.clear();
    a->ikGoals();
    // Only the base layer has IK in the new controller, so "IK1" drops out. Its state starts
    // afresh, which is why "Event" is fired again in this step.
    a->SetRuntimeAnimatorController(TwoLayers(false));
    h.Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Update", "Event", "IK0", "LateUpdate"}));
}

// Nobody reading the goals (a headless run) costs no pass; the first read after frames without one runs the
// owed pass then, on the state of the moment, and keeps the pass in its place while the reads go on.
TEST(AnimatorIK, PassRunsOnlyForGoalsThatAreRead) {
    Journal j;
    SceneHarness h;
    Animator* a = MakeAnimator(TwoLayers(false));
    a->gameObject()->AddComponent<FrameRecorder>()->journal = &j;
    auto* w = a->gameObject()->AddComponent<Writer>();
    w->writing = false;
    h.Step(5);
    EXPECT_EQ(j.Count("IK0"), 0);

    w->writing = true;
    // The five frames ran with `writing` off, yet the read gives 0.6: the owed pass calls the
    // components now and sees the flag as it is at this moment.
    EXPECT_FLOAT_EQ(a->ikGoals().lookAtWeight, 0.6f) << "the owed pass ran at the read";
    EXPECT_EQ(j.Count("IK0"), 1);
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(j.Count("IK0"), 1) << "a second read of the same frame's goals runs nothing";

    h.Step();
    EXPECT_EQ(j.Count("IK0"), 2) << "read since the last pass: the frame's pass runs in its place";
    w->writing = false;
    // The last pass ran inside the step before, and no read has followed it, so these three frames
    // skip theirs and the count stays at 2.
    h.Step(3);
    EXPECT_EQ(j.Count("IK0"), 2) << "not read since: owed again";
    EXPECT_FLOAT_EQ(a->ikGoals().lookAtWeight, 0.0f);
    EXPECT_EQ(j.Count("IK0"), 3);
}

TEST(AnimatorIK, GoalsAreKeptForTheRendererAndClearedEachPass) {
    SceneHarness h;
    Animator* a = MakeAnimator(TwoLayers(false));
    auto* w = a->gameObject()->AddComponent<Writer>();
    h.Step();
    const auto& g = a->ikGoals();
    EXPECT_FLOAT_EQ(g[AvatarIKGoal::RightHand].positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(g[AvatarIKGoal::RightHand].rotationWeight, 0.4f);
    EXPECT_FLOAT_EQ(g[AvatarIKGoal::RightHand].position.y, 0.8f);
    EXPECT_NEAR(Quat::Angle(g[AvatarIKGoal::RightHand].rotation, Quat::Euler(0, 90, 0)), 0.0f, 0.01f);
    // Nobody wrote the left hand, so it stays at zero weight; the pass leaves goals alone that no
    // component sets.
    EXPECT_FLOAT_EQ(g[AvatarIKGoal::LeftHand].positionWeight, 0.0f);
    EXPECT_FLOAT_EQ(g.lookAtWeight, 0.6f);
    // SetLookAtWeight was given the overall weight only, so the head weight is its default of 1.
    EXPECT_FLOAT_EQ(g.headWeight, 1.0f);
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);

    // The writer now sets nothing. The 1.0 of the previous pass must be gone, otherwise the hand
    // would stay pinned to its old target.
    w->writing = false;
    h.Step();
    EXPECT_FLOAT_EQ(a->ikGoals()[AvatarIKGoal::RightHand].positionWeight, 0.0f);
    EXPECT_FLOAT_EQ(a->ikGoals().lookAtWeight, 0.0f);

    // Writing is switched back on first, so the zero below can only come from the component being
    // disabled.
    w->writing = true;
    w->SetEnabled(false);
    h.Step();
    EXPECT_FLOAT_EQ(a->ikGoals().lookAtWeight, 0.0f) << "a disabled component gets no IK pass";
}

TEST(AnimatorIK, GoalsSetOutsideThePassAreIgnoredWithOneWarning) {
    SceneHarness h;
    Animator* a = MakeAnimator(TwoLayers(false));
    a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
    // The same call twice: both are ignored, and the log still holds just one warning.
    a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.0f);
    EXPECT_EQ(h.log().Count("should only be done in OnAnimatorIK"), 1);
}

TEST(AnimatorIK, InactiveOrDisabledAnimatorRunsNoPass) {
    Journal j;
    SceneHarness h;
    Animator* a = MakeAnimator(TwoLayers(false));
    a->gameObject()->AddComponent<FrameRecorder>()->journal = &j;
    // The goals are asked for beforehand, so a missing pass below is due to the disabled animator
    // and not to a lack of readers.
    a->ikGoals();
    a->SetEnabled(false);
    h.Step();
    // A read must not force the owed pass either while the animator is disabled; the same is
    // checked below for an inactive object.
    a->ikGoals();
    EXPECT_EQ(j.Count("IK0"), 0);
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    h.Step();
    a->ikGoals();
    EXPECT_EQ(j.Count("IK0"), 0);
    a->gameObject()->SetActive(true);
    h.Step();
    a->ikGoals();
    // Exactly one: the step and the read after it share a single pass, and the frames spent
    // disabled or inactive are not made up for.
    EXPECT_EQ(j.Count("IK0"), 1);
}
