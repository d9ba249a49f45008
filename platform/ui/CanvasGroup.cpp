/*
 * Combines the CanvasGroup settings that apply to an object by climbing from it towards the root.
 * The three queries share ForEachGroup and differ in their visitor: alpha multiplies through,
 * while the two flags stop at the first false. A null object has no groups and gives 1 or true.
 */
#include "platform/ui/CanvasGroup.h"

#include <functional>

#include "platform/engine/GameObject.h"

namespace engine {

namespace {

// Visits the enabled groups from `go` upwards, stopping after one that ignores its parents or when the
// visitor returns false.
void ForEachGroup(const GameObject* go, const std::function<bool(const CanvasGroup&)>& visit) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            // Recorded rather than acted on at once, so the other groups on the same object still
            // count.
            stop |= g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Each alpha is clamped before multiplying: 0.5 under a parent of 0.5 gives 0.25, and a
        // value of 3 counts as 1.
        a *= Mathf::Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::GroupAllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::GroupBlocksRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
