/*
 * Plays the game through its own interface until the requested days are done, the main menu is
 * reached or the run fails. Step drives it: it refreshes the clocks, the hands and the ad counts,
 * lets Act respond to whatever is in front on the screen, then applies two time limits. A day's
 * record is opened by TrackDay, filled by RecordWin when the win dialog appears and stored by
 * FinishDay once that dialog can be clicked. Finish turns the stored days and the failure text
 * into the exit code and the report. doing_ names the current activity for the failure messages.
 */
#include "app/autoplay/AutoplayPlayer.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/autoplay/AutoplayReport.h"
#include "app/autoplay/ProcessUsage.h"
#include "app/autoplay/UiProbe.h"
#include "game/simulation/CheatingManager.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/Door.h"
#include "game/simulation/HomeWorkPaperController.h"
#include "game/simulation/QuizManager.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/simulation/Timer.h"
#include "kit/gdk/FadeOverlay.h"
#include "kit/gdk/FadeSystem.h"
#include "kit/gdk/GDK_GamePlay.h"
#include "kit/gdk/GDK_LoadingScreen.h"
#include "kit/gdk/GDK_MainMenu.h"
#include "kit/gdk/SaveData.h"
#include "kit/mediation/ConsentDialogue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/AlertDialogs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

using OrvikInteractive::RozoVuvOze::GDK_GamePlay;
using OrvikInteractive::RozoVuvOze::GDK_MainMenu;
using OrvikInteractive::RozoVuvOze::SaveData;

namespace {

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return UiProbe::Visible(object.get());
}

// The live component of type T on screen (an active object, enabled), or null.
template <class T>
T* OnScreen() {
    for (T* t : engine::FindObjectsOfType<T>())
        if (t->enabled() && t->gameObject()->activeInHierarchy()) return t;
    return nullptr;
}

// The fade system's overlay darkens the screen (a layer change, the walk into the school), or is about to:
// a fade asked for this frame shows from the next.
bool Faded() {
    using OrvikInteractive::RozoVuvOze::FadeSystem;
    FadeSystem* fader = FadeSystem::Instance();
    engine::Animator* anim = fader ? fader->fadeAnim.get() : nullptr;
    if (!anim || !anim->gameObject()->activeInHierarchy()) return false;
    // A trigger that is still set belongs to a fade the animator has not taken up yet, so the
    // state and the alpha tested below would not show it.
    for (const engine::AnimatorParameter& p : anim->parameters())
        if (p.name == FadeSystem::kFadeOutTrigger && p.boolValue) return true;
    // A fade that has just begun may not have darkened anything yet.
    if (anim->currentStateName() != OrvikInteractive::RozoVuvOze::FadeOverlay::kClearState) return true;
    // In the clear state the overlay's alpha decides. Up to 0.01 counts as clear, and so does an
    // overlay without a CanvasGroup.
    auto* group = anim->GetComponent<engine::CanvasGroup>();
    return group && group->alpha > 0.01f;
}

std::string SceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string("(none)");
}

}  // namespace

// The later initialisers read options_ and not the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so options_ must be declared before
// judgement_ and watchdog_.
AutoplayPlayer::AutoplayPlayer(AutoplayOptions options, engine::ScriptedInput& input)
    : options_(std::move(options)),
      hands_(input),
      judgement_(options_.skill, options_.seed),
      school_(hands_, judgement_),
      watchdog_(options_.watchdogSeconds),
      wallStart_(ProcessUsage::MonotonicSeconds()) {}

std::unique_ptr<AutoplayPlayer> AutoplayPlayer::OnScriptedInput(AutoplayOptions options) {
    // The cast is the test: any other input backend gives null, which is logged and passed on, so
    // the caller has to check the returned pointer.
    auto* input = dynamic_cast<engine::ScriptedInput*>(&engine::Input::System().backend());
    if (!input) {
        engine::Log::Error("autoplay: the input is not scripted; autoplay needs --headless");
        return nullptr;
    }
    return std::make_unique<AutoplayPlayer>(std::move(options), *input);
}

