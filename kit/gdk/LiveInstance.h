#pragma once
// The kit's managers keep one live component of their kind per engine (their Instance()). The first to wake
// claims the place and its root object outlives scene loads; one woken later, as another scene that carries
// the same manager loads, destroys its own object. The place empties when its holder goes.
#include "platform/engine/GameObject.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/SceneManager.h"

namespace OrvikInteractive::RozoVuvOze {

template <class T>
class LiveInstance {
public:
    static T* Get() { return Slot().get(); }
    static void Take(T* self) { Slot().reset(self); }
    // For Awake: whether `self` holds the place now; when another does, `self`'s object is destroyed.
    static bool Claim(T* self) {
        T* live = Get();
        if (live && live != self) {
            engine::Destroy(self->gameObject());
            return false;
        }
        Take(self);
        engine::SceneManager::DontDestroyOnLoad(self->transform()->root()->gameObject());
        return true;
    }
    // For OnDestroy.
    static void Release(const T* self) {
        if (Get() == self) Slot().reset();
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::PerEngine<engine::Ref<T>> slot;
        return *slot;
    }
};

}  // namespace OrvikInteractive::RozoVuvOze
