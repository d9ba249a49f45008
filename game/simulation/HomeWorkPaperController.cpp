#include "game/simulation/HomeWorkPaperController.h"

void HomeWorkPaperController::SelectSubject() {
    // Extended with the rest of its behaviour by its own component work.
}

void HomeWorkPaperController::ShowHomeWorkDialog() {
    // Extended with the rest of its behaviour by its own component work.
    if (HomeWorkDialog) HomeWorkDialog->SetActive(true);
    if (Buttons) Buttons->SetActive(true);
}
