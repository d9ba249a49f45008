/*
 * Keeps the first component to wake as the shared instance, carries its whole hierarchy across
 * scene loads, and forgets it when that same component is destroyed.
 */
#include "kit/gdk/Tandrel.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"

namespace OrvikInteractive::Tandrel {

namespace {
engine::Ref<Tandrel>& LiveInstance() {
    static engine::Ref<Tandrel> instance;
    return instance;
}
}  // namespace

Tandrel* Tandrel::Instance() { return LiveInstance().get(); }

void Tandrel::Awake() {
    Tandrel* live = Instance();
    if (live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    LiveInstance().reset(this);
    engine::SceneManager::DontDestroyOnLoad(transform()->root()->gameObject());
}

void Tandrel::OnDestroy() {
    // A discarded duplicate also ends here; the comparison keeps it from clearing the live
    // instance.
    if (Instance() == this) LiveInstance().reset();
}

}  // namespace OrvikInteractive::Tandrel
