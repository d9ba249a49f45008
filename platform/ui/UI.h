#pragma once
// Helpers for scene builders that make interface objects.
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Transform;

class UI {
public:
    // A new object with a RectTransform under `parent` (a canvas or another interface object), centred on its
    // anchors (anchoredPosition zero).
    static RectTransform* CreateUIObject(const std::string& name, Transform* parent);
    static RectTransform* CreateUIObject(const std::string& name, RectTransform* parent);
    // A root canvas. An overlay canvas gets a CanvasScaler that scales with the screen from a 1280 × 720
    // reference (720 × 1280 on a portrait screen) so that the whole reference rectangle fits: layouts keep
    // their proportions from 800 × 450 to 2560 × 1440, at 4:3 and 21:9 too, and gain spare room at the edges.
    static Canvas* CreateCanvas(const std::string& name, RenderMode mode = RenderMode::ScreenSpaceOverlay,
                                Transform* parent = nullptr);
};

}  // namespace engine
