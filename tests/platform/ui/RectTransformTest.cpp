#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UI.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    // A size set through Screen outlives the test that set it, so without this reset a later test
    // would start at whatever size was left behind.
    void TearDown() override { Screen::Reset(); }

    // Compares within 0.01 so that float rounding from anchors and scaling does not fail a test;
    // `what` tells which rectangle and layout missed.
    void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
        EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
        EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
    }

    SceneHarness h;
};

}  // namespace

TEST_F(RectTransformTest, AnchorsAndPivotHoldAcrossResolutions) {
    Canvas* canvas = nullptr;
    RectTransform *badge = nullptr, *bar = nullptr, *dot = nullptr, *panel = nullptr;
    h.Build([&] {
        canvas = UI::CreateCanvas("Canvas");
        auto* root = canvas->GetComponent<RectTransform>();
        badge = UI::CreateUIObject("Badge", root);  // top-right corner, 20 px in
        // Both anchors sit on the parent's top-right corner and the pivot is the badge's own, so
        // size and inset stay constant. At 1280 × 720: x = 1280 - 20 - 200 = 1060, y = 720 - 20 -
        // 80 = 620.
        badge->SetAnchors({1, 1}, {1, 1});
        badge->pivot = {1, 1};
        badge->sizeDelta = {200, 80};
        badge->SetAnchoredPosition({-20, -20});
        bar = UI::CreateUIObject("Bar", root);  // along the bottom edge
        bar->SetAnchors({0, 0}, {1, 0});
        bar->pivot = {0.5f, 0};
        // With the anchors stretched over the parent's width, sizeDelta.x is added to that width:
        // 1280 - 40 = 1240, which the centred pivot leaves with 20 px on either side. The y
        // anchors coincide, so 100 is the plain height.
        bar->sizeDelta = {-40, 100};
        bar->SetAnchoredPosition({0, 10});
        dot = UI::CreateUIObject("Dot", badge);  // centred in the badge, default anchors
        // The badge's centre is (1060 + 100, 620 + 40) = (1160, 660); less half of 50 each way,
        // that gives (1135, 635).
        dot->sizeDelta = {50, 50};
        panel = UI::CreateUIObject("Panel", root);
        panel->FillParent(10);
    });
    // The rows correspond to canvas scales of 1, 2, 1 and 1. Scale 2 doubles insets and sizes, as
    // in the badge's 2560 - 40 - 400 = 2120, while the portrait screen keeps them and only the
    // edges move. The last row repeats the first, so anything left over from an earlier resize
    // would show.
    struct Row {
        int w, h;
        Rect badge, bar, dot, panel;
    } rows[] = {
        {1280, 720, {1060, 620, 200, 80}, {20, 10, 1240, 100}, {1135, 635, 50, 50}, {10, 10, 1260, 700}},
        {2560, 1440, {2120, 1240, 400, 160}, {40, 20, 2480, 200}, {2270, 1270, 100, 100}, {20, 20, 2520, 1400}},
        {720, 1280, {500, 1180, 200, 80}, {20, 10, 680, 100}, {575, 1195, 50, 50}, {10, 10, 700, 1260}},
        {1280, 720, {1060, 620, 200, 80}, {20, 10, 1240, 100}, {1135, 635, 50, 50}, {10, 10, 1260, 700}},
    };
    for (const Row& r : rows) {
        Screen::SetSize(r.w, r.h);
        const std::string at = " at " + std::to_string(r.w) + " x " + std::to_string(r.h);
        ExpectRect(badge->ScreenRect(), r.badge, "badge" + at);
        ExpectRect(bar->ScreenRect(), r.bar, "bar" + at);
        ExpectRect(dot->ScreenRect(), r.dot, "dot" + at);
        ExpectRect(panel->ScreenRect(), r.panel, "panel" + at);
        // The anchored position is in canvas units, so it must read the same at scale 2, where the
        // inset is 40 px on screen.
        EXPECT_EQ(badge->anchoredPosition(), Vector2(-20, -20)) << at;
        // Overlay world space is screen pixels: the Transform agrees with the layout.
        EXPECT_NEAR(badge->transform()->position().x, r.badge.xMax(), 0.01f) << at;
    }
}

TEST_F(RectTransformTest, OffsetsAndSizesFollowTheAnchorModel) {
    Screen::SetSize(1280, 720);
    RectTransform* rt = nullptr;
    h.Build([&] {
        auto* root = UI::CreateCanvas("Canvas")->GetComponent<RectTransform>();
        rt = UI::CreateUIObject("Stretch", root);
        rt->SetAnchors({0, 0}, {0.5f, 1});
    });
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // The anchors span 640 × 720. The offsets move the lower-left corner in by (10, 20) and the
    // upper-right one by (30, 40), which leaves 600 × 660.
    EXPECT_EQ(rt->rect().size(), Vector2(640 - 40, 720 - 60));
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
    ExpectRect(rt->ScreenRect(), {10, 20, 600, 660}, "stretch");

    // The vertical anchors still span 720, so a height of 100 takes a sizeDelta.y of 100 - 720 =
    // -620. The width must stay at 600, which the last corner check covers.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_FLOAT_EQ(rt->rect().height, 100);
    auto corners = rt->GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right
    EXPECT_FLOAT_EQ(corners[1].y - corners[0].y, 100);
    EXPECT_FLOAT_EQ(corners[3].x - corners[0].x, 600);
}

