#pragma once
// GDK_Demo is a small test component for a scene without the game: its buttons drive the game bridge the
// way the game would (score, win, loss) and open the coin store without stopping game time.
#include "platform/engine/Component.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_Demo : public engine::Component {
public:
    static constexpr const char* kNoStore = "StoreManager Instace not found !";

    void UpdateScore(int Score);
    void GameWin();
    void GameLoose();
    void OpenStore();
};

}  // namespace OrvikInteractive::RozoVuvOze
