// The wandering crowd: which point comes next along a route (from |currentIndex|, both directions), the
// thinking pause, random choices, student members held or left alone by state, caught students leaving the
// scene; and the small companions (poses, rag doll, ball kid, waypoint registry).
#include <vector>

#include "game/simulation/Student.h"
#include "game/world/AIAgentControl.h"
#include "game/world/AICharacter.h"
#include "game/world/AICharacterControl.h"
#include "game/world/AIThirdPersonCharacterControll.h"
#include "game/world/RagDoll.h"
#include "game/world/SoccerPlayer.h"
#include "game/world/WaypointsManager.h"
#include "game/world/poses.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using namespace engine;
using teacherSimulation::Student;

// A crowd member whose walking agent is driven by hand: the test says when it has arrived and reads the
// point it was sent to. The agents have no motor, so they never decide arrival themselves.
class CrowdTest : public WorldFixture {
protected:
    // Builds one crowd member and its route. With sensors it gets steering and agent, otherwise
    // nav and walker, and the other pair is not written. A test that calls this twice must
    // therefore clear agent first, or reached(), target() and the crowd's own link would still use
    // the old one.
    void Make(int points, bool sensors, bool withStudent = false) {
        h.Build([&] {
            GameObject* go = GameObject::Create("Member");
            if (sensors) {
                steering = go->AddComponent<AICharacter>();
                agent = go->AddComponent<AIAgentControl>();
                agent->agent = steering;
            } else {
                nav = go->AddComponent<NavMeshAgent>();
                walker = go->AddComponent<AICharacterControl>();
                walker->agent = nav;
            }
            if (withStudent) student = go->AddComponent<Student>();
            crowd = go->AddComponent<AIThirdPersonCharacterControll>();
            crowd->useCustomNavMesh = sensors;
            crowd->thirdperson = walker;
            crowd->thirdpersonAgent = agent;
            for (int i = 0; i < points; ++i) {
                GameObject* p = GameObject::Create("Point" + std::to_string(i));
                // The x coordinate of a point is its index. Next() relies on this to read the
                // chosen index back from the target position.
                p->transform()->SetPosition(Vector3(static_cast<float>(i), 0, 10));
                crowd->distinations.emplace_back(p->transform());
            }
        });
        // The first frame runs here, so whatever a test sets after Make() takes effect from the
        // second frame on.
        h.Step();
    }
    // A non-null agent decides which kind of member is read; walker is used only when agent is
    // null.
    bool& reached() { return agent ? agent->hasreached : walker->hasreached; }
    Vector3 target() const { return agent ? agent->targetPosition : walker->targetPosition; }
    // Arrives, lets one frame pass and returns the index of the point chosen next (-1: none chosen).
    int Next() {
        // Setting the flag by hand stands for arrival. The crowd clears it when it sends the
        // member to a new point, so a flag that is still set after the frame means that nothing
        // was chosen.
        reached() = true;
        h.Step();
        if (reached()) return -1;
        return static_cast<int>(target().x);
    }
    // A frame without a choice puts -1 in the list, so a missed decision shows up as a mismatch
    // instead of being skipped.
    std::vector<int> Visits(int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(Next());
        return out;
    }

    AICharacter* steering = nullptr;
    AIAgentControl* agent = nullptr;
    NavMeshAgent* nav = nullptr;
    AICharacterControl* walker = nullptr;
    Student* student = nullptr;
    AIThirdPersonCharacterControll* crowd = nullptr;
};

// One route: the index it starts from, its direction, and the points expected from successive
// arrivals.
struct RouteCase {
    const char* name;
    int points;
    int start;
    bool opposite;
    std::vector<int> visits;
};

class RouteOrder : public CrowdTest, public ::testing::WithParamInterface<std::tuple<RouteCase, bool>> {};

