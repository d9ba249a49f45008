#include "game/scenes/GameScenes.h"

#include "game/scenes/BoardScene.h"
#include "game/scenes/SchoolSceneBuilder.h"
#include "platform/engine/SceneManager.h"

void RegisterGameScenes() {
    engine::SceneManager::RegisterScene(SchoolSceneBuilder::kSceneName,
                                        [](engine::Scene&) { SchoolSceneBuilder::Build(); });
    RegisterBoardScene();
}
