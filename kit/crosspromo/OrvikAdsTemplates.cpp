/*
 * Builds the ad templates in code instead of loading them from assets. RegisterAll gives the
 * resource registry one builder per ad kind and orientation, under the path PathOf makes. A
 * builder receives an empty root object, turns it into a scaled canvas, adds the kind's view
 * component and lays out the parts with the Box and Node helpers. It stores the parts that change
 * from ad to ad in the view's fields; the texts written here are placeholders. Creation order
 * matters throughout, since later siblings are drawn over earlier ones.
 */
#include "kit/crosspromo/OrvikAdsTemplates.h"

#include <cmath>
#include <memory>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsBanner.h"
#include "kit/crosspromo/OrvikAdsIcon.h"
#include "kit/crosspromo/OrvikAdsInterstitial.h"
#include "kit/crosspromo/OrvikAdsInterstitialVideo.h"
#include "kit/crosspromo/OrvikAdsNative.h"
#include "kit/crosspromo/OrvikAdsNativeVideo.h"
#include "kit/crosspromo/OrvikAdsVideo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/video/VideoPlayer.h"

namespace OrvikInteractive::OrvikAds {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// ---- Palette and sizes (canvas units of a 1280 × 720 landscape or 720 × 1280 portrait reference) ----
constexpr Color kCard{0.97f, 0.97f, 0.98f, 1.0f};
constexpr Color kStrip{0.11f, 0.12f, 0.16f, 0.96f};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.88f};
constexpr Color kDim{0.26f, 0.26f, 0.29f, 1.0f};
// A landscape picture covering a portrait screen is magnified well over twice: its cut-off lettering would
// compete with the picture in front unless it is nearly dark.
constexpr Color kDeepDim{0.11f, 0.11f, 0.13f, 1.0f};
constexpr Color kInk{0.12f, 0.12f, 0.14f, 1.0f};
// White, and so also the default tint of Picture, where it leaves the colours as they are.
constexpr Color kPaper{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kMuted{0.45f, 0.46f, 0.50f, 1.0f};
constexpr Color kInstall{0.13f, 0.70f, 0.35f, 1.0f};
constexpr Color kGold{1.0f, 0.76f, 0.10f, 1.0f};
constexpr Color kStarBack{0.78f, 0.78f, 0.80f, 1.0f};
constexpr Color kCloseDisc{0.10f, 0.10f, 0.12f, 0.85f};
// The full size serves the interstitial video, while BuildVideo halves both numbers to 640 × 360.
// Keep them even and at 16:9, the shape of the picture areas.
constexpr int kVideoTextureWidth = 1280;
constexpr int kVideoTextureHeight = 720;
constexpr int kNativeVideoTextureWidth = 640;
constexpr int kNativeVideoTextureHeight = 360;

// ---- Procedural sprites: five rating stars, a disc and a ring, drawn once per process ----

bool InsideStar(float x, float y, float cx, float cy, float outer, float inner) {
    // Point in a five-pointed star: the polygon of alternating outer and inner vertices, tested by the
    // crossing rule.
    constexpr float kPi = 3.14159265f;
    // Five outer tips and the five inner corners between them, in order around the centre.
    Vector2 points[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees and moves 36 degrees per vertex: tip 0 at 90, inner corner 1 at
        // 126, tip 2 at 162, and so on.
        const float angle = kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float radius = i % 2 == 0 ? outer : inner;
        points[i] = Vector2(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    bool inside = false;
    // `j` trails `i` by one and starts at 9, so the edge that closes the polygon from the last
    // vertex to the first is tested too.
    for (int i = 0, j = 9; i < 10; j = i++) {
        const Vector2& a = points[i];
        const Vector2& b = points[j];
        // The first test passes only when the edge's ends lie on different sides of `y`, so `b.y -
        // a.y` is not zero in the division. Each edge crossed to the right of the point flips the
        // result, and an odd number of crossings means inside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Draws a white shape whose alpha is the share of each pixel that `coverage` reports as filled, so
// the Image using it decides the colour. `coverage` takes positions in pixels and should return 0
// to 1.
std::shared_ptr<engine::Sprite> MakeSprite(int width, int height, const std::function<float(float, float)>& coverage,
                                           const char* name) {
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    texture->name = name;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four samples per pixel keep the edges smooth.
            float covered = 0.0f;
            // The samples sit at offsets 0.25 and 0.75 in both directions: `s % 2` picks the
            // column and `s / 2` the row.
            for (int s = 0; s < 4; ++s)
                covered += coverage(static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2),
                                    static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2));
            // With three of the four samples inside the shape, the pixel gets an alpha of 0.75.
            texture->SetPixel(x, y, Color(1, 1, 1, covered / 4.0f));
        }
    }
    texture->Apply();
    auto sprite = engine::Sprite::Create(texture);
    // A null result from Create is passed on to the caller, so only the naming is guarded.
    if (sprite) sprite->name = name;
    return sprite;
}

// The static is drawn at the first call and shared by every template after that. The texture is
// five cells of 32 pixels side by side.
std::shared_ptr<engine::Sprite> StarsSprite() {
    static std::shared_ptr<engine::Sprite> sprite = MakeSprite(
        160, 32,
        [](float x, float y) {
            // Picks the cell first, so each sample is tested against one star only. For x = 70 the
            // cell is 2 and its centre lies at 16 + 64 = 80. The outer radius of 15 stays within
            // the cell's half width of 16, so neighbouring stars do not touch.
            const int star = static_cast<int>(x / 32.0f);
            return InsideStar(x, y, 16.0f + 32.0f * static_cast<float>(star), 15.0f, 15.0f, 6.2f) ? 1.0f : 0.0f;
        },
        "OrvikAdsStars");
    return sprite;
}

std::shared_ptr<engine::Sprite> DiscSprite() {
    // A radius of 31 in a half width of 32 leaves one pixel free around the disc for its smoothed
    // edge.
    static std::shared_ptr<engine::Sprite> sprite = MakeSprite(
        64, 64, [](float x, float y) { return std::hypot(x - 32.0f, y - 32.0f) <= 31.0f ? 1.0f : 0.0f; },
        "OrvikAdsDisc");
    return sprite;
}

// A band 5 pixels wide, from radius 26 to 31. Its outer edge matches the disc's, so a ring
// stretched over a disc of the same size runs along the rim.
std::shared_ptr<engine::Sprite> RingSprite() {
    static std::shared_ptr<engine::Sprite> sprite = MakeSprite(
        64, 64,
        [](float x, float y) {
            const float d = std::hypot(x - 32.0f, y - 32.0f);
            return d <= 31.0f && d >= 26.0f ? 1.0f : 0.0f;
        },
        "OrvikAdsRing");
    return sprite;
}

// ---- Layout helpers ----

struct Box {
    // Anchors are fractions of the parent and the pivot is a fraction of the box itself; position
    // and size are in canvas units.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f, 0.0f};
    // With equal anchors this is the box's own size. With anchors apart it is added to the span
    // between them: a width of -480 on a bar 1280 wide gives 800, and 0 gives the full span.
    Vector2 size{100.0f, 100.0f};
};

// A box of fixed size tied to one point of the parent. The pivot says which point of the box lands
// on the anchor plus the position.
Box At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    return Box{anchor, anchor, pivot, position, size};
}

