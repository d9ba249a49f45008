// Primitive characters posed from their animators, and hinged doors swung by theirs.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/figures/CharacterVisual.h"
#include "platform/render/figures/HingeVisual.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// Declares the parameters the tests set but adds no transitions between the states. A change of
// posture must therefore come from CharacterVisual reading the parameters.
std::shared_ptr<AnimatorController> ClassroomController(bool ik = false) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Forward").AddBool("Sit").AddBool("Writing").AddBool("HandRaise").AddBool("Cheating");
    c->AddBool("talk").AddInteger("talkValue").AddBool("Cheer").AddInteger("CheerValue");
    auto& layer = c->AddLayer("Base Layer");
    // OnAnimatorIK depends on this flag, so only the hand-target test turns it on.
    layer.iKPass = ik;
    layer.AddState("Idle", 1.0f, true);
    layer.AddState("HandOver", 1.0f, true);
    return c;
}

// Holds the right hand at a target during the IK pass, as the writing student does.
class HandTarget : public Component {
public:
    Vector3 target{0};
    // States the goal afresh on each pass, so a test can move target between steps. Weight 1 asks
    // for the full pull towards it.
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, target);
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    }
};

class CharacterVisualTest : public ::testing::Test {
protected:
    testsupport::SceneHarness h;
    // Both pointers are set by Make and belong to the scene, so a test must call Make before using
    // them.
    Animator* anim = nullptr;
    CharacterVisual* visual = nullptr;

    // Builds one character with its animator and controller in place before the visual is added,
    // then runs two frames so that a first pose exists when the test reads it.
    void Make(std::shared_ptr<AnimatorController> controller, bool withTarget = false) {
        h.Build([&] {
            GameObject* go = GameObject::Create("Student");
            anim = go->AddComponent<Animator>();
            anim->SetRuntimeAnimatorController(std::move(controller));
            visual = go->AddComponent<CharacterVisual>();
            if (withTarget) go->AddComponent<HandTarget>();
        });
        h.Step(2);
    }
    // Long enough for the pose to settle on its new posture.
    void Settle() { h.StepSeconds(1.5); }
};

}  // namespace

TEST_F(CharacterVisualTest, StandsAboutOneSeventyTallAndDrawsItsParts) {
    Make(ClassroomController());
    auto owned = std::make_unique<NullRenderBackend>();
    // Kept because ownership moves to the render world on the next line, while the test still has
    // to read lastFrame.
    NullRenderBackend* null = owned.get();
    RenderWorld::Current().SetBackend(std::move(owned));
    // The camera is added once the backend is in place; the following step then draws the frame
    // whose meshes are counted.
    h.Build([] {
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 1, -4});
        cam->AddComponent<Camera>();
    });
    h.Step(1);
    EXPECT_NEAR(visual->headPosition().y, 1.6f, 0.1f);
    EXPECT_GT(null->lastFrame.meshes, 15) << "torso, head, hair, eyes, arms, legs and shoes";
    EXPECT_TRUE(visual->bounds().Contains(visual->headPosition()));
}

