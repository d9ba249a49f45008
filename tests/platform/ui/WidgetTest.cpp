/*
 * Drives sliders, toggles and a fill image by pointer gestures and by direct calls, and checks the
 * resulting values, visuals and events. SetUp fixes the screen size and creates the canvas that
 * the Make functions attach widgets to. The pointer tests then step the harness and click or drag
 * at pixel positions through the scripted input. Slider events gather in the fixture's vector,
 * while toggle tests register listeners of their own. Silent setters and refused input are checked
 * by those lists staying as they were.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace engine;
using testsupport::ClickScreen;
using testsupport::DragScreen;
using testsupport::SceneHarness;
using testsupport::ScreenBox;

namespace {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At this size canvas units equal screen pixels, so a widget's centre can be used directly
        // as a click position.
        Screen::SetSize(1280, 720);
        h.Build([&] { root = UI::CreateCanvas("Canvas")->GetComponent<RectTransform>(); });
    }
    void TearDown() override { Screen::Reset(); }

    // A 400 × 40 slider centred at (640, 200): x 440..840, with a fill and a 20-wide handle.
    Slider* MakeSlider() {
        Slider* slider = nullptr;
        h.Build([&] {
            RectTransform* rt = ScreenBox("Sensitivity", root, {640, 200}, {400, 40});
            slider = rt->gameObject()->AddComponent<Slider>();
            RectTransform* fillArea = UI::CreateUIObject("Fill Area", rt);
            fillArea->FillParent();
            RectTransform* fill = UI::CreateUIObject("Fill", fillArea);
            // A zero sizeDelta leaves the fill's extent entirely to its anchors, which the slider
            // moves with its value.
            fill->sizeDelta = {0, 0};
            fill->gameObject()->AddComponent<Image>();
            RectTransform* handleArea = UI::CreateUIObject("Handle Slide Area", rt);
            // There is no margin, so the handle's centre travels the full 440..840 and the handle
            // overhangs the box by 10 px at either end.
            handleArea->FillParent();
            RectTransform* handle = UI::CreateUIObject("Handle", handleArea);
            handle->sizeDelta = {20, 0};
            handle->gameObject()->AddComponent<Image>();
            slider->fillRect = fill;
            slider->handleRect = handle;
            slider->onValueChanged.AddListener(this, 1, [this](float v) { changes.push_back(v); });
        });
        return slider;
    }

    Toggle* MakeToggle(const std::string& name, const Vector2& centre) {
        Toggle* toggle = nullptr;
        h.Build([&] {
            RectTransform* rt = ScreenBox(name, root, centre, {40, 40});
            toggle = rt->gameObject()->AddComponent<Toggle>();
            RectTransform* check = UI::CreateUIObject("Checkmark", rt);
            check->sizeDelta = {30, 30};
            toggle->graphic = check->gameObject()->AddComponent<Image>();
        });
        return toggle;
    }

    SceneHarness h;
    RectTransform* root = nullptr;
    // Filled in order by the listener from MakeSlider; a test clears it before a phase whose
    // events it wants to see alone.
    std::vector<float> changes;
};

}  // namespace

TEST_F(WidgetTest, SliderFollowsPressAndDragAndReportsEachChange) {
    Slider* slider = MakeSlider();
    h.Step();
    // The press gives (540 - 440) / 400 = 0.25, then four moves of 50 px add 0.125 each: 0.375,
    // 0.5, 0.625, 0.75.
    DragScreen(h, {540, 200}, {740, 200}, 4);  // 25 % to 75 %
    ASSERT_GE(changes.size(), 2u);
    EXPECT_NEAR(changes.front(), 0.25f, 1e-4f);
    EXPECT_NEAR(changes.back(), 0.75f, 1e-4f);
    EXPECT_TRUE(std::is_sorted(changes.begin(), changes.end()));
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.75f, 1e-4f);
    EXPECT_NEAR(slider->handleRect->anchorMin.x, 0.75f, 1e-4f);

    // Grabbing the handle off its centre does not make it jump; dragging past the end clamps.
    changes.clear();
    // The handle is centred on 740, so 745 is 5 px off its middle. The first of the three moves
    // already reaches about 863, past the end at 840, and the value stops at 1.
    DragScreen(h, {745, 200}, {1100, 210}, 3);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    ASSERT_FALSE(changes.empty());
    EXPECT_GT(changes.front(), 0.75f);
    EXPECT_FLOAT_EQ(changes.back(), 1.0f);

    // A press that does not move it raises nothing; a disabled slider ignores the pointer.
    changes.clear();
    // The handle now spans 830..850, so 835 grabs it. Taken as a point on the track, it would mean
    // 395 / 400 = 0.9875 and raise a change.
    ClickScreen(h, {840 - 5, 200});
    EXPECT_TRUE(changes.empty());
    slider->interactable = false;
    DragScreen(h, {500, 200}, {600, 200});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(WidgetTest, SliderValuesAreClampedRoundedAndOptionallySilent) {
    Slider* slider = MakeSlider();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    slider->SetValue(42);
    slider->SetValue(-1);
    slider->SetValue(std::nanf(""));
    // 3.4 rounds to 3, 42 clamps to 10 and -1 clamps to 0, while NaN adds no event. Comparing the
    // whole list also catches a change reported twice.
    EXPECT_EQ(changes, (std::vector<float>{3, 10, 0}));
    // The silent setter rounds as well: 7.6 becomes 8, and 8 / 10 = 0.8. The value is stored, so
    // the later SetValue(8) finds nothing to change.
    slider->SetValueWithoutNotify(7.6f);
    EXPECT_FLOAT_EQ(slider->value(), 8);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.8f);
    EXPECT_EQ(changes.size(), 3u);
    slider->SetValue(8);  // unchanged: no event
    EXPECT_EQ(changes.size(), 3u);

    changes.clear();
    h.Step();
    ClickScreen(h, {440 + 400 * 0.33f, 200});  // whole numbers: 3.3 → 3
    EXPECT_EQ(changes, (std::vector<float>{3}));
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Toggle* t = MakeToggle("Privacy", {100, 100});
    std::vector<bool> events;
    t->onValueChanged.AddListener(this, 1, [&](bool on) { events.push_back(on); });
    h.Step();
    ASSERT_TRUE(t->isOn());
    ClickScreen(h, {100, 100});
    ClickScreen(h, {100, 100});
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(events.size(), 2u);
    // Skipping the listeners must not skip the visuals: the check mark is hidden through its
    // alpha.
    EXPECT_FLOAT_EQ(t->graphic->rendererAlpha, 0.0f);
    t->SetIsOn(true);
    EXPECT_FLOAT_EQ(t->graphic->rendererAlpha, 1.0f);
    t->interactable = false;
    ClickScreen(h, {100, 100});
    EXPECT_TRUE(t->isOn());
    // The third entry comes from SetIsOn(true); neither the silent change nor the click while
    // disabled adds one.
    EXPECT_EQ(events, (std::vector<bool>{false, true, true}));
}

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOn) {
    Toggle* a = MakeToggle("A", {100, 100});
    Toggle* b = MakeToggle("B", {200, 100});
    ToggleGroup* group = nullptr;
    h.Build([&] { group = GameObject::Create("Group")->AddComponent<ToggleGroup>(); });
    a->SetGroup(group);
    b->SetGroup(group);  // both start on: joining turns the others off
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    std::vector<std::string> events;
    // The listeners are added after grouping, so the switch-off caused by joining does not appear
    // in the list.
    a->onValueChanged.AddListener(this, 1, [&](bool on) { events.push_back(std::string("A ") + (on ? "on" : "off")); });
    b->onValueChanged.AddListener(this, 1, [&](bool on) { events.push_back(std::string("B ") + (on ? "on" : "off")); });
    h.Step();
    ClickScreen(h, {100, 100});
    // Order is part of the check: the toggle being replaced reports off before the clicked one
    // reports on.
    EXPECT_EQ(events, (std::vector<std::string>{"B off", "A on"}));
    ClickScreen(h, {100, 100});  // the one that is on cannot be switched off
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(events.size(), 2u);
    group->allowSwitchOff = true;
    ClickScreen(h, {100, 100});
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(group->ActiveToggles().empty());
}

TEST_F(WidgetTest, FillAmountStaysWithinZeroAndOne) {
    Image* image = nullptr;
    h.Build([&] { image = ScreenBox("CloseFill", root, {50, 50}, {40, 40})->GetComponent<Image>(); });
    // NaN must read back as 0. A bare std::clamp would not give that, because its comparisons with
    // NaN are false and NaN passes through.
    struct Case {
        float in, out;
    } cases[] = {{0.3f, 0.3f}, {1.5f, 1.0f},          {-0.2f, 0.0f},   {1.0f, 1.0f},
                 {0.0f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, 1.0f}};
    for (auto& c : cases) {
        image->SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.out) << c.in;
    }
}
