#pragma once
// AutoplayPlayer plays Classday on its own, for headless runs, demonstrations and end-to-end tests. The app
// hands it the running engine once per frame, before the frame; it looks at the scene as a player looks at
// the screen and answers only through the scripted input (stick, look, the action key, "Start Task", clicks
// on buttons) — it never calls the game's components.
//
// A run goes from the splash screen through the loading screen and the main menu into the day; the consent
// dialog is accepted and house ads are closed when they appear; SchoolPlayer plays the day itself; the win
// dialog ends the day and its next button starts the next one. Each finished day prints a progress line
// and becomes a record of the report (AutoplayReport). A Watchdog fails the run, with a dump of what the
// game and the player were doing, when nothing moves on for the configured number of game seconds.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/AdWatcher.h"
#include "app/autoplay/AutoplayOptions.h"
#include "app/autoplay/DayRecord.h"
#include "app/autoplay/Judgement.h"
#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/SchoolPlayer.h"
#include "app/autoplay/Watchdog.h"
#include "platform/engine/Object.h"

namespace engine {
class Engine;
class ScriptedInput;
}  // namespace engine
namespace OrvikInteractive::RozoVuvOze {
class GDK_GamePlay;
class GDK_MainMenu;
}  // namespace OrvikInteractive::RozoVuvOze
class TeacherSimulationManager;

class AutoplayPlayer {
public:
    // A single day may take at most this many times the watchdog's limit (and never less than
    // kMinDaySeconds): a player that keeps moving without getting anywhere is stuck too.
    static constexpr double kDayLimitFactor = 6.0;
    static constexpr double kMinDaySeconds = 900.0;
    // The progress fingerprint is taken at most this often (game clock): building it reads the whole
    // scene, and the watchdog's limit is measured in tens of seconds.
    static constexpr double kFingerprintEverySeconds = 0.25;

    AutoplayPlayer(AutoplayOptions options, engine::ScriptedInput& input);
    // A player on the running engine's scripted input (a headless run); null, logged, when the input is not
    // scripted.
    static std::unique_ptr<AutoplayPlayer> OnScriptedInput(AutoplayOptions options);

    // Looks at the game and sets the coming frame's input. False once the run is over (all days played, or
    // failed).
    bool Step(engine::Engine& engine);
    // Ends the run: prints the summary, writes the report. The exit status: 0 only when every day completed.
    int Finish();

    // Where the run is, as one word, for pictures taken at a stage (--screenshot-at): "consent", "ad", "menu",
    // "paused", "win", "lost", SchoolPlayer::Stage() during a day, else "waiting"; "fading" while a fade darkens
    // the screen. Logged when it changes.
    const std::string& stage() const { return stage_; }

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::vector<DayRecord>& days() const { return days_; }

private:
    void Act();
    void EnterStage(const std::string& stage);
    bool AnswerConsent();
    void PlayMenu(OrvikInteractive::RozoVuvOze::GDK_MainMenu& menu);
    void PlayFrame(OrvikInteractive::RozoVuvOze::GDK_GamePlay& frame);
    // When `dialog` shows: enters `stage` and clicks its button that says one of `button`.
    bool Answer(const engine::Ref<engine::GameObject>& dialog, const std::string& stage, const char* doing,
                std::initializer_list<std::string_view> button);
    void TrackDay(OrvikInteractive::RozoVuvOze::GDK_GamePlay* frame, TeacherSimulationManager* director);
    void RecordWin(OrvikInteractive::RozoVuvOze::GDK_GamePlay& frame, TeacherSimulationManager& director);
    void FinishDay();
    std::string Fingerprint() const;
    std::string StateDump() const;
    void Fail(const std::string& why);

    AutoplayOptions options_;
    PlayerControls hands_;
    Judgement judgement_;
    SchoolPlayer school_;
    AdWatcher ads_;
    Watchdog watchdog_;
    double nextFingerprintAt_ = 0.0;

    double now_ = 0.0;
    double gameTime_ = 0.0;
    std::string doing_ = "starting";
    std::string stage_ = "waiting";
    std::vector<DayRecord> days_;
    DayRecord day_;
    bool dayRunning_ = false;
    bool dayWon_ = false;
    double dayStart_ = 0.0;
    std::shared_ptr<engine::LifeToken> dayDirector_;
    int adsAtDayStart_ = 0, houseAdsAtDayStart_ = 0;
    bool done_ = false;
    bool finished_ = false;
    double wallStart_ = 0, dayWallStart_ = 0;  // ProcessUsage::MonotonicSeconds()
    bool menuReady_ = false;                   // stopAtMenu: the main menu answered
    std::string failure_;
};