TEST_F(CharacterVisualTest, PosturesFollowTheClassroomParameters) {
    Make(ClassroomController());
    // Standing values are taken first, and the sitting checks are made relative to them.
    const float standingHips = visual->pose().hipsHeight;
    const float headStanding = visual->headPosition().y;

    anim->SetBool("Sit", true);
    Settle();
    EXPECT_LT(visual->pose().hipsHeight, standingHips - 0.3f);
    EXPECT_LT(visual->headPosition().y, headStanding - 0.3f);
    // Swing is in degrees from a hanging leg, so a level thigh is near 90.
    EXPECT_GT(visual->pose().leftLeg.swing, 70.0f) << "thighs level on the seat";

    // Sit stays on, so this is a seated student raising the right hand; the left must stay below
    // the head.
    anim->SetBool("HandRaise", true);
    Settle();
    EXPECT_GT(visual->rightHandPosition().y, visual->headPosition().y + 0.2f);
    EXPECT_LT(visual->leftHandPosition().y, visual->headPosition().y);

    // Each posture is switched off before the next is switched on, so that a check sees one of
    // them and not a mixture.
    anim->SetBool("HandRaise", false);
    anim->SetBool("Cheating", true);
    Settle();
    EXPECT_GT(visual->pose().headYaw, 20.0f) << "a cheater glances at the neighbour";

    anim->SetBool("Cheating", false);
    anim->SetBool("Sit", false);
    anim->SetBool("Cheer", true);
    // CheerValue selects the kind of cheer: 0 lifts both hands above the head, 1 lowers the head.
    anim->SetInteger("CheerValue", 0);
    Settle();
    EXPECT_GT(visual->leftHandPosition().y, visual->headPosition().y);
    EXPECT_GT(visual->rightHandPosition().y, visual->headPosition().y);
    anim->SetInteger("CheerValue", 1);
    Settle();
    EXPECT_GT(visual->pose().headPitch, 15.0f) << "disappointment hangs the head";
    // The animator logs a complaint about an undeclared parameter, so a count of zero shows that
    // the names used here and by the visual are all in the controller.
    EXPECT_EQ(h.log().Count("does not exist"), 0);
}

TEST_F(CharacterVisualTest, WalkingSwingsTheLegsOnlyWhenMoving) {
    Make(ClassroomController());
    // The largest swing over 60 idle frames is kept, because a single sample could fall on a
    // moment when a swinging leg passes the middle.
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        h.Step(1);
        widest = std::max(widest, std::fabs(visual->pose().leftLeg.swing));
    }
    EXPECT_LT(widest, 2.0f);
    anim->SetFloat("Forward", 1.0f);
    // Tracks both extremes, since a walking leg has to pass 15 degrees forwards as well as
    // backwards.
    float lo = 0, hi = 0;
    for (int i = 0; i < 90; ++i) {
        h.Step(1);
        lo = std::min(lo, visual->pose().leftLeg.swing);
        hi = std::max(hi, visual->pose().leftLeg.swing);
    }
    EXPECT_GT(hi, 15.0f);
    EXPECT_LT(lo, -15.0f);
}

TEST_F(CharacterVisualTest, ChangesPostureSmoothly) {
    Make(ClassroomController());
    const float before = visual->pose().hipsHeight;
    anim->SetBool("Sit", true);
    h.Step(1);
    // The settled seat is more than 0.3 lower, as the posture test requires. After one frame the
    // hips must have started down but covered less than 0.2, which rules out a jump.
    const float after = visual->pose().hipsHeight;
    EXPECT_LT(after, before);
    EXPECT_GT(after, before - 0.2f) << "one frame moves only part of the way";
}

// With no parameters declared, the playing state's name is the only source for the activity.
TEST_F(CharacterVisualTest, StateNamesSpeakForControllersWithoutParameters) {
    auto c = std::make_shared<AnimatorController>();
    auto& layer = c->AddLayer("Base Layer");
    layer.AddState("Idle", 1.0f, true);
    layer.AddState("HandOver", 1.0f, true);
    layer.AddState("Sitting Writing", 1.0f, true);
    Make(c);
    anim->Play("HandOver");
    Settle();
    EXPECT_TRUE(visual->activity().givingPaper);
    EXPECT_TRUE(visual->pose().holdingPaper);
    anim->Play("Sitting Writing");
    // One state name can set two activities, here sitting and writing. The paper from HandOver
    // must be gone again.
    Settle();
    EXPECT_TRUE(visual->activity().sitting);
    EXPECT_TRUE(visual->activity().writing);
    EXPECT_FALSE(visual->pose().holdingPaper);
    EXPECT_EQ(h.log().Count("does not exist"), 0) << "undeclared parameters are never asked for";
}

