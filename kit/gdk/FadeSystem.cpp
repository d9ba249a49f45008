#include "kit/gdk/FadeSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {
engine::Ref<FadeSystem>& LiveInstance() {
    static engine::Ref<FadeSystem> instance;
    return instance;
}
}  // namespace

FadeSystem* FadeSystem::Instance() { return LiveInstance().get(); }

void FadeSystem::Awake() {
    FadeSystem* live = Instance();
    if (live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    LiveInstance().reset(this);
    engine::SceneManager::DontDestroyOnLoad(transform()->root()->gameObject());
}

void FadeSystem::OnDestroy() {
    if (Instance() == this) LiveInstance().reset();
}

}  // namespace OrvikInteractive::RozoVuvOze
