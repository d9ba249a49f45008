/*
 * Runs a quiz: SetupQuiz draws a random subject and a set of its questions, then each round shows
 * a question, shows one of its options as the answer and judges the player's verdict on it.
 * questionsStack holds the questions still to be asked and currentQuestion is an index into it, so
 * the index is reset whenever the stack is cleared or the judged entry is erased. After a verdict
 * the teacher is sent back to asking, or, when the stack is empty, the summary opens and
 * ShowGameComplete pays the share of right verdicts.
 */
#include "game/simulation/QuizManager.h"

#include <algorithm>

#include "game/simulation/DataSetOnce.h"
#include "game/simulation/QuizManagerAsset.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
// Returns a random index below count. The callers make sure count is at least 1, because they use
// the result to index a container straight away.
int Draw(size_t count) {
    return engine::Random::Range(0, static_cast<int>(count));
}
}  // namespace

// Copies the texts, because SetupQuiz moves and erases its questions while the data set itself is
// read-only.
QuizManager::QuestionData::QuestionData(const QuizQuestionData& source)
    : question(source.question), answer(source.answer), options(source.options) {}

void QuizManager::Start() {
    tsm = engine::FindObjectOfType<TeacherSimulationManager>();
}

TeacherSimulationManager* QuizManager::Director() {
    // Searching again when the reference is empty lets the quiz find its director even if Start
    // has not run or found none.
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    return tsm.get();
}

const QuizManagerAsset* QuizManager::Data() {
    return DataSetOnce(quiz, loadTried_);
}

const QuizManager::QuestionData* QuizManager::shownQuestion() const {
    return currentQuestion ? &questionsStack[*currentQuestion] : nullptr;
}

void QuizManager::SetupQuiz() {
    Show(GameCompleteDialog, false);
    correctAnswer = 0;
    questionsStack.clear();
    currentQuestion.reset();
    totalQuestion = 0;

    const QuizManagerAsset* data = Data();
    if (!data || data->subjects.empty()) {
        engine::Log::Error("QuizManager: no quiz subjects to ask from");
        return;
    }
    const QuizSubjectData& subject = data->subjects[static_cast<size_t>(Draw(data->subjects.size()))];
    std::vector<QuestionData> pool;
    for (const QuizQuestionData& q : subject.questions) pool.emplace_back(q);

    const size_t n = std::min(pool.size(), kQuestionsPerQuiz);
    for (size_t i = 0; i < n; ++i) {
        auto pick = pool.begin() + Draw(pool.size());
        questionsStack.push_back(std::move(*pick));
        // Removing the drawn question keeps it from being picked twice. The pool shrinks by one
        // per pass and n never exceeds its starting size, so there is always something left to
        // draw.
        pool.erase(pick);
    }
    // Fixed here because the stack shrinks as questions are judged, while the summary and the pay
    // need the full count.
    totalQuestion = static_cast<int32_t>(questionsStack.size());
}

void QuizManager::ShowQuestionDialog() {
    // With nothing to ask (a quiz that was never set up) the dialog still opens, empty, as the teacher asks.
    if (questionsStack.empty()) {
        engine::Log::Error("QuizManager: no question left to ask");
        currentQuestion.reset();
        if (questText) questText->text.clear();
    } else {
        currentQuestion = static_cast<size_t>(Draw(questionsStack.size()));
        if (questText) questText->text = questionsStack[*currentQuestion].question;
    }
    Show(QuestionDialog, true);
}

void QuizManager::HideQuestionDialog() {
    Show(QuestionDialog, false);
}

void QuizManager::ShowAnswerDialog() {
    HideQuestionDialog();
    const QuestionData* q = shownQuestion();
    if (!q || q->options.empty()) {
        engine::Log::Error("QuizManager: no question on screen to answer");
        currentAnswer.clear();
    } else {
        currentAnswer = q->options[static_cast<size_t>(Draw(q->options.size()))];
    }
    if (answerText) answerText->text = currentAnswer;
    Show(AnswerDialog, true);
}

void QuizManager::CorrectButtonClicked() {
    const QuestionData* q = shownQuestion();
    // The verdict is on the shown answer, not on the player's own knowledge: if the answer is "4"
    // and "5" is shown, this button is wrong and the other one is right.
    Judge(q && q->answer == currentAnswer, true);
}

void QuizManager::WrongButtonClicked() {
    const QuestionData* q = shownQuestion();
    Judge(q && q->answer != currentAnswer, false);
}

void QuizManager::Judge(bool judgedRight, bool pressedCorrect) {
    // A press with no answer on screen (a second press in the same frame) would judge nothing twice.
    if (!currentQuestion) return;
    if (judgedRight) correctAnswer += 1;
    if (engine::Text* cue = judgementText.get()) {
        cue->text = judgedRight ? kJudgedRight : kJudgedWrong;
        cue->color = judgedRight ? engine::Color(0.35f, 0.85f, 0.4f) : engine::Color(1.0f, 0.38f, 0.32f);
        cue->gameObject()->SetActive(true);
        // Each judgement takes a new number. If the second comes while the first cue is still
        // timed, the first routine wakes with 1, sees 2 in judgements_ and leaves the newer cue
        // visible.
        StartCoroutine(HideJudgement(++judgements_));
    }
    HideAnswerDialog();
    // Records which button was pressed, not whether the verdict was right; correctAnswer holds the
    // score.
    rightAnswer = pressedCorrect;
}

void QuizManager::HideAnswerDialog() {
    Show(AnswerDialog, false);
    // The question goes whether it was judged rightly or not, so none is repeated. The index must
    // still be set at this point, which is why the reset follows the erase.
    if (currentQuestion) questionsStack.erase(questionsStack.begin() + static_cast<std::ptrdiff_t>(*currentQuestion));
    currentQuestion.reset();
    if (questionsStack.empty()) {
        ShowRemarks();
    } else {
        StartCoroutine(NextQuestion());
    }
    if (TeacherSimulationManager* director = Director()) director->PlayButtonClicked();
}

engine::Routine QuizManager::HideJudgement(uint64_t shown) {
    co_await engine::WaitForSecondsRealtime{kJudgementSeconds};
    // A later judgement shows its own cue for its own time.
    if (shown == judgements_ && judgementText) judgementText->gameObject()->SetActive(false);
}

engine::Routine QuizManager::NextQuestion() {
    co_await engine::WaitForSeconds{kNextQuestionDelaySeconds};
    TeacherSimulationManager* director = Director();
    // The director is looked up after the wait, so the state change goes to whoever is the current
    // teacher by then.
    if (Teacher* teacher = director ? director->currentTeacher.get() : nullptr) {
        teacher->ChangeState(TEACHERSTATE::AskingQuestion);
    } else {
        engine::Log::Error("QuizManager: no teacher to ask the next question");
    }
}

std::string QuizManager::SummaryText(int correct, int total) {
    return kSummaryPrefix + std::to_string(correct) + kSummaryMiddle + std::to_string(total);
}

void QuizManager::ShowRemarks() {
    if (remarksText) remarksText->text = SummaryText(correctAnswer, totalQuestion);
    Show(GameCompleteDialog, true);
}

void QuizManager::ShowGameComplete() {
    Show(GameCompleteDialog, false);
    TeacherSimulationManager* director = Director();
    if (!director) {
        engine::Log::Error("QuizManager: no director to pay the quiz result");
        return;
    }
    // 0 of 0 is not a number, which the director pays as nothing.
    director->TaskComplete(static_cast<float>(correctAnswer) / static_cast<float>(totalQuestion));
    director->PlayButtonClicked();
}
