/*
 * Keeps alerts in a first-in, first-out queue per engine. Show appends an alert and tells the
 * backend; Press answers the one at the front, tells the backend and then runs the completion,
 * unless the alert's owner has died in the meantime.
 */
#include "platform/services/AlertDialogs.h"

#include <deque>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace engine {

namespace {

struct OpenAlert {
    AlertDialog alert;
    AlertCompletion completion;
    // Kept apart from ownerLife so that an alert shown without an owner, whose completion always
    // runs, differs from one whose owner had no life token, which Press treats as gone.
    bool hasOwner = false;
    std::shared_ptr<LifeToken> ownerLife;
};

struct AlertQueue {
    std::deque<OpenAlert> open;
    uint64_t nextId = 1;
    std::shared_ptr<IAlertBackend> backend;
};

AlertQueue& Queue() {
    return *Engine::Current().GetOrAddService<AlertQueue>();
}

}  // namespace

uint64_t AlertDialogs::Show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                            AlertCompletion completion, const Object* owner) {
    AlertQueue& queue = Queue();
    if (buttons.empty()) {
        Log::Warning("Alert \"" + title + "\" has no buttons; showing it with \"" + kDefaultButton + "\"");
        buttons.emplace_back(kDefaultButton);
    }
    OpenAlert entry;
    entry.alert.id = queue.nextId++;
    entry.alert.title = title;
    entry.alert.message = message;
    entry.alert.buttons = std::move(buttons);
    entry.completion = std::move(completion);
    if (owner) {
        entry.hasOwner = true;
        entry.ownerLife = owner->lifeToken();
    }
    Log::Info("Alert: " + title + " - " + message);
    queue.open.push_back(std::move(entry));
    // The backend may press from inside this call; the alert must already be queued and the reference
    // below not reused after it.
    AlertDialog shown = queue.open.back().alert;
    // The local copy keeps the backend alive if it replaces itself through SetBackend during the
    // call.
    if (auto backend = queue.backend) backend->OnAlertOpened(shown);
    return shown.id;
}

// Points into the queue: adding alerts leaves it valid, but answering this one destroys the
// target, so it must not be kept across a Press.
const AlertDialog* AlertDialogs::currentAlert() {
    AlertQueue& queue = Queue();
    return queue.open.empty() ? nullptr : &queue.open.front().alert;
}

size_t AlertDialogs::openCount() {
    return Queue().open.size();
}

// Returns true when an alert was answered, even if its completion was empty or skipped. A bad
// index, such as 2 for an alert with two buttons, returns false and leaves the alert open.
bool AlertDialogs::Press(int buttonIndex) {
    AlertQueue& queue = Queue();
    if (queue.open.empty()) {
        Log::Warning("Alert: no alert is open to answer");
        return false;
    }
    OpenAlert& front = queue.open.front();
    if (buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= front.alert.buttons.size()) {
        Log::Warning("Alert: \"" + front.alert.title + "\" has no button " + std::to_string(buttonIndex));
        return false;
    }
    // Taken off the queue before any callback runs, so a backend or completion that calls Show or
    // Press works on the remaining alerts and cannot answer this one twice. The reference front is
    // dead after the pop; use answered from here on.
    OpenAlert answered = std::move(front);
    queue.open.pop_front();
    AlertResult result{answered.alert.id, buttonIndex, answered.alert.buttons[static_cast<size_t>(buttonIndex)]};
    Log::Info("Alert: \"" + answered.alert.title + "\" answered with \"" + result.buttonCaption + "\"");
    // Told before the owner check, so the backend can take the alert down even when the completion
    // is skipped.
    if (auto backend = queue.backend) backend->OnAlertClosed(result);
    if (!answered.completion) return true;
    if (answered.hasOwner && !(answered.ownerLife && answered.ownerLife->alive)) {
        Log::Debug("Alert: the owner of \"" + answered.alert.title + "\" is gone; its completion is skipped");
        return true;
    }
    answered.completion(result);
    return true;
}

void AlertDialogs::SetBackend(std::shared_ptr<IAlertBackend> backend) {
    Queue().backend = std::move(backend);
}

}  // namespace engine
