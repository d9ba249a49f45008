/*
 * Marks homework papers one hand action per call, so a paper is worked off over many frames. Turn
 * decides when the marking dialog is up and calls Mark, which starts over from the first unticked
 * row each time and takes its progress from the checkboxes. The verdict for a row is stored under
 * paper and row, because tapping the row and pressing the button happen in different calls and
 * must agree.
 */
#include "app/autoplay/HomeworkPlayer.h"

#include "app/autoplay/ClassroomContext.h"
#include "app/autoplay/Judgement.h"
#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/UiProbe.h"
#include "game/simulation/CheckboxUI.h"
#include "game/simulation/HomeWorkPaperController.h"
#include "game/simulation/QuesionEventHandler.h"
#include "game/simulation/Student.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

void HomeworkPlayer::Reset() {
    DialogTaskPlayer::Reset();
    papers_ = 0;
    marks_.clear();
}

void HomeworkPlayer::Mark(ClassroomContext& c, HomeWorkPaperController& hw) {
    if (!dialogShown_) {
        dialogShown_ = true;
        ++papers_;
    }
    if (engine::Button* done = UiProbe::FindButton(hw.doneButton.get())) {
        doing_ = "handing the paper back";
        c.hands->Click(done);
        return;
    }
    for (size_t row = 0; row < hw.questionsUI.size(); ++row) {
        CheckboxUI* box = hw.questionsUI[row].checkbox.get();
        if (!box || box->isTick()) continue;
        // The entry is made once per paper and row, so repeated calls draw no second judgement.
        // Row 0 of paper 2 has its own key and is judged afresh.
        auto [it, fresh] = marks_.try_emplace({papers_, row}, false);
        if (fresh) {
            const bool rowIsRight = row < hw.questions.size() && hw.questions[row].isCorrect;
            // A right judgement repeats the truth and a wrong one inverts it: for a wrong row, a
            // failed judgement gives false == false, so the row is marked right.
            it->second = c.judgement->Right() == rowIsRight;
        }
        if (hw.current.get() != box) {
            // Tap the row first: the marking buttons act on the row tapped last.
            doing_ = "tapping row " + std::to_string(row + 1);
            for (QuesionEventHandler* h : hw.HomeWorkDialog->GetComponentsInChildren<QuesionEventHandler>())
                if (h->index == static_cast<int32_t>(row)) c.hands->ClickAt(UiProbe::ScreenPoint(h));
            // Leaves the marking to a later call, when the dialog reports this row's box as
            // current.
            return;
        }
        doing_ = std::string("marking row ") + std::to_string(row + 1) + (it->second ? " right" : " wrong");
        c.hands->Click(UiProbe::VerdictButton(hw.Buttons.get(), it->second));
        return;
    }
    doing_ = "waiting for the done button";
}

void HomeworkPlayer::Play(ClassroomContext& c) {
    HomeWorkPaperController* hw = c.director->paperManager.get();
    if (!hw) return;
    auto hasSheet = [](teacherSimulation::Student* s) {
        return s->currentState == STUDENTSTATE::IdleSitting && s->papersheet && s->papersheet->activeInHierarchy();
    };
    Turn(c, {hw->remarksDialog.get(), "closing the remark", hw->HomeWorkDialog.get()}, [&] { Mark(c, *hw); },
         TEACHERSTATE::CheckingTask, hasSheet,
         {"waiting for the sheet", "looking for a sheet", "collecting the sheet of "});
}
