#pragma once
// Paper is the pen-marked homework sheet: the same subjects as the marking dialog, but the player marks each
// row by drawing on it with a pen (a LineController) — one stroke is a tick, two or more a cross. When a
// batch of strokes is over and every row carries at least one stroke, the sheet is judged and the remark
// shown. The day's homework task uses HomeWorkPaperController; this sheet stands on its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/simulation/FieldHook.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"

class LineController;
class PaperManagerAsset;
namespace teacherSimulation {
class Student;
}

class Paper : public engine::Component {
public:
    static constexpr const char* kQuestionPrefix = "<b>Q</b>";
    static constexpr const char* kAnswerPrefix = "Ans: ";
    static constexpr const char* kFiredRemark = "Bed Marking! You are fired\n";
    static constexpr int kShownOptions = 3;  // the shown answer is one of the first three options

    struct QuestionUI {
        engine::Ref<engine::Text> QuestionText;
        engine::Ref<engine::Text> OptionText1;
        engine::Ref<engine::BoxCollider> collider;  // the row's area on the sheet
        int32_t numberOfLines = 0;
    };
    struct QuestionData {
        std::string question;
        std::string option;
        bool isCorrect = false;
    };
    struct PaperData {
        std::string subject;
        std::string code;
        std::vector<QuestionData> questions;
    };

    engine::Ref<engine::GameObject> gameOver;
    engine::Ref<engine::Text> gameOverText;
    std::shared_ptr<const PaperManagerAsset> paper;  // null: the game's data set is loaded on first use
    engine::Ref<engine::Text> subjectName;
    engine::Ref<engine::GameObject> paperGO;
    engine::Ref<LineController> pen;
    std::vector<QuestionUI> questionsUI;
    int32_t rightAnswer = 0;
    int32_t currentPaperIndex = 0;
    std::string subject;
    std::string code;
    PaperData paperData;
    std::vector<QuestionData> questions;
    engine::Ref<teacherSimulation::Student> currentStudent;
    bool isPaperDone = false;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void GeneratePaper();
    // The pen's batch report.
    void DrawLine(int count);
    void CheckResult();
    void ShowResult();
    void ShowPaper(teacherSimulation::Student* std);

    // Counts the pen's strokes over each row into numberOfLines; true when every row has one or more.
    bool CountLines();
    static std::string RemarkText(int rightTicks);

private:
    void Subscribe();
    const PaperManagerAsset* Data();

    FieldHook<LineController> penHook_;
    bool loadTried_ = false;
};
