#pragma once
// GDK_LoadingScreen drives the loading scene: it shows the loading-screen ads, waits DelayTime seconds, then
// loads "SchoolScene" in the background with its activation held back, moving a fill (drawn as a bar, or
// behind an icon) along with the load. Once the fill is nearly full and the load is ready, it switches the
// music when gameplay comes next, hides the ads, covers the switch with a fade and, a second later, lets
// the game scene replace the loading scene.
//
// The fill follows the load up to 0.8, then runs to the end by itself; the activation still waits for the
// load to report 0.9 (what a held-back load reports once ready), however full the fill is.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"

namespace OrvikInteractive::RozoVuvOze {

enum class LoadingTypes { Bar = 0, Icon = 1 };

class GDK_LoadingScreen : public engine::Component {
public:
    static constexpr const char* kGameScene = "SchoolScene";
    static constexpr float kFollowUpTo = 0.8f;
    static constexpr float kReadyFill = 0.98f;
    static constexpr float kReadyProgress = 0.9f;

    float DelayTime = 3.0f;
    LoadingTypes LoadingType = LoadingTypes::Bar;
    engine::Ref<engine::GameObject> LoadingBar;
    engine::Ref<engine::Image> LoadingBarFill;
    engine::Ref<engine::GameObject> LoadingIcon;
    std::shared_ptr<engine::AsyncOperation> Async;
    bool LevelLoadComplete = false;

    engine::Routine LoadScene();
    engine::Routine ActivateScene();

    void Start() override;
    void Update() override;
};

}  // namespace OrvikInteractive::RozoVuvOze
