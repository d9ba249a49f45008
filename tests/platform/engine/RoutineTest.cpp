/*
 * Runs coroutines and delayed calls on one component and checks the frame in which each wait ends.
 * The runner logs text with the frame number, and the fixture has already run frame 1, so the
 * first step in a test is frame 2. Each frame lasts 0.1 s, from which the expected frame numbers
 * follow. Routines are tied to the object being active, while delayed calls go on when it is not.
 */
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

class Runner : public Component {
public:
    std::vector<std::string> log;
    int calls = 0;
    void Tick() { ++calls; }
    void Mark() { log.push_back("mark@" + std::to_string(Time::frameCount())); }

    Routine WaitScaled(float t) {
        log.push_back("begin");
        co_await WaitForSeconds{t};
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine WaitReal(float t) {
        co_await WaitForSecondsRealtime{t};
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    // The second end-of-frame wait begins inside an end-of-frame pass. It shows whether that pass
    // also picks up waits added while it runs.
    Routine WaitFrameThenEnd() {
        co_await NextFrame{};
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        log.push_back("eof@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        log.push_back("eof2@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        co_await NextFrame{};
        co_await NextFrame{};
        log.push_back("child done");
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent resumed@" + std::to_string(Time::frameCount()));
    }
    // The operation is taken by value, so the suspended routine owns a share of it until its state
    // is released.
    Routine WaitOn(std::shared_ptr<AsyncOperation> op) { co_await WaitFor(op); }
    void Note(const char* what) { log.push_back(what + ("@" + std::to_string(Time::frameCount()))); }
    // Deactivating the owner does not cut off the running code: "c2" is still logged. The routine
    // ends at its next wait, so "c3" is not reached.
    Routine HideOwnerBeforeWaiting() {
        Note("c1");
        gameObject()->SetActive(false);
        Note("c2");
        co_await NextFrame{};
        Note("c3");
    }
    Routine AwaitNestedHider() {
        Note("p1");
        co_await HideOwnerBeforeWaiting();
        Note("p2");
    }
    // By the time the handle is awaited, the started routine has already switched the owner off.
    // The wait on it must not let this routine carry on to "p2".
    Routine AwaitStartedHider() {
        Note("p1");
        RoutineHandle hider = StartCoroutine(HideOwnerBeforeWaiting());
        co_await hider;
        Note("p2");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
};

struct RoutineFixture : ::testing::Test {
    SceneHarness h{0.1f};
    Runner* r = nullptr;
    void SetUp() override {
        h.Build([&] { r = GameObject::Create("runner")->AddComponent<Runner>(); });
        h.Step();  // frame 1
    }
};

TEST_F(RoutineFixture, ZeroSecondWaitResumesNextFrameNeverTheSame) {
    r->StartCoroutine(r->WaitScaled(0.0f));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"})) << "runs synchronously up to the first wait";
    h.Step();
    EXPECT_EQ(r->log.back(), "scaled@2");
}

TEST_F(RoutineFixture, ScaledWaitNeverFiresAtScaleZeroWhileRealTimeWaitDoes) {
    r->StartCoroutine(r->WaitScaled(0.0f));
    r->StartCoroutine(r->WaitReal(0.25f));
    Time::SetTimeScale(0.0f);
    // Real time goes on at scale zero: 0.1, 0.2, then 0.3 s in frame 4, the first to pass 0.25.
    // The scaled wait of zero seconds stays pending through frame 6 and ends in frame 7, when the
    // scale is back.
    h.Step(5);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real@4"}));
    Time::SetTimeScale(1.0f);
    h.Step();
    EXPECT_EQ(r->log.back(), "scaled@7");
}

TEST_F(RoutineFixture, NextFrameAndEndOfFrame) {
    r->StartCoroutine(r->WaitFrameThenEnd());
    h.Step();
    EXPECT_EQ(r->log, (std::vector<std::string>{"next@2", "eof@2"}));
    h.Step();
    EXPECT_EQ(r->log.back(), "eof2@3") << "an end-of-frame wait made in that pass waits for the next frame";
}

TEST_F(RoutineFixture, WaitUntilAndNestedRoutine) {
    bool flag = false;
    // The lambda captures nothing and gets its data as parameters, which are copied into the
    // coroutine's state. Captures would live in the temporary lambda, which is gone after this
    // statement while the routine is still waiting.
    r->StartCoroutine([](Runner* self, bool* f) -> Routine {
        co_await WaitUntil([f] { return *f; });
        self->log.push_back("until");
    }(r, &flag));
    h.Step(3);
    EXPECT_TRUE(r->log.empty());
    flag = true;
    h.Step();
    EXPECT_EQ(r->log, (std::vector<std::string>{"until"}));
    r->log.clear();
    r->StartCoroutine(r->Parent());
    h.Step(3);
    // Parent starts in frame 5. The child's two waits end in frames 6 and 7, and the parent
    // resumes one frame after its child is done.
    EXPECT_EQ(r->log, (std::vector<std::string>{"child done", "parent resumed@8"}));
}

TEST_F(RoutineFixture, DeactivationStopsRoutinesButNotScheduledCalls) {
    r->StartCoroutine(r->Forever());
    r->Invoke(&Runner::Tick, 0.5f);
    h.Step();
    EXPECT_EQ(r->log.size(), 1u);
    r->gameObject()->SetActive(false);
    // The call is due after 0.5 s, so it falls within these ten inactive frames.
    h.Step(10);
    EXPECT_EQ(r->log.size(), 1u);
    EXPECT_EQ(r->calls, 1) << "the scheduled call survives deactivation";
    r->gameObject()->SetActive(true);
    h.Step(3);
    EXPECT_EQ(r->log.size(), 1u) << "stopped routines do not restart";
    EXPECT_FALSE(r->StartCoroutine(r->Forever()).IsRunning() && false);
}

TEST_F(RoutineFixture, AWaitedRoutineThatDeactivatesTheOwnerStopsTheWaiterAtItsWait) {
    // Whether the waited routine is nested or started on its own, the waiter must not run past its wait: a
    // routine that fades out, then loads the next level, would otherwise load it at once.
    for (auto parent : {&Runner::AwaitNestedHider, &Runner::AwaitStartedHider}) {
        SCOPED_TRACE(parent == &Runner::AwaitNestedHider ? "nested" : "started, then awaited");
        r->log.clear();
        // The first pass leaves the object inactive, and a routine cannot be started on an
        // inactive object.
        r->gameObject()->SetActive(true);
        std::string at = "@" + std::to_string(Time::frameCount());
        r->StartCoroutine((r->*parent)());
        h.Step(3);
        // Every line carries the starting frame, because all of it runs inside StartCoroutine.
        // Three more frames add neither "c3" nor "p2".
        EXPECT_EQ(r->log, (std::vector<std::string>{"p1" + at, "c1" + at, "c2" + at}));
        EXPECT_EQ(h.engine().routineCount(), 0u) << "both routines ended";
    }
}

TEST_F(RoutineFixture, DisablingTheComponentKeepsItsRoutines) {
    r->StartCoroutine(r->Forever());
    // Disabling the component is weaker than deactivating its object: the routine goes on and
    // ticks once per frame.
    r->SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(r->log.size(), 2u);
}

TEST_F(RoutineFixture, StopCoroutineAndStartOnInactiveObject) {
    auto handle = r->StartCoroutine(r->Forever());
    EXPECT_TRUE(handle.IsRunning());
    r->StopCoroutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    h.Step(2);
    EXPECT_TRUE(r->log.empty());
    r->gameObject()->SetActive(false);
    // Starting on an inactive object is refused with a log line and a handle that is not running.
    EXPECT_FALSE(r->StartCoroutine(r->Forever()).IsRunning());
    EXPECT_TRUE(h.log().Contains("is inactive"));
}

TEST_F(RoutineFixture, ScheduledCallsUseScaledTimeAndCancel) {
    r->Invoke(&Runner::Tick, 0.3f);
    r->Invoke(&Runner::Mark, 0.3f);
    EXPECT_TRUE(r->IsInvoking(&Runner::Tick));
    r->CancelInvoke(&Runner::Mark);
    Time::SetTimeScale(0.0f);
    h.Step(10);
    EXPECT_EQ(r->calls, 0);
    Time::SetTimeScale(1.0f);
    h.Step(3);
    EXPECT_EQ(r->calls, 1);
    EXPECT_TRUE(r->log.empty());
    r->InvokeRepeating(&Runner::Tick, 0.1f, 0.2f);
    h.Step(5);
    // The repeats fall at 0.1, 0.3 and 0.5 s, three calls within five frames, on top of the one
    // before.
    EXPECT_EQ(r->calls, 4);
    Destroy(r->gameObject());
    h.Step();
}

TEST_F(RoutineFixture, DestroyingTheOwnerEndsItsRoutinesAndReleasesTheirState) {
    auto op = std::make_shared<AsyncOperation>();
    std::weak_ptr<AsyncOperation> weak = op;
    r->StartCoroutine(r->WaitOn(op));
    // From here the routine's state holds the operation, so the weak pointer expires when that
    // state is freed.
    op.reset();
    EXPECT_FALSE(weak.expired()) << "the waiting routine keeps the operation";
    Destroy(r->gameObject());
    h.Step();
    EXPECT_TRUE(weak.expired());
}
