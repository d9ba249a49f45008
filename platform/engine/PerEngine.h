#pragma once
// A process-wide name for state that belongs to one run: each engine makes its own value on first use (a copy
// of the initial value, or a value-initialised one) and destroys it after its scenes, so a second engine in
// the process starts as the first one did. Keep one in a static (a function-local one or a class's static
// inline member) where a plain static would have been, and read it through `*`, `->` or the conversion.
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/Engine.h"

namespace engine {

template <class T>
class PerEngine {
public:
    PerEngine() = default;
    PerEngine(T initial) requires std::copy_constructible<T> : initial_(std::move(initial)) {}
    PerEngine(const PerEngine&) = delete;
    PerEngine& operator=(const PerEngine&) = delete;

    // The running engine's value.
    T& get() const { return *static_cast<T*>(Engine::Current().Slot(this, &Make, &Destroy)); }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }
    operator T&() const { return get(); }
    template <class U>
    PerEngine& operator=(U&& value) requires std::assignable_from<T&, U&&> {
        get() = std::forward<U>(value);
        return *this;
    }

private:
    static void* Make(const void* name) {
        if constexpr (std::is_copy_constructible_v<T>) {
            const auto& initial = static_cast<const PerEngine*>(name)->initial_;
            if (initial) return new T(*initial);
        }
        return new T();
    }
    static void Destroy(void* value) { delete static_cast<T*>(value); }

    std::optional<T> initial_;
};

}  // namespace engine
