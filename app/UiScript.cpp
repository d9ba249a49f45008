/*
 * Parses a script of interface steps and plays it against the live window. Load refuses the whole
 * script at the first bad line, so no step runs from a script that has one. Step either returns
 * with the current instruction unfinished, to be tried again on a later frame, or finishes it and
 * lets Advance move on, which quits the app after the last one. Between frames the progress is
 * held in the index of the next instruction, two times and two screenshot flags.
 */
#include "app/UiScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/AlertDialogs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiCoverage.h"
#include "platform/window/WindowHost.h"

namespace {

// The reachable pressable element whose own name is `name`, or null.
std::optional<engine::UiCoverage::Element> Reachable(const std::string& name) {
    // Only the last part of the path is compared, so Menu/Panel/Play answers to Play. A covered
    // element does not end the search, so another one of the same name that can be reached is
    // still found.
    for (engine::UiCoverage::Element& e : engine::UiCoverage::Measure()) {
        const size_t slash = e.path.rfind('/');
        const std::string own = slash == std::string::npos ? e.path : e.path.substr(slash + 1);
        if (own == name && e.blockedBy.empty()) return e;
    }
    return std::nullopt;
}

std::optional<engine::KeyCode> KeyNamed(const std::string& name) {
    if (name == "Escape") return engine::KeyCode::Escape;
    if (name == "Return") return engine::KeyCode::Return;
    return std::nullopt;
}

}  // namespace

std::optional<UiScript> UiScript::Load(const std::string& scriptPath, const std::string& reportPath,
                                       std::string* error) {
    std::ifstream in(scriptPath);
    if (!in) {
        if (error) *error = "cannot read " + scriptPath;
        return std::nullopt;
    }
    UiScript script;
    script.reportPath_ = reportPath;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        // Only the first space splits the line, so "click Start Day" has the argument "Start Day".
        // Without a space, find returns npos and the whole line becomes the verb.
        const std::string verb = line.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        Instruction step;
        step.argument = argument;
        step.line = number;
        if (verb == "wait") {
            step.kind = Kind::Wait;
        } else if (verb == "click") {
            step.kind = Kind::Click;
        } else if (verb == "key") {
            step.kind = Kind::Key;
            // The name is resolved while loading, so a misspelt key is reported with its line
            // number before the script begins.
            const auto key = KeyNamed(argument);
            if (!key) {
                if (error) *error = scriptPath + ":" + std::to_string(number) + ": no key named '" + argument + "'";
                return std::nullopt;
            }
            step.key = *key;
        } else if (verb == "report") {
            step.kind = Kind::Report;
        } else if (verb == "shot") {
            step.kind = Kind::Shot;
        } else if (verb == "pause") {
            step.kind = Kind::Pause;
            char* end = nullptr;
            step.seconds = std::strtod(argument.c_str(), &end);
            // strtod stops at the first character it cannot use, so "1.5s" leaves end on the s and
            // is refused. The negated comparison also refuses NaN, which "seconds < 0" would let
            // through.
            if (argument.empty() || *end != '\0' || !(step.seconds >= 0.0)) {
                if (error) *error = scriptPath + ":" + std::to_string(number) + ": pause needs seconds";
                return std::nullopt;
            }
        } else {
            if (error) *error = scriptPath + ":" + std::to_string(number) + ": no step '" + verb + "'";
            return std::nullopt;
        }
        if (argument.empty()) {
            if (error) *error = scriptPath + ":" + std::to_string(number) + ": '" + verb + "' needs an argument";
            return std::nullopt;
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

void UiScript::Advance() {
    ++next_;
    // Marks the next instruction as not begun; its time limit starts when Step first tries it.
    stepStart_ = -1.0;
    if (done()) engine::Application::Quit(0);
}

bool UiScript::Report(const std::string& label) {
    // Opened for appending at each report, so the reports of one script follow one another in the
    // file.
    std::ofstream out(reportPath_, std::ios::app);
    if (!out) return false;
    const engine::AlertDialog* alert = engine::AlertDialogs::currentAlert();
    out << "report " << label << '\n' << "alert " << (alert ? alert->title : "-") << '\n' << "canvases";
    for (engine::Canvas* canvas : engine::EventSystem::current()->canvases()) out << ' ' << canvas->gameObject()->name;
    out << '\n' << engine::UiCoverage::Report() << "end\n";
    return static_cast<bool>(out);
}

void UiScript::Step(engine::WindowHost& window, double nowSeconds) {
    if (done() || failed() || nowSeconds < readyAt_ || shotPending_) return;
    const Instruction& step = steps_[next_];
    // Set only once readyAt_ has passed, so after "pause 120" the following step still has its
    // full 90 seconds.
    if (stepStart_ < 0.0) stepStart_ = nowSeconds;
    if (nowSeconds - stepStart_ > kStepLimitSeconds) {
        failure_ = "ui script line " + std::to_string(step.line) + ": '" + step.argument + "' did not come";
        engine::Log::Error(failure_);
        engine::Application::Quit(4);
        return;
    }
    switch (step.kind) {
        case Kind::Wait:
        case Kind::Click: {
            const auto element = Reachable(step.argument);
            // Returning without Advance is how a step waits: the same instruction is looked up
            // again on the next call.
            if (!element) return;
            if (step.kind == Kind::Click) {
                // The scripted pointer takes screen pixels from the lower-left corner, as the rectangles are.
                window.script().ClickAt(
                    {element->rect.x + element->rect.width * 0.5f, element->rect.y + element->rect.height * 0.5f});
                engine::Log::Info("ui script: clicked " + element->path);
                readyAt_ = nowSeconds + kAfterClickSeconds;
            }
            break;
        }
        case Kind::Pause:
            readyAt_ = nowSeconds + step.seconds;
            break;
        case Kind::Key:
            window.script().TapKey(step.key);
            readyAt_ = nowSeconds + kAfterClickSeconds;
            break;
        case Kind::Report:
            if (!Report(step.argument)) {
                failure_ = "ui script: cannot write " + reportPath_;
                engine::Log::Error(failure_);
                engine::Application::Quit(4);
                return;
            }
            break;
        case Kind::Shot:
            // A shot passes through here twice: the first time it requests the picture and
            // returns, and once the picture is saved it clears the flag for the next shot and goes
            // on to Advance.
            if (!shotTaken_) {
                shotPending_ = true;
                // The callback keeps this object's address, so the script must neither move nor be
                // destroyed before the window has called it.
                window.RequestScreenshot(step.argument, [this](bool ok) {
                    shotPending_ = false;
                    shotTaken_ = true;
                    if (!ok) failure_ = "ui script: screenshot failed";
                });
                return;  // done once the picture is saved
            }
            shotTaken_ = false;
            break;
    }
    // A click at 10.0 s sets readyAt_ to 10.4, so a report after it is left to a later frame. A
    // report after a wait runs at once through the nested call below, and several reports in a row
    // nest in the same way.
    Advance();
    // A report right after a wait sees the same frame the wait did.
    if (!done() && steps_[next_].kind == Kind::Report && readyAt_ <= nowSeconds) Step(window, nowSeconds);
}