bool AutoplayPlayer::Step(engine::Engine& engine) {
    (void)engine;  // the frame's state is read through the engine's facades
    if (done_) return false;
    // Both clocks are read once, so all the decisions and limits of this frame work from the same
    // moment.
    now_ = engine::Time::realtimeSinceStartup();
    gameTime_ = engine::Time::time();
    // The hands and the ad watcher must be brought up to this frame before Act, which presses
    // through the one and asks the other whether an ad is in the way.
    hands_.BeginFrame(engine::Time::frameCount(), now_);
    ads_.Observe();

    Act();
    // Act may have finished the last day or reached the menu; leaving here keeps the limits below
    // from failing a run that has just succeeded.
    if (done_) return false;

    // The fingerprint searches the scene for many objects, so it is taken at intervals. On the
    // frames between, the short-circuit below keeps it from being built at all.
    const bool sample = now_ >= nextFingerprintAt_;
    if (sample) nextFingerprintAt_ = now_ + kFingerprintEverySeconds;
    if (sample && watchdog_.Observe(Fingerprint(), now_)) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.0f", watchdog_.limitSeconds());
        Fail(std::string("watchdog: no progress for ") + limit + " game seconds while " + doing_);
        return false;
    }
    // This second limit catches a day that keeps changing without ever ending, which the
    // fingerprint would take for progress. Taking the larger value keeps a short watchdog setting
    // from pushing the limit below kMinDaySeconds.
    const double dayLimit = std::max(kMinDaySeconds, kDayLimitFactor * options_.watchdogSeconds);
    if (dayRunning_ && now_ - dayStart_ > dayLimit) {
        Fail("watchdog: day " + std::to_string(day_.day) + " has not ended after " +
             std::to_string(static_cast<int>(dayLimit)) + " game seconds while " + doing_);
        return false;
    }
    return true;
}

void AutoplayPlayer::EnterStage(const std::string& stage) {
    // While the screen is dark the stage is "fading", whatever the caller passed. A fade in the
    // corridor is therefore logged as corridor, fading, corridor, because the name counts as new
    // when the screen clears.
    const std::string now = Faded() ? std::string("fading") : stage;
    if (now == stage_) return;
    stage_ = now;
    std::string where;
    // The classroom is added only for the log line; stage_ itself stays the bare name, so it can
    // be compared on the next frame.
    if (auto* director = engine::FindObjectOfType<TeacherSimulationManager>())
        if (director->currentClass) where = " (" + director->currentClass->gameObject()->name + ")";
    engine::Log::Info("autoplay: stage " + stage_ + where);
}

// Tries the cases from the front of the screen backwards, and the first match takes the whole
// frame, so nothing underneath a dialog or an ad is pressed. The order of the tests is therefore
// part of the behaviour: consent, alert, house ad, paid ad, gameplay, menu.
void AutoplayPlayer::Act() {
    if (AnswerConsent()) {
        EnterStage("consent");
        return;
    }
    if (const engine::AlertDialog* alert = engine::AlertDialogs::currentAlert()) {
        // Declined with its last button (Cancel, Not Now, Ok): through the window's dialog when one draws it.
        doing_ = "answering the alert \"" + alert->title + "\"";
        const std::string caption = alert->buttons.back();
        const int index = static_cast<int>(alert->buttons.size()) - 1;
        // A dialog drawn by the window is found by its object's name, so with the caption "Cancel"
        // this looks for "Button Cancel". Only when no such object exists is the alert answered by
        // index, which is 2 for the last of three buttons.
        if (engine::GameObject* drawn = engine::GameObject::Find("Button " + caption)) {
            if (auto* button = drawn->GetComponent<engine::Button>()) hands_.Click(button);
        } else {
            engine::AlertDialogs::Press(index);
        }
        return;
    }
    if (engine::Button* close = ads_.houseCloseButton()) {
        EnterStage("ad");
        doing_ = "closing a house ad";
        // The click is tried on each frame while the ad still covers the screen, and logged only
        // when Click reports success.
        if (hands_.Click(close)) engine::Log::Info("autoplay: closed a house ad");
        return;
    }
    // Nothing is pressed for a paid ad; the player waits until the watcher no longer sees it open.
    if (ads_.paidFullScreenOpen()) {
        EnterStage("ad");
        doing_ = "watching a full-screen ad";
        return;
    }
    GDK_GamePlay* frame = OnScreen<GDK_GamePlay>();
    TeacherSimulationManager* director = engine::FindObjectOfType<TeacherSimulationManager>();
    // Must come before PlayFrame, which reads dayRunning_ and dayWon_ to decide whether the win
    // dialog may be closed.
    TrackDay(frame, director);
    if (done_) return;
    if (frame) {
        PlayFrame(*frame);
        return;
    }
    if (GDK_MainMenu* menu = OnScreen<GDK_MainMenu>()) {
        EnterStage("menu");
        PlayMenu(*menu);
        return;
    }
    EnterStage("waiting");
    doing_ = "waiting in " + SceneName();
}

