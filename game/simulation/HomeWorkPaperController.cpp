/*
 * Runs the checking of homework papers: a paper is drawn from the current subject, the player taps
 * a row and marks it right or wrong, and the finished paper gets a remark. SetHover() must choose
 * a tick box before the mark buttons act, and ShowResult() acts only once all rows are ticked.
 * Closing the dialog then either sends the teacher on to the next sheet or pays the result. The
 * totals marks, totalQuestion and totalStudent run across papers, while the counters reset in
 * GeneratePaper() belong to one paper.
 */
#include "game/simulation/HomeWorkPaperController.h"

#include <algorithm>

#include "game/simulation/CheckboxUI.h"
#include "game/simulation/DataSetOnce.h"
#include "game/simulation/PaperManagerAsset.h"
#include "game/simulation/QuesionEventHandler.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
// Callers use the result directly as an index, so each rules out an empty list first.
int Draw(size_t count) {
    return engine::Random::Range(0, static_cast<int>(count));
}

void PlaceUnder(engine::Image* image, engine::Transform* parent) {
    if (!image || !parent) return;
    image->transform()->SetParent(parent, false);
    image->transform()->SetLocalPosition(engine::Vec::zero);
}
}  // namespace

// The highlight is parked under the question panel until SetHover() moves it to a tapped row.
void HomeWorkPaperController::Start() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    if (questionPanel) PlaceUnder(hoverImage.get(), questionPanel->transform());
    Show(HomeWorkDialog, false);
    Show(doneButton, false);
    Show(remarksDialog, false);
    Show(Buttons, true);
    Show(gameOver, false);
}

TeacherSimulationManager* HomeWorkPaperController::Director() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    return tsm.get();
}

const PaperManagerAsset* HomeWorkPaperController::Data() {
    return DataSetOnce(paper, loadTried_);
}

// The drawn index stays in force for later papers until this is called again; without data it
// keeps its previous value.
void HomeWorkPaperController::SelectSubject() {
    const PaperManagerAsset* data = Data();
    if (!data || data->paperDictionary.empty()) {
        engine::Log::Error("HomeWorkPaperController: no homework subjects to draw from");
        return;
    }
    currentPaperIndex = Draw(data->paperDictionary.size());
}

void HomeWorkPaperController::ShowHomeWorkDialog() {
    // PaperDone() reads the ticks from these boxes, so marks from the last paper must be gone
    // before the new one is marked.
    for (QuestionUI& row : questionsUI)
        if (row.checkbox) row.checkbox->Reset();
    GeneratePaper();
    Show(HomeWorkDialog, true);
    Show(Buttons, true);
}

void HomeWorkPaperController::GeneratePaper() {
    // Cleared ahead of the data check, so a failed call leaves no questions from the previous
    // paper. The running total in marks is untouched; only the share counted for this paper
    // restarts at zero.
    rightButtonClicked = 0;
    countedForPaper_ = 0;
    resultShown_ = false;
    questions.clear();

    const PaperManagerAsset* data = Data();
    if (!data || currentPaperIndex < 0 || static_cast<size_t>(currentPaperIndex) >= data->paperDictionary.size()) {
        engine::Log::Error("HomeWorkPaperController: no subject " + std::to_string(currentPaperIndex) +
                           " to make a paper from");
        return;
    }
    const MyDictonary& source = data->paperDictionary[static_cast<size_t>(currentPaperIndex)];
    subject = source.name;
    code = source.keyCode;
    if (subjectName) subjectName->text = subject;

    std::vector<QuestionData> pool;
    for (const ::PaperData& q : source.questions) {
        if (q.options.empty()) continue;
        // One option is drawn as the answer shown on the sheet, and it is correct only if it is
        // the one at correctIndex. With correctIndex 2, drawing 2 gives a correct answer and
        // drawing 0 a wrong one.
        const int a = Draw(q.options.size());
        pool.push_back({q.question, q.options[static_cast<size_t>(a)], a == q.correctIndex});
    }
    if (pool.size() < questionsUI.size())
        engine::Log::Error("HomeWorkPaperController: subject \"" + subject + "\" has " + std::to_string(pool.size()) +
                           " questions for " + std::to_string(questionsUI.size()) + " rows");

    for (size_t r = 0; r < questionsUI.size() && !pool.empty(); ++r) {
        auto pick = pool.begin() + Draw(pool.size());
        QuestionUI& row = questionsUI[r];
        if (row.QuestionText) row.QuestionText->text = kQuestionPrefix + std::to_string(r + 1) + "\t" + pick->question;
        if (row.OptionText1) row.OptionText1->text = kAnswerPrefix + pick->option;
        // Moved out only after the row's texts have been filled from it; the erase then keeps the
        // same entry from being drawn for another row.
        questions.push_back(std::move(*pick));
        pool.erase(pick);
    }
    remainingQuestion = static_cast<int32_t>(questionsUI.size());
    // Grows with each paper made, as the divisor of the final share in ShowGameComplete().
    totalQuestion += static_cast<int32_t>(questionsUI.size());
    paperData = PaperData{subject, code, questions};
}

void HomeWorkPaperController::SetHover(QuesionEventHandler* e) {
    if (!e || e->index < 0 || static_cast<size_t>(e->index) >= questionsUI.size()) return;
    engine::Transform* row = e->transform();
    PlaceUnder(hoverImage.get(), row);
    if (hoverImage) {
        hoverImage->gameObject()->SetActive(true);  // a scene may keep it hidden until the first tap
        // The highlight goes behind the row's texts and tick box: they follow it in drawing order.
        std::vector<engine::Transform*> others;
        // Collected before moving, because SetAsLastSibling() changes the order being walked.
        // Moving them in their old order keeps that order: text, box, highlight becomes highlight,
        // text, box.
        for (engine::Transform* child : row->children())
            if (child != hoverImage->transform()) others.push_back(child);
        for (engine::Transform* child : others) child->SetAsLastSibling();
    }
    current = questionsUI[static_cast<size_t>(e->index)].checkbox;
}