// The defaults fill the span between the anchors exactly; a negative `sizeDelta` leaves margins.
Box Stretch(Vector2 anchorMin, Vector2 anchorMax, Vector2 position = {0, 0}, Vector2 sizeDelta = {0, 0}) {
    return Box{anchorMin, anchorMax, {0.5f, 0.5f}, position, sizeDelta};
}

// Creates a child and applies the box. The position is set last because it is measured from the
// anchors and the pivot.
RectTransform* Node(engine::Transform* parent, const char* name, const Box& box) {
    RectTransform* rect = engine::UI::CreateUIObject(name, parent);
    rect->anchorMin = box.anchorMin;
    rect->anchorMax = box.anchorMax;
    rect->pivot = box.pivot;
    rect->sizeDelta = box.size;
    rect->SetAnchoredPosition(box.position);
    return rect;
}

RectTransform* Node(RectTransform* parent, const char* name, const Box& box) {
    return Node(parent->transform(), name, box);
}

// Adds the image to an existing node, where Label and Picture create their own. A null sprite
// gives a plain rectangle. Decoration should pass false for `raycastTarget`, or it would take taps
// meant for the button under it.
engine::Image* Panel(RectTransform* rect, const Color& color, std::shared_ptr<engine::Sprite> sprite = nullptr,
                     bool raycastTarget = true) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    image->raycastTarget = raycastTarget;
    return image;
}