bool AutoplayPlayer::AnswerConsent() {
    auto* dialog = OnScreen<OrvikInteractive::Tandrel::ConsentDialogue>();
    if (!dialog) return false;
    doing_ = "answering the consent dialog";
    // The toggle comes first and Accept has to wait for a later frame in which the toggle reads as
    // on. A dialog without a toggle goes straight to Accept.
    if (dialog->PrivacyToggle && !dialog->PrivacyToggle->isOn())
        hands_.Click(dialog->PrivacyToggle.get());
    else if (hands_.Click(dialog->AcceptButton.get()))
        engine::Log::Info("autoplay: accepted the consent dialog");
    // True even when no click went through, because the dialog is still in front and Act must not
    // go on to what lies behind it.
    return true;
}

void AutoplayPlayer::PlayMenu(GDK_MainMenu& menu) {
    // An open panel is closed before the play button is looked for; if both are shown, the
    // settings panel goes first and the exit panel follows on a later frame.
    if (Shown(menu.SettingsScreen) || Shown(menu.ExitScreen)) {
        doing_ = "closing a menu panel";
        engine::GameObject* panel = Shown(menu.SettingsScreen) ? menu.SettingsScreen.get() : menu.ExitScreen.get();
        hands_.Click(UiProbe::FindButton(panel, {"Discard", "No", "Stay", "Close"}));
        return;
    }
    doing_ = "starting the day from the main menu";
    // The play button sits in the menu layer; search outwards from the menu component for it.
    for (const engine::Transform* t = menu.transform(); t; t = t->parent()) {
        for (engine::Button* b : UiProbe::Buttons(t->gameObject())) {
            if (b->gameObject()->name == "Play" || UiProbe::Caption(b) == "Start Day") {
                if (options_.stopAtMenu && UiProbe::Clickable(b)) {
                    // For the macro benchmark: the menu answers a click from here on.
                    std::printf("autoplay: main menu ready at monotonic %.6f s, game clock %.3f s\n",
                                ProcessUsage::MonotonicSeconds(), now_);
                    // Output to a pipe is buffered in blocks, so without the flush a parent
                    // process would not see the line until much later.
                    std::fflush(stdout);
                    // done_ stops further steps, while menuReady_ tells Finish that stopping here
                    // was the goal and not an early end.
                    menuReady_ = done_ = true;
                    return;
                }
                hands_.Click(b);
                return;
            }
        }
    }
}

bool AutoplayPlayer::Answer(const engine::Ref<engine::GameObject>& dialog, const std::string& stage, const char* doing,
                            std::initializer_list<std::string_view> button) {
    // The result says whether the dialog is shown, not whether the click worked. The caller gives
    // up the frame either way, and a click that did not work is tried again on the next one.
    if (!Shown(dialog)) return false;
    EnterStage(stage);
    doing_ = doing;
    hands_.Click(UiProbe::FindButton(dialog.get(), button));
    return true;
}

void AutoplayPlayer::PlayFrame(GDK_GamePlay& frame) {
    // The dialogs are tested before the school, so the player does not walk or judge while one of
    // them is open.
    if (Answer(frame.PauseDialogue, "paused", "resuming the paused game", {"Resume"})) return;
    if (Answer(frame.ExitDialogue, "paused", "staying in the game", {"Stay", "No"})) return;
    if (Shown(frame.GameWinDialogue)) {
        engine::Button* next = UiProbe::FindButton(frame.GameWinNextButton.get());
        EnterStage("win");
        doing_ = "closing the win dialog";
        // The day is over once nothing covers the win dialog any more (the win ad has been and gone).
        if (dayRunning_ && dayWon_ && UiProbe::Clickable(next)) FinishDay();
        // After the last day the run stops with the win dialog still open, so no further day is
        // started.
        if (done_) return;
        // FinishDay clears dayRunning_, so the button is pressed only after the record is stored;
        // the click may lead out of the scene the record was taken from.
        if (!dayRunning_) hands_.Click(next);
        return;
    }
    // A lost day stores no record. If the retry loads the school again, TrackDay sees a new
    // director and starts over with an empty DayRecord.
    if (Answer(frame.GameLooseDialogue, "lost", "trying the day again", {"Retry", "Try Again"})) return;
    if (TeacherSimulationManager* director = engine::FindObjectOfType<TeacherSimulationManager>()) {
        // The stage and the description are asked for after Play, so they tell what the player
        // turned to in this frame.
        school_.Play(*director, now_, gameTime_);
        EnterStage(school_.Stage());
        doing_ = school_.Describe();
        return;
    }
    EnterStage("waiting");
    doing_ = "waiting for the day";
}

