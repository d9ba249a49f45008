/*
 * Drives the animator's state machine frame by frame and checks which state it is in and how far
 * that state has run. Each test builds a controller of parameters, layers, states and transitions,
 * gives it to an animator, changes parameters and steps a harness whose frames last 1/60 s, so
 * expected times can be worked out from the step counts. Parameter changes take effect on the next
 * step, while Play acts at once. Other tests cover refused input, which has to leave the animator
 * as it was and warn once however often it is repeated.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/engine/Time.h"
#include "tests/platform/animation/AnimatorTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using animtest::MakeAnimator;
using testsupport::SceneHarness;

namespace {

// A student-like controller: seated idle, standing hand-over on a trigger, back at the end of the clip.
std::shared_ptr<AnimatorController> StudentController() {
    // The tests find the animator in Idle, the first state added. HandOver does not loop and can
    // be reached from any state, but only while Ready is true, which it is by default.
    auto c = std::make_shared<AnimatorController>();
    c->name = "Student";
    // The order matters: a test below reads the declared list by index and expects five entries,
    // with "Forward" at index 4.
    c->AddBool("Sit").AddBool("Ready", true).AddTrigger("GivePaper").AddInteger("SitValue").AddFloat("Forward");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 2.0f, true);
    base.AddState("Sitting", 2.0f, true);
    base.AddState("HandOver", 1.0f);
    base.AddTransition("Idle", "Sitting").If("Sit");
    base.AddTransition("Sitting", "Idle").IfNot("Sit");
    // Both conditions must hold at once. A trigger set while Ready is false stays pending instead
    // of being dropped.
    base.AddTransition(AnimatorController::kAnyState, "HandOver").When("GivePaper").If("Ready");
    // Exit time is a fraction of the clip: 1.0 of a 1 s clip leaves after one second. No parameter
    // is involved.
    base.AddTransition("HandOver", "Idle").AtExitTime(1.0f);
    return c;
}

}  // namespace

TEST(AnimatorStateMachine, BoolTransitionsGoAndComeBack) {
    SceneHarness h;
    Animator* a = MakeAnimator(StudentController());
    h.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetBool("Sit", true);
    h.Step();
    EXPECT_EQ(a->currentStateName(), "Sitting");
    // IsName takes the path with the layer name here; another test passes the bare state name, and
    // both forms match.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Sitting"));
    h.Step(5);
    EXPECT_EQ(a->currentStateName(), "Sitting") << "a bool that stays true does not re-enter its state";
    a->SetBool("Sit", false);
    h.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST(AnimatorStateMachine, TriggerWaitsForItsTransitionAndIsConsumedOnce) {
    SceneHarness h;
    Animator* a = MakeAnimator(StudentController());
    // Blocks the second condition of the hand-over, so the trigger has something to wait for.
    a->SetBool("Ready", false);
    a->SetTrigger("GivePaper");
    h.Step(3);
    EXPECT_EQ(a->currentStateName(), "Idle") << "the other condition is false";
    EXPECT_TRUE(a->GetBool("GivePaper")) << "a trigger stays set until a transition uses it";

    a->SetBool("Ready", true);
    h.Step();
    EXPECT_EQ(a->currentStateName(), "HandOver");
    EXPECT_FALSE(a->GetBool("GivePaper"));

    // The hand-over ends at its exit time and must not start again: the trigger was used up.
    EXPECT_TRUE(h.StepUntil([&] { return a->currentStateName() == "Idle"; }, 1.5));
    // Half a second more in Idle. If the trigger were still set, the any-state transition would
    // start the hand-over again within these frames.
    h.Step(30);
    EXPECT_EQ(a->currentStateName(), "Idle");

    a->SetTrigger("GivePaper");
    // Set and reset fall between two frames, so the step finds no trigger to act on.
    a->ResetTrigger("GivePaper");
    h.Step();
    EXPECT_EQ(a->currentStateName(), "Idle") << "a reset trigger fires nothing";
}

TEST(AnimatorStateMachine, AnyStateTransitionLeavesEveryStateButDoesNotRestartItself) {
    SceneHarness h;
    auto c = StudentController();
    c->AddBool("Caught");
    c->layers[0].AddState("Caught", 1.0f, true);
    c->layers[0].AddTransition(AnimatorController::kAnyState, "Caught").If("Caught");
    Animator* a = MakeAnimator(c);
    // Moves to Sitting first, so the any-state transition is shown to work from a state other than
    // the starting one.
    a->SetBool("Sit", true);
    h.Step();
    ASSERT_EQ(a->currentStateName(), "Sitting");
    a->SetBool("Caught", true);
    h.Step();
    EXPECT_EQ(a->currentStateName(), "Caught");
    h.Step(10);
    EXPECT_EQ(a->currentStateName(), "Caught");
    // Ten frames of 1/60 s make about 0.167 s. The bool is still true, so a transition that
    // re-entered its own state would keep this time near zero.
    EXPECT_NEAR(a->stateTime(), 10.0f / 60.0f, 1e-3f) << "the state kept running instead of restarting";
}

// Greater and Less are strict: in their rows the failing value equals the threshold. With "int
// greater" and threshold 2, the value 3 moves on to B and 2 stays in A.
TEST(AnimatorStateMachine, ConditionModesCompareIntAndFloatParameters) {
    struct Case {
        const char* name;
        AnimatorConditionMode mode;
        bool onFloat;
        float threshold;
        float passing, failing;
    };
    const Case cases[] = {
        {"int greater", AnimatorConditionMode::Greater, false, 2, 3, 2},
        {"int less", AnimatorConditionMode::Less, false, 2, 1, 2},
        {"int equals", AnimatorConditionMode::Equals, false, 3, 3, 4},
        {"int not equal", AnimatorConditionMode::NotEqual, false, 3, 0, 3},
        {"float greater", AnimatorConditionMode::Greater, true, 0.5f, 0.75f, 0.5f},
        {"float less", AnimatorConditionMode::Less, true, 0.5f, 0.25f, 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Built inside the loop, so each row starts with a fresh engine and no animator left from
        // the row before.
        SceneHarness h;
        auto c = std::make_shared<AnimatorController>();
        c->AddInteger("i").AddFloat("f");
        auto& l = c->AddLayer("Base Layer");
        l.AddState("A", 1.0f, true);
        l.AddState("B", 1.0f, true);
        // The condition is added directly as mode, parameter name and threshold, which lets the
        // table choose the mode instead of calling a different builder method per row.
        l.AddTransition("A", "B").conditions.push_back({k.mode, k.onFloat ? "f" : "i", k.threshold});
        Animator* a = MakeAnimator(c);
        auto set = [&](float v) {
            if (k.onFloat)
                a->SetFloat("f", v);
            else
                a->SetInteger("i", static_cast<int>(v));
        };
        set(k.failing);
        // The failing value is set before the first step, so A is left only if the comparison
        // itself is wrong.
        h.Step(2);
        EXPECT_EQ(a->currentStateName(), "A");
        set(k.passing);
        h.Step();
        EXPECT_EQ(a->currentStateName(), "B");
    }
}

TEST(AnimatorStateMachine, PlayJumpsToAStateAtOnceAndUnknownStatesAreRefused) {
    SceneHarness h;
    auto c = std::make_shared<AnimatorController>();
    auto& l = c->AddLayer("Base Layer");
    l.AddState("Closed", 1.0f);
    l.AddState("DoorOpen", 2.0f);
    l.AddState("DoorClose", 2.0f);
    Animator* door = MakeAnimator(c, "door");
    h.Step();

    door->Play("DoorOpen");
    // No step in between: Play changes the state during the call and needs no transition between
    // the two states.
    EXPECT_EQ(door->currentStateName(), "DoorOpen");
    // 60 frames are 1 s, half of the 2 s clip, hence the normalized time of 0.5 below.
    h.Step(60);
    auto info = door->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("DoorOpen"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);

    // The state may also be given with its layer name; the third argument is the normalized time
    // to start from, here 0.25, or 0.5 s into the clip.
    door->Play("Base Layer.DoorClose", 0, 0.25f);
    EXPECT_EQ(door->currentStateName(), "DoorClose");
    EXPECT_NEAR(door->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);

    // 240 frames are 4 s, two more clip lengths, which puts the normalized time near 2.25. Code
    // that waits for the end of a clip has to test for 1 or more, not for equality.
    h.Step(240);
    EXPECT_GT(door->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f)
        << "a clip that does not loop holds its end while its time runs on";

    // No state has this name. The door stays in the state it was in, and two calls leave one line
    // in the log.
    door->Play("DoorOpne");
    door->Play("DoorOpne");
    EXPECT_EQ(door->currentStateName(), "DoorClose");
    EXPECT_EQ(h.log().Count("State 'DoorOpne' could not be found"), 1);
}

TEST(AnimatorStateMachine, TimedTransitionPlaysBothStatesThenSettles) {
    SceneHarness h;
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Go");
    auto& l = c->AddLayer("Base Layer");
    l.AddState("A", 1.0f, true);
    l.AddState("B", 1.0f, true);
    l.AddState("C", 1.0f, true);
    // Half a second is 30 frames in which both states play. The transition out of B has no
    // duration and so completes within one step.
    l.AddTransition("A", "B").When("Go").WithDuration(0.5f);
    l.AddTransition("B", "C").When("Go");
    Animator* a = MakeAnimator(c);
    a->SetTrigger("Go");
    h.Step();
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(a->currentStateName(), "A") << "the source stays current during the transition";
    // During the blend the destination is available only through the next-state info; the
    // current-state calls go on reporting the source.
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));

    // Starting the first transition used up the trigger, so this sets a new one. It has to survive
    // the blend and is spent by the transition from B to C.
    a->SetTrigger("Go");
    h.Step(10);
    EXPECT_EQ(a->currentStateName(), "A") << "no transition is taken during another";
    EXPECT_TRUE(h.StepUntil([&] { return !a->IsInTransition(0); }, 1.0));
    EXPECT_EQ(a->currentStateName(), "B");
    // B's time starts with the blend and not at its end, so it has already run about 0.5 s when it
    // becomes current. The tolerance is three frames.
    EXPECT_NEAR(a->stateTime(), 0.5f, 0.05f) << "the destination played during the transition";
    h.Step();
    EXPECT_EQ(a->currentStateName(), "C") << "the trigger set during the transition was kept";
}

TEST(AnimatorStateMachine, ExitTimeOnALoopFiresAtThatPointOfAnyLoop) {
    SceneHarness h;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Leave");
    auto& l = c->AddLayer("Base Layer");
    l.AddState("Loop", 1.0f, true);
    l.AddState("Out", 1.0f, true);
    // Both parts must hold together: the loop has to reach its halfway point while Leave is true.
    // Either one alone changes nothing.
    l.AddTransition("Loop", "Out").AtExitTime(0.5f).If("Leave");
    Animator* a = MakeAnimator(c);
    // At 0.7 s the 0.5 point of the first loop has gone by with Leave still false. The next 0.5 s
    // end at 1.2 s, only 0.2 into the second loop, so the exit is due at 1.5 s.
    h.StepSeconds(0.7);
    a->SetBool("Leave", true);
    h.StepSeconds(0.5);
    EXPECT_EQ(a->currentStateName(), "Loop") << "the 0.5 point of this loop has passed";
    EXPECT_TRUE(h.StepUntil([&] { return a->currentStateName() == "Out"; }, 0.5));
    EXPECT_NEAR(Time::time(), 1.5, 0.05) << "left at the 0.5 point of the next loop";
}

TEST(AnimatorStateMachine, SpeedParameterAndAnimatorSpeedScaleStateTime) {
    SceneHarness h;
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Pace", 2.0f);
    // The state's own speed of 1.5 is multiplied by the value of the "Pace" parameter, which
    // starts at 2.
    c->AddLayer("Base Layer").AddState("Walk", 1.0f, true).WithSpeed(1.5f, "Pace");
    Animator* a = MakeAnimator(c);
    h.Step(60);
    // One second times 1.5 times 2 gives 3 s of state time.
    EXPECT_NEAR(a->stateTime(), 3.0f, 0.01f);
    // Only the parameter's value is reported here, without the state's own factor of 1.5.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speedMultiplier, 2.0f);
    a->speed = 0.5f;
    a->SetFloat("Pace", 1.0f);
    h.Step(60);
    // The second second adds 1 x 1.5 x 1 x 0.5 = 0.75 to the 3 already there. A speed change
    // affects only the time still to come.
    EXPECT_NEAR(a->stateTime(), 3.75f, 0.01f);
    EXPECT_FLOAT_EQ(a->currentNormalizedTime(0), a->GetCurrentAnimatorStateInfo(0).normalizedTime);
    EXPECT_NEAR(a->currentNormalizedTime(0), 3.75f, 0.01f) << "a 1 s clip: whole loops in the integer part";
}

TEST(AnimatorStateMachine, DisabledAnimatorAndPausedTimeHoldTheState) {
    SceneHarness h;
    Animator* a = MakeAnimator(StudentController());
    h.Step(30);
    const float t = a->stateTime();
    a->SetEnabled(false);
    // Set while the animator is disabled. The value is kept and leads to Sitting on the first step
    // after it is enabled again.
    a->SetBool("Sit", true);
    h.Step(30);
    EXPECT_FLOAT_EQ(a->stateTime(), t);
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetEnabled(true);
    h.Step();
    EXPECT_EQ(a->currentStateName(), "Sitting");

    Time::SetTimeScale(0.0f);
    h.Step();  // the scale applies from the next frame
    // Taken after the step above, because that frame still runs at the old scale and moves the
    // state on a little.
    const float held = a->stateTime();
    h.Step(30);
    EXPECT_FLOAT_EQ(a->stateTime(), held) << "a normal animator follows game time";
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    h.Step(30);
    // 30 frames of unscaled time are 0.5 s, although game time stands still.
    EXPECT_NEAR(a->stateTime() - held, 0.5f, 1e-3f) << "an unscaled animator plays on while paused";
}

TEST(AnimatorStateMachine, UndeclaredParametersWarnOnceAndChangeNothing) {
    SceneHarness h;
    Animator* a = MakeAnimator(StudentController(), "Student (3)");
    // Reading an undeclared bool gives false, and the two identical calls share one warning, which
    // names the animator's object as well.
    a->SetBool("Chear", true);
    a->SetBool("Chear", true);
    EXPECT_FALSE(a->GetBool("Chear"));
    EXPECT_EQ(h.log().Count("Parameter 'Chear' does not exist."), 1);
    EXPECT_TRUE(h.log().Contains("'Student (3)'"));

    // A declared name with the wrong type is refused as well: the bool stays false, and reading it
    // as an integer gives 0 rather than a converted value.
    a->SetInteger("Sit", 4);  // declared, but a bool
    EXPECT_FALSE(a->GetBool("Sit"));
    EXPECT_EQ(a->GetInteger("Sit"), 0);
    EXPECT_TRUE(h.log().Contains("Parameter type of 'Sit' does not match."));

    a->SetFloat("Forward", 0.25f);
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.25f);
    // Guards the index 4 below. The refused "Chear" must not have been added to the list.
    ASSERT_EQ(a->parameters().size(), 5u);
    EXPECT_EQ(a->parameters()[4].name, "Forward");
    EXPECT_FLOAT_EQ(a->parameters()[4].floatValue, 0.25f);

    // This animator has no controller. Two different calls, SetTrigger and Play, still produce a
    // single warning between them.
    Animator* bare = GameObject::Create("bare")->AddComponent<Animator>();
    bare->SetTrigger("FadeOut");
    bare->Play("Any");
    EXPECT_EQ(h.log().Count("Animator is not playing an AnimatorController"), 1);
}

// An id reaches the parameter its name does, on every animator, and is refused (and named in the warning)
// as the name would be.
TEST(AnimatorStateMachine, ParametersByIdAreTheParametersByName) {
    SceneHarness h;
    Animator* a = MakeAnimator(StudentController(), "Student (1)");
    Animator* b = MakeAnimator(StudentController(), "Student (2)");
    const int forward = Animator::StringToHash("Forward");
    const int sit = Animator::StringToHash("Sit");
    // The id depends on the text alone, whether it comes from a literal or a std::string, so it
    // can be computed once and kept.
    EXPECT_EQ(forward, Animator::StringToHash(std::string("Forward")));
    EXPECT_NE(forward, sit);
    EXPECT_TRUE(a->HasParameter(forward));

    a->SetFloat(forward, 0.5f);
    b->SetBool(sit, true);
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.5f);
    // The id names a parameter, not a place in one animator: setting it on one student leaves the
    // other's value at 0.
    EXPECT_FLOAT_EQ(b->GetFloat(forward), 0.0f);
    EXPECT_TRUE(b->GetBool("Sit"));
    EXPECT_TRUE(b->GetBool(sit));
    // The damped overload works by id too. One frame of 1/60 s with a damping time of 0.1 s moves
    // the value only part of the way from 0.5 to 1.
    a->SetFloat(forward, 1.0f, 0.1f, 1.0f / 60.0f);
    EXPECT_GT(a->GetFloat(forward), 0.5f);
    EXPECT_LT(a->GetFloat(forward), 1.0f);

    const int chear = Animator::StringToHash("Chear");
    EXPECT_FALSE(a->HasParameter(chear));
    a->SetBool(chear, true);
    EXPECT_FALSE(a->GetBool(chear));
    // Only the id was passed, yet the warning shows the name, so StringToHash has to remember the
    // text behind an id.
    EXPECT_EQ(h.log().Count("Parameter 'Chear' does not exist."), 1);
    a->SetInteger(sit, 3);
    EXPECT_TRUE(h.log().Contains("Parameter type of 'Sit' does not match."));
    EXPECT_FALSE(a->GetBool(sit));
}

TEST(AnimatorStateMachine, DampedFloatApproachesItsTargetWithoutOvershoot) {
    SceneHarness h;
    Animator* a = MakeAnimator(StudentController());
    float last = 0.0f;
    for (int i = 0; i < 30; ++i) {
        // The arguments are target, damping time and elapsed time. Each call moves the value by
        // itself and the harness is not stepped here, so 30 calls stand for half a second.
        a->SetFloat("Forward", 1.0f, 0.1f, 1.0f / 60.0f);
        float v = a->GetFloat("Forward");
        // Compared with the previous value, so a dip on the way up fails just as an overshoot past
        // 1 does.
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.0f);
        last = v;
    }
    EXPECT_GT(last, 0.95f) << "about 0.1 s of smoothing, half a second later close to the target";
    // Without a damping time the value is set at once, even right after damped calls.
    a->SetFloat("Forward", 0.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.0f);
}

TEST(AnimatorStateMachine, InvalidControllerIsRefusedAndThePreviousOneKept) {
    SceneHarness h;
    Animator* a = MakeAnimator(StudentController());
    auto broken = std::make_shared<AnimatorController>();
    broken->name = "Broken";
    broken->AddLayer("Base Layer").AddState("A", 1.0f);
    // The target state was not declared, which makes the whole controller invalid, although its
    // one state is fine.
    broken->layers[0].AddTransition("A", "Missing").AtExitTime(1.0f);
    a->SetRuntimeAnimatorController(broken);
    EXPECT_TRUE(h.log().Contains("AnimatorController 'Broken' is invalid"));
    // A refused controller must not leave the animator empty or half switched: the old controller
    // and its state stay in use.
    EXPECT_EQ(a->runtimeAnimatorController()->name, "Student");
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST(AnimatorStateMachine, DestroyedAnimatorsLeaveTheSystem) {
    SceneHarness h;
    Animator* a = MakeAnimator(StudentController());
    MakeAnimator(StudentController(), "other");
    h.Step();
    EXPECT_EQ(AnimationSystem::Get().animatorCount(), 2u);
    Destroy(a->gameObject());
    // Destruction is given two frames to go through before the count is read. The second animator
    // must remain, so the count drops to 1 and not to 0.
    h.Step(2);
    EXPECT_EQ(AnimationSystem::Get().animatorCount(), 1u);
}

// Transitions are looked at again only after a parameter changed: the looks skipped in between must never hide
// a change, whether it comes from a damped float creeping over its threshold, an integer, or a state entered by
// Play whose transitions already hold.
TEST(AnimatorStateMachine, QuietFramesNeverHideAParameterChange) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Forward").AddInteger("Seat");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0f, true);
    base.AddState("Walk", 1.0f, true);
    base.AddState("Seated", 1.0f, true);
    // Both thresholds are 0.5 and strict, so no single value satisfies the ways out of and back
    // into Idle together, and the state cannot flip on every frame.
    base.AddTransition("Idle", "Walk").Greater("Forward", 0.5f);
    base.AddTransition("Walk", "Idle").Less("Forward", 0.5f);
    base.AddTransition("Idle", "Seated").Equals("Seat", 2);
    SceneHarness h;
    Animator* a = MakeAnimator(c);
    h.Step(5);
    EXPECT_EQ(a->currentStateName(), "Idle");
    int frames = 0;
    // The limit of 200 frames ends the loop if the change is missed; the test then fails on the
    // state name instead of hanging.
    while (a->currentStateName() == "Idle" && frames < 200) {
        // With 0.5 s of damping the value creeps towards 1 in small steps, so the frame that
        // crosses 0.5 looks much like the ones before it.
        a->SetFloat("Forward", 1.0f, 0.5f, Time::deltaTime());
        h.Step();
        ++frames;
    }
    EXPECT_EQ(a->currentStateName(), "Walk") << "the damped value crossed 0.5 after " << frames << " frames";
    a->SetFloat("Forward", 0.0f);
    // Set while still in Walk, which has no transition on Seat. It becomes relevant only once Idle
    // is entered.
    a->SetInteger("Seat", 2);
    h.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    // One transition per step: the step before led from Walk to Idle, and this one goes on to
    // Seated, although no parameter changed in between.
    h.Step();
    EXPECT_EQ(a->currentStateName(), "Seated") << "the integer already held once Idle was entered";
    // Entering a state has to trigger a fresh look at its transitions. Seat is still 2 and nothing
    // was set, so a check tied to parameter changes alone would leave the animator stuck in Idle.
    a->Play("Idle");
    h.Step();
    EXPECT_EQ(a->currentStateName(), "Seated") << "played back into Idle with nothing changed: it leaves again";
}
