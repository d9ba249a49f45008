/*
 * Installs the kit services, then registers the start-up, school and board scenes.
 */
#include "game/scenes/GameScenes.h"

#include "game/scenes/BoardScene.h"
#include "game/scenes/SchoolSceneBuilder.h"
#include "game/scenes/StartupScenes.h"
#include "kit/gdk/Scenes.h"
#include "platform/engine/SceneManager.h"

void RegisterGameScenes() {
    startup::InstallKitServices();
    startup::RegisterStartupScenes();
    // The school is built first and its result passed to AddKitLayers, so the kit's layers join a
    // finished school.
    engine::SceneManager::RegisterScene(
        SchoolSceneBuilder::kSceneName, [](engine::Scene&) { startup::AddKitLayers(SchoolSceneBuilder::Build()); },
        static_cast<int>(OrvikInteractive::RozoVuvOze::Scenes::GamePlay));
    RegisterBoardScene();
}
