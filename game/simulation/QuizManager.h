#pragma once
// QuizManager runs the quiz task: it prepares up to three questions of one subject, shows each question
// while students raise their hands, shows the answer the chosen student gave and counts the player's right
// judgements (the correct button on a right answer, the wrong button on a wrong one), then pays their share
// through the director.
//
// The teacher drives it: its AskingQuestion entry asks for the next question, its GivingRemarks entry (once
// the student has answered) for the answer dialog. After each judgement the next question follows a second
// later, or the summary after the last one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

class QuizManagerAsset;
struct QuizQuestionData;
class TeacherSimulationManager;

class QuizManager : public engine::Component {
public:
    static constexpr size_t kQuestionsPerQuiz = 3;
    static constexpr float kNextQuestionDelaySeconds = 1.0f;
    static constexpr const char* kSummaryPrefix = "You have given ";
    static constexpr const char* kSummaryMiddle = " correct marking out of ";

    struct QuestionData {
        std::string question;
        std::string answer;
        std::vector<std::string> options;

        QuestionData() = default;
        explicit QuestionData(const QuizQuestionData& source);
    };

    std::shared_ptr<const QuizManagerAsset> quiz;  // null: the game's data set is loaded on first use
    engine::Ref<engine::GameObject> QuestionDialog;
    engine::Ref<engine::GameObject> AnswerDialog;
    engine::Ref<engine::GameObject> GameCompleteDialog;
    engine::Ref<engine::Text> questText;
    engine::Ref<engine::Text> answerText;
    engine::Ref<engine::Text> remarksText;
    // Optional: tells the player for a moment after each judgement whether it was right.
    engine::Ref<engine::Text> judgementText;
    static constexpr const char* kJudgedRight = "Right!";
    static constexpr const char* kJudgedWrong = "Wrong!";
    static constexpr float kJudgementSeconds = 1.2f;  // real time: the cue must not wait on a slowed game
    // The player's last judgement was the correct button; the teacher reads it for the student's reaction.
    bool rightAnswer = false;

    void Start() override;

    void SetupQuiz();
    void ShowQuestionDialog();
    void ShowAnswerDialog();
    void HideQuestionDialog();
    void HideAnswerDialog();
    void CorrectButtonClicked();
    void WrongButtonClicked();
    void ShowRemarks();
    // The summary's button: pays the share of right judgements.
    void ShowGameComplete();

    // "You have given 2 correct marking out of 3"
    static std::string SummaryText(int correct, int total);

    // Read-only views for the dialogs' tests and diagnostics.
    const std::vector<QuestionData>& pendingQuestions() const { return questionsStack; }
    const QuestionData* shownQuestion() const;
    const std::string& givenAnswer() const { return currentAnswer; }
    int32_t rightJudgements() const { return correctAnswer; }
    int32_t questionCount() const { return totalQuestion; }

private:
    // A press of either button: `judgedRight` tells whether it agreed with the truth.
    void Judge(bool judgedRight, bool pressedCorrect);
    engine::Routine NextQuestion();
    engine::Routine HideJudgement(uint64_t shown);
    TeacherSimulationManager* Director();
    const QuizManagerAsset* Data();

    engine::Ref<TeacherSimulationManager> tsm;
    std::vector<QuestionData> questionsStack;
    std::optional<size_t> currentQuestion;  // index into questionsStack
    std::string currentAnswer;
    int32_t correctAnswer = 0;
    int32_t totalQuestion = 0;
    bool loadTried_ = false;
    uint64_t judgements_ = 0;
};
