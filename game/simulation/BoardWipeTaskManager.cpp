/*
 * Ends the task one way: ShowGameOver sets over_, which nothing here clears, and skips whichever
 * references are empty.
 */
#include "game/simulation/BoardWipeTaskManager.h"

#include "game/simulation/LineController.h"

void BoardWipeTaskManager::Start() {
    if (GameOverCanvas) GameOverCanvas->SetActive(false);
}

void BoardWipeTaskManager::ShowGameOver() {
    over_ = true;
    if (GameOverCanvas) GameOverCanvas->SetActive(true);
    if (eraser) eraser->SetEnabled(false);
}