// The index moves by one per arrival, and the point is its magnitude modulo the number of points.
// From 2 going backwards with 3 points it runs 2, 1, 0, -1, -2 and visits 2, 1, 0, 1, 2. From -3
// going forwards it runs -3, -2, -1, 0, 1 and visits 0, 2, 1, 0, 1.
TEST_P(RouteOrder, PointsComeFromTheMagnitudeOfTheIndex) {
    const auto& [c, sensors] = GetParam();
    Make(c.points, sensors);
    crowd->currentIndex = c.start;
    crowd->oppositDirection = c.opposite;
    EXPECT_EQ(Visits(static_cast<int>(c.visits.size())), c.visits);
}

// Each of the six routes runs with both kinds of agent, twelve tests in all, since the order must
// not depend on how the member walks.
INSTANTIATE_TEST_SUITE_P(
    Crowd, RouteOrder,
    ::testing::Combine(::testing::Values(RouteCase{"Forwards", 3, 0, false, {0, 1, 2, 0, 1}},
                                         // Running below 0 the magnitude still grows: increasing order.
                                         RouteCase{"OppositeFromZero", 3, 0, true, {0, 1, 2, 0, 1}},
                                         // From -n the magnitude shrinks: 0, then n-1, n-2, ...
                                         RouteCase{"ForwardsFromMinusN", 3, -3, false, {0, 2, 1, 0, 1}},
                                         RouteCase{"OppositeFromTwo", 3, 2, true, {2, 1, 0, 1, 2}},
                                         RouteCase{"OnePoint", 1, 0, false, {0, 0, 0}},
                                         RouteCase{"OnePointBackwards", 1, 5, true, {0, 0, 0}}),
                       ::testing::Bool()),
    [](const auto& info) {
        // GoogleTest needs a unique name for each parameter set, so the agent kind is appended to
        // the route name.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Sensors" : "NavMesh");
    });

TEST_F(CrowdTest, ThinkTimeZeroChoosesOnTheFirstFrameAfterArrival) {
    Make(3, true);
    crowd->thinkTime = 0.0f;
    EXPECT_EQ(Next(), 0);
    // The pause timer is back at 0 once the choice is made, ready for the next arrival.
    EXPECT_EQ(crowd->nextMove, 0.0f);
}

TEST_F(CrowdTest, ThinkTimeHoldsTheNextChoice) {
    Make(3, false);
    crowd->thinkTime = 0.1f;
    reached() = true;
    h.Step(4);  // 0.08 s thought
    EXPECT_TRUE(reached());
    // Six frames make 0.12 s, past the 0.1 s pause. The checks sit at 0.08 s and 0.12 s, so
    // rounding in the frame that reaches 0.1 s cannot change the result.
    h.Step(2);
    EXPECT_FALSE(reached());
    EXPECT_EQ(target().x, 0.0f);
}

TEST_F(CrowdTest, TurningRoundAtTheStartIsDrawnOnlyWhenAllowed) {
    Make(2, true);
    crowd->canMakeDecision = true;
    int backwards = 0;
    for (int i = 0; i < 40; ++i) {
        // The index is put back to 0 before every arrival, because turning round is drawn at the
        // start of the route and the index would otherwise move on.
        crowd->currentIndex = 0;
        Next();
        backwards += crowd->oppositDirection;
    }
    // Both directions have to turn up. With an even draw, a count outside 6 to 34 in 40 tries
    // comes up about once in 700,000 runs.
    EXPECT_GT(backwards, 5);
    EXPECT_LT(backwards, 35);
}

