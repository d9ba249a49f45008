/*
 * Starts the day in a school scene that has no gameplay frame to do it.
 */
#include "game/scenes/SchoolDayStarter.h"

#include "game/simulation/GameManager.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "kit/gdk/GDK_GamePlay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void SchoolDayStarter::Start() {
    if (engine::FindObjectOfType<OrvikInteractive::RozoVuvOze::GDK_GamePlay>(true)) return;
    // A director assigned beforehand is kept; the search serves a starter that was given none.
    if (!director) director = engine::FindObjectOfType<TeacherSimulationManager>();
    if (!director) {
        engine::Log::Error("SchoolDayStarter: no director to start the day");
        return;
    }
    // Called for its effect alone, before the day starts.
    GameManager::Instance();
    director->StartGame();
}
