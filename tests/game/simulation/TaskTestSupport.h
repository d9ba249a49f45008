#pragma once
// The test classroom with the task dialogs built into it as the school scene builds them, small subject data
// sets whose truth the tests know, and a click on a widget through the scripted pointer.
#include <memory>
#include <string>
#include <vector>

#include "game/simulation/PaperManagerAsset.h"
#include "game/simulation/QuizManagerAsset.h"
#include "game/simulation/TaskDialogs.h"
#include "tests/game/simulation/SimulationFixture.h"

namespace simtest {

// Subject "Sums" with `count` questions "1 + 1?" ... whose answer is the sum; four options each.
std::shared_ptr<const QuizManagerAsset> SumsQuiz(int count);
// Subjects of `count` questions each, three options, the right one at index 0.
std::shared_ptr<const PaperManagerAsset> CapitalsPapers(int count = 4);

// A press and release of mouse button 0 over the middle of a widget.
void ClickWidget(testsupport::SceneHarness& h, const engine::Component* widget);

class TaskScene : public ClassroomScene {
protected:
    static constexpr float kExamSeconds = 60.0f;

    explicit TaskScene(SceneOptions options = {}) : ClassroomScene(options) {}
    void SetUp() override;
    void TearDown() override;

    void Click(const engine::Component* widget) { ClickWidget(h, widget); }
    // Taps a homework row, then marks it with the correct (true) or wrong button.
    void MarkRow(size_t row, bool correct);

    engine::RectTransform* canvas = nullptr;
    TaskDialogs::DirectorUI directorUI;
    TaskDialogs::ExamUI examUI;
    TaskDialogs::QuizUI quizUI;
    TaskDialogs::HomeworkUI homeworkUI;
};

}  // namespace simtest
