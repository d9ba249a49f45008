/*
 * Checks when animation events fire and who receives them. Clips() builds a controller whose Step
 * and HandOver states carry timed events; a test puts it on an object, adds receivers, drives the
 * state by trigger or Play, and steps the harness clock. Receivers are either handlers registered
 * by function name or components that implement IAnimationEventReceiver. An event fires when an
 * update crosses its time, so the expected counts follow from the simulated time and the playback
 * pace.
 */
#include <gtest/gtest.h>

#include "platform/animation/IAnimationEventReceiver.h"
#include "tests/platform/animation/AnimatorTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using animtest::Journal;
using animtest::MakeAnimator;
using testsupport::SceneHarness;

namespace {

// The student's hand-over: a clip whose event at 0.8 s ends it, registered by name like the game does.
class PaperTaker : public Component {
public:
    int given = 0;
    std::vector<std::string> args;
    void Awake() override {
        // An object without an Animator is allowed: the desk and the leaver below have none, and
        // the test registers their handlers itself.
        if (auto* a = GetComponent<Animator>()) {
            a->AddEventHandler("GivePaper", this, &PaperTaker::GivePaper);
            a->AddEventHandler("Say", this, &PaperTaker::Say);
        }
    }
    void GivePaper() { ++given; }
    void Say(const std::string& word) { args.push_back(word); }
};

class EverythingListener : public Component, public IAnimationEventReceiver {
public:
    std::vector<std::string> heard;
    void OnAnimationEvent(const AnimationEvent& e) override {
        heard.push_back(e.functionName + ":" + std::to_string(e.intParameter));
    }
};

// GivePaper is both a trigger and an event function name, and the two are separate: the trigger
// starts HandOver, the event calls the handler. Only Step is scaled by Pace.
std::shared_ptr<AnimatorController> Clips() {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Pace", 1.0f).AddTrigger("GivePaper");
    auto& l = c->AddLayer("Base Layer");
    l.AddState("Idle", 1.0f, true);
    l.AddState("Step", 1.0f, true).WithSpeed(1.0f, "Pace").AddEvent(0.0f, "Say").AddEvent(0.25f, "GivePaper");
    auto& hand = l.AddState("HandOver", 1.0f);
    hand.AddEvent(0.8f, "GivePaper");
    hand.AddEvent(1.0f, "Say");
    l.AddTransition(AnimatorController::kAnyState, "HandOver").When("GivePaper");
    return c;
}

}  // namespace

TEST(AnimationEvents, NonLoopingClipFiresEachEventOnceAtItsTime) {
    SceneHarness h;
    Animator* a = MakeAnimator(Clips());
    auto* taker = a->gameObject()->AddComponent<PaperTaker>();
    a->SetTrigger("GivePaper");
    h.Step();
    ASSERT_EQ(a->currentStateName(), "HandOver");
    // About 0.75 s into HandOver the event at 0.8 s is still ahead; the next 0.1 s carries the
    // clip across it.
    h.StepSeconds(0.75);
    EXPECT_EQ(taker->given, 0);
    h.StepSeconds(0.1);
    EXPECT_EQ(taker->given, 1);
    h.StepSeconds(3.0);
    EXPECT_EQ(taker->given, 1) << "the clip holds its end; its events do not repeat";
    EXPECT_EQ(taker->args.size(), 1u) << "an event on the last frame fires too";
}

