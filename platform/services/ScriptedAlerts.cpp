/*
 * Finds a button of the open alert by its caption and presses it by index through AlertDialogs.
 */
#include "platform/services/ScriptedAlerts.h"

#include "platform/engine/Log.h"

namespace engine {

// The match is exact, case included; once found, the result is whatever AlertDialogs::Press
// returns.
bool ScriptedAlerts::PressButton(const std::string& caption) {
    const AlertDialog* current = AlertDialogs::currentAlert();
    if (!current) {
        Log::Warning("Alert: no alert is open to press \"" + caption + "\"");
        return false;
    }
    for (size_t i = 0; i < current->buttons.size(); ++i)
        if (current->buttons[i] == caption) return AlertDialogs::Press(static_cast<int>(i));
    Log::Warning("Alert: \"" + current->title + "\" has no button \"" + caption + "\"");
    return false;
}

}  // namespace engine