TEST_F(RectTransformTest, TransformMovesAreRespected) {
    Screen::SetSize(1280, 720);
    RectTransform *panel = nullptr, *row = nullptr, *highlight = nullptr;
    h.Build([&] {
        auto* root = UI::CreateCanvas("Canvas")->GetComponent<RectTransform>();
        panel = UI::CreateUIObject("QuestionPanel", root);
        panel->sizeDelta = {400, 300};
        row = UI::CreateUIObject("Row", panel);
        row->sizeDelta = {400, 50};
        row->SetAnchoredPosition({0, 100});
        highlight = UI::CreateUIObject("Hover", root);
        highlight->sizeDelta = {400, 50};
    });
    // Parented under the panel at local position zero: centred on the panel.
    highlight->transform()->SetParent(panel->transform());
    highlight->SetLocalPosition({0, 0, 0});
    // The panel is centred on (640, 360), so the corner is at 640 - 200 = 440 and 360 - 25 = 335.
    ExpectRect(highlight->ScreenRect(), {440, 335, 400, 50}, "hover on panel");
    // Moved behind a tapped row, keeping its place on screen while re-parented.
    highlight->SetPosition(row->position());
    // Passing true keeps the world position. The highlight already sits at the row's position, so
    // its anchored position under the new parent must come out as zero.
    highlight->transform()->SetParent(row->transform(), true);
    ExpectRect(highlight->ScreenRect(), row->ScreenRect(), "hover on row");
    EXPECT_EQ(highlight->anchoredPosition(), Vector2(0, 0));
    // A position placed through the Transform reads back as the anchored position.
    row->transform()->SetLocalPosition({5, 60, 0});
    EXPECT_EQ(row->anchoredPosition(), Vector2(5, 60));
    // Scale on the Transform scales the rectangle on screen around its pivot.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // The centre pivot stays at (640, 360) while 400 × 300 shrinks to 200 × 150: 640 - 100 = 540
    // and 360 - 75 = 285.
    ExpectRect(panel->ScreenRect(), {540, 285, 200, 150}, "scaled panel");
}

TEST_F(RectTransformTest, ScaleWithScreenSizeModes) {
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match, w, h, expected;
    } cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2560, 1440, 2},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 720, 1280, 0.5625f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 720, 1280, 1280.0f / 720.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 720, 1280, 1},
        {CanvasScaler::ScreenMatchMode::Expand, 0, 720, 1280, 0.5625f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0, 720, 1280, 1280.0f / 720.0f},
    };
    for (auto& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.w, c.h), c.expected, 1e-4f) << c.w << " x " << c.h << " match " << c.match;
    }
    // Following the orientation, the reference turns with the screen and Expand keeps it whole on screen.
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    scaler.referenceFollowsOrientation = true;
    const struct {
        float w, h, expected;
    } turned[] = {{720, 1280, 1}, {1080, 2560, 1.5f}, {2560, 1080, 1.5f}, {1024, 768, 0.8f}, {800, 450, 0.625f}};
    for (auto& c : turned) EXPECT_NEAR(scaler.ScaleFor(c.w, c.h), c.expected, 1e-4f) << c.w << " x " << c.h;
    scaler.referenceFollowsOrientation = false;
    scaler.referenceResolution = {0, 720};
    EXPECT_FLOAT_EQ(scaler.ScaleFor(1280, 720), 1.0f);
}

// Rectangles remembered inside a cache scope are what a fresh computation gives, nested scopes do not end
// the outer one early, and a resize made after the scope closes is seen.
TEST_F(RectTransformTest, RectCacheScopeRemembersOnlyWhileOpen) {
    Screen::SetSize(1280, 720);
    RectTransform *panel = nullptr, *inner = nullptr;
    h.Build([&] {
        auto* root = UI::CreateCanvas("Canvas")->GetComponent<RectTransform>();
        panel = UI::CreateUIObject("Panel", root);
        panel->SetAnchors({0, 0}, {1, 1});
        panel->sizeDelta = {-80, -20};
        inner = UI::CreateUIObject("Inner", panel);
        inner->SetAnchors({0, 0}, {0.5f, 1});
        inner->sizeDelta = {0, 0};
    });
    // rect() is relative to the pivot. The panel is 1280 - 80 = 1200 by 720 - 20 = 700, its left
    // half is 600 × 700, and the centred pivot puts the lower-left corner at (-300, -350).
    const Rect fresh = inner->rect();
    ExpectRect(fresh, {-300, -350, 600, 700}, "half of the panel");
    {
        RectTransform::RectCacheScope outer;
        // This read has to come before the resize below, so that the scope already holds the old
        // rectangle.
        ExpectRect(inner->rect(), fresh, "first read in the scope");
        {
            RectTransform::RectCacheScope nested;
            ExpectRect(inner->rect(), fresh, "nested scope");
        }
        panel->sizeDelta = {-680, -20};  // breaks the scope's rule on purpose: the outer scope still holds
        ExpectRect(inner->rect(), fresh, "still remembered after the nested scope closed");
    }
    // The panel is now 1280 - 680 = 600 wide, so its half is 300 and starts at -150.
    ExpectRect(inner->rect(), {-150, -350, 300, 700}, "after the scope: the resize shows");
    RectTransform::RectCacheScope again;
    ExpectRect(inner->rect(), {-150, -350, 300, 700}, "a new scope starts from the current layout");
}

