#pragma once
// The widgets' callback lists (a button's onClick, a slider's or toggle's onValueChanged). Listeners are
// named by owner + member, or owner + id for lambdas, so a screen can take off exactly what it put on;
// the same listener added twice runs twice, as with every engine event.
#include <functional>
#include <utility>

#include "platform/engine/Event.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Function = std::function<void(Args...)>;

    template <class T>
    void AddListener(T* owner, void (T::*member)(Args...)) {
        event_.Add(owner, member);
    }
    template <class T>
    void RemoveListener(T* owner, void (T::*member)(Args...)) {
        event_.Remove(owner, member);
    }
    void AddListener(const void* owner, int id, Function fn) { event_.Add(owner, id, std::move(fn)); }
    void RemoveListener(const void* owner, int id) { event_.Remove(owner, id); }
    // An anonymous listener; only RemoveAllListeners takes it off again.
    void AddListener(Function fn) { event_.Add(nullptr, 0, std::move(fn)); }
    void RemoveAllListeners() { event_.Clear(); }

    void Invoke(Args... args) const { event_.Invoke(args...); }
    int GetListenerCount() const { return static_cast<int>(event_.size()); }

private:
    Event<Args...> event_;
};

}  // namespace engine