engine::Text* Label(RectTransform* parent, const char* name, const Box& box, const char* text, int fontSize,
                    const Color& color, engine::TextAnchor alignment,
                    engine::FontStyle style = engine::FontStyle::Normal) {
    auto* label = Node(parent, name, box)->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->fontStyle = style;
    // Labels often lie on top of buttons, so they must let the pointer through.
    label->raycastTarget = false;
    return label;
}

// Creates the node without a texture: the builder assigns a video target, or the picture waits for
// one to be set when an ad is shown.
engine::RawImage* Picture(RectTransform* parent, const char* name, const Box& box, const Color& tint = kPaper) {
    auto* picture = Node(parent, name, box)->gameObject()->AddComponent<engine::RawImage>();
    picture->color = tint;
    picture->raycastTarget = false;
    return picture;
}

engine::Button* PushButton(RectTransform* parent, const char* name, const Box& box, const Color& color,
                           const char* caption, int fontSize, std::shared_ptr<engine::Sprite> sprite = nullptr) {
    RectTransform* rect = Node(parent, name, box);
    engine::Image* background = Panel(rect, color, std::move(sprite));
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    // The background is the graphic the button acts on; Panel leaves it as a pointer target, which
    // the button needs to be pressed.
    button->targetGraphic = background;
    // An empty caption creates no label. CloseButton uses this to add its own label after the
    // ring.
    if (caption && *caption)
        Label(rect, "Text", Stretch({0, 0}, {1, 1}), caption, fontSize, kPaper, engine::TextAnchor::MiddleCenter,
              engine::FontStyle::Bold);
    return button;
}

// Pointers to the two parts that change with a game's rating; the components belong to their
// nodes, not to this struct.
struct Rating {
    engine::Image* fill = nullptr;
    engine::Text* value = nullptr;
};

// Five stars (grey behind, gold filled from the left by the rating) and the count beside them.
Rating Stars(RectTransform* parent, const Box& box, int fontSize, const Color& countColor) {
    RectTransform* stars = Node(parent, "RateStars", box);
    Panel(stars, kStarBack, StarsSprite(), false);
    // The gold copy lies exactly over the grey one, so cutting it off at the right uncovers the
    // grey stars beneath.
    RectTransform* fillRect = Node(stars, "RateStarsFill", Stretch({0, 0}, {1, 1}));
    engine::Image* fill = Panel(fillRect, kGold, StarsSprite(), false);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    // A placeholder: 0.9 of five stars shows four and a half in gold.
    fill->SetFillAmount(0.9f);
    // Anchored to the right edge with its pivot at the left, so the text begins 8 units past the
    // stars, outside their box. Leave about 98 units free to the right when placing the stars.
    engine::Text* value = Label(stars, "RateStarsValue", At({1.0f, 0.5f}, {8.0f, 0.0f}, {90.0f, box.size.y}, {0, 0.5f}),
                                "(10.0K)", fontSize, countColor, engine::TextAnchor::MiddleLeft);
    return {fill, value};
}