void AutoplayPlayer::TrackDay(GDK_GamePlay* frame, TeacherSimulationManager* director) {
    // Both are needed: the frame gives the day's number and its end, the director identifies the
    // load of the scene.
    if (!frame || !director) return;
    // A day is one load of the school scene: a director not seen before starts one.
    if (director->lifeToken() != dayDirector_ && !frame->GameEnded) {
        // The life token is kept instead of the pointer because a new director may be created at
        // the address of a destroyed one and would then pass for the old day.
        dayDirector_ = director->lifeToken();
        day_ = DayRecord{};
        day_.day = frame->currentLevel;
        dayRunning_ = true;
        dayWon_ = false;
        dayStart_ = now_;
        dayWallStart_ = ProcessUsage::MonotonicSeconds();
        school_.NewDay();
        engine::Log::Info("autoplay: day " + std::to_string(day_.day) + " begins");
    }
    // dayWon_ lets this run once a day, on the first frame that shows the win dialog.
    if (dayRunning_ && !dayWon_ && Shown(frame->GameWinDialogue)) RecordWin(*frame, *director);
}

// Copies the results as soon as the win dialog appears, so the ad and the waiting that follow do
// not lengthen the day's times. The ad counts and the memory figures are left to FinishDay for the
// opposite reason: the win ad should be in them.
void AutoplayPlayer::RecordWin(GDK_GamePlay& frame, TeacherSimulationManager& director) {
    dayWon_ = true;
    day_.task = std::string(ToString(director.currentTask));
    day_.classroom = director.currentClass ? director.currentClass->gameObject()->name : std::string("?");
    day_.share = director.paidShare;
    day_.cash = director.CashEarned;
    day_.reward = frame.rewardAmount;
    // Without save data the coins keep the value they have in a fresh DayRecord.
    if (auto save = SaveData::Instance()) day_.coins = save->Coins;
    day_.gameSeconds = now_ - dayStart_;
    day_.wallSeconds = ProcessUsage::MonotonicSeconds() - dayWallStart_;
}

void AutoplayPlayer::FinishDay() {
    day_.completed = true;
    // The watcher counts over the whole run, so a day's share is a difference: 5 ads now and 3 at
    // the last mark give 2. The mark is moved here and not when the next day begins, so ads shown
    // between two days count towards the later one.
    day_.fullScreenAds = ads_.fullScreenAds() - adsAtDayStart_;
    day_.houseAds = ads_.houseAds() - houseAdsAtDayStart_;
    adsAtDayStart_ = ads_.fullScreenAds();
    houseAdsAtDayStart_ = ads_.houseAds();
    day_.residentKB = ProcessUsage::ResidentKB();
    day_.peakResidentKB = ProcessUsage::PeakResidentKB();
    days_.push_back(day_);
    dayRunning_ = false;
    std::printf("autoplay: %s\n", AutoplayReport::ProgressLine(day_).c_str());
    std::fflush(stdout);
    if (static_cast<int>(days_.size()) >= options_.days) done_ = true;
}

