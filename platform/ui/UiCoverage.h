#pragma once
// UiCoverage reads back what the interface shows: every pressable element on screen (buttons, sliders,
// toggles) with its screen rectangle, whether a pointer at its centre reaches it, and which visible
// graphics are drawn over it. A layout is sound when nothing is drawn over an element that the pointer
// can reach — an ad or a label over a button is a fault; a modal dialog's backdrop over the screen behind
// it is not, since the element is then out of reach.
#include <string>
#include <vector>

#include "platform/render/Rect.h"

namespace engine {

class UiCoverage {
public:
    struct Element {
        std::string path;                    // object names from the canvas down, joined by '/'
        Rect rect;                           // screen pixels from the lower-left corner
        std::string blockedBy;               // the object a pointer at the centre reaches instead; empty: reachable
        std::vector<std::string> drawnOver;  // visible graphics drawn after it that overlap it
    };

    // The elements of the live overlay canvases, in drawing order.
    static std::vector<Element> Measure();
    // One line per element: path, x y width height, blocked-by ('-' for none), drawn-over ('-' for none, else
    // paths joined by ','), separated by tabs.
    static std::string Report();
};

}  // namespace engine