// A round close button, optionally with a ring that fills around it; the caption is drawn last, on top.
engine::Button* CloseButton(RectTransform* parent, const Box& box, engine::Image** fillOut) {
    engine::Button* button = PushButton(parent, "CloseBtn", box, kCloseDisc, "", 0, DiscSprite());
    RectTransform* rect = button->gameObject()->GetComponent<RectTransform>();
    // Callers without a countdown around the button pass null and get a plain disc.
    if (fillOut) {
        engine::Image* fill = Panel(Node(rect, "CloseFill", Stretch({0, 0}, {1, 1})), kPaper, RingSprite(), false);
        fill->type = engine::Image::Type::Filled;
        fill->fillMethod = engine::Image::FillMethod::Radial360;
        fill->fillOrigin = 2;  // from the top
        fill->fillClockwise = true;
        // Starts empty; the caller receives the image and keeps it for the view to fill.
        fill->SetFillAmount(0.0f);
        *fillOut = fill;
    }
    // The letter scales with the button: 28 for a height of 64 and 16 for a height of 36.
    Label(rect, "Text", Stretch({0, 0}, {1, 1}), "X", static_cast<int>(box.size.y * 0.45f), kPaper,
          engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    return button;
}

// The root of every template: an overlay canvas above the game, scaled from the orientation's reference.
RectTransform* CanvasRoot(GameObject& root, bool portrait, int sortingOrder) {
    auto* rect = root.AddComponent<RectTransform>();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    // The builders pass 40 to 45 for the small kinds and 100 or 101 for the full-screen ones, so
    // an interstitial covers every other ad.
    canvas->sortingOrder = sortingOrder;
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // All sizes in the builders are written for these two references; changing one means checking
    // each layout of that orientation.
    scaler->referenceResolution = portrait ? Vector2(720.0f, 1280.0f) : Vector2(1280.0f, 720.0f);
    // The same fit as the kit's screens, so an ad keeps its place beside the menu on every screen shape.
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    return rect;
}

// The player draws into an off-screen texture, and the builder puts the returned target on the
// pictures that should show the clip.
std::shared_ptr<engine::RenderTexture> AttachPlayer(GameObject& root, int width, int height) {
    auto* player = root.AddComponent<engine::VideoPlayer>();
    auto target = std::make_shared<engine::RenderTexture>(width, height);
    target->name = "OrvikAdsVideoTarget";
    player->targetTexture = target;
    // Nothing plays when the template is instantiated; playback has to be started explicitly.
    player->playOnAwake = false;
    return target;
}

// ---- The seven kinds ----

void BuildIcon(GameObject& root, bool portrait) {
    RectTransform* canvas = CanvasRoot(root, portrait, 40);
    auto* view = root.AddComponent<OrvikAdsIcon>();
    // A tile at the upper left, below where a menu puts its title.
    const Vector2 tileSize = portrait ? Vector2(170, 218) : Vector2(150, 196);
    RectTransform* tile =
        Node(canvas, "IconTile", At({0, 1}, portrait ? Vector2(24, -180) : Vector2(24, -110), tileSize, {0, 1}));
    engine::Image* tileImage = Panel(tile, kCard);
    // The button sits on the tile itself, so a tap anywhere on it counts, including on the icon
    // and the texts, which let the pointer through.
    auto* download = tile->gameObject()->AddComponent<engine::Button>();
    download->targetGraphic = tileImage;
    // Leaves 10 units on each side. In landscape the icon is 130 high and ends 140 below the top
    // of a 196 tile, leaving 56 units for the name and the stars, whose upper edge is at 54.
    const float iconSize = tileSize.x - 20.0f;
    view->Components.Icon = Picture(tile, "Icon", At({0.5f, 1}, {0, -10}, {iconSize, iconSize}, {0.5f, 1}));
    view->Components.Name = Label(tile, "Name", At({0.5f, 0}, {0, 30}, {tileSize.x - 12, 24}, {0.5f, 0}), "Game",
                                  portrait ? 17 : 15, kInk, engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    Rating rating = Stars(tile, At({0, 0}, {8, 8}, {80, 16}, {0, 0}), 11, kMuted);
    view->Components.RateStarsFill = rating.fill;
    view->Components.RateStarsValue = rating.value;
    Label(tile, "AdBadge", At({1, 1}, {-4, -4}, {26, 16}, {1, 1}), "AD", 10, kMuted, engine::TextAnchor::UpperRight,
          engine::FontStyle::Bold);
    view->Components.DownloadBtn = download;
}

void BuildBanner(GameObject& root, bool portrait) {
    RectTransform* canvas = CanvasRoot(root, portrait, 45);
    auto* view = root.AddComponent<OrvikAdsBanner>();
    const float height = portrait ? 120.0f : 96.0f;
    // The anchors span the bottom edge and the width is 0, so the strip is as wide as the canvas
    // on any screen shape.
    RectTransform* strip = Node(canvas, "BannerStrip", Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, height}});
    Panel(strip, kStrip);
    const float iconSize = height - 20.0f;
    view->Components.Icon = Picture(strip, "Icon", At({0, 0.5f}, {12, 0}, {iconSize, iconSize}, {0, 0.5f}));
    // The icon's left margin of 12, the icon, and a gap of 14: 102 in landscape and 126 in
    // portrait.
    const float textLeft = iconSize + 26.0f;
    // The width takes off the left offset and 200 more, so the text ends 200 units before the
    // strip's right edge, where the buttons are.
    view->Components.Name =
        Label(strip, "Name", Box{{0, 1}, {1, 1}, {0, 1}, {textLeft, -10}, {-(textLeft + 200), 28}}, "Game",
              portrait ? 22 : 20, kPaper, engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    view->Components.PromoText =
        Label(strip, "PromoText", Box{{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {textLeft, -4}, {-(textLeft + 200), 24}}, "",
              portrait ? 17 : 15, Color(0.85f, 0.86f, 0.9f, 1), engine::TextAnchor::MiddleLeft);
    Rating rating = Stars(strip, At({0, 0}, {textLeft, 10}, {90, 18}, {0, 0}), 13, Color(0.8f, 0.8f, 0.85f, 1));
    view->Components.RateStarsFill = rating.fill;
    view->Components.RateStarsValue = rating.value;
    // The offset of 56 leaves room for the close button, which takes 10 + 36 = 46 units at the
    // right edge, and a gap of 10.
    view->Components.DownloadBtn =
        PushButton(strip, "DownloadBtn", At({1, 0.5f}, {-56, 0}, {portrait ? 150.0f : 140.0f, height - 40}, {1, 0.5f}),
                   kInstall, "INSTALL", portrait ? 20 : 18);
    // Close: a small cross at the strip's right edge, above the install button.
    engine::Button* close = CloseButton(strip, At({1, 0.5f}, {-10, 0}, {36, 36}, {1, 0.5f}), nullptr);
    // The listener is bound to the view on this same root, so the button works without the view
    // having to connect it.
    close->onClick.AddListener(view, &OrvikAdsBanner::CloseInterstitial);
    view->Components.CloseBtn = close;
}

// Info bar of the full-screen kinds: icon, name, promo line, stars and the install button.
void InfoBar(RectTransform* canvas, OrvikAdData& components, bool portrait) {
    const float height = portrait ? 300.0f : 150.0f;
    RectTransform* bar = Node(canvas, "InfoBar", Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, height}});
    Panel(bar, kStrip);
    const float iconSize = portrait ? 120.0f : 110.0f;
    // Portrait stacks the texts above an install button of nearly full width; landscape puts the
    // button at the right, beside them. Both branches fill the same components, so the views need
    // not know the orientation.
    if (portrait) {
        components.Icon = Picture(bar, "Icon", At({0, 1}, {28, -24}, {iconSize, iconSize}, {0, 1}));
        // The left offset is 28 + 120 + 20, for the margin, the icon and the gap. The width of
        // -196 takes off that offset and a right margin of 28.
        components.Name = Label(bar, "Name", Box{{0, 1}, {1, 1}, {0, 1}, {168, -28}, {-196, 40}}, "Game", 30, kPaper,
                                engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
        Rating rating = Stars(bar, At({0, 1}, {168, -80}, {110, 22}, {0, 1}), 16, Color(0.8f, 0.8f, 0.85f, 1));
        components.RateStarsFill = rating.fill;
        components.RateStarsValue = rating.value;
        components.PromoText = Label(bar, "PromoText", Box{{0, 1}, {1, 1}, {0, 1}, {28, -160}, {-56, 40}}, "", 22,
                                     Color(0.85f, 0.86f, 0.9f, 1), engine::TextAnchor::MiddleLeft);
        components.DownloadBtn =
            PushButton(bar, "DownloadBtn", Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 28}, {-56, 76}}, kInstall, "INSTALL", 28);
    } else {
        components.Icon = Picture(bar, "Icon", At({0, 0.5f}, {24, 0}, {iconSize, iconSize}, {0, 0.5f}));
        // Starts at 24 + 110 + 20 = 154 and ends 326 units before the right edge, which leaves 34
        // units before the install button, whose left edge is at 292.
        components.Name = Label(bar, "Name", Box{{0, 1}, {1, 1}, {0, 1}, {154, -18}, {-480, 36}}, "Game", 28, kPaper,
                                engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
        components.PromoText = Label(bar, "PromoText", Box{{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {154, -2}, {-480, 30}}, "",
                                     20, Color(0.85f, 0.86f, 0.9f, 1), engine::TextAnchor::MiddleLeft);
        Rating rating = Stars(bar, At({0, 0}, {154, 22}, {110, 22}, {0, 0}), 16, Color(0.8f, 0.8f, 0.85f, 1));
        components.RateStarsFill = rating.fill;
        components.RateStarsValue = rating.value;
        components.DownloadBtn =
            PushButton(bar, "DownloadBtn", At({1, 0.5f}, {-32, 0}, {260, 84}, {1, 0.5f}), kInstall, "INSTALL", 30);
    }
}

// The full-screen picture area of the interstitial kinds: a dimmed copy filling the screen behind the
// picture itself. The shade takes every pointer so nothing of the game reacts under the ad.
void Backdrop(RectTransform* canvas, OrvikAdData& components, bool portrait) {
    // Created first so that it lies behind everything else. It keeps the default `raycastTarget`,
    // which is what stops the pointer; the pictures above it let the pointer through.
    Panel(Node(canvas, "Shade", Stretch({0, 0}, {1, 1})), kShade);
    // The catalogue's pictures are made for one screen shape: the copy covers the screen (its overhang cut
    // off) and the picture keeps its shape inside its place, so neither is squashed on another shape.
    components.AdBG = Picture(canvas, "AdBG", Stretch({0, 0}, {1, 1}), portrait ? kDeepDim : kDim);
    components.AdBG->aspectMode = engine::RawImage::AspectMode::Cover;
    // Both sizes are 16:9, the same shape as the video target, so a clip fills the area without
    // bars.
    const Vector2 size = portrait ? Vector2(720, 405) : Vector2(1040, 585);
    // Raised above the middle because the info bar takes the bottom of the screen.
    const Vector2 position = portrait ? Vector2(0, 120) : Vector2(0, 60);
    components.AdImage = Picture(canvas, "AdImage", At({0.5f, 0.5f}, position, size));
    components.AdImage->aspectMode = engine::RawImage::AspectMode::Fit;
}

void BuildInterstitial(GameObject& root, bool portrait) {
    RectTransform* canvas = CanvasRoot(root, portrait, 100);
    auto* view = root.AddComponent<OrvikAdsInterstitial>();
    // The backdrop must come before the info bar, the badge and the close button, or its
    // full-screen layers would cover them.
    Backdrop(canvas, view->Components, portrait);
    InfoBar(canvas, view->Components, portrait);
    Label(canvas, "AdBadge", At({0, 1}, {20, -16}, {60, 24}, {0, 1}), "AD", 16, kPaper, engine::TextAnchor::UpperLeft,
          engine::FontStyle::Bold);
    engine::Image* fill = nullptr;
    // This kind has its ring around the close button itself, and the view reaches it through
    // CloseFill.
    view->Components.CloseBtn = CloseButton(canvas, At({1, 1}, {-24, -24}, {64, 64}, {1, 1}), &fill);
    view->Components.CloseFill = fill;
}

void BuildInterstitialVideo(GameObject& root, bool portrait) {
    RectTransform* canvas = CanvasRoot(root, portrait, 101);
    auto target = AttachPlayer(root, kVideoTextureWidth, kVideoTextureHeight);
    auto* view = root.AddComponent<OrvikAdsInterstitialVideo>();
    Backdrop(canvas, view->Components, portrait);
    // The backdrop and the picture share one render target, so both show the same frame from a
    // single player.
    view->Components.AdBG->texture = target;
    view->Components.AdImage->texture = target;
    InfoBar(canvas, view->Components, portrait);

    // Countdown: the remaining seconds inside a ring that empties as the clip plays.
    RectTransform* countdown = Node(canvas, "Countdown", At({0, 1}, {24, -24}, {64, 64}, {0, 1}));
    Panel(countdown, kCloseDisc, DiscSprite(), false);
    engine::Image* ring = Panel(Node(countdown, "CloseFill", Stretch({0, 0}, {1, 1})), kGold, RingSprite(), false);
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillOrigin = 2;
    // Starts full, unlike the ring of CloseButton, because this one empties as time runs out.
    ring->SetFillAmount(1.0f);
    // For this kind CloseFill is the countdown ring at the upper left; the close button below is
    // built without one.
    view->Components.CloseFill = ring;
    view->VideoTimer = Label(countdown, "VideoTimer", Stretch({0, 0}, {1, 1}), "", 26, kPaper,
                             engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold);

    view->Components.CloseBtn = CloseButton(canvas, At({1, 1}, {-24, -24}, {64, 64}, {1, 1}), nullptr);

    // The loader and the replay button are children of the picture, so they stay within its area
    // wherever it is placed.
    RectTransform* imageRect = view->Components.AdImage->rectTransform();
    RectTransform* loader = Node(imageRect, "LoaderPanel", Stretch({0, 0}, {1, 1}));
    Panel(loader, Color(0, 0, 0, 0.6f), nullptr, false);
    Label(loader, "Text", Stretch({0, 0}, {1, 1}), "Loading...", 30, kPaper, engine::TextAnchor::MiddleCenter);
    view->LoaderPanel = loader->gameObject();

    engine::Button* replay = PushButton(imageRect, "ReplayButton", At({0.5f, 0.5f}, {0, 0}, {220, 72}),
                                        Color(0.1f, 0.1f, 0.12f, 0.85f), "REPLAY", 28);
    replay->onClick.AddListener(view, &OrvikAdsInterstitialVideo::ReplayVideo);
    view->ReplayButton = replay->gameObject();
    // Hidden in the template, so a new ad starts without it until the view turns it on.
    replay->gameObject()->SetActive(false);
}

void BuildVideo(GameObject& root, bool portrait) {
    RectTransform* canvas = CanvasRoot(root, portrait, 44);
    auto target = AttachPlayer(root, kVideoTextureWidth / 2, kVideoTextureHeight / 2);
    auto* view = root.AddComponent<OrvikAdsVideo>();
    // A framed clip at the right edge (landscape) or above the bottom edge (portrait), tappable as a whole.
    // In portrait it keeps below 464 units from the bottom, where the menu's column ends, and above the banners.
    const Vector2 size = portrait ? Vector2(480, 270 + 44) : Vector2(400, 225 + 40);
    // In portrait the frame starts 140 units from the bottom, 20 above a banner of 120, and is 314
    // high, so it ends at 454, just under the 464 limit.
    RectTransform* frame = portrait ? Node(canvas, "VideoFrame", At({0.5f, 0}, {0, 140}, size, {0.5f, 0}))
                                    : Node(canvas, "VideoFrame", At({1, 0.5f}, {-24, -40}, size, {1, 0.5f}));
    engine::Image* frameImage = Panel(frame, kStrip);
    auto* button = frame->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = frameImage;
    // Must equal the amount added to the height in `size` above, 44 or 40, since the picture's
    // height is worked out from what the caption leaves.
    const float captionHeight = portrait ? 44.0f : 40.0f;
    // Inset by 4 units at the top and the sides. In landscape this gives 392 × 221, close enough
    // to 16:9 that the clip fits with hardly any border.
    engine::RawImage* picture =
        Picture(frame, "Video", Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {-8, size.y - captionHeight - 4}});
    picture->texture = target;
    picture->aspectMode = engine::RawImage::AspectMode::Fit;
    // Shifted and narrowed to keep clear of the badge: in a frame 400 wide the name runs from 6 to
    // 334, and the badge begins at 350.
    view->AppName = Label(frame, "AppName", Box{{0, 0}, {1, 0}, {0.5f, 0}, {-30, 0}, {-72, captionHeight}}, "Game",
                          portrait ? 20 : 18, kPaper, engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    Label(frame, "AdBadge", At({1, 0}, {-10, 0}, {40, captionHeight}, {1, 0}), "AD", 14, Color(0.8f, 0.8f, 0.85f, 1),
          engine::TextAnchor::MiddleRight, engine::FontStyle::Bold);
    view->VideoObject = frame;
}

void NativeCard(RectTransform* canvas, OrvikAdData& components, bool portrait, RectTransform** cardOut,
                RectTransform** pictureOut) {
    // A card centred in the lower half, for screens that leave room for it (the loading screen).
    const Vector2 size = portrait ? Vector2(620, 560) : Vector2(560, 420);
    // Shared by both native kinds. The card and its picture area are handed back through the last
    // two arguments, which must not be null.
    RectTransform* card =
        Node(canvas, "NativeCard", At({0.5f, 0.5f}, portrait ? Vector2(0, -260) : Vector2(0, -40), size));
    Panel(card, kCard);
    const float pictureHeight = portrait ? 330.0f : 270.0f;
    // The picture fills its band of the card, its shape kept (a little of its top and bottom cut off), with
    // the badge over it.
    components.AdImage = Picture(card, "AdImage", Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, pictureHeight}});
    components.AdImage->aspectMode = engine::RawImage::AspectMode::Cover;
    const float iconSize = portrait ? 96.0f : 80.0f;
    components.Icon = Picture(card, "Icon", At({0, 0}, {14, 14}, {iconSize, iconSize}, {0, 0}));
    const float textLeft = iconSize + 28.0f;
    // Measured down from the card's top: a margin of 10, the picture, and a gap of 6, which gives
    // -346 in portrait and -286 in landscape.
    const float infoTop = -(pictureHeight + 16.0f);
    components.Name = Label(card, "Name", Box{{0, 1}, {1, 1}, {0, 1}, {textLeft, infoTop}, {-(textLeft + 150), 28}},
                            "Game", portrait ? 24 : 20, kInk, engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    // Begins 32 units under the name's top and is 48 high, aligned to the top so that a short text
    // stays close to the name.
    components.PromoText =
        Label(card, "PromoText", Box{{0, 1}, {1, 1}, {0, 1}, {textLeft, infoTop - 32}, {-(textLeft + 150), 48}}, "",
              portrait ? 18 : 15, kMuted, engine::TextAnchor::UpperLeft);
    Rating rating = Stars(card, At({0, 0}, {textLeft, 16}, {90, 18}, {0, 0}), 13, kMuted);
    components.RateStarsFill = rating.fill;
    components.RateStarsValue = rating.value;
    components.DownloadBtn = PushButton(
        card, "DownloadBtn", At({1, 0}, {-14, 14}, {portrait ? 150.0f : 130.0f, portrait ? 64.0f : 52.0f}, {1, 0}),
        kInstall, "INSTALL", portrait ? 22 : 18);
    // Created after the picture, so it is drawn over the picture's upper left corner.
    Label(card, "AdBadge", At({0, 1}, {16, -14}, {40, 20}, {0, 1}), "AD", 13, kPaper, engine::TextAnchor::UpperLeft,
          engine::FontStyle::Bold);
    *cardOut = card;
    *pictureOut = components.AdImage->rectTransform();
}

