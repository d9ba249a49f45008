/*
 * Turns one key press into at most one screen change. Update watches for the key, and Back tests
 * the open layers from the top down, ending at the first that takes the press, so the order of the
 * tests is the stacking order of the screens. The menu and the frame count only while their
 * objects are active.
 */
#include "kit/gdk/GDK_BackButton.h"

#include "kit/gdk/GDK_GamePlay.h"
#include "kit/gdk/GDK_MainMenu.h"
#include "kit/gdk/GDK_StoreManager.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/AlertDialogs.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {
// A null reference counts as closed, so a scene may leave panels unassigned.
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}
}  // namespace

void GDK_BackButton::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Back();
}

void GDK_BackButton::Back() {
    if (engine::AlertDialogs::openCount() > 0) return;
    GDK_StoreManager* store = GDK_StoreManager::Instance();
    if (store && Shown(store->StorePanel)) {
        store->CloseStore();
        return;
    }
    if (GDK_MainMenu* m = menu.get(); m && m->gameObject()->activeInHierarchy()) {
        if (Shown(playerSelection)) {
            playerSelection->SetActive(false);
        } else if (Shown(m->SettingsScreen)) {
            m->CloseSettingsScreen();
        } else if (Shown(m->ExitScreen)) {
            m->CloseExitScreen();
        } else {
            m->OpenExitScreen();
        }
        return;
    }
    if (GDK_GamePlay* f = frame.get(); f && f->gameObject()->activeInHierarchy()) {
        if (Shown(f->GameWinDialogue) || Shown(f->GameLooseDialogue)) return;
        if (Shown(f->ExitDialogue)) {
            f->ExitDialogue->SetActive(false);
        } else if (Shown(f->PauseDialogue)) {
            f->ResumeGame();
        } else {
            f->PauseGame();
        }
    }
}

}  // namespace OrvikInteractive::RozoVuvOze
