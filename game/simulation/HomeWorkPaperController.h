#pragma once
// HomeWorkPaperController runs the homework task: it draws the day's subject, opens a marking dialog with a
// generated paper for each sheet the teacher collects, judges the player's ticks and, after the last paper,
// pays the share of right ticks through the director.
//
// A paper shows one row per entry of questionsUI (three in the game), each a distinct question of the day's
// subject with a randomly drawn answer that may or may not be the right one. The player taps a row, then the
// correct or wrong button marks its tick box; once every row is marked the done button shows the remark.
//
// Each paper's right ticks count once toward the day, as the paper stands when it is finished: changing a
// tick on a complete paper replaces that paper's count instead of adding it again, so the day's share never
// exceeds the full pay.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class CheckboxUI;
class PaperManagerAsset;
class QuesionEventHandler;
class TeacherSimulationManager;
namespace teacherSimulation {
class Student;
}

class HomeWorkPaperController : public engine::Component {
public:
    static constexpr float kNextStudentDelaySeconds = 0.5f;
    static constexpr const char* kQuestionPrefix = "<b>Q </b>";
    static constexpr const char* kAnswerPrefix = "Ans: ";
    static constexpr const char* kGoodRemark = "Good Marking\n";
    static constexpr const char* kAverageRemark = "Average Marking\n";
    static constexpr const char* kImproveRemark = "Need to Improve your knowlede\n";
    static constexpr const char* kBadRemark = "Bed Marking!\n";
    static constexpr const char* kMarkedPrefix = "You have marked ";
    static constexpr const char* kMarkedSuffix = " correct answer out of 3";

    struct QuestionUI {
        engine::Ref<engine::Text> QuestionText;
        engine::Ref<engine::Text> OptionText1;  // the answer line
        engine::Ref<CheckboxUI> checkbox;
    };
    struct QuestionData {
        std::string question;
        std::string option;  // the answer shown
        bool isCorrect = false;
    };
    struct PaperData {
        std::string subject;
        std::string code;
        std::vector<QuestionData> questions;
    };

    engine::Ref<TeacherSimulationManager> tsm;
    engine::Ref<engine::GameObject> HomeWorkDialog;
    engine::Ref<engine::GameObject> remarksDialog;
    engine::Ref<CheckboxUI> current;  // tick box of the row tapped last
    engine::Ref<engine::GameObject> gameOver;
    engine::Ref<engine::Text> gameOverText;
    std::shared_ptr<const PaperManagerAsset> paper;  // null: the game's data set is loaded on first use
    std::vector<QuestionUI> questionsUI;
    engine::Ref<engine::Text> subjectName;
    int32_t rightAnswer = 0;
    int32_t currentPaperIndex = 0;
    std::string subject;
    std::string code;
    PaperData paperData;
    std::vector<QuestionData> questions;
    engine::Ref<teacherSimulation::Student> currentStudent;
    engine::Ref<engine::Image> hoverImage;
    engine::Ref<engine::RectTransform> questionPanel;
    engine::Ref<engine::GameObject> doneButton;
    engine::Ref<engine::GameObject> Buttons;
    engine::Ref<engine::Text> remarksText;
    int32_t totalStudent = 3;
    int32_t remainingQuestion = 0;
    int32_t totalQuestion = 0;
    int32_t marks = 0;
    int32_t rightButtonClicked = 0;
    // The last paper got more than one press of the correct button; the teacher reads it for the student's
    // reaction.
    bool goodRemarks = false;

    void Start() override;

    void SelectSubject();
    void ShowHomeWorkDialog();
    void GeneratePaper();
    void SetHover(QuesionEventHandler* e);
    void CorrectButtonClicked();
    void WrongButtonClicked();
    void CheckResult();
    // The done button.
    void ShowResult();
    void NextStudent();
    void HideHomeWorkDialog();
    void ShowGameComplete();
    void ShowPaper(teacherSimulation::Student* std);

    // Every row's tick box is marked.
    bool PaperDone() const;
    // The remark line and count for a number of right ticks: "Good Marking\nYou have marked 3 correct ...".
    static std::string RemarkText(int rightTicks);

private:
    void Mark(bool val);
    engine::Routine BackToChecking();
    TeacherSimulationManager* Director();
    const PaperManagerAsset* Data();

    int32_t countedForPaper_ = 0;  // this paper's share of `marks`
    bool resultShown_ = false;     // the remark of this paper was shown (its done press counted)
    bool loadTried_ = false;
};
