#pragma once
// A text label. With supportRichText its text may carry <b>, <i> and <color=…> tags (see RichText.h); the
// renderer lays the runs out in the rectangle with the named font. preferredWidth and preferredHeight are
// estimates from average glyph widths of a sans-serif face — enough to size a label or a button around it
// without a font at hand; the backend's layout is the exact one.
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans";

    Text();

    std::string text;
    std::string font = kDefaultFont;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    // The styled runs of `text` (one plain run without rich text).
    std::vector<TextRun> runs() const;
    float preferredWidth() const;
    float preferredHeight() const;

    void PopulateDraw(std::vector<UIDrawItem>& out, float groupAlpha) override;
};

}  // namespace engine
