#pragma once
// AlertDialogs is the native alert of the services layer: a title, a message and one or more buttons, and a
// completion that learns which button the player pressed. The kit uses it for its purchase prompts and its
// "thank you" notes.
//
// Nothing here blocks. Show() puts the alert on the engine's queue of open alerts and returns; the oldest
// open alert is `currentAlert()`, the one on screen. Whoever presents alerts answers it with Press(index):
// the window's UI layer draws it as a modal panel and presses when a button is clicked, the autoplay bot
// presses through that panel, and tests press directly or through ScriptedAlerts. Press() takes the alert
// off the queue and then runs its completion, so a completion may show the next alert.
//
// A backend (IAlertBackend) is told of each alert as it opens and closes; that is how a presenter learns
// that there is something to draw, and how ScriptedAlerts keeps its record. The queue itself belongs to
// the running engine and goes away with it; completions of alerts still open then never run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

struct AlertDialog {
    uint64_t id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // never empty once shown
};

struct AlertResult {
    uint64_t alertId = 0;
    int buttonIndex = 0;
    std::string buttonCaption;
};

using AlertCompletion = std::function<void(const AlertResult&)>;

class IAlertBackend {
public:
    virtual ~IAlertBackend() = default;
    virtual void OnAlertOpened(const AlertDialog& alert) = 0;
    virtual void OnAlertClosed(const AlertResult& result) {}
};

class AlertDialogs {
public:
    // Caption given to an alert shown without buttons, so that it can always be answered.
    static constexpr const char* kDefaultButton = "Ok";

    // Opens an alert and returns its id. With `owner` set, the completion runs only while that object (a
    // component, usually the caller) is still alive.
    static uint64_t Show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                         AlertCompletion completion = {}, const Object* owner = nullptr);

    // The alert on screen (the oldest open one), or null when none is open. Valid until the next Show/Press.
    static const AlertDialog* currentAlert();
    static size_t openCount();

    // Answers the current alert with the button at `buttonIndex`. False, with a log line, when no alert is
    // open or the index names no button; the alert then stays open.
    static bool Press(int buttonIndex);

    // nullptr removes the backend.
    static void SetBackend(std::shared_ptr<IAlertBackend> backend);
};

}  // namespace engine
