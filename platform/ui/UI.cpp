#include "platform/ui/UI.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasScaler.h"

namespace engine {

RectTransform* UI::CreateUIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchoredPosition({0, 0});  // centred on its anchors, whatever the parent's pivot
    return rt;
}

RectTransform* UI::CreateUIObject(const std::string& name, RectTransform* parent) {
    // A null parent is passed on as a null Transform; the conversion picks the other overload.
    return CreateUIObject(name, parent ? parent->transform() : nullptr);
}

Canvas* UI::CreateCanvas(const std::string& name, RenderMode mode, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = mode;
    if (mode == RenderMode::ScreenSpaceOverlay) {
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280.0f, 720.0f};
        // Expand: the whole reference rectangle is always on screen, whatever the screen's shape; the
        // layouts anchor to its edges and grow into the spare room.
        scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
        scaler->referenceFollowsOrientation = true;
    }
    return canvas;
}

}  // namespace engine