void BuildNative(GameObject& root, bool portrait) {
    RectTransform* canvas = CanvasRoot(root, portrait, 42);
    auto* view = root.AddComponent<OrvikAdsNative>();
    RectTransform* card = nullptr;
    RectTransform* picture = nullptr;
    NativeCard(canvas, view->Components, portrait, &card, &picture);
    // The view gets the card and not the root, since the root is the canvas that covers the
    // screen.
    view->NativeObject = card;
}

void BuildNativeVideo(GameObject& root, bool portrait) {
    RectTransform* canvas = CanvasRoot(root, portrait, 42);
    auto target = AttachPlayer(root, kNativeVideoTextureWidth, kNativeVideoTextureHeight);
    auto* view = root.AddComponent<OrvikAdsNativeVideo>();
    RectTransform* card = nullptr;
    RectTransform* picture = nullptr;
    NativeCard(canvas, view->Components, portrait, &card, &picture);
    // The slot that holds a still picture in the plain native kind shows the player's frames here.
    view->Components.AdImage->texture = target;
    // Placed inside the picture, so the loading shade leaves the card's name, text and button
    // readable.
    RectTransform* loader = Node(picture, "LoaderPanel", Stretch({0, 0}, {1, 1}));
    Panel(loader, Color(0, 0, 0, 0.55f), nullptr, false);
    Label(loader, "Text", Stretch({0, 0}, {1, 1}), "Loading...", 24, kPaper, engine::TextAnchor::MiddleCenter);
    view->LoaderPanel = loader->gameObject();
    view->NativeObject = card;
}