// Describes the state of the game as text for the watchdog, for which a change in it is progress.
// Add a value only if its change means that the run is getting on: one that changes by itself
// would hide a standstill, and one left out could fail a run that is still moving.
std::string AutoplayPlayer::Fingerprint() const {
    std::ostringstream f;
    f << SceneName() << '|' << days_.size() << dayRunning_ << dayWon_ << '|';
    // The loading bar counts in steps of a twentieth: a fill of 0.52 gives 10 and 0.53 gives 11,
    // so tiny movements do not register.
    if (auto* loading = engine::FindObjectOfType<OrvikInteractive::RozoVuvOze::GDK_LoadingScreen>())
        if (loading->LoadingBarFill) f << "fill" << std::lround(loading->LoadingBarFill->fillAmount() * 20) << '|';
    f << (engine::FindObjectOfType<OrvikInteractive::Tandrel::ConsentDialogue>() != nullptr)
      << ads_.paidFullScreenOpen() << (ads_.houseCloseButton() != nullptr) << ads_.fullScreenAds() << '/'
      << ads_.houseAds() << '|';
    if (OnScreen<GDK_MainMenu>()) f << "menu|";
    GDK_GamePlay* frame = OnScreen<GDK_GamePlay>();
    if (frame)
        f << "frame" << Shown(frame->PauseDialogue) << Shown(frame->GameWinDialogue) << Shown(frame->GameLooseDialogue)
          << frame->GameEnded << '|';
    TeacherSimulationManager* director = engine::FindObjectOfType<TeacherSimulationManager>();
    // Outside the school there is no director, and the parts above are all there is to compare.
    if (!director) return f.str();
    f << static_cast<int>(director->currentState) << ',' << static_cast<int>(director->currentTask) << ','
      << Shown(director->InstructionPanel) << '|';
    if (Teacher* t = director->currentTeacher.get()) {
        f << static_cast<int>(t->currentState) << ',' << t->currentPathIndex << ',' << t->cheaterCaught << ','
          << t->cheaterCheated << '|';
        // Each student adds a state number, with an h when hidden, so a single student changing is
        // enough to count as progress.
        if (t->currentClass)
            for (auto& s : t->currentClass->students)
                if (s) f << static_cast<int>(s->currentState) << (s->gameObject()->activeSelf() ? "" : "h");
        f << '|';
        // The remaining time is included, in whole seconds, because sitting out an exam is
        // progress even when nothing else in the room changes.
        if (CheatingManager* exam = t->cheatingManager.get())
            if (exam->timer) f << "clock" << static_cast<int>(exam->timer->remainingSeconds()) << '|';
    }
    if (QuizManager* quiz = director->quizManager.get())
        f << "quiz" << quiz->pendingQuestions().size() << quiz->rightJudgements() << Shown(quiz->QuestionDialog)
          << Shown(quiz->AnswerDialog) << Shown(quiz->GameCompleteDialog) << '|';
    if (HomeWorkPaperController* hw = director->paperManager.get()) {
        f << "hw" << hw->totalStudent << ',' << hw->marks << ',' << Shown(hw->HomeWorkDialog)
          << Shown(hw->remarksDialog) << Shown(hw->doneButton);
        f << (hw->current ? 1 : 0) << '|';
    }
    // One digit for each door, 1 when its entrance object is active.
    for (Door* d : engine::FindObjectsOfType<Door>(true)) f << (d->entrance && d->entrance->activeSelf());
    f << '|';
    // Where the player stands, to the metre: walking counts as progress, pushing against a wall does not.
    const bool travelling = director->currentState == SIMULATIONSTATE::GOTOOFFICE;
    // During GOTOOFFICE the position comes from the travel body; at other times, or when there is
    // no such body, it comes from the teacher's rig. If neither can be had it stays at the origin.
    const engine::GameObject* body = travelling ? school_.TravelPlayer() : nullptr;
    engine::Vector3 at(0.0f);
    if (travelling && body) {
        at = body->transform()->position();
    } else {
        TeacherRig rig;
        if (rig.Bind(director)) at = rig.body()->position();
    }
    // Rounded to whole units, so moving from 3.4 to 3.6 changes the text from 3 to 4 while
    // trembling around 3.2 does not. The height is left out.
    f << std::lround(at.x) << ',' << std::lround(at.z);
    return f.str();
}

