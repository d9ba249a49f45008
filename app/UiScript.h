#pragma once
// UiScript plays a short script of interface steps in the window, the way a player would press through the
// menus and dialogs, and writes what the interface shows (UiCoverage) to a report at the points the script
// asks for. `classday --ui-script FILE --ui-report FILE` runs it; the window tests use it to check that each
// button's answer appears and that nothing covers what must be pressed.
//
// One step a line, blank lines and '#' comments skipped:
//   wait NAME      until a pressable object named NAME is on screen and reachable by the pointer
//   click NAME     the same, then a click at its centre
//   key KEY        a tap of a key (Escape, Return)
//   report LABEL   append "report LABEL", the open alert ("alert TITLE" or "alert -"), the live canvases
//                  ("canvases NAME ..."), the UiCoverage lines and "end" to the report
//   shot FILE      a screenshot of the next frame
//   pause SECONDS  let the game run on (for pictures of what follows a click; tests wait for names instead)
// Steps wait without a time of their own: a step that is not done after kStepLimitSeconds fails the run.
// The app quits once the last step is done (unless a step quit it before).
#include <optional>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace engine {
class ScriptedInput;
class WindowHost;
}  // namespace engine

class UiScript {
public:
    static constexpr double kStepLimitSeconds = 90.0;
    static constexpr double kAfterClickSeconds = 0.4;  // lets the click's answer come before the next step

    // Null, with the reason in `error`, when the script cannot be read or has a step it does not know.
    static std::optional<UiScript> Load(const std::string& scriptPath, const std::string& reportPath,
                                        std::string* error);

    // Called once a frame, before the engine's frame.
    void Step(engine::WindowHost& window, double nowSeconds);
    bool done() const { return next_ >= steps_.size(); }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

private:
    enum class Kind { Wait, Click, Key, Report, Shot, Pause };
    struct Instruction {
        Kind kind = Kind::Wait;
        std::string argument;
        engine::KeyCode key = engine::KeyCode::None;
        double seconds = 0.0;
        int line = 0;
    };
    void Advance();
    bool Report(const std::string& label);

    std::vector<Instruction> steps_;
    std::string reportPath_;
    size_t next_ = 0;
    double stepStart_ = -1.0;
    double readyAt_ = 0.0;
    bool shotPending_ = false;
    bool shotTaken_ = false;
    std::string failure_;
};
