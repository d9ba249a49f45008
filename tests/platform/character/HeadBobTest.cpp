// The head-bob helpers: the looping stride curve, the curve bob's swing over a stride, and the landing
// dip's down-and-up over scaled time.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/character/BobCurve.h"
#include "platform/character/CurveControlledBob.h"
#include "platform/character/LerpControlledBob.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

TEST(BobCurve, PassesThroughItsKeysAndHoldsTheEnds) {
    BobCurve curve;  // 0, 1, 0, -1, 0 at half seconds
    struct Case {
        float t, value;
    };
    // The last two times lie before the first key and after the last one, where the curve keeps
    // its end values.
    for (Case c : {Case{0, 0}, Case{0.5f, 1}, Case{1, 0}, Case{1.5f, -1}, Case{2, 0}, Case{-1, 0}, Case{5, 0}})
        EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << c.t;
    // Halfway between keys the value must be well on its way; a straight line would give 0.5 here
    // and -0.5 below.
    EXPECT_GT(curve.Evaluate(0.25f), 0.4f);
    EXPECT_LT(curve.Evaluate(1.25f), -0.4f);
    EXPECT_FLOAT_EQ(curve.length(), 2.0f);

    // Keys are pairs of time and value and may come in any order; here the one for time 1 is given
    // first.
    BobCurve unsorted({{1, 5}, {0, 1}});
    EXPECT_FLOAT_EQ(unsorted.Evaluate(0), 1.0f);
    EXPECT_FLOAT_EQ(unsorted.Evaluate(1), 5.0f);
    EXPECT_FLOAT_EQ(BobCurve(std::vector<BobKey>{}).Evaluate(0.3f), 0.0f);
}

TEST(CurveControlledBob, SwingsRoundTheRestPositionOncePerStride) {
    testsupport::SceneHarness h;
    Transform* cam = nullptr;
    h.Build([&] { cam = GameObject::Create("camera")->transform(); });
    // Placed before Setup, because the bob is expected to swing round this position.
    cam->SetLocalPosition({0.1f, 1.6f, 0.2f});
    CurveControlledBob bob;
    bob.Setup(*cam, 2.0f);  // two metres per loop of the curve
    // The starting limits lie outside the reachable range, so the first sample replaces them.
    float minY = 10, maxY = -10, minX = 10, maxX = -10;
    Vector3 p;
    // 4 m at 2 m/s: two loops horizontally.
    for (int i = 0; i < 200; ++i) {
        // Each call covers 2 m/s * 0.01 s = 0.02 m.
        p = bob.DoHeadBob(2.0f, 0.01f);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        EXPECT_FLOAT_EQ(p.z, 0.2f);
    }
    EXPECT_NEAR(maxY, 1.6f + bob.VerticalBobRange, 1e-3f);
    EXPECT_NEAR(minY, 1.6f - bob.VerticalBobRange, 1e-3f);
    EXPECT_NEAR(maxX, 0.1f + bob.HorizontalBobRange, 1e-3f);
    EXPECT_NEAR(minX, 0.1f - bob.HorizontalBobRange, 1e-3f);
    EXPECT_LT(bob.cyclePositionX(), bob.Bobcurve.length()) << "the cycle wraps";

    CurveControlledBob still;
    still.Setup(*cam, 0.0f);  // a zero stride stands in as one metre
    // With no speed the cycle stays at its start, where the curve is 0, so the result is exactly
    // the rest position.
    EXPECT_EQ(still.DoHeadBob(0.0f, 0.02f), cam->localPosition());
}

namespace {
// Gives the dip a component to run its coroutine on and watches the offset frame by frame.
class DipOwner : public Component {
public:
    LerpControlledBob dip;
    float lowest = 0;
    void Start() override { StartCoroutine(dip.DoBobCycle()); }
    // The offset grows as the dip goes down, so the lowest point is the largest value.
    void Update() override { lowest = std::max(lowest, dip.Offset()); }
};
}  // namespace

TEST(LerpControlledBob, DipsDownAndComesBackUpInTwiceItsDuration) {
    testsupport::SceneHarness h(0.01f);
    DipOwner* owner = nullptr;
    h.Build([&] { owner = GameObject::Create("dip")->AddComponent<DipOwner>(); });
    // One BobDuration is the way down alone; by its end the dip must be at over nine tenths of its
    // depth.
    h.StepSeconds(owner->dip.BobDuration);
    EXPECT_GT(owner->dip.Offset(), owner->dip.BobAmount * 0.9f);
    // The way back up takes as long again, and 0.03 s adds three frames of slack.
    h.StepSeconds(owner->dip.BobDuration + 0.03);
    EXPECT_FLOAT_EQ(owner->dip.Offset(), 0.0f);
    EXPECT_LE(owner->lowest, owner->dip.BobAmount + 1e-6f);

    // Paused by time scale: the dip holds where it is.
    h.Build([&] { owner->StartCoroutine(owner->dip.DoBobCycle()); });
    h.StepSeconds(0.05);
    Time::SetTimeScale(0.0f);
    h.Step(1);
    // Read after one frame at zero scale, so that whatever the last moving frame still had to do
    // is already in the value.
    const float held = owner->dip.Offset();
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(owner->dip.Offset(), held);
    EXPECT_GT(held, 0.0f);
}