TEST(AnimationEvents, LoopsFireOncePerCrossingAlsoWhenOneUpdateCrossesSeveral) {
    struct Case {
        const char* name;
        float frameSeconds;
        float pace;  // loops of the 1 s clip per second
        int frames;
        int expectedGive;  // event at 0.25 s
        int expectedSay;   // event at 0 s: fires on entry and at every wrap
    };
    // Worked out: 179 frames give 2.98 s, just short of a third wrap, so Say fires at 0, 1 and 2.
    // At pace 9.5 a frame covers 2.375 loops and four cover 9.5, which crosses 0.25 ten times. At
    // pace 4 a frame is exactly one loop, so the final wrap at 4.0 adds a fifth Say but no
    // GivePaper.
    const Case cases[] = {
        {"small frames", 1.0f / 60.0f, 1.0f, 179, 3, 3},
        {"each frame crosses several loops", 0.25f, 9.5f, 4, 10, 10},
        {"each frame ends exactly on a wrap", 0.25f, 4.0f, 4, 4, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneHarness h(k.frameSeconds);
        Animator* a = MakeAnimator(Clips());
        auto* taker = a->gameObject()->AddComponent<PaperTaker>();
        a->SetFloat("Pace", k.pace);
        a->Play("Step");
        h.Step(k.frames);
        EXPECT_EQ(taker->given, k.expectedGive);
        EXPECT_EQ(static_cast<int>(taker->args.size()), k.expectedSay);
    }
}

TEST(AnimationEvents, OnlyLiveEnabledComponentsOnActiveObjectsReceive) {
    SceneHarness h;
    Animator* a = MakeAnimator(Clips());
    auto* onObject = a->gameObject()->AddComponent<PaperTaker>();
    auto* disabled = a->gameObject()->AddComponent<PaperTaker>();
    auto* elsewhere = GameObject::Create("desk")->AddComponent<PaperTaker>();
    a->AddEventHandler("GivePaper", elsewhere, &PaperTaker::GivePaper);  // a handler may live on another object
    auto* gone = GameObject::Create("leaver")->AddComponent<PaperTaker>();
    a->AddEventHandler("GivePaper", gone, &PaperTaker::GivePaper);
    // Three separate reasons not to be called: a disabled component, an inactive object and a
    // destroyed one.
    disabled->SetEnabled(false);
    elsewhere->gameObject()->SetActive(false);
    Destroy(gone->gameObject());
    h.Step();  // the leaver is removed at the end of this frame
    a->Play("HandOver");
    h.StepSeconds(1.0);
    EXPECT_EQ(onObject->given, 1);
    EXPECT_EQ(disabled->given, 0);
    EXPECT_EQ(elsewhere->given, 0);

    // The desk's handler was skipped, not dropped, so it works again without a second
    // registration. Play also restarts HandOver although that state is already current, which lets
    // its event fire again.
    elsewhere->gameObject()->SetActive(true);
    a->Play("HandOver");
    h.StepSeconds(1.0);
    EXPECT_EQ(onObject->given, 2);
    EXPECT_EQ(elsewhere->given, 1);
}

TEST(AnimationEvents, ReceiversGetEveryEventAndEventsWithoutReceiverWarnOnce) {
    SceneHarness h;
    auto c = Clips();
    // states[1] is Step and events[1] its GivePaper event; the 7 shows later that the parameter
    // reaches the receiver.
    c->layers[0].states[1].motion.events[1].intParameter = 7;
    Animator* a = MakeAnimator(c, "walker");
    h.Step();
    a->Play("Step");
    // Each event is crossed three times in 2.5 s, GivePaper at 0.25, 1.25 and 2.25, yet each is
    // reported once.
    h.StepSeconds(2.5);
    EXPECT_EQ(h.log().Count("AnimationEvent 'GivePaper' has no receiver!"), 1);
    EXPECT_EQ(h.log().Count("AnimationEvent 'Say' has no receiver!"), 1);

    auto* listener = a->gameObject()->AddComponent<EverythingListener>();
    a->Play("Step");
    h.StepSeconds(0.5);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Say:0", "GivePaper:7"}));
}

TEST(AnimationEvents, PlayingAnotherStateFromAHandlerDropsTheRestOfTheOldStatesEvents) {
    // A frame that crosses several events of a state: the first handler switches the state, so the
    // remaining crossings of that state in the same update are not delivered.
    class Switcher : public Component {
    public:
        int calls = 0;
        void Awake() override { GetComponent<Animator>()->AddEventHandler("GivePaper", this, &Switcher::OnGive); }
        void OnGive() {
            ++calls;
            GetComponent<Animator>()->Play("Idle");
        }
    };
    SceneHarness h(0.25f);
    Animator* a = MakeAnimator(Clips());
    auto* s = a->gameObject()->AddComponent<Switcher>();
    // At this pace one 0.25 s frame covers three loops and crosses GivePaper three times; without
    // the drop, calls would be 3.
    a->SetFloat("Pace", 12.0f);
    a->Play("Step");
    h.Step();
    EXPECT_EQ(s->calls, 1);
    EXPECT_EQ(a->currentStateName(), "Idle");
}
