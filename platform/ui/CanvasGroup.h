#pragma once
// Fades, locks or lets clicks through a whole subtree of the interface at once — the fader's overlay, a
// dialog being shown. Groups multiply down the hierarchy until one sets ignoreParentGroups.
#include "platform/engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on `go` and above it.
    static float GroupAlpha(const GameObject* go);
    static bool GroupAllowsInteraction(const GameObject* go);
    static bool GroupBlocksRaycasts(const GameObject* go);
};

}  // namespace engine
