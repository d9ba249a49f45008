/*
 * Plays scripted mouse and touch input into small UI scenes and checks which widget the event
 * system hovers, presses and clicks. A test sets the pointer, the buttons or the touches first and
 * then steps the harness, because input takes effect in the next frame. ButtonScene builds the
 * usual scene, a canvas with one click-counting button, and PointerTest mixes it into a fixture so
 * that tests use its members directly. Tests that need a fresh scene for each case create a
 * ButtonScene inside their loop instead. PointerRecorder counts raw pointer events, and
 * TouchBackend replaces the scripted input where fingers are needed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace engine;
using testsupport::ClickScreen;
using testsupport::SceneHarness;
using testsupport::ScreenBox;
using testsupport::ScreenButton;

namespace {

// Half of the 1280 x 720 screen that ButtonScene sets; the two must change together.
const Vector2 kCentre{640, 360};

// A canvas with one button in the middle of the screen that counts its clicks.
class ButtonScene {
public:
    // The size is set before Build creates the canvas, so canvas units equal screen pixels. Screen
    // is shared by the whole process, hence the reset in the destructor.
    ButtonScene() { Screen::SetSize(1280, 720); }
    ~ButtonScene() { Screen::Reset(); }

    // `extra` runs in the same build step but after the button exists, so it may use `button` and
    // `root`. Whatever it adds under `root` becomes a later sibling and is therefore drawn above
    // the button.
    void Build(const std::function<void()>& extra = {}) {
        h.Build([&] {
            canvas = UI::CreateCanvas("Canvas");
            root = canvas->GetComponent<RectTransform>();
            button = ScreenButton("Play", root, kCentre);
            button->onClick.AddListener(this, 1, [this] { ++clicks; });
            if (extra) extra();
        });
    }

    SceneHarness h;
    // These pointers stay null until Build has run and do not own what they point to; a test that
    // destroys the button must not use `button` afterwards.
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

class PointerTest : public ::testing::Test, public ButtonScene {
protected:
    void BuildButton(const std::function<void()>& extra = {}) { Build(extra); }
};

// Counts the pointer events reaching its object.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler {
public:
    int downs = 0, ups = 0, enters = 0, exits = 0;
    Vector2 lastDown{0};
    void OnPointerDown(PointerEventData& e) override {
        ++downs;
        lastDown = e.position;
    }
    void OnPointerUp(PointerEventData&) override { ++ups; }
    void OnPointerEnter(PointerEventData&) override { ++enters; }
    void OnPointerExit(PointerEventData&) override { ++exits; }
};

}  // namespace

TEST_F(PointerTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    BuildButton();
    // The button is 200 x 80 around (640, 360), so it covers x 540 to 740 and y 320 to 400: (650,
    // 370) is on it, (900, 360) is not.
    struct Gesture {
        const char* what;
        std::vector<Vector2> path;  // press at the first point, release at the last
        int clicks;
    } gestures[] = {
        {"tap on it", {kCentre}, 1},
        {"tap beside it", {{100, 100}}, 0},
        {"press on it, release off it", {kCentre, {900, 360}}, 0},
        {"press off it, release on it", {{900, 360}, kCentre}, 0},
        {"press on it, wander off and back", {kCentre, {900, 500}, {650, 370}}, 1},
    };
    // The gestures share one scene, so the counter is cleared for each, and each must end with the
    // mouse released or the next press would not register as new.
    for (auto& g : gestures) {
        clicks = 0;
        h.input().SetPointer(g.path.front());
        h.input().HoldMouse(0, true);
        h.Step();
        // Each further point gets a frame of its own with the button held. A one-point path skips
        // this loop and is released where it was pressed; the three-point path takes four frames:
        // press, off, back, release.
        for (size_t i = 1; i < g.path.size(); ++i) {
            h.input().SetPointer(g.path[i]);
            h.Step();
        }
        h.input().HoldMouse(0, false);
        h.Step();
        EXPECT_EQ(clicks, g.clicks) << g.what;
    }
    clicks = 0;
    ClickScreen(h, kCentre);
    ClickScreen(h, kCentre);
    EXPECT_EQ(clicks, 2);
}

TEST(Pointer, WhatLiesAboveDecidesWhetherTheButtonIsReached) {
    struct Case {
        const char* what;
        // Runs inside Build through the `extra` hook, when the button is already there.
        std::function<void(ButtonScene&)> setup;
        int clicks;
    } cases[] = {
        {"nothing above", [](ButtonScene&) {}, 1},
        {"not interactable", [](ButtonScene& t) { t.button->interactable = false; }, 0},
        {"a panel drawn above it",
         [](ButtonScene& t) {
             // Added after the button, so it lies on top, covering x 340 to 940 and y 160 to 560,
             // which hides the whole button from the pointer.
             ScreenBox("Panel", t.root, kCentre, {600, 400});
         },
         0},
        {"a fully transparent panel above it",
         [](ButtonScene& t) {
             // Alpha plays no part in the hit test: an invisible image still takes the click.
             ScreenBox("Panel", t.root, kCentre, {600, 400})->GetComponent<Image>()->color.a = 0;
         },
         0},
        {"a panel above it that is no raycast target",
         [](ButtonScene& t) {
             ScreenBox("Panel", t.root, kCentre, {600, 400})->GetComponent<Image>()->raycastTarget = false;
         },
         1},
        {"a panel above it in a group that lets rays through",
         [](ButtonScene& t) {
             ScreenBox("Panel", t.root, kCentre, {600, 400})
                 ->gameObject()
                 ->AddComponent<CanvasGroup>()
                 ->blocksRaycasts = false;
         },
         1},
        {"an inactive panel above it",
         [](ButtonScene& t) {
             ScreenBox("Panel", t.root, kCentre, {600, 400})->gameObject()->SetActive(false);
         },
         1},
        {"a panel drawn below it",
         [](ButtonScene& t) {
             // Created after the button and so above it at first; moving the button to the last
             // place among its siblings puts the panel underneath.
             ScreenBox("Backdrop", t.root, kCentre, {600, 400});
             t.button->transform()->SetAsLastSibling();
         },
         1},
        {"inside a group that is not interactable",
         [](ButtonScene& t) { t.canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, 0},
        {"a canvas with a higher sorting order covering it",
         [](ButtonScene& t) {
             Canvas* top = UI::CreateCanvas("Dialog");
             // The orders 5 here and -5 in the next case lie on either side of the button's
             // canvas, which keeps its default. Both canvases are created after the button's, so
             // the sorting order decides and not the order of creation.
             top->sortingOrder = 5;
             ScreenBox("Blocker", top->GetComponent<RectTransform>(), kCentre, {600, 400});
         },
         0},
        {"a canvas with a lower sorting order under it",
         [](ButtonScene& t) {
             Canvas* bottom = UI::CreateCanvas("Background");
             bottom->sortingOrder = -5;
             ScreenBox("Wall", bottom->GetComponent<RectTransform>(), kCentre, {1280, 720});
         },
         1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene per case keeps panels, groups and canvases of one case from covering the
        // button in the next.
        ButtonScene t;
        t.Build([&] { c.setup(t); });
        ClickScreen(t.h, kCentre);
        EXPECT_EQ(t.clicks, c.clicks);
    }
}

TEST_F(PointerTest, HoverPressAndDisabledStatesForTheRenderer) {
    BuildButton();
    auto* es = EventSystem::current();
    h.input().SetPointer({100, 100});
    h.Step();
    EXPECT_FALSE(es->IsPointerOverGameObject());
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    h.input().SetPointer(kCentre);
    h.Step();
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_EQ(es->PointerOver(), button->gameObject());
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    h.input().HoldMouse(0, true);
    h.Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    h.input().SetPointer({100, 100});  // dragged off while held: still pressed
    h.Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    h.input().HoldMouse(0, false);
    h.Step();
    // The pointer is still at (100, 100) when the button is let go, so the state falls back to
    // Normal and not to Highlighted.
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(clicks, 0);
    button->interactable = false;
    // Read without a step in between: the state follows `interactable` at once, not at the next
    // frame.
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
}

// A resting pointer is not hit-tested again while what it rests on stays a target; these are the changes
// beneath it that must still reach it: its target hidden or destroyed, a widget that appears under it
// (found by the next press), and a release.
TEST_F(PointerTest, ARestingPointerLeavesWhatGoesAwayAndPressesWhatAppeared) {
    BuildButton();
    auto* es = EventSystem::current();
    h.input().SetPointer(kCentre);
    // Several frames without movement, so that the pointer counts as resting before its target
    // changes.
    h.Step(3);
    ASSERT_EQ(es->PointerOver(), button->gameObject());

    button->gameObject()->SetActive(false);
    h.Step();
    EXPECT_FALSE(es->IsPointerOverGameObject()) << "hidden under a resting pointer";
    button->gameObject()->SetActive(true);
    h.Step();
    EXPECT_FALSE(es->IsPointerOverGameObject()) << "shown again: entered at the next move or press";
    // The press forces a new hit test although the pointer has not moved, which is how the button
    // shown again is found.
    h.input().HoldMouse(0, true);
    h.Step();
    EXPECT_EQ(es->PointerOver(), button->gameObject());
    h.input().HoldMouse(0, false);
    h.Step();
    EXPECT_EQ(clicks, 1);

    Destroy(button->gameObject());
    h.Step(2);
    EXPECT_FALSE(es->IsPointerOverGameObject()) << "destroyed under a resting pointer";
    Button* other = nullptr;
    // Built into the same scene: `root` belongs to the canvas and outlives the destroyed button.
    h.Build([&] { other = ScreenButton("Other", root, kCentre); });
    int otherClicks = 0;
    other->onClick.AddListener(this, 2, [&] { ++otherClicks; });
    ClickScreen(h, kCentre);
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(PointerTest, EventsGoToTheNearestHandlerUpTheHierarchy) {
    PointerRecorder* row = nullptr;
    BuildButton([&] {
        // Covers x 440 to 840 and y 570 to 630, well clear of the button. The label added below is
        // centred in it and covers x 540 to 740, so (800, 600) is on the row but beside the label.
        RectTransform* rowRt = ScreenBox("Row", root, {640, 600}, {400, 60});
        row = rowRt->gameObject()->AddComponent<PointerRecorder>();
        RectTransform* label = UI::CreateUIObject("QuestionText", rowRt);
        label->sizeDelta = {200, 40};
        // The text is what the pointer hits, but its object has no pointer handlers, so the events
        // must climb to the recorder on the row.
        label->gameObject()->AddComponent<Text>()->text = "<b>Q </b>1";
    });
    h.input().SetPointer({640, 600});  // over the label
    h.Step();
    EXPECT_EQ(row->enters, 1);
    h.input().SetPointer({800, 600});  // over the row itself, off the label: still inside the row
    h.Step();
    // Going from a child to its parent is no new entry and no exit, since the pointer never left
    // the row's subtree.
    EXPECT_EQ(row->enters, 1);
    EXPECT_EQ(row->exits, 0);
    ClickScreen(h, {640, 600});
    EXPECT_EQ(row->downs, 1);
    EXPECT_EQ(row->ups, 1);
    EXPECT_EQ(row->lastDown, Vector2(640, 600));
    h.input().SetPointer({100, 100});
    h.Step();
    EXPECT_EQ(row->exits, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, ListenersAreNamedAndMayTearTheButtonDown) {
    struct Owner : Component {
        int plays = 0;
        void Play() { ++plays; }
    };
    Owner* owner = nullptr;
    BuildButton([&] { owner = GameObject::Create("Menu")->AddComponent<Owner>(); });
    button->onClick.AddListener(owner, &Owner::Play);
    button->onClick.AddListener(owner, &Owner::Play);
    ClickScreen(h, kCentre);
    EXPECT_EQ(owner->plays, 2);  // added twice, runs twice
    // Takes away one of the two equal registrations, so the next click adds one: 2 + 1 = 3.
    button->onClick.RemoveListener(owner, &Owner::Play);
    ClickScreen(h, kCentre);
    EXPECT_EQ(owner->plays, 3);
    // Destroys the button from within its own click event, so the event must cope with its sender
    // going away while listeners run.
    button->onClick.AddListener(owner, 2, [this] { Destroy(button->gameObject()); });
    ClickScreen(h, kCentre);
    // The counting listener from Build has run once for each of the three clicks, including the
    // one that destroyed the button.
    EXPECT_EQ(clicks, 3);
    ClickScreen(h, kCentre);  // the button is gone
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(PointerTest, WorldSpaceCanvasesAreHitThroughTheCamera) {
    Button* worldButton = nullptr;
    int worldClicks = 0;
    // Uses the harness directly and not BuildButton, as the overlay button would sit at the screen
    // centre in front of this one.
    h.Build([&] {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = Camera::kMainCameraTag;
        camGo->AddComponent<Camera>();
        Canvas* board = UI::CreateCanvas("Board", RenderMode::WorldSpace);
        auto* rt = board->GetComponent<RectTransform>();
        rt->sizeDelta = {400, 300};
        board->transform()->SetPosition({0, 0, 10});
        // At this scale the 100 x 50 button measures 1 x 0.5 world units, reaching 0.5 sideways
        // and 0.25 up and down from its centre.
        board->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        RectTransform* b = UI::CreateUIObject("Download", rt);
        b->sizeDelta = {100, 50};
        b->gameObject()->AddComponent<Image>();
        worldButton = b->gameObject()->AddComponent<Button>();
        worldButton->onClick.AddListener(nullptr, 0, [&] { ++worldClicks; });
    });
    ClickScreen(h, kCentre);
    EXPECT_EQ(worldClicks, 1);
    // 100 canvas units are one world unit; at 10 units away the button spans about ±0.5 units.
    Camera* cam = Camera::main();
    // Projecting a world point keeps the test independent of the camera's field of view. Here 0.6
    // lies beyond the half width of 0.5 and misses; below, 0.4 and 0.2 are within 0.5 and 0.25 and
    // hit.
    Vector3 justOff = cam->WorldToScreenPoint({0.6f, 0, 10});
    ClickScreen(h, Vector2(justOff));
    EXPECT_EQ(worldClicks, 1);
    Vector3 justOn = cam->WorldToScreenPoint({0.4f, 0.2f, 10});
    ClickScreen(h, Vector2(justOn));
    EXPECT_EQ(worldClicks, 2);
    // With no camera left there is nothing to cast a ray through, so the same centre click no
    // longer counts.
    Destroy(cam->gameObject());
    h.Step();
    ClickScreen(h, kCentre);
    EXPECT_EQ(worldClicks, 2);
}

namespace {

// Touches (and the mouse that some platforms emulate from them) fed straight into the input service.
class TouchBackend : public IInputBackend {
public:
    std::vector<TouchPoint> touches;
    bool emulatedMouseDown = false;
    Vector2 mouse{0};
    // Mouse and touches are reported side by side, so one frame can hold a finger and an emulated
    // mouse press at the same spot.
    void Sample(InputFrame& frame) override {
        frame.touches = touches;
        frame.touchUsed = !touches.empty();
        frame.pointer = mouse;
        frame.mouseButtons[0] = emulatedMouseDown;
    }
};

}  // namespace

TEST_F(PointerTest, ATouchTapClicksOnceEvenWithAnEmulatedMouse) {
    BuildButton();
    auto owned = std::make_unique<TouchBackend>();
    // The input system takes ownership of the backend; this plain pointer remains for scripting it
    // and is valid while the backend stays installed.
    TouchBackend* touch = owned.get();
    Input::System().SetBackend(std::move(owned));
    auto frame = [&](TouchPoint::Phase phase, bool mouseDown) {
        // Finger id 3 is also the pointer id that the hover checks below ask for.
        touch->touches = {TouchPoint{3, kCentre, phase}};
        touch->mouse = kCentre;
        touch->emulatedMouseDown = mouseDown;
        h.Step();
    };
    frame(TouchPoint::Phase::Began, true);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(3));
    frame(TouchPoint::Phase::Stationary, true);
    // Finger and emulated mouse let go in the same frame over the button; counting both would give
    // two clicks where one is expected.
    frame(TouchPoint::Phase::Ended, false);
    touch->touches.clear();
    h.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(3));

    // A finger that disappears without an Ended sample still releases, over the button: a click.
    frame(TouchPoint::Phase::Began, false);
    touch->touches.clear();
    h.Step();
    EXPECT_EQ(clicks, 2);
}

// A resize made through the fields between frames moves what the next frame's pointer hits, whether the
// mouse or a finger is the pointer: the layout is settled before the first hit test either way.
TEST(Pointer, AResizeThroughTheFieldsIsSeenByTheNextFramesHitTest) {
    for (const bool byTouch : {false, true}) {
        SCOPED_TRACE(byTouch ? "finger" : "mouse");
        ButtonScene s;
        RectTransform* panel = nullptr;
        Button* corner = nullptr;
        int hits = 0;
        s.Build([&] {
            panel = UI::CreateUIObject("Panel", s.root);
            panel->FillParent();
            // The panel fills the screen at first, so its lower-left corner is the screen's and
            // the button covers 70 to 130 on both axes.
            corner = ScreenButton("Corner", panel, {100, 100}, {60, 60});
            corner->onClick.AddListener(&s, 2, [&hits] { ++hits; });
        });
        auto owned = std::make_unique<TouchBackend>();
        TouchBackend* touch = owned.get();
        // In the mouse round the backend is not installed and simply stays owned here, unused,
        // while the scripted mouse does the tapping.
        if (byTouch) Input::System().SetBackend(std::move(owned));
        const auto tap = [&](const Vector2& at) {
            if (!byTouch) return ClickScreen(s.h, at);
            for (auto phase : {TouchPoint::Phase::Began, TouchPoint::Phase::Ended}) {
                touch->touches = {TouchPoint{1, at, phase}};
                s.h.Step();
            }
            // A frame without touches ends the finger's life, so the next tap with the same id
            // starts afresh.
            touch->touches.clear();
            s.h.Step();
        };
        tap({100, 100});
        EXPECT_EQ(hits, 1) << "before the resize";
        // The stretched panel becomes 1280 - 400 = 880 by 720 - 200 = 520 around the same centre,
        // which carries the button from (100, 100) to (300, 200). No step follows on purpose: the
        // next tap's first frame has to notice the change itself.
        panel->sizeDelta = {-400, -200};  // the panel's lower-left corner moves to (200, 100)
        tap({100, 100});
        EXPECT_EQ(hits, 1) << "where the button was";
        tap({300, 200});
        EXPECT_EQ(hits, 2) << "where the button went";
    }
}
