/*
 * Draws the tick and the cross in code and swaps them onto the row's image. DrawMark shades a
 * texture from a distance function, and each mark is kept in a static that all boxes share. Start
 * and Check both fill in missing sprites, so Check also works on a box that has not started.
 */
#include "game/simulation/CheckboxUI.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/Texture2D.h"

namespace {
constexpr int kMarkPixels = 64;

// Distance from point p to the segment a-b.
float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 ab = b - a;
    // Projects p onto the line and clamps to the ends, so strokes get round caps. The ends must
    // differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

std::shared_ptr<engine::Sprite> DrawMark(const char* name, const engine::Color& color,
                                         const std::function<float(engine::Vector2)>& distance) {
    auto texture = std::make_shared<engine::Texture2D>(kMarkPixels, kMarkPixels);
    const float half = 4.5f;  // half the stroke width, pixels
    for (int y = 0; y < kMarkPixels; ++y) {
        for (int x = 0; x < kMarkPixels; ++x) {
            // The added 0.5 samples the pixel's centre.
            const float d = distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // Opaque up to d = 4, half clear at 4.5, fully clear from 5.
            const float alpha = std::clamp(half + 0.5f - d, 0.0f, 1.0f);  // one pixel of soft edge
            texture->SetPixel(x, y, engine::Color(color.r, color.g, color.b, alpha));
        }
    }
    texture->Apply();
    auto sprite = engine::Sprite::Create(texture);
    if (sprite) sprite->name = name;
    return sprite;
}
}  // namespace

std::shared_ptr<engine::Sprite> CheckboxUI::TickSprite() {
    static const auto sprite = DrawMark("Tick", engine::Color(0.13f, 0.62f, 0.25f, 1.0f), [](engine::Vector2 p) {
        // The smaller of the two distances joins both strokes into one shape, meeting at (26, 16).
        return std::min(SegmentDistance(p, {12, 34}, {26, 16}), SegmentDistance(p, {26, 16}, {53, 50}));
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> CheckboxUI::CrossSprite() {
    static const auto sprite = DrawMark("Cross", engine::Color(0.82f, 0.16f, 0.14f, 1.0f), [](engine::Vector2 p) {
        return std::min(SegmentDistance(p, {14, 14}, {50, 50}), SegmentDistance(p, {14, 50}, {50, 14}));
    });
    return sprite;
}

void CheckboxUI::Start() {
    if (!correct) correct = TickSprite();
    if (!wrong) wrong = CrossSprite();
    if (!checbox) return;
    checbox->sprite.reset();
    // Taken once only: Check paints the box white, and a later capture would mistake that for the
    // empty colour.
    if (!emptyColorTaken_) {
        emptyColor = checbox->color;
        emptyColorTaken_ = true;
    }
}

void CheckboxUI::Check(bool val) {
    if (!correct) correct = TickSprite();
    if (!wrong) wrong = CrossSprite();
    value = val;
    if (!checbox) return;
    checbox->sprite = val ? correct : wrong;
    // White as the tint lets the mark show its own colours.
    checbox->color = engine::Color::white();
}

void CheckboxUI::Reset() {
    value = false;
    if (!checbox) return;
    // A reset before the first tick (the dialog opens before its rows ever ran) keeps the box's own colour.
    if (!emptyColorTaken_) {
        emptyColor = checbox->color;
        emptyColorTaken_ = true;
    }
    checbox->sprite.reset();
    checbox->color = emptyColor;
}

// value is false both for a cross and for an unmarked row, so only the sprite tells them apart.
bool CheckboxUI::isTick() const {
    return checbox && checbox->sprite != nullptr;
}
