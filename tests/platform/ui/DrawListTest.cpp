/*
 * Checks what the UI hands to the renderer: which items are drawn, in which order, and with what
 * geometry, texture coordinates and colours. The fixture fixes the screen at 1280 by 720 and
 * builds a canvas; a test adds widgets under it, asks the event system for a draw list, and looks
 * items up by name. Expected rectangles are in screen pixels, so they depend on that size, and a
 * test that changes it must update the layout before building the next list. The last test follows
 * the list on to the render backend.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/Screen.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace engine;
using testsupport::SceneHarness;
using testsupport::ScreenBox;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        // The screen size is set first because the canvas is laid out against it. The root is kept
        // for the tests to hang their widgets on.
        h.Build([&] { root = UI::CreateCanvas("Canvas")->GetComponent<RectTransform>(); });
    }
    // The screen size is shared by the whole process, so it is put back for tests that run later.
    void TearDown() override { Screen::Reset(); }

    UIDrawList Build() {
        UIDrawList list;
        EventSystem::current()->BuildDrawList(list);
        return list;
    }
    // Gives the first match in drawing order, or null if nothing of that name is drawn. The
    // pointer leads into the list, so a result that is kept needs a named list that outlives it.
    static const UIDrawItem* Find(const UIDrawList& list, const std::string& name) {
        for (auto& c : list.canvases)
            for (auto& item : c.items)
                if (item.name == name) return &item;
        return nullptr;
    }
    static Rect Extent(const UIDrawItem& item) {
        // The bounds start inside out, so the first vertex sets both. An item without vertices
        // would give a meaningless rectangle.
        Vector2 lo(1e30f), hi(-1e30f);
        for (auto& v : item.vertices) {
            lo = glm::min(lo, Vector2(v.position));
            hi = glm::max(hi, Vector2(v.position));
        }
        return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }
    // Area covered by the item's triangles.
    static float Area(const UIDrawItem& item) {
        float a = 0;
        // Adding 2 on the left avoids subtracting from an unsigned size, which would wrap for an
        // empty item.
        for (size_t i = 0; i + 2 < item.indices.size(); i += 3) {
            Vector2 p = Vector2(item.vertices[item.indices[i]].position);
            Vector2 q = Vector2(item.vertices[item.indices[i + 1]].position);
            Vector2 r = Vector2(item.vertices[item.indices[i + 2]].position);
            // Half the absolute cross product, so the winding does not matter: corners (0,0),
            // (100,0) and (0,100) give 5000. Overlapping triangles would count twice, so a fill
            // that draws an area double fails too.
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }

    SceneHarness h;
    RectTransform* root = nullptr;
};

}  // namespace

TEST_F(DrawListTest, ItemsComeInHierarchyOrderWithTheirScreenGeometry) {
    h.Build([&] {
        ScreenBox("Background", root, {640, 360}, {1280, 720});
        RectTransform* dialog = ScreenBox("Dialog", root, {640, 360}, {400, 300});
        RectTransform* label = UI::CreateUIObject("Title", dialog);
        label->sizeDelta = {300, 40};
        Text* t = label->gameObject()->AddComponent<Text>();
        t->text = "Day <b>3</b>";
        t->fontSize = 32;
        auto* icon = UI::CreateUIObject("Icon", dialog)->gameObject()->AddComponent<RawImage>();
        icon->texture = std::make_shared<Texture2D>(8, 8);
        icon->uvRect = {0, 0, 0.5f, 1};
    });
    UIDrawList list = Build();
    ASSERT_EQ(list.canvases.size(), 1u);
    const auto& items = list.canvases[0].items;
    std::vector<std::string> names;
    for (auto& i : items) names.push_back(i.name);
    // Parents come before their children and siblings in the order they were created, so later
    // items cover earlier ones.
    EXPECT_EQ(names, (std::vector<std::string>{"Background", "Dialog", "Title", "Icon"}));
    EXPECT_TRUE(list.canvases[0].overlay);
    // The box is centred at (640, 360), so its corner lies at 640 - 200 = 440 and 360 - 150 = 210.
    EXPECT_EQ(Extent(items[1]), Rect(440, 210, 400, 300));

    const UIDrawItem* title = Find(list, "Title");
    ASSERT_EQ(title->kind, UIDrawItem::Kind::Text);
    // The markup splits the text into two runs, "Day " and a bold "3".
    ASSERT_EQ(title->runs.size(), 2u);
    EXPECT_TRUE(title->runs[1].bold);
    EXPECT_FLOAT_EQ(title->fontSize, 32);
    const UIDrawItem* icon = Find(list, "Icon");
    ASSERT_NE(icon->texture, nullptr);
    float maxU = 0;
    for (auto& v : icon->vertices) maxU = std::max(maxU, v.uv.x);
    // The uvRect is half as wide as the texture, so the largest horizontal coordinate is 0.5.
    EXPECT_FLOAT_EQ(maxU, 0.5f);

    // At twice the resolution the same layout covers twice the pixels.
    Screen::SetSize(2560, 1440);
    EventSystem::current()->UpdateLayout();
    // The temporary list lives until the end of the full expression, long enough for Extent to
    // read the item.
    EXPECT_EQ(Extent(*Find(Build(), "Dialog")), Rect(880, 420, 800, 600));
}

TEST_F(DrawListTest, FilledImagesDrawOnlyTheirShare) {
    Image* bar = nullptr;
    Image* ring = nullptr;
    h.Build([&] {
        bar = ScreenBox("LoadingBarFill", root, {640, 100}, {400, 20})->GetComponent<Image>();
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        ring = ScreenBox("CloseFill", root, {100, 600}, {100, 100})->GetComponent<Image>();
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
    });
    // Areas of the filled part of a 100 × 100 image: radial fills sweep an angle, so the area follows the
    // rectangle's shape, not the amount.
    const float deg = Mathf::Deg2Rad;
    // Worked rows: 0.3 of a full turn is 108°, a quarter of the image (2500) plus a triangle 18°
    // wide, 1250 · tan 18° = 406, together about 2906. For Radial180, 0.6 is also 108°, but swept
    // from the middle of an edge: half the image (5000) plus a triangle 100 high and 32.5 wide,
    // about 6625.
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount, area;
    } cases[] = {
        {Image::FillMethod::Radial360, 0, 0.5f, 5000},    // bottom round to the top: the left half
        {Image::FillMethod::Radial360, 0, 0.125f, 1250},  // bottom to the lower-left corner
        {Image::FillMethod::Radial360, 1, 0.3f, 2500 + 1250 * std::tan(18 * deg)},  // right, 108° clockwise
        {Image::FillMethod::Radial180, 0, 0.6f, 2500 + 50 * (50 + 100 / std::tan(72 * deg))},
        {Image::FillMethod::Radial90, 2, 0.25f, 5000 * std::tan(22.5f * deg)},
        {Image::FillMethod::Radial90, 2, 0.5f, 5000},
        {Image::FillMethod::Vertical, 1, 0.4f, 4000},
    };
    bar->SetFillAmount(0.25f);
    for (auto& c : cases) {
        ring->fillMethod = c.method;
        // The origin is read together with the method, so both are set before the list is built.
        ring->fillOrigin = c.origin;
        ring->SetFillAmount(c.amount);
        UIDrawList list = Build();
        const UIDrawItem* r = Find(list, "CloseFill");
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(Area(*r), c.area, 0.5f) << static_cast<int>(c.method) << " from " << c.origin << " at " << c.amount;
    }
    UIDrawList list = Build();
    // A quarter of 400 is 100 pixels, kept at the left end. The bar was set before the loop, so
    // this also shows that changing the ring leaves it alone.
    EXPECT_EQ(Extent(*Find(list, "LoadingBarFill")), Rect(440, 90, 100, 20));
    // Half a circle from the bottom, clockwise, covers the left half.
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = 0;
    ring->SetFillAmount(0.5f);
    EXPECT_EQ(Extent(*Find(Build(), "CloseFill")), Rect(50, 550, 50, 100));
    ring->SetFillAmount(0);
    // An amount of zero leaves no item in the list at all, not an item without area.
    EXPECT_EQ(Find(Build(), "CloseFill"), nullptr);
}

// A 16:9 picture in a tall box (a landscape house ad on a portrait screen) and in a wide one: Fit keeps it
// whole inside the box, Cover fills the box and shows the middle of the picture, Stretch fills and squashes.
TEST_F(DrawListTest, RawImagesKeepTheirPicturesShape) {
    struct Case {
        RawImage::AspectMode mode;
        Vector2 box;
        Rect extent;  // on screen, the box centred at (640, 360)
        Vector2 uvMin, uvMax;
    };
    // The picture is 16:9. Fit in the 360 wide box gives a height of 360 · 9 / 16 = 202.5,
    // starting at 360 - 101.25 = 258.75. Cover there shows 0.5625 / 1.7778 = 0.3164 of the width,
    // 0.1582 to each side of the middle. In the wide box Cover shows half the height, from 0.25 to
    // 0.75.
    const Case cases[] = {
        {RawImage::AspectMode::Stretch, {360, 640}, {460, 40, 360, 640}, {0, 0}, {1, 1}},
        {RawImage::AspectMode::Fit, {360, 640}, {460, 258.75f, 360, 202.5f}, {0, 0}, {1, 1}},
        {RawImage::AspectMode::Cover, {360, 640}, {460, 40, 360, 640}, {0.5f - 0.1582f, 0}, {0.5f + 0.1582f, 1}},
        {RawImage::AspectMode::Fit, {1280, 360}, {320, 180, 640, 360}, {0, 0}, {1, 1}},
        {RawImage::AspectMode::Cover, {1280, 360}, {0, 180, 1280, 360}, {0, 0.25f}, {1, 0.75f}},
    };
    for (const Case& c : cases) {
        GameObject* picture = nullptr;
        h.Build([&] {
            RectTransform* rt = UI::CreateUIObject("Picture", root);
            // With both anchors in one corner, sizeDelta is the full size of the box and the
            // position is measured from that corner.
            rt->SetAnchors({0, 0}, {0, 0});
            rt->sizeDelta = c.box;
            rt->SetAnchoredPosition({640, 360});
            picture = rt->gameObject();
            auto* raw = picture->AddComponent<RawImage>();
            raw->texture = std::make_shared<Texture2D>(32, 18);
            raw->aspectMode = c.mode;
        });
        const UIDrawList list = Build();
        const UIDrawItem* item = nullptr;
        for (auto& i : list.canvases[0].items)
            if (i.name == "Picture") item = &i;
        ASSERT_NE(item, nullptr);
        const Rect e = Extent(*item);
        EXPECT_NEAR(e.x, c.extent.x, 0.01f) << static_cast<int>(c.mode) << " in " << c.box.x << "x" << c.box.y;
        EXPECT_NEAR(e.y, c.extent.y, 0.01f);
        EXPECT_NEAR(e.width, c.extent.width, 0.01f);
        EXPECT_NEAR(e.height, c.extent.height, 0.01f);
        Vector2 lo(1e30f), hi(-1e30f);
        for (auto& v : item->vertices) {
            lo = glm::min(lo, v.uv);
            hi = glm::max(hi, v.uv);
        }
        EXPECT_NEAR(lo.x, c.uvMin.x, 1e-4f);
        EXPECT_NEAR(lo.y, c.uvMin.y, 1e-4f);
        EXPECT_NEAR(hi.x, c.uvMax.x, 1e-4f);
        EXPECT_NEAR(hi.y, c.uvMax.y, 1e-4f);
        // Each round adds another object called "Picture", and the search above takes the last
        // match, so the old one is switched off before the next round.
        picture->SetActive(false);
    }
}

TEST_F(DrawListTest, ColoursCarryWidgetStateAndGroupFades) {
    Button* button = nullptr;
    CanvasGroup* fader = nullptr;
    h.Build([&] {
        RectTransform* panel = ScreenBox("Panel", root, {640, 360}, {600, 400});
        fader = panel->gameObject()->AddComponent<CanvasGroup>();
        button = testsupport::ScreenButton("Play", panel, {640, 360});
    });
    button->interactable = false;
    fader->alpha = 0.5f;
    UIDrawList list = Build();
    const UIDrawItem* play = Find(list, "Play");
    ASSERT_NE(play, nullptr);
    // A button that is not interactable is drawn in its disabled colour. The group's alpha scales
    // that colour's own alpha and does not replace it.
    EXPECT_NEAR(play->vertices[0].color.r, button->colors.disabledColor.r, 1e-4f);
    EXPECT_NEAR(play->vertices[0].color.a, button->colors.disabledColor.a * 0.5f, 1e-4f);
    EXPECT_NEAR(Find(list, "Panel")->vertices[0].color.a, 0.5f, 1e-4f);
}

TEST_F(DrawListTest, CanvasesDrawBottomFirstAndDisabledOnesAreLeftOut) {
    Canvas* dialog = nullptr;
    Canvas* nested = nullptr;
    h.Build([&] {
        dialog = UI::CreateCanvas("Dialog");
        dialog->sortingOrder = 10;
        ScreenBox("DialogBack", dialog->GetComponent<RectTransform>(), {640, 360}, {100, 100});
        root->GetComponent<Canvas>()->sortingOrder = 1;
        RectTransform* group = UI::CreateUIObject("Group", root);
        nested = group->gameObject()->AddComponent<Canvas>();
        ScreenBox("InGroup", group, {10, 10}, {10, 10});
        Canvas* world = UI::CreateCanvas("Board", RenderMode::WorldSpace);
        world->worldCamera = GameObject::Create("Cam")->AddComponent<Camera>();
    });
    UIDrawList list = Build();
    // Four canvases are enabled but three are listed: the nested one adds no entry of its own,
    // although its box is still drawn.
    ASSERT_EQ(list.canvases.size(), 3u);
    EXPECT_FALSE(list.canvases[0].overlay);  // world space first, under every overlay
    EXPECT_EQ(list.canvases[1].sortingOrder, 1);
    EXPECT_EQ(list.canvases[2].sortingOrder, 10);
    EXPECT_NE(Find(list, "InGroup"), nullptr);
    nested->SetEnabled(false);
    dialog->SetEnabled(false);
    list = Build();
    // The world canvas and the root remain. Disabling the nested canvas removes its contents
    // without removing the canvas around it.
    EXPECT_EQ(list.canvases.size(), 2u);
    EXPECT_EQ(Find(list, "InGroup"), nullptr);

    // The render world hands the same list to its backend.
    auto owned = std::make_unique<NullRenderBackend>();
    // Taken before ownership moves to the render world; afterwards the unique_ptr is empty and
    // this is the test's way to the backend.
    NullRenderBackend* backend = owned.get();
    RenderWorld::Current().SetBackend(std::move(owned));
    h.Step();
    // The count matches the list built above, with the two disabled canvases left out.
    EXPECT_EQ(backend->lastFrame.uiCanvases, 2);
}
