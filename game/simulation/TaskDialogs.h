#pragma once
// TaskDialogs builds the on-screen dialogs of the classroom tasks and wires them into their controllers: the
// task instructions and start prompt of the director, the exam clock, warning and result dialog, the quiz's
// question, answer and summary dialogs, and the homework paper with its three rows, tick boxes, row
// highlight, marking buttons and remark. Scene builders call these inside their build, after creating the
// controllers; each function sets the controller's dialog fields and hooks the buttons to its operations.
//
// Layouts are in the 1280 × 720 reference units of an overlay canvas and leave the gameplay frame's top bar
// (day, score, coins, pause) free.
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class CheatingManager;
class HomeWorkPaperController;
class QuizManager;
class Teacher;
class TeacherSimulationManager;
class Timer;

class TaskDialogs {
public:
    static constexpr int kSortingOrder = 5;       // below the gameplay frame's pause and win dialogs
    static constexpr float kExamSeconds = 90.0f;  // the exam clock
    static constexpr const char* kWarningText = "Someone is cheating! Catch the cheater.";

    // An overlay canvas for the task dialogs; returns its rectangle to build into.
    static engine::RectTransform* CreateCanvas(const char* name = "Task Dialogs", int sortingOrder = kSortingOrder);

    struct DirectorUI {
        engine::Button* closeInstruction = nullptr;  // HideInstructionDialog
        engine::Button* taskButton = nullptr;        // shows the day's task caption; opens the instructions
        engine::Button* startTask = nullptr;         // presses the "Start Task" control
    };
    // InstructionPanel, instructionText, taskInstruction, TaskButton, StartTaskButton, GameCompleteDialog and
    // remarksText of the director.
    static DirectorUI BuildDirectorDialogs(TeacherSimulationManager& director, engine::RectTransform* canvas);

    struct ExamUI {
        Timer* timer = nullptr;
        engine::Text* clock = nullptr;
        engine::Text* warning = nullptr;
        engine::Button* closeResult = nullptr;  // HideRemarksDialog
    };
    // timer (countdown of `examSeconds`), timerGo, remarksDialog and remarksText; with a teacher also its
    // waningText.
    static ExamUI BuildExamDialogs(CheatingManager& exam, engine::RectTransform* canvas, Teacher* teacher = nullptr,
                                   float examSeconds = kExamSeconds);

    struct QuizUI {
        engine::Button* correct = nullptr;       // CorrectButtonClicked
        engine::Button* wrong = nullptr;         // WrongButtonClicked
        engine::Button* closeSummary = nullptr;  // ShowGameComplete
    };
    // QuestionDialog, AnswerDialog, GameCompleteDialog and their texts.
    static QuizUI BuildQuizDialogs(QuizManager& quiz, engine::RectTransform* canvas);

    struct HomeworkUI {
        std::vector<engine::RectTransform*> rows;  // tap a row, then mark it
        engine::Button* correct = nullptr;         // CorrectButtonClicked
        engine::Button* wrong = nullptr;           // WrongButtonClicked
        engine::Button* done = nullptr;            // ShowResult
        engine::Button* next = nullptr;            // NextStudent
    };
    // HomeWorkDialog, subjectName, questionPanel with three rows (questionsUI), hoverImage, Buttons,
    // doneButton, remarksDialog and remarksText.
    static HomeworkUI BuildHomeworkDialogs(HomeWorkPaperController& homework, engine::RectTransform* canvas);
};
