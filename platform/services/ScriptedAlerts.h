#pragma once
// ScriptedAlerts is the alert backend of tests and scripted runs: it keeps every alert that was shown and
// every answer given, and presses buttons on the current alert by index or by caption. Install it with
// AlertDialogs::SetBackend before the code under test shows its alerts.
#include <string>
#include <vector>

#include "platform/services/AlertDialogs.h"

namespace engine {

class ScriptedAlerts : public IAlertBackend {
public:
    void OnAlertOpened(const AlertDialog& alert) override { shown_.push_back(alert); }
    void OnAlertClosed(const AlertResult& result) override { answers_.push_back(result); }

    const std::vector<AlertDialog>& shown() const { return shown_; }
    const std::vector<AlertResult>& answers() const { return answers_; }
    // The last alert shown, or null when none was.
    const AlertDialog* last() const { return shown_.empty() ? nullptr : &shown_.back(); }

    bool Press(int buttonIndex) { return AlertDialogs::Press(buttonIndex); }
    // Presses the current alert's first button with this caption; false when there is none.
    bool PressButton(const std::string& caption);

private:
    std::vector<AlertDialog> shown_;
    std::vector<AlertResult> answers_;
};

}  // namespace engine
