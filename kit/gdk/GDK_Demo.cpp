/*
 * Passes each call to the bridge or store current at that moment and keeps no state itself.
 */
#include "kit/gdk/GDK_Demo.h"

#include "kit/gdk/GDK_GameBridge.h"
#include "kit/gdk/GDK_StoreManager.h"
#include "platform/engine/Log.h"

namespace OrvikInteractive::RozoVuvOze {

void GDK_Demo::UpdateScore(int Score) {
    // Score is added, not set: on the kit's own bridge 10 then 5 gives 15.
    GDK_GameBridge::Current().UpdateScore(Score);
}

void GDK_Demo::GameWin() {
    GDK_GameBridge::Current().GameWin();
}

void GDK_Demo::GameLoose() {
    GDK_GameBridge::Current().GameLoose();
}

void GDK_Demo::OpenStore() {
    if (GDK_StoreManager* store = GDK_StoreManager::Instance())
        store->OpenStore(false);
    else
        engine::Log::Warning(kNoStore);
}

}  // namespace OrvikInteractive::RozoVuvOze