TEST_F(CharacterVisualTest, TheHandFollowsItsIKGoal) {
    // Both arguments are needed: the first turns on the IK pass, the second adds the component
    // that answers it.
    Make(ClassroomController(true), true);
    auto* target = visual->GetComponent<HandTarget>();
    target->target = Vector3(0.25f, 1.3f, 0.35f);  // in reach of the right shoulder
    Settle();
    EXPECT_LT(Vec::Distance(visual->rightHandPosition(), target->target), 0.08f);
    target->target = Vector3(0.25f, 1.3f, 3.0f);  // out of reach: the arm points at it
    Settle();
    const Vector3 hand = visual->rightHandPosition();
    // The arm cannot stretch to z = 3, so the hand only has to point that way. A hand exactly in
    // line at z = 0.4 would be 2.6 away, and the 2.8 limit leaves some room for drift to the side.
    EXPECT_GT(hand.z, 0.4f);
    EXPECT_LT(Vec::Distance(hand, target->target), 2.8f);
}

TEST(HingeVisualTest, SwingsWithTheDoorStates) {
    testsupport::SceneHarness h;
    auto c = std::make_shared<AnimatorController>();
    auto& layer = c->AddLayer("Base Layer");
    layer.AddState("DoorClose", 1.0f);
    layer.AddState("DoorOpen", 1.0f);
    Animator* anim = nullptr;
    HingeVisual* hinge = nullptr;
    Transform* leaf = nullptr;
    h.Build([&] {
        GameObject* door = GameObject::Create("Door");
        anim = door->AddComponent<Animator>();
        anim->SetRuntimeAnimatorController(c);
        leaf = GameObject::Create("Leaf", door->transform())->transform();
        hinge = door->AddComponent<HingeVisual>();
        hinge->leaf = leaf;
        hinge->openAngle = 90;
    });
    h.Step(2);
    // DoorClose was added first and nothing has been played yet, so the door starts shut.
    EXPECT_NEAR(hinge->angle(), 0.0f, 1e-3f);
    anim->Play("DoorOpen");
    h.StepSeconds(0.5);
    // Half of a one-second state gives half of 90 degrees. The wide tolerance allows for the
    // frames not landing exactly on the half second.
    EXPECT_NEAR(hinge->angle(), 45.0f, 8.0f);
    // Now 1.5 seconds in, past the end of the state: the angle must rest at 90 and not overshoot
    // or start over.
    h.StepSeconds(1.0);
    EXPECT_NEAR(hinge->angle(), 90.0f, 1e-3f);
    // Checks the leaf's transform as well as the reported angle, which also fixes the direction of
    // the turn.
    EXPECT_NEAR(Vec::Angle(leaf->forward(), Vec::right), 0.0f, 1.0f) << "+90 about up turns forward to the right";
    anim->Play("DoorClose");
    h.StepSeconds(1.5);
    EXPECT_NEAR(hinge->angle(), 0.0f, 1e-3f);
}

TEST(HingeVisualTest, NamesItsStatesByFullPathToo) {
    // (open state, whether the leaf swings open)
    const std::pair<const char*, bool> cases[] = {
        {"Base Layer.DoorOpen", true}, {"Side Layer.DoorOpen", false}, {"Layer.DoorOpen", false}, {"Open", false}};
    // The state played is the same throughout; only the name given to the hinge varies. The
    // layer's full name with the state matches, but another layer, part of the layer's name or
    // part of the state's name does not.
    for (const auto& testCase : cases) {
        const char* const openState = testCase.first;  // a plain name: the build lambda below captures it
        const bool swings = testCase.second;
        // A new harness for each case, so no door or animator carries over from the one before.
        testsupport::SceneHarness h;
        auto c = std::make_shared<AnimatorController>();
        c->AddLayer("Base Layer").AddState("DoorOpen", 1.0f);
        Animator* anim = nullptr;
        HingeVisual* hinge = nullptr;
        h.Build([&] {
            GameObject* door = GameObject::Create("Door");
            anim = door->AddComponent<Animator>();
            anim->SetRuntimeAnimatorController(c);
            // Neither leaf nor openAngle is set: the hinge still works out its angle without a
            // leaf, and the expected 90 is its default.
            hinge = door->AddComponent<HingeVisual>();
            hinge->openState = openState;
        });
        anim->Play("DoorOpen");
        h.StepSeconds(1.5);
        // A name that does not match leaves the hinge at 0 although the animator is playing
        // DoorOpen.
        EXPECT_NEAR(hinge->angle(), swings ? 90.0f : 0.0f, 1e-3f) << openState;
    }
}
