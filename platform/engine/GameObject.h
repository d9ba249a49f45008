#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components. Objects are created into the
// scene being built (or the active scene) and owned by it; everything else refers to them weakly (Ref<T>).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class Scene;
class Transform;

namespace detail {
// Whether T (or a base between it and Component) overrides a tick (or OnAnimatorIK, bit 3): naming the member through T
// finds Component's own only when nobody overrode it. An override T keeps out of reach counts as one.
template <class T>
constexpr uint8_t TickMaskOf() {
    uint8_t mask = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= 1;
    } else {
        mask |= 1;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= 2;
    } else {
        mask |= 2;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= 4;
    } else {
        mask |= 4;
    }
    if constexpr (requires { &T::OnAnimatorIK; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)>) mask |= 8;
    } else {
        mask |= 8;
    }
    return mask;
}

// A component as T, or null. Lookups try the cast on every component they pass, and a dynamic_cast walks the
// object's whole class chain comparing type names; whether one most-derived type converts to T, and where
// the T part of such an object sits, never change, so each thread learns them once per pair: a small
// direct-mapped table answers most questions, a map the rest.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        struct Cast {
            bool converts = false;
            std::ptrdiff_t offset = 0;  // from the Component part to the T part
        };
        struct Slot {
            const std::type_info* type = nullptr;
            Cast cast;
        };
        thread_local Slot recent[128];
        thread_local std::unordered_map<const std::type_info*, Cast> known;
        const std::type_info* type = &typeid(*c);
        Slot& slot = recent[(reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 57];
        if (slot.type != type) {
            auto it = known.find(type);
            if (it == known.end()) {
                Cast learnt;
                if (T* t = dynamic_cast<T*>(c))
                    learnt = {true, reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c)};
                it = known.emplace(type, learnt).first;
            }
            slot = {type, it->second};
        }
        return slot.cast.converts ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.cast.offset) : nullptr;
    }
}
}  // namespace detail

class GameObject final : public Object {
public:
    // Creates an active object in the scene being built, else in the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // Only the ticks a class overrides are called; the others would run Component's empty ones.
        static_cast<Component*>(raw)->tickMask_ = detail::TickMaskOf<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        AppendComponentsInChildren(includeInactive, out);
        return out;
    }
    // The same as GetComponentsInChildren, appended to `out` (scene-wide lookups gather into one list).
    template <class T>
    void AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
        Walk(includeInactive, [&](const GameObject& g) {
            g.AppendComponents(out);
            return true;
        });
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->Parent())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over the loaded scenes (the active one and the kept-across-loads one). Find and FindWithTag
    // see only active objects.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    GameObject* Parent() const;
    size_t ChildCount() const;
    const GameObject* Child(size_t index) const;
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    // Depth first from this object, skipping inactive branches unless asked. A visitor that returns false ends
    // the whole walk (the result is then false).
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        // Index loop: a visitor may not change the hierarchy, but the count is re-read each step to be safe.
        for (size_t i = 0; i < ChildCount(); ++i)
            if (!Child(i)->Walk(includeInactive, visit)) return false;
        return true;
    }
    void RefreshActiveInHierarchy();

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

// Marks an object or component for removal at the end of the frame (after LateUpdate); after `delay`
// scaled seconds when given.
void Destroy(Object* object, float delaySeconds = 0.0f);
inline void Destroy(GameObject* object, float delaySeconds = 0.0f) {
    Destroy(static_cast<Object*>(object), delaySeconds);
}
inline void Destroy(Component* object, float delaySeconds = 0.0f) {
    Destroy(static_cast<Object*>(object), delaySeconds);
}

namespace detail {
std::vector<GameObject*> LoadedRoots();
Component* FirstLoadedOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive);
void LoadedOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive,
                  std::vector<Component*>& out);
template <class T>
bool ConvertsTo(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
}
}  // namespace detail

// The first live component of type T over the loaded scenes, in the order of a walk from their roots. The
// engine keeps components listed by type, so these cost in proportion to the matches, not to the scene.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Component* c = detail::FirstLoadedOfType(typeid(T), &detail::ConvertsTo<T>, includeInactive);
    return c ? dynamic_cast<T*>(c) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<Component*> found;
    detail::LoadedOfType(typeid(T), &detail::ConvertsTo<T>, includeInactive, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine

#include "platform/engine/Transform.h"