// The empty case is tested apart because all_of is true for an empty range. A row without a tick
// box keeps the paper unfinished.
bool HomeWorkPaperController::PaperDone() const {
    if (questionsUI.empty()) return false;
    return std::all_of(questionsUI.begin(), questionsUI.end(),
                       [](const QuestionUI& row) { return row.checkbox && row.checkbox->isTick(); });
}

// Callers must have checked current. The value is stored before the PaperDone() test because
// CheckResult() compares it with the answers.
void HomeWorkPaperController::Mark(bool val) {
    current->Check(val);
    current->value = val;
    if (PaperDone()) CheckResult();
}

void HomeWorkPaperController::CorrectButtonClicked() {
    // Before any row was tapped there is no tick box to mark; after the remark the paper is closed to marks.
    if (!current || resultShown_) return;
    Mark(true);
    rightButtonClicked += 1;
    if (TeacherSimulationManager* director = Director()) director->PlayButtonClicked();
}

void HomeWorkPaperController::WrongButtonClicked() {
    if (!current || resultShown_) return;
    Mark(false);
    if (TeacherSimulationManager* director = Director()) director->PlayButtonClicked();
}

// Runs on each mark made while all rows are ticked, so a changed mark on a finished paper is
// scored again until the remark is shown.
void HomeWorkPaperController::CheckResult() {
    int32_t right = 0;
    const size_t rows = std::min(questionsUI.size(), questions.size());
    for (size_t r = 0; r < rows; ++r) {
        const CheckboxUI* box = questionsUI[r].checkbox.get();
        // Rejecting a wrong answer scores as well as accepting a correct one, since the two flags
        // only have to agree.
        if (box && box->value == questions[r].isCorrect) ++right;
    }
    rightAnswer = right;
    Show(doneButton, true);
    // Adds only the change since this paper was last counted. A paper finished with 2 right adds
    // 2; correcting the third row then adds 3 - 2 = 1, not another 3.
    marks += rightAnswer - countedForPaper_;
    countedForPaper_ = rightAnswer;
}

std::string HomeWorkPaperController::RemarkText(int rightTicks) {
    // A count of 0 matches no branch below and keeps this remark.
    const char* remark = kBadRemark;
    if (rightTicks == 3)
        remark = kGoodRemark;
    else if (rightTicks == 2)
        remark = kAverageRemark;
    else if (rightTicks == 1)
        remark = kImproveRemark;
    return remark + std::string(kMarkedPrefix) + std::to_string(rightTicks) + kMarkedSuffix;
}

void HomeWorkPaperController::ShowResult() {
    // One remark per finished paper: a second press would count the paper twice toward the day's papers.
    if (resultShown_ || !PaperDone()) return;
    // Also closes the paper to both mark buttons, so rightAnswer and marks stay as the remark
    // states them.
    resultShown_ = true;
    if (remarksText) remarksText->text = RemarkText(rightAnswer);
    Show(doneButton, true);
    Show(Buttons, false);
    Show(remarksDialog, true);
    goodRemarks = rightButtonClicked > 1;
    // HideHomeWorkDialog() reads this to choose its way on: from 2, the first paper leaves 1 and
    // checking continues, the second leaves 0 and the homework is complete.
    totalStudent -= 1;
}

void HomeWorkPaperController::NextStudent() {
    HideHomeWorkDialog();
}

void HomeWorkPaperController::HideHomeWorkDialog() {
    Show(remarksDialog, false);
    Show(HomeWorkDialog, false);
    Show(doneButton, false);
    if (totalStudent <= 0) {
        ShowGameComplete();
    } else {
        StartCoroutine(BackToChecking());
    }
    if (TeacherSimulationManager* director = Director()) director->PlayButtonClicked();
}

// Director and teacher are looked up after the wait, so the state change goes to whichever teacher
// is current by then.
engine::Routine HomeWorkPaperController::BackToChecking() {
    co_await engine::WaitForSeconds{kNextStudentDelaySeconds};
    TeacherSimulationManager* director = Director();
    if (Teacher* teacher = director ? director->currentTeacher.get() : nullptr) {
        teacher->ChangeState(TEACHERSTATE::CheckingTask);
    } else {
        engine::Log::Error("HomeWorkPaperController: no teacher to collect the next sheet");
    }
}

// The share paid is taken over all papers, and the casts keep it from being cut to a whole number:
// 4 marks out of 6 questions give about 0.67.
void HomeWorkPaperController::ShowGameComplete() {
    engine::Log::Info(std::to_string(totalQuestion) + " " + std::to_string(totalStudent) + " " + std::to_string(marks));
    TeacherSimulationManager* director = Director();
    if (!director) {
        engine::Log::Error("HomeWorkPaperController: no director to pay the homework result");
        return;
    }
    // No rows at all gives a share that is not a number, which the director pays as nothing.
    director->TaskComplete(static_cast<float>(marks) / static_cast<float>(totalQuestion));
}

// Makes the paper for a given student without opening the dialog; the subject is still the one
// currentPaperIndex names.
void HomeWorkPaperController::ShowPaper(teacherSimulation::Student* std) {
    GeneratePaper();
    currentStudent = std;
}
