/*
 * Fills a pen-marked homework sheet from a randomly drawn subject and judges it by the strokes
 * lying on its rows. GeneratePaper has to run first: it clears the old strokes, tally and
 * questions, then writes the rows. A batch report from the pen reaches DrawLine, which recounts
 * the strokes and, once no row is bare, goes through CheckResult to ShowResult, where the remark
 * replaces the sheet. From then on isPaperDone blocks further judging until GeneratePaper resets
 * it.
 */
#include "game/simulation/Paper.h"

#include <algorithm>

#include "game/simulation/DataSetOnce.h"
#include "game/simulation/HomeWorkPaperController.h"
#include "game/simulation/LineController.h"
#include "game/simulation/PaperManagerAsset.h"
#include "game/simulation/Student.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Paper::OnEnable() {
    Subscribe();
}

// Hooking again here picks up a pen that was assigned after OnEnable ran.
void Paper::Start() {
    Subscribe();
}

void Paper::OnDisable() {
    penHook_.Drop(&LineController::onDrawLine, this, &Paper::DrawLine);
}

void Paper::Subscribe() {
    penHook_.Follow(pen.get(), &LineController::onDrawLine, this, &Paper::DrawLine);
}

const PaperManagerAsset* Paper::Data() {
    return DataSetOnce(paper, loadTried_);
}

void Paper::GeneratePaper() {
    // CountLines reads the pen's finished strokes, so strokes left from the previous sheet would
    // count as marks on this one.
    if (pen) pen->DestroyAllLine();
    Show(gameOver, false);
    // Each sheet is judged on its own: a new sheet starts unmarked and with no right ticks.
    isPaperDone = false;
    rightAnswer = 0;
    questions.clear();

    const PaperManagerAsset* data = Data();
    if (!data || data->paperDictionary.empty()) {
        engine::Log::Error("Paper: no homework subjects to make a sheet from");
        return;
    }
    currentPaperIndex = engine::Random::Range(0, static_cast<int>(data->paperDictionary.size()));
    const MyDictonary& source = data->paperDictionary[static_cast<size_t>(currentPaperIndex)];
    subject = source.name;
    code = source.keyCode;
    if (subjectName) subjectName->text = subject;
    if (source.questions.size() != questionsUI.size())
        engine::Log::Warning("Paper: subject \"" + subject + "\" has " + std::to_string(source.questions.size()) +
                             " questions for " + std::to_string(questionsUI.size()) + " rows");

    const size_t rows = std::min(source.questions.size(), questionsUI.size());
    for (size_t i = 0; i < rows; ++i) {
        // The leading :: selects the data set's record; a plain PaperData would mean the struct
        // nested in Paper.
        const ::PaperData& q = source.questions[i];
        const int shown = std::min(kShownOptions, static_cast<int>(q.options.size()));
        // With five options shown is 3, so index is 0, 1 or 2. If correctIndex is 1, only a draw
        // of 1 makes the row correct; if it is 4, no draw does and a cross is the right mark.
        const int index = engine::Random::Range(0, shown);
        const std::string option = q.options.empty() ? std::string() : q.options[static_cast<size_t>(index)];
        QuestionUI& row = questionsUI[i];
        if (row.QuestionText) row.QuestionText->text = kQuestionPrefix + std::to_string(i + 1) + "\t" + q.question;
        if (row.OptionText1) row.OptionText1->text = kAnswerPrefix + option;
        questions.push_back({q.question, option, index == q.correctIndex});
    }
    paperData = PaperData{subject, code, questions};
    Show(paperGO, true);
}

// Recounts from zero over the strokes the pen holds, so a call never adds to an earlier count. A
// stroke whose bounds overlap two rows counts for both.
bool Paper::CountLines() {
    bool everyRow = !questionsUI.empty();
    for (QuestionUI& row : questionsUI) {
        row.numberOfLines = 0;
        if (row.collider && pen) {
            const engine::Bounds box = row.collider->bounds();
            for (const auto& stroke : pen->ActiveLines)
                if (stroke && stroke->bounds().Intersects(box)) ++row.numberOfLines;
        }
        if (row.numberOfLines == 0) everyRow = false;
    }
    return everyRow;
}

void Paper::DrawLine(int) {
    if (isPaperDone) return;
    if (!CountLines()) return;
    CheckResult();
    isPaperDone = true;
}

void Paper::CheckResult() {
    const size_t rows = std::min(questionsUI.size(), questions.size());
    for (size_t r = 0; r < rows; ++r) {
        // Two strokes make tick false, which matches a row whose isCorrect is false and earns a
        // point; one stroke there earns none.
        const bool tick = questionsUI[r].numberOfLines == 1;
        if (questions[r].isCorrect == tick) ++rightAnswer;
    }
    ShowResult();
}

std::string Paper::RemarkText(int rightTicks) {
    // A count of 0 falls through to this sheet's own remark, while 1 to 3 share the marking
    // dialog's wording.
    if (rightTicks >= 1 && rightTicks <= 3) return HomeWorkPaperController::RemarkText(rightTicks);
    return kFiredRemark + std::string(HomeWorkPaperController::kMarkedPrefix) + std::to_string(rightTicks) +
           HomeWorkPaperController::kMarkedSuffix;
}

void Paper::ShowResult() {
    if (gameOverText) gameOverText->text = RemarkText(rightAnswer);
    Show(gameOver, true);
    Show(paperGO, false);
}

void Paper::ShowPaper(teacherSimulation::Student* std) {
    Show(paperGO, true);
    currentStudent = std;
}