// The frame's layout keeps its list of elements between frames; every change that moves an element must still
// reach it on the next frame: a resize (a field, which the hierarchy does not count), an element added or moved
// under another parent after the list was made, a nested canvas switched off and on again, and a new screen size.
TEST_F(RectTransformTest, TheFrameLayoutFollowsResizesAndHierarchyChanges) {
    Screen::SetSize(1280, 720);
    RectTransform *left = nullptr, *right = nullptr, *corner = nullptr;
    Canvas* nested = nullptr;
    h.Build([&] {
        auto* root = UI::CreateCanvas("Canvas")->GetComponent<RectTransform>();
        left = UI::CreateUIObject("Left", root);
        left->sizeDelta = {200, 200};
        right = UI::CreateUIObject("Right", root);
        right->sizeDelta = {200, 200};
        right->SetAnchoredPosition({400, 0});
        nested = right->gameObject()->AddComponent<Canvas>();
        corner = UI::CreateUIObject("Corner", left);  // sits on its parent's top-right corner
        corner->SetAnchors({1, 1}, {1, 1});
        corner->sizeDelta = {10, 10};
        corner->SetAnchoredPosition({0, 0});
    });
    // Read through the Transform: the rectangle's own getters would bring it up to date themselves.
    auto cornerAt = [&] { return Vector2(corner->transform()->position()); };
    h.Step();
    EXPECT_EQ(cornerAt(), Vector2(740, 460));

    left->sizeDelta = {300, 200};
    h.Step();
    EXPECT_EQ(cornerAt(), Vector2(790, 460)) << "a resize";

    RectTransform* added = nullptr;
    h.Build([&] {
        added = UI::CreateUIObject("Added", left);
        added->SetAnchors({0, 0}, {0, 0});
        added->sizeDelta = {10, 10};
        added->SetAnchoredPosition({0, 0});
    });
    left->sizeDelta = {300, 400};
    h.Step();
    EXPECT_EQ(cornerAt(), Vector2(790, 560)) << "a resize after an element was added";
    EXPECT_EQ(Vector2(added->transform()->position()), Vector2(490, 160)) << "the added element";

    corner->transform()->SetParent(right->transform(), true);
    corner->SetAnchoredPosition({0, 0});
    h.Step();
    EXPECT_EQ(cornerAt(), Vector2(1140, 460)) << "moved under the nested canvas";
    nested->SetEnabled(false);
    right->sizeDelta = {400, 200};
    h.Step();
    EXPECT_EQ(cornerAt(), Vector2(1140, 460)) << "a disabled nested canvas is not laid out";
    nested->SetEnabled(true);
    h.Step();
    EXPECT_EQ(cornerAt(), Vector2(1240, 460)) << "enabled again: it catches up";

    h.Step(2);
    EXPECT_EQ(cornerAt(), Vector2(1240, 460)) << "nothing changed, nothing moved";
    right->SetAnchors({1, 1}, {1, 1});  // now held at the screen's top-right corner
    h.Step();
    const Vector2 before = cornerAt();
    Screen::SetSize(1280, 1024);
    h.Step();
    const Vector2 framed = cornerAt();
    EXPECT_NE(framed, before) << "a taller screen moves the top-right corner";
    EXPECT_EQ(framed, Vector2(corner->position())) << "where a fresh layout of its chain puts it";
}

// The canvas keeps the scaler it found while the hierarchy stands: one switched off, removed or added later
// still changes the scale at once.
TEST_F(RectTransformTest, ScaleFactorFollowsItsScalerSwitchedRemovedOrAdded) {
    Screen::SetSize(2560, 1440);
    Canvas* canvas = nullptr;
    h.Build([&] { canvas = UI::CreateCanvas("Canvas"); });
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "switched off";
    scaler->SetEnabled(true);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    Destroy(scaler);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "removed";
    h.Step();
    auto* added = canvas->gameObject()->AddComponent<CanvasScaler>();
    added->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    added->referenceResolution = {640, 360};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 4.0f) << "added";
}
