#pragma once
// AlertPresenter draws the services layer's native alerts (AlertDialogs) in the window: the oldest open alert
// as a panel with its title, message and buttons over a dimmed, click-catching backdrop, on an overlay canvas
// above every game layer and kept across scene loads. A button press answers the alert through
// AlertDialogs::Press; the next open alert, if any, then takes the panel. The share sheet (copy the text and
// link to the clipboard, or cancel) and the store's in-app review prompt are shown the same way.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class GameObject;
class RectTransform;

class AlertPresenter : public Component {
public:
    static constexpr const char* kCanvasName = "AlertPresenter";
    // Above the game's layers, dialogs and house ads; under the fader, which only passes over briefly.
    static constexpr int kSortingOrder = 29000;

    static constexpr const char* kShareTitle = "Share";
    static constexpr const char* kShareConfirm = "Copy and Share";
    static constexpr const char* kShareCancel = "Cancel";
    static constexpr const char* kReviewTitle = "Rate this game";
    static constexpr const char* kReviewMessage = "The store's review prompt: how many stars would you give it?";
    static constexpr const char* kReviewRate = "5 Stars";
    static constexpr const char* kReviewLater = "Not Now";

    static AlertPresenter* Create();

    void Update() override;
    void OnDestroy() override;

    // The panel of the alert on screen; null while none is open.
    RectTransform* panel() const { return panel_.get(); }

private:
    void PresentShareSheet();
    void Build(uint64_t alertId);
    void Clear();

    uint64_t shownId_ = 0;
    uint64_t sharedId_ = 0;
    Ref<RectTransform> panel_;
    Ref<GameObject> backdrop_;
};

}  // namespace engine