// One row of the table below: the last part of the template path, and the function that fills a
// root for the given orientation.
struct Kind {
    const char* name;
    void (*build)(GameObject&, bool);
};

// A new kind needs only a builder and a row here; RegisterAll then covers both orientations. The
// names become part of the paths, so code that instantiates a template must use the same spelling.
constexpr Kind kKinds[] = {
    {"IconAd", BuildIcon},
    {"BannerAd", BuildBanner},
    {"InterstitialAd", BuildInterstitial},
    {"InterstitialVideoAd", BuildInterstitialVideo},
    {"NativeAd", BuildNative},
    {"NativeVideoAd", BuildNativeVideo},
    {"VideoAd", BuildVideo},
};

}  // namespace

// No separator is put between the folder and the orientation, so the folder constant has to end
// with its own.
std::string OrvikAdsTemplates::PathOf(const char* orientation, const char* name) {
    return std::string(OrvikAds::kTemplateFolder) + orientation + "/" + name;
}

// Registers seven kinds in two orientations, 14 paths in all. Only the builders are stored here;
// no objects are created until one of them runs.
void OrvikAdsTemplates::RegisterAll() {
    for (const Kind& kind : kKinds) {
        for (const bool portrait : {false, true}) {
            const std::string path = PathOf(portrait ? kPortrait : kLandscape, kind.name);
            // A path that already has a template keeps it, so a second call changes nothing and a
            // template registered earlier under the same path takes precedence.
            if (engine::Resources::HasTemplate(path)) continue;
            auto build = kind.build;
            // Captured by value because the function outlives this loop, and `portrait` ends with
            // each pass.
            engine::Resources::RegisterTemplate(path, [build, portrait](GameObject& root) { build(root, portrait); });
        }
    }
}

}  // namespace OrvikInteractive::OrvikAds
