#pragma once
// What the user interface hands the renderer each frame: one batch per canvas in drawing order, each a list
// of items in drawing order (later items on top). Geometry items are ready-made triangles (images, raw
// images, fills) in the canvas's world space — screen pixels from the lower-left corner for overlay
// canvases. Text items carry their rectangle and styled runs; the backend lays the glyphs out with its fonts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A stretch of text with one style. `color` is set where a colour tag overrides the text's own colour.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    bool operator==(const TextRun&) const = default;
};

struct UIVertex {
    Vector3 position{0};
    Vector2 uv{0};
    Color color;
};

struct UIDrawItem {
    enum class Kind { Geometry, Text };
    Kind kind = Kind::Geometry;
    std::string name;  // the object's name, for debugging and screenshots
    Matrix4x4 localToWorld{1.0f};
    Rect rect;  // the element's local rectangle

    // Geometry: triangles in world space; a null texture means plain colour.
    std::shared_ptr<Texture> texture;
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;

    // Text, laid out inside `rect` in local units and carried to the world by `localToWorld`.
    std::vector<TextRun> runs;
    Color color;
    std::string font;
    float fontSize = 14.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool wrap = true;
};

struct UICanvasBatch {
    bool overlay = true;  // screen-space: draw on top of every camera, no depth test
    int sortingOrder = 0;
    Matrix4x4 viewProjection{1.0f};  // world → clip
    std::vector<UIDrawItem> items;
};

struct UIDrawList {
    std::vector<UICanvasBatch> canvases;
    void Clear() { canvases.clear(); }
    size_t itemCount() const {
        size_t n = 0;
        for (auto& c : canvases) n += c.items.size();
        return n;
    }
};

// Implemented by the user-interface layer, which the render layer must not depend on.
class IUIDrawSource {
public:
    virtual ~IUIDrawSource() = default;
    virtual void BuildUIDrawList(UIDrawList& out) = 0;
};

}  // namespace engine
