#pragma once
// Multicast events with the semantics the game relies on: the same handler added twice runs twice, removal
// takes out one occurrence (the last one added), removing an absent handler does nothing, raising with no
// handlers does nothing, and handlers may add or remove handlers while the event is being raised (the raise
// works on the list as it was when it began). The list is copied on write only while a raise holds it, so
// raising costs no allocation.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/MemberKey.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    template <class T>
    void Add(T* owner, void (T::*member)(Args...)) {
        Mutable().push_back({owner, MemberKey::Of(member), [owner, member](Args... a) { (owner->*member)(a...); }});
    }
    template <class T>
    void Remove(T* owner, void (T::*member)(Args...)) {
        RemoveKey(owner, MemberKey::Of(member));
    }
    // Free functions and lambdas are named by an owner pointer and an id chosen by the caller.
    void Add(const void* owner, int id, Function fn) { Mutable().push_back({owner, MemberKey::Id(id), std::move(fn)}); }
    void Remove(const void* owner, int id) { RemoveKey(owner, MemberKey::Id(id)); }
    // Removes every handler of `owner`, e.g. when the owner goes away.
    void RemoveAll(const void* owner) {
        auto& h = Mutable();
        std::erase_if(h, [owner](const Handler& x) { return x.owner == owner; });
    }
    template <class T>
    bool Contains(T* owner, void (T::*member)(Args...)) const {
        MemberKey key = MemberKey::Of(member);
        for (auto& h : *handlers_)
            if (h.owner == owner && h.key == key) return true;
        return false;
    }

    void Invoke(Args... args) const {
        if (handlers_->empty()) return;
        std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        for (auto& h : *snapshot) h.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return handlers_->empty(); }
    size_t size() const { return handlers_->size(); }
    void Clear() { Mutable().clear(); }

private:
    struct Handler {
        const void* owner;
        MemberKey key;
        Function fn;
    };
    std::vector<Handler>& Mutable() {
        if (handlers_.use_count() > 1) handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);
        return *handlers_;
    }
    void RemoveKey(const void* owner, const MemberKey& key) {
        auto& h = Mutable();
        for (size_t i = h.size(); i-- > 0;) {
            if (h[i].owner == owner && h[i].key == key) {
                h.erase(h.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    std::shared_ptr<std::vector<Handler>> handlers_ = std::make_shared<std::vector<Handler>>();
};

}  // namespace engine
