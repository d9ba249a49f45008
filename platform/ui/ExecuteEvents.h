#pragma once
// Delivers one pointer event to the handler components of an object. Handlers are collected before any of
// them runs, so a handler may add components or destroy objects without upsetting the delivery.
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class ExecuteEvents {
public:
    template <class H>
    static std::vector<H*> Handlers(GameObject* go) {
        std::vector<H*> out;
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return out;
        for (auto& c : go->components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
        }
        return out;
    }

    // Calls every enabled H on `go`; false when there is none.
    template <class H>
    static bool Execute(GameObject* go, PointerEventData& data, void (H::*method)(PointerEventData&)) {
        auto handlers = Handlers<H>(go);
        for (H* h : handlers) {
            auto* c = dynamic_cast<Component*>(h);
            if (c && (c->IsDestroyed() || !c->isActiveAndEnabled())) continue;
            (h->*method)(data);
        }
        return !handlers.empty();
    }

    // The nearest object from `go` up its parents that has an enabled H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = Parent(g))
            if (!Handlers<H>(g).empty()) return g;
        return nullptr;
    }

    // Delivers to the nearest object up the hierarchy that handles H; returns it (null when none did).
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (H::*method)(PointerEventData&)) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, data, method);
        return target;
    }

    static GameObject* Parent(GameObject* go) {
        Transform* p = go->transform()->parent();
        return p ? p->gameObject() : nullptr;
    }
};

}  // namespace engine
