/*
 * Checks how AnimatorController is read from JSON. One complete asset is loaded, compared member
 * by member and then run on an Animator, to show that the names in it link up. A table of broken
 * assets follows, from cut-off text to transitions that contradict the declared parameters; each
 * must give a null controller, and its reason must appear both in the error string and in the log.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimatorController.h"
#include "tests/platform/animation/AnimatorTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {

// The default state is deliberately not the first one listed, so a reader that ignored
// defaultState and took the first state would start in DoorOpen and fail the test. Each parameter
// has a different type, and Knock has no default, which shows that the member may be left out.
const char* kDoor = R"({
  "name": "Door",
  "parameters": [ { "name": "Open", "type": "Bool", "default": false },
                  { "name": "Knock", "type": "Trigger" },
                  { "name": "Creak", "type": "Float", "default": 0.5 } ],
  "layers": [ {
    "name": "Base Layer", "defaultState": "Closed", "ikPass": false,
    "states": [ { "name": "DoorOpen", "length": 1.0 },
                { "name": "Closed", "length": 2.0, "loop": true },
                { "name": "DoorClose", "length": 1.0, "speed": 2.0, "speedParameter": "Creak",
                  "events": [ { "time": 0.5, "function": "Slam", "int": 3, "string": "hard" } ] } ],
    "transitions": [ { "from": "Closed", "to": "DoorOpen",
                       "conditions": [ { "parameter": "Open", "mode": "If" } ] },
                     { "from": "Any State", "to": "DoorClose",
                       "conditions": [ { "parameter": "Knock", "mode": "If" } ], "duration": 0.1 } ]
  } ]
})";

}  // namespace

TEST(AnimatorControllerJson, ReadsEveryMember) {
    std::string error;
    auto c = AnimatorController::FromJson(kDoor, &error);
    // The later lines dereference the controller, so the test has to stop here on failure; the
    // message then shows why the asset was refused.
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->name, "Door");
    ASSERT_EQ(c->parameters.size(), 3u);
    EXPECT_EQ(c->parameters[1].type, AnimatorControllerParameterType::Trigger);
    EXPECT_FLOAT_EQ(c->parameters[2].defaultFloat, 0.5f);
    const auto& l = c->layers.at(0);
    EXPECT_EQ(l.defaultState, "Closed");
    const auto& close = l.states.at(2);
    EXPECT_FLOAT_EQ(close.speed, 2.0f);
    EXPECT_EQ(close.speedParameter, "Creak");
    ASSERT_EQ(close.motion.events.size(), 1u);
    EXPECT_EQ(close.motion.events[0].intParameter, 3);
    EXPECT_EQ(close.motion.events[0].stringParameter, "hard");
    // The Any State transition is the second in the list.
    EXPECT_FLOAT_EQ(l.transitions.at(1).duration, 0.1f);

    SceneHarness h;
    Animator* a = animtest::MakeAnimator(c, "door");
    EXPECT_EQ(a->currentStateName(), "Closed");
    // Closed leads to DoorOpen on this bool with no duration given, so a single step is enough to
    // arrive.
    a->SetBool("Open", true);
    h.Step();
    EXPECT_EQ(a->currentStateName(), "DoorOpen");
}

TEST(AnimatorControllerJson, RejectsMalformedOrInconsistentAssets) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Wraps one layer in an otherwise valid asset that declares a Bool b and a Trigger t, so that
    // the layer under test is the only thing wrong. Rows that need other parameters or no layer
    // write out the whole text.
    auto withLayer = [](const std::string& layer) {
        return R"({"parameters":[{"name":"b","type":"Bool"},{"name":"t","type":"Trigger"}],"layers":[)" + layer + "]}";
    };
    // Each asset carries a single fault, so that the expected reason is the one reported. The row
    // with the unknown destination sets hasExitTime for this purpose: without it, the transition
    // would also lack both a condition and an exit time. The condition rows show that the mode is
    // checked against the parameter type: Greater does not fit a Bool, and IfNot does not fit a
    // Trigger, which can only be tested for being set.
    const Case cases[] = {
        {"cut off", std::string(kDoor).substr(0, 200), "not valid JSON"},
        {"not an object", "[1, 2]", "must be an object"},
        {"misspelt member", withLayer(R"({"name":"L","states":[{"name":"A","lenght":1}]})"), "unknown member 'lenght'"},
        {"wrong type", withLayer(R"({"name":"L","states":[{"name":"A","loop":"yes"}]})"),
         "'loop' must be true or false"},
        {"unknown parameter type",
         R"({"parameters":[{"name":"x","type":"Double"}],"layers":[{"name":"L","states":[{"name":"A"}]}]})",
         "unknown type 'Double'"},
        {"no layers", R"({"parameters":[]})", "no layer"},
        {"no states", withLayer(R"({"name":"L","states":[]})"), "no states"},
        {"duplicate state", withLayer(R"({"name":"L","states":[{"name":"A"},{"name":"A"}]})"), "declared twice"},
        {"zero length", withLayer(R"({"name":"L","states":[{"name":"A","length":0}]})"), "length must be > 0"},
        {"event past the end",
         withLayer(R"({"name":"L","states":[{"name":"A","length":1,"events":[{"time":1.5,"function":"F"}]}]})"),
         "outside the clip"},
        {"unknown destination",
         withLayer(R"({"name":"L","states":[{"name":"A"}],"transitions":[{"from":"A","to":"B","hasExitTime":true}]})"),
         "unknown destination"},
        {"undeclared condition parameter",
         withLayer(R"({"name":"L","states":[{"name":"A"}],"transitions":[{"from":"Any State","to":"A",
                     "conditions":[{"parameter":"nope","mode":"If"}]}]})"),
         "'nope' does not exist"},
        {"mode does not fit the type",
         withLayer(R"({"name":"L","states":[{"name":"A"}],"transitions":[{"from":"Any State","to":"A",
                     "conditions":[{"parameter":"b","mode":"Greater","threshold":1}]}]})"),
         "does not fit Bool"},
        {"trigger tested false",
         withLayer(R"({"name":"L","states":[{"name":"A"}],"transitions":[{"from":"Any State","to":"A",
                     "conditions":[{"parameter":"t","mode":"IfNot"}]}]})"),
         "does not fit Trigger"},
        {"transition that can never wait",
         withLayer(R"({"name":"L","states":[{"name":"A"},{"name":"B"}],"transitions":[{"from":"A","to":"B"}]})"),
         "needs a condition or an exit time"},
    };
    // One harness serves all rows and its log is not cleared, so a reason needs wording of its
    // own; a text shared with an earlier row would be found even if the current one logged
    // nothing.
    SceneHarness h;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string error;
        EXPECT_EQ(AnimatorController::FromJson(k.text, &error), nullptr);
        // Only a part of the message is compared, which leaves the rest of its wording free to
        // change.
        EXPECT_NE(error.find(k.reason), std::string::npos) << error;
        EXPECT_TRUE(h.log().Contains(k.reason)) << "the reason is logged";
    }
}