// This member has no Student component. On the navigation mesh the random setting then has no
// effect: the points come in order and wrap from 3 to 0.
TEST_F(CrowdTest, StrangersOnTheNavMeshWalkTheRouteEvenWhenRandomIsSet) {
    Make(4, false);
    crowd->randomSelection = true;
    EXPECT_EQ(Visits(5), (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(CrowdTest, SensorWalkersChooseAtRandomWhenAsked) {
    Make(4, true);
    crowd->randomSelection = true;
    std::vector<int> v = Visits(30);
    // The right-hand list repeats the first draw thirty times, so this fails only if every draw
    // gave the same point.
    EXPECT_NE(v, (std::vector<int>(v.size(), v[0])));
    EXPECT_EQ(crowd->currentIndex, 0) << "random choices leave the route position alone";
}

TEST_F(CrowdTest, StudentMembersWalkOnlyWhileJoggingOrCaughtAndChatUndisturbed) {
    for (bool sensors : {true, false}) {
        SCOPED_TRACE(sensors ? "sensors" : "navmesh");
        // Both passes share one fixture. An agent left over from the sensor pass would make
        // reached() and target() read the wrong member in the navigation pass.
        agent = nullptr;
        walker = nullptr;
        Make(3, sensors, true);
        auto stopped = [&] { return sensors ? steering->isStopped : nav->isStopped(); };

        student->currentState = STUDENTSTATE::Jogging;
        if (!sensors) nav->Resume();  // held while the student sat during the first frame
        EXPECT_EQ(Next(), 0);
        EXPECT_FALSE(stopped());

        student->currentState = STUDENTSTATE::IdleSitting;  // sits down mid-walk
        // The flag is still clear from the walk that Next() began, so this frame tests stopping in
        // mid-walk and not a decision on arrival.
        h.Step();
        EXPECT_TRUE(stopped());
        EXPECT_EQ(Next(), -1) << "no decisions while seated";

        student->currentState = STUDENTSTATE::Jogging;
        // The refused decision left the flag set. Clearing it makes the next frame show resuming
        // alone, without a new point being chosen.
        reached() = false;
        h.Step();
        // The sensor agent resumes by itself; the navigation agent waits for StartMove().
        EXPECT_EQ(stopped(), !sensors);

        // Chatting with a partner (alone, a student leaves the chat at once).
        Student* partner = nullptr;
        h.Build([&] { partner = GameObject::Create("Partner")->AddComponent<Student>(); });
        student->AddEngadedSudent(partner);
        student->currentState = STUDENTSTATE::Talking;
        // The navigation agent is still stopped from the check above. It has to be moving here, or
        // the later check could not show that chatting leaves it alone.
        if (!sensors) nav->Resume();
        const Vector3 before = target();
        EXPECT_EQ(Next(), -1);
        EXPECT_FALSE(stopped()) << "left alone while chatting";
        EXPECT_EQ(target(), before);
    }
}

TEST_F(CrowdTest, CaughtStudentPastTheEndOfItsRouteLeavesTheScene) {
    Make(2, false, true);
    student->currentState = STUDENTSTATE::Caught;
    // The indices are 0, 1 and 2. Index 2 equals the number of points and still leads to point 0,
    // so the student leaves only on the fourth arrival.
    EXPECT_EQ(Visits(3), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(crowd->gameObject()->activeSelf());
    Next();
    EXPECT_FALSE(crowd->gameObject()->activeSelf()) << "index 3 is past the 2 points";
}

TEST_F(CrowdTest, StartMoveResumesTheNavAgentTowardsOneOfThePoints) {
    Make(3, false);
    // Stopping the agent first makes the resume visible.
    walker->StopAgent();
    crowd->StartMove();
    EXPECT_TRUE(crowd->move);
    EXPECT_FALSE(nav->isStopped());
    EXPECT_FALSE(walker->hasreached);
    // The point is not fixed, so only its range is checked: three points have x from 0 to 2.
    EXPECT_GE(walker->targetPosition.x, 0.0f);
    EXPECT_LE(walker->targetPosition.x, 2.0f);
}

// ---- Companions ----------------------------------------------------------------------------------------

class CompanionTest : public WorldFixture {
protected:
    // The poses test reads the "pose" integer back through this animator, so the controller has to
    // be loaded before the first frame.
    Animator* Animated(GameObject* go) {
        auto* anim = go->AddComponent<Animator>();
        anim->SetRuntimeAnimatorController(AnimatorController::Load("Classday/Animators/Character"));
        return anim;
    }
};

TEST_F(CompanionTest, PosesOutsideOneToTwelveAreRedrawn) {
    struct Case {
        int scene;
        bool kept;
    };
    // 12 is kept when the scene sets it, but a redraw gives only 1 to 11. The cases sit on both
    // edges of the kept range and below zero.
    for (const Case c : {Case{12, true}, Case{1, true}, Case{13, false}, Case{0, false}, Case{-4, false}}) {
        SCOPED_TRACE(c.scene);
        poses* p = nullptr;
        Animator* anim = nullptr;
        h.Build([&] {
            GameObject* go = GameObject::Create("Idle");
            anim = Animated(go);
            p = go->AddComponent<poses>();
            p->pose = c.scene;
        });
        h.Step();
        if (c.kept) {
            EXPECT_EQ(p->pose, c.scene);
        } else {
            EXPECT_GE(p->pose, 1);
            EXPECT_LE(p->pose, 11);
        }
        // The animator must receive the final number, whether it was kept or redrawn.
        EXPECT_EQ(anim->GetInteger("pose"), p->pose);
    }
}

TEST_F(CompanionTest, RagDollSwitchesTheAnimatorOffAfterItsDelay) {
    RagDoll* doll = nullptr;
    Animator* anim = nullptr;
    h.Build([&] {
        GameObject* go = GameObject::Create("Dummy");
        anim = Animated(go);
        doll = go->AddComponent<RagDoll>();
    });
    // The delay is drawn during this first frame, so it can be read only afterwards.
    h.Step();
    EXPECT_GE(doll->time, 1.0f);
    EXPECT_LE(doll->time, 4.0f);
    // One frame of 0.02 s has already passed. With a delay of 2.5 s the first check falls at about
    // 2.42 s and the second at about 2.62 s, one on each side of the switch.
    h.StepSeconds(doll->time - 0.1);
    EXPECT_TRUE(anim->enabled());
    h.StepSeconds(0.2);
    EXPECT_FALSE(anim->enabled());
}

TEST_F(CompanionTest, BallKidWalksByTheVerticalAndHorizontalAxes) {
    BuildFloor();
    GameObject* kid = Character("Kid", Vector3(0));
    h.Build([&] { kid->AddComponent<SoccerPlayer>(); });
    // The kid stands on the floor for 0.3 s without input, so the distance measured afterwards
    // comes from the axis.
    h.StepSeconds(0.3);
    h.input().SetAxis("Vertical", 1.0f);
    h.StepSeconds(1.0);
    EXPECT_GT(kid->transform()->position().z, 0.8f);
    EXPECT_EQ(kid->GetComponent<SoccerPlayer>()->v, 1.0f);
}

TEST_F(CompanionTest, WaypointRegistryListsTheActivePointsBelowIt) {
    GameObject* hidden = nullptr;
    std::vector<Transform*> expected;
    h.Build([&] {
        GameObject* root = GameObject::Create("Waypoints");
        root->AddComponent<WaypointsManager>();
        GameObject* a = GameObject::Create("A", root->transform());
        GameObject* a1 = GameObject::Create("A1", a->transform());
        hidden = GameObject::Create("B", root->transform());
        GameObject::Create("B1", hidden->transform());
        GameObject* c = GameObject::Create("C", root->transform());
        // The list is in depth-first order, parents before children, and leaves out the root
        // itself.
        expected = {a->transform(), a1->transform(), c->transform()};
    });
    // Only B is switched off, yet B1 must be missing too, because an object under an inactive
    // parent is not active in the scene.
    hidden->SetActive(false);
    h.Step();
    WaypointsManager* registry = WaypointsManager::instance.get();
    ASSERT_NE(registry, nullptr);
    std::vector<Transform*> listed;
    for (auto& w : registry->waypoints) listed.push_back(w.get());
    EXPECT_EQ(listed, expected);
    hidden->SetActive(true);
    h.Step();
    // The registry picks up the change while running: A, A1, B, B1 and C are listed after one more
    // frame.
    EXPECT_EQ(registry->waypoints.size(), 5u);
}

}  // namespace
}  // namespace worldtest