// Can be asked for in any scene, so each object is looked up afresh and its part is left out when
// it is not there.
std::string AutoplayPlayer::StateDump() const {
    std::ostringstream d;
    d << "  scene: " << SceneName() << "\n";
    d << "  game clock: " << now_ << " s, game time: " << gameTime_ << " s, time scale: " << engine::Time::timeScale()
      << ", frame " << engine::Time::frameCount() << "\n";
    d << "  days completed: " << days_.size() << " of " << options_.days << (dayRunning_ ? ", a day is running" : "")
      << (dayWon_ ? " (won)" : "") << "\n";
    d << "  player: " << doing_ << "; presses " << hands_.presses() << ", judgements " << judgement_.made() << " ("
      << judgement_.right() << " right)\n";
    d << "  walk: " << school_.WalkDescription() << "\n";
    d << "  ads: " << ads_.fullScreenAds() << " full-screen, " << ads_.houseAds() << " house"
      << (ads_.paidFullScreenOpen() ? ", a full-screen ad is open" : "")
      << (ads_.houseCloseButton() ? ", a house ad covers the screen" : "") << "\n";
    if (TeacherSimulationManager* director = engine::FindObjectOfType<TeacherSimulationManager>()) {
        d << "  director: stage " << ToString(director->currentState) << ", task " << ToString(director->currentTask)
          << ", classroom " << (director->currentClass ? director->currentClass->gameObject()->name : "none")
          << ", instructions " << (Shown(director->InstructionPanel) ? "open" : "closed") << ", start prompt "
          << (Shown(director->StartTaskButton) ? "shown" : "hidden") << "\n";
        if (Teacher* t = director->currentTeacher.get()) {
            d << "  teacher: " << ToString(t->currentState) << ", waypoint " << t->currentPathIndex << " of "
              << t->currentPath.size() << ", caught " << t->cheaterCaught << ", cheated " << t->cheaterCheated << "\n";
            TeacherRig rig;
            if (rig.Bind(director)) {
                const engine::Vector3 p = rig.body()->position();
                engine::GameObject* at = rig.pointedAt();
                d << "  first person at (" << p.x << ", " << p.y << ", " << p.z << "), crosshair on "
                  << (at ? at->name : std::string("nothing")) << "\n";
            }
            if (t->currentClass) {
                d << "  class:";
                for (auto& s : t->currentClass->students)
                    if (s) d << " " << ToString(s->currentState) << (s->gameObject()->activeSelf() ? "" : "(hidden)");
                d << "\n";
            }
        }
    }
    if (GDK_GamePlay* frame = OnScreen<GDK_GamePlay>())
        d << "  gameplay frame: day " << frame->currentLevel << (frame->GameEnded ? ", ended" : "") << ", win dialog "
          << (Shown(frame->GameWinDialogue) ? "shown" : "hidden") << "\n";
    d << "  buttons on screen:";
    int shown = 0;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        // Buttons that do not take input are skipped. For one that does but cannot be clicked, the
        // object on top at its screen point is named, which shows what is in the player's way.
        if (!b->IsInteractable()) continue;
        d << " [" << b->gameObject()->name;
        if (!UiProbe::Clickable(b)) {
            engine::GameObject* top = UiProbe::TopAt(UiProbe::ScreenPoint(b));
            d << " covered by " << (top ? top->name : std::string("nothing"));
        }
        d << "]";
        ++shown;
    }
    if (shown == 0) d << " none";
    d << "\n  progress fingerprint: " << watchdog_.fingerprint();
    return d.str();
}

void AutoplayPlayer::Fail(const std::string& why) {
    // The first failure is kept, so a later one can neither replace the reason nor print a second
    // dump.
    if (!failure_.empty()) return;
    failure_ = why;
    done_ = true;
    engine::Log::Error("autoplay: " + why);
    engine::Log::Error("autoplay: state when it stopped:\n" + StateDump());
}

int AutoplayPlayer::Finish() {
    if (finished_) return failure_.empty() && static_cast<int>(days_.size()) >= options_.days ? 0 : 1;
    finished_ = true;
    // A run that stops at the menu plays no days, so it is judged here, before the day count could
    // fail it, and it returns without writing a report.
    if (options_.stopAtMenu && failure_.empty()) {
        if (menuReady_) return 0;
        failure_ = "the game stopped in scene " + SceneName() + " before its main menu while " + doing_;
        engine::Log::Error("autoplay: " + failure_);
        return 1;
    }
    // Reached without a failure when the game ended by itself too early. With 2 of 3 days stored,
    // the missing day becomes the failure text, which also goes into the report.
    if (failure_.empty() && static_cast<int>(days_.size()) < options_.days) {
        failure_ = "the game stopped in scene " + SceneName() + " after " + std::to_string(days_.size()) + " of " +
                   std::to_string(options_.days) + " days while " + doing_;
        engine::Log::Error("autoplay: " + failure_);
    }
    // The coins are those of the last stored day, not a sum over the days.
    int coins = days_.empty() ? 0 : days_.back().coins;
    std::printf("autoplay: %zu of %d days completed, %d coins%s\n", days_.size(), options_.days, coins,
                failure_.empty() ? "" : " (failed)");
    std::fflush(stdout);
    if (!options_.reportPath.empty()) {
        // These times cover the whole run with its menus and loading, while each DayRecord carries
        // only its own day. A failed run is reported too, with the reason passed along.
        const AutoplayReport::RunTimes run{engine::Time::realtimeSinceStartup(),
                                           ProcessUsage::MonotonicSeconds() - wallStart_};
        const std::string json = AutoplayReport::ToJson(days_, options_.days, options_.seed, failure_, run);
        // A report that cannot be written fails a run that was otherwise good; a run that has
        // already failed returns 1 below.
        if (!AutoplayReport::Write(options_.reportPath, json) && failure_.empty()) return 1;
    }
    return failure_.empty() ? 0 : 1;
}
