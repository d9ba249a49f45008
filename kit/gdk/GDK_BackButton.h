#pragma once
// GDK_BackButton answers the back key (Escape on the desktop, Back on phones, Start on a pad): it closes
// the top-most open screen of the kit, or offers the way out. In the menu that is the store, the player
// selection, the settings or the exit panel, and with none open the exit panel; in play it pauses, or
// resumes from the pause. The win and lose dialogs and the native alerts wait for their own buttons.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_MainMenu;
class GDK_GamePlay;

class GDK_BackButton : public engine::Component {
public:
    engine::Ref<GDK_MainMenu> menu;
    engine::Ref<engine::GameObject> playerSelection;
    engine::Ref<GDK_GamePlay> frame;

    void Update() override;
    // What one press of the back key does; Update calls it when the key goes down.
    void Back();
};

}  // namespace OrvikInteractive::RozoVuvOze
