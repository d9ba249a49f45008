/*
 * Assembles the task dialogs from kit widgets and hands their parts to the controllers that run
 * them. Each build function opens its own full-size group under the given canvas, stores panels
 * and texts in the controller's fields, binds the buttons to the controller's methods and returns
 * the widgets a caller may want to reach. Nothing here shows a dialog: panels are built hidden and
 * texts mostly empty, and both wait for the controller to fill and activate them. Creation order
 * matters where widgets overlap, since later siblings are drawn over earlier ones.
 */
#include "game/simulation/TaskDialogs.h"

#include "game/simulation/CheatingManager.h"
#include "game/simulation/CheckboxUI.h"
#include "game/simulation/HomeWorkPaperController.h"
#include "game/simulation/QuesionEventHandler.h"
#include "game/simulation/QuizManager.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/simulation/Timer.h"
#include "kit/gdk/KitWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using OrvikInteractive::RozoVuvOze::KitWidgets;

// Dialogs are at most 680 units wide, so that they keep a margin on a portrait screen (720 units wide).
namespace {
// Anchors are fractions of the parent's rectangle, with y growing upwards. Offsets start from the
// anchor, so {0, -45} at kTop lies 45 units below the top edge and {0, 55} at kBottom 55 units
// above the bottom one.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kPaperColor{0.98f, 0.97f, 0.92f, 1.0f};
constexpr Color kRowColor{1.0f, 1.0f, 1.0f, 0.0f};  // invisible, but takes the tap
// Partly transparent, so the paper shows through the highlighted row.
constexpr Color kHoverColor{1.0f, 0.86f, 0.35f, 0.55f};
constexpr Color kBoxColor{0.86f, 0.86f, 0.84f, 1.0f};
constexpr Color kCorrectColor{0.30f, 0.72f, 0.36f, 1.0f};
constexpr Color kWrongColor{0.86f, 0.32f, 0.28f, 1.0f};
constexpr Color kWarningColor{1.0f, 0.30f, 0.25f, 1.0f};
constexpr Color kInkColor{0.10f, 0.16f, 0.38f, 1.0f};

// A full-size container that draws nothing and lets the pointer through.
RectTransform* Group(const char* name, RectTransform* parent) {
    RectTransform* rt = engine::UI::CreateUIObject(name, parent);
    // Filling the parent makes the children's anchors refer to the canvas edges, so kTopLeft
    // inside a group is the corner of the screen.
    rt->FillParent();
    return rt;
}

// Deactivates the widget and returns its game object, so that a panel can be hidden and stored in
// a controller field in one statement. Children may still be added afterwards; they stay unseen
// until the object is activated.
engine::GameObject* Hidden(RectTransform* rt) {
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

// Tints the kit button through its Image; a button without an Image on the same object keeps the
// kit's look.
engine::Button* ColouredButton(const char* name, RectTransform* parent, const char* caption, Vector2 anchor,
                               Vector2 position, Color color, Vector2 size = {220.0f, 64.0f}) {
    engine::Button* button = KitWidgets::LabelledButton(name, parent, caption, anchor, position, size);
    if (auto* image = button->GetComponent<engine::Image>()) image->color = color;
    return button;
}

// Returns the text it was given, so the call can wrap a Label call inside an assignment.
engine::Text* Wrapped(engine::Text* text) {
    text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    return text;
}

// The card that ends a task round, hidden over a dimmed backdrop: its title, the remarks and one button.
struct ResultCard {
    // The backdrop, not the panel: activating this one object brings up the dimming and the card
    // together.
    engine::GameObject* dialog;
    engine::Text* remarks;
    // Has no listener yet; the caller binds it to its own controller.
    engine::Button* button;
};

ResultCard BuildResultCard(const char* name, RectTransform* root, const char* title, const char* buttonName,
                           const char* buttonText) {
    ResultCard card{};
    RectTransform* backdrop = KitWidgets::Backdrop(name, root, kDim);
    // Hidden before the panel is added; as a child of the backdrop, the panel needs no hiding of
    // its own.
    card.dialog = Hidden(backdrop);
    RectTransform* panel = KitWidgets::Panel("Panel", backdrop, kCentre, {0.0f, 0.0f}, {640.0f, 320.0f});
    KitWidgets::Label("Title", panel, title, kTop, {0.0f, -45.0f}, {600.0f, 60.0f}, 40);
    // Starts empty, because the controller writes the remarks when the round ends.
    card.remarks = Wrapped(KitWidgets::Label("Remarks", panel, "", kCentre, {0.0f, 10.0f}, {600.0f, 120.0f}, 30));
    card.button = KitWidgets::LabelledButton(buttonName, panel, buttonText, kBottom, {0.0f, 55.0f});
    return card;
}
}  // namespace

// Returns the canvas's own rectangle, which the build functions take as their parent. Canvases
// with a higher sorting order are drawn on top.
RectTransform* TaskDialogs::CreateCanvas(const char* name, int sortingOrder) {
    engine::Canvas* canvas = engine::UI::CreateCanvas(name);
    canvas->sortingOrder = sortingOrder;
    return canvas->GetComponent<RectTransform>();
}

TaskDialogs::DirectorUI TaskDialogs::BuildDirectorDialogs(TeacherSimulationManager& director, RectTransform* canvas) {
    DirectorUI out;
    RectTransform* root = Group("Task Instructions", canvas);

    // The task button carries the day's caption; it reopens the instructions.
    out.taskButton =
        KitWidgets::LabelledButton("TaskButton", root, "", kTopLeft, {190.0f, -170.0f}, {340.0f, 64.0f}, 22);
    // The caption was left empty above; the director writes it through taskInstruction, the text
    // found inside the button.
    director.TaskButton = out.taskButton->gameObject();
    director.taskInstruction = out.taskButton->GetComponentInChildren<engine::Text>();
    // The lambda captures a Ref instead of the plain reference, so each tap can test that the
    // director is still there before calling it.
    engine::Ref<TeacherSimulationManager> tsm = &director;
    out.taskButton->onClick.AddListener(&director, 1, [tsm] {
        if (tsm) tsm->ShowInstructionDialog();
    });

    // kStartTaskButton serves both as the caption and as the name of the virtual control pressed
    // below, so changing that constant changes the visible wording and the control together.
    out.startTask = ColouredButton("StartTaskButton", root, TeacherSimulationManager::kStartTaskButton, kBottom,
                                   {0.0f, 90.0f}, kCorrectColor, {280.0f, 80.0f});
    director.StartTaskButton = Hidden(out.startTask->GetComponent<RectTransform>());
    // The director polls the named control; the on-screen prompt presses it.
    out.startTask->onClick.AddListener(
        &director, 2, [] { engine::Input::TapVirtualButton(TeacherSimulationManager::kStartTaskButton); });

    // Stands directly in the group without a backdrop, so the scene behind the instructions is not
    // dimmed.
    RectTransform* panel = KitWidgets::Panel("InstructionPanel", root, kCentre, {0.0f, 0.0f}, {680.0f, 380.0f});
    director.InstructionPanel = Hidden(panel);
    KitWidgets::Label("Title", panel, "Today's Task", kTop, {0.0f, -45.0f}, {600.0f, 60.0f}, 40);
    director.instructionText =
        Wrapped(KitWidgets::Label("Instruction", panel, "", kCentre, {0.0f, 10.0f}, {620.0f, 180.0f}, 28));
    out.closeInstruction = KitWidgets::LabelledButton("Close", panel, "OK", kBottom, {0.0f, 55.0f});
    // Closing goes through the director rather than deactivating the panel here, so the director
    // stays in charge of the dialog.
    out.closeInstruction->onClick.AddListener(&director, &TeacherSimulationManager::HideInstructionDialog);

    // Carries no button, unlike the result cards, so the player has nothing to tap on it and
    // closing it is up to code.
    RectTransform* complete = KitWidgets::Panel("GameCompleteDialog", root, kCentre, {0.0f, 0.0f}, {640.0f, 240.0f});
    director.GameCompleteDialog = Hidden(complete);
    director.remarksText =
        Wrapped(KitWidgets::Label("Remarks", complete, "", kCentre, {0.0f, 0.0f}, {600.0f, 200.0f}, 32));
    return out;
}

// Passing no teacher is allowed: the warning is still built and returned, but stays hidden and is
// not linked to any teacher.
TaskDialogs::ExamUI TaskDialogs::BuildExamDialogs(CheatingManager& exam, RectTransform* canvas, Teacher* teacher,
                                                  float examSeconds) {
    ExamUI out;
    RectTransform* root = Group("Exam", canvas);
    // The clock runs on this always-active root, so hiding its display never stops the countdown.
    out.timer = root->gameObject()->AddComponent<Timer>();
    // Only the length is set here. The teacher asks the exam controller to start the timer on
    // entering the TakingTest activity.
    out.timer->countdownValue = examSeconds;
    exam.timer = out.timer;

    RectTransform* clock = KitWidgets::Panel("Clock", root, kTopLeft, {130.0f, -110.0f}, {200.0f, 64.0f});
    // The exam controller gets only the clock panel to show or hide; the Timer sits one level
    // higher, on the root.
    exam.timerGo = clock->gameObject();
    // Formatted from the full exam time, so the clock already reads correctly before the countdown
    // first updates it.
    out.clock = KitWidgets::Label("Time", clock, Timer::FormatClock(examSeconds), kCentre, {0.0f, 0.0f},
                                  {190.0f, 60.0f}, 40, KitWidgets::kButtonColor);
    out.clock->fontStyle = engine::FontStyle::Bold;
    out.timer->counterText = out.clock;

    out.warning =
        KitWidgets::Label("Warning", root, kWarningText, kTop, {0.0f, -170.0f}, {800.0f, 60.0f}, 34, kWarningColor);
    out.warning->fontStyle = engine::FontStyle::Bold;
    // While the test runs, the teacher switches this text on or off at each physics step according
    // to its warning time.
    if (teacher) teacher->waningText = out.warning;
    out.warning->gameObject()->SetActive(false);

    // The card's parts are copied into the exam controller's fields, so the struct itself can be
    // dropped at the end of the function.
    const ResultCard result = BuildResultCard("Result", root, "Time's up!", "Close", "OK");
    exam.remarksDialog = result.dialog;
    exam.remarksText = result.remarks;
    out.closeResult = result.button;
    out.closeResult->onClick.AddListener(&exam, &CheatingManager::HideRemarksDialog);
    return out;
}

// The teacher's activities drive these dialogs: AskingQuestion calls the quiz's
// ShowQuestionDialog, and GivingRemarks calls ShowAnswerDialog, where the player judges the answer
// with one of two buttons.
TaskDialogs::QuizUI TaskDialogs::BuildQuizDialogs(QuizManager& quiz, RectTransform* canvas) {
    QuizUI out;
    RectTransform* root = Group("Quiz", canvas);

    // Hung from the top edge and without a backdrop, because the player has to see the class and
    // pick a student while the question is up.
    RectTransform* question = KitWidgets::Panel("QuestionDialog", root, kTop, {0.0f, -200.0f}, {680.0f, 150.0f});
    quiz.QuestionDialog = Hidden(question);
    KitWidgets::Label("Caption", question, "Question", kTop, {0.0f, -24.0f}, {640.0f, 36.0f}, 24,
                      KitWidgets::kButtonColor);
    quiz.questText = Wrapped(KitWidgets::Label("Question", question, "", kCentre, {0.0f, -14.0f}, {640.0f, 90.0f}, 32));

    RectTransform* answer = KitWidgets::Panel("AnswerDialog", root, kCentre, {0.0f, -40.0f}, {640.0f, 300.0f});
    quiz.AnswerDialog = Hidden(answer);
    KitWidgets::Label("Caption", answer, "The student answers:", kTop, {0.0f, -40.0f}, {600.0f, 44.0f}, 28);
    quiz.answerText = Wrapped(
        KitWidgets::Label("Answer", answer, "", kCentre, {0.0f, 20.0f}, {600.0f, 90.0f}, 40, KitWidgets::kButtonColor));
    // The two button centres are 280 units apart and each button is 220 wide, which leaves a gap
    // of 60 between them.
    out.correct = ColouredButton("CorrectButton", answer, "Correct", kBottom, {-140.0f, 60.0f}, kCorrectColor);
    out.correct->onClick.AddListener(&quiz, &QuizManager::CorrectButtonClicked);
    out.wrong = ColouredButton("WrongButton", answer, "Wrong", kBottom, {140.0f, 60.0f}, kWrongColor);
    out.wrong->onClick.AddListener(&quiz, &QuizManager::WrongButtonClicked);

    // A large text in the group itself, outside the answer dialog, so it can be shown after that
    // dialog has been hidden.
    engine::Text* cue = KitWidgets::Label("Judgement", root, "", kCentre, {0.0f, 120.0f}, {600.0f, 110.0f}, 84);
    cue->fontStyle = engine::FontStyle::Bold;
    quiz.judgementText = cue;
    // The result is not needed, as the quiz already holds the text and can reach its game object
    // from there.
    Hidden(cue->GetComponent<RectTransform>());

    // The quiz reuses the card of the exam, but its button leads on to ShowGameComplete instead of
    // just hiding the card.
    const ResultCard summary = BuildResultCard("GameCompleteDialog", root, "Quiz complete", "Continue", "Continue");
    quiz.GameCompleteDialog = summary.dialog;
    quiz.remarksText = summary.remarks;
    out.closeSummary = summary.button;
    out.closeSummary->onClick.AddListener(&quiz, &QuizManager::ShowGameComplete);
    return out;
}

// Builds the paper first and the remarks over it. A tap on a row reaches the controller through
// the row's handler; the marking buttons call the controller directly, without naming a row, so
// the controller has to know which one was chosen.
TaskDialogs::HomeworkUI TaskDialogs::BuildHomeworkDialogs(HomeWorkPaperController& homework, RectTransform* canvas) {
    constexpr int kRows = 3;
    constexpr Vector2 kRowSize{620.0f, 110.0f};
    HomeworkUI out;
    RectTransform* root = Group("Homework", canvas);

    RectTransform* dialog = KitWidgets::Backdrop("HomeWorkDialog", root, kDim);
    homework.HomeWorkDialog = Hidden(dialog);
    RectTransform* sheet = KitWidgets::Panel("Paper", dialog, kCentre, {0.0f, -30.0f}, {680.0f, 560.0f}, kPaperColor);
    homework.subjectName =
        KitWidgets::Label("Subject", sheet, "", kTop, {0.0f, -36.0f}, {620.0f, 50.0f}, 34, KitWidgets::kTextColor);
    homework.subjectName->fontStyle = engine::FontStyle::Bold;
    KitWidgets::Label("Hint", sheet, "Tap an answer, then mark it", kTop, {0.0f, -72.0f}, {620.0f, 28.0f}, 20,
                      {0.35f, 0.35f, 0.38f, 1.0f});

    // The height is three rows of 110, so 330 units; it has to change together with kRows.
    RectTransform* panel =
        KitWidgets::Box("QuestionPanel", sheet, kCentre, {0.0f, 25.0f}, {kRowSize.x, 3 * kRowSize.y});
    homework.questionPanel = panel;
    // Created before the rows, so it lies beneath them and their text stays readable over the
    // highlight.
    RectTransform* hover = KitWidgets::Box("Hover", panel, kCentre, {0.0f, 0.0f}, kRowSize);
    auto* hoverImage = hover->gameObject()->AddComponent<engine::Image>();
    hoverImage->color = kHoverColor;
    // Leaves taps to the rows instead of catching them.
    hoverImage->raycastTarget = false;
    homework.hoverImage = hoverImage;
    hover->gameObject()->SetActive(false);  // shown on the first tap, so no row looks chosen before

    // Drops rows from an earlier build, so that positions in the list match the indices given out
    // below.
    homework.questionsUI.clear();
    for (int r = 0; r < kRows; ++r) {
        // Offsets from the panel's centre: rows 0, 1 and 2 get y = 110, 0 and -110, filling the
        // panel from the top down.
        const float y = kRowSize.y * (1.0f - static_cast<float>(r));
        RectTransform* row =
            KitWidgets::Panel("Row " + std::to_string(r + 1), panel, kCentre, {0.0f, y}, kRowSize, kRowColor);
        auto* handler = row->gameObject()->AddComponent<QuesionEventHandler>();
        // Must equal the row's position in questionsUI; this holds because each pass of the loop
        // appends exactly one entry.
        handler->index = r;
        handler->hwpc = &homework;

        HomeWorkPaperController::QuestionUI ui;
        // The question sits above the row's middle line (+20) and the student's answer below it
        // (-28), both aligned left.
        ui.QuestionText = Wrapped(KitWidgets::Label("Question", row, "", kLeft, {285.0f, 20.0f}, {550.0f, 60.0f}, 24,
                                                    KitWidgets::kTextColor, engine::TextAnchor::MiddleLeft));
        ui.OptionText1 = KitWidgets::Label("Answer", row, "", kLeft, {285.0f, -28.0f}, {550.0f, 36.0f}, 24, kInkColor,
                                           engine::TextAnchor::MiddleLeft);
        RectTransform* box = KitWidgets::Panel("Checkbox", row, kRight, {-50.0f, 0.0f}, {56.0f, 56.0f}, kBoxColor);
        auto* boxImage = box->GetComponent<engine::Image>();
        // A tap on the box falls through to the row, so tapping it selects the row like any other
        // part.
        boxImage->raycastTarget = false;
        auto* checkbox = box->gameObject()->AddComponent<CheckboxUI>();
        checkbox->checbox = boxImage;
        // The same colour the box is drawn with, so an emptied box looks like one that was never
        // marked.
        checkbox->emptyColor = kBoxColor;
        ui.checkbox = checkbox;
        homework.questionsUI.push_back(ui);
        // Same order as questionsUI, so rows[i] belongs to entry i.
        out.rows.push_back(row);
    }

    // A shared parent for Correct and Wrong lets the controller show or hide both at once,
    // independently of Done, which hangs on the sheet.
    RectTransform* buttons = KitWidgets::Box("Buttons", sheet, kBottom, {-110.0f, 55.0f}, {460.0f, 70.0f});
    homework.Buttons = buttons->gameObject();
    out.correct = ColouredButton("CorrectButton", buttons, "Correct", kCentre, {-115.0f, 0.0f}, kCorrectColor);
    out.correct->onClick.AddListener(&homework, &HomeWorkPaperController::CorrectButtonClicked);
    out.wrong = ColouredButton("WrongButton", buttons, "Wrong", kCentre, {115.0f, 0.0f}, kWrongColor);
    out.wrong->onClick.AddListener(&homework, &HomeWorkPaperController::WrongButtonClicked);
    out.done = KitWidgets::LabelledButton("DoneButton", sheet, "Done", kBottom, {250.0f, 55.0f}, {180.0f, 64.0f});
    // Starts hidden while the marking buttons do not; the controller decides when the paper can be
    // finished.
    homework.doneButton = Hidden(out.done->GetComponent<RectTransform>());
    out.done->onClick.AddListener(&homework, &HomeWorkPaperController::ShowResult);

    // A child of the root, not of the paper dialog, so it can be shown or hidden separately. Being
    // created later, it covers the paper, and its lighter dimming (0.25 against 0.55) keeps the
    // marked sheet visible.
    RectTransform* remarks = KitWidgets::Backdrop("RemarksDialog", root, {0.0f, 0.0f, 0.0f, 0.25f});
    homework.remarksDialog = Hidden(remarks);
    RectTransform* card = KitWidgets::Panel("Panel", remarks, kCentre, {0.0f, 0.0f}, {600.0f, 300.0f});
    homework.remarksText =
        Wrapped(KitWidgets::Label("Remarks", card, "", kCentre, {0.0f, 30.0f}, {560.0f, 160.0f}, 30));
    out.next = KitWidgets::LabelledButton("Next", card, "Next", kBottom, {0.0f, 55.0f});
    out.next->onClick.AddListener(&homework, &HomeWorkPaperController::NextStudent);
    return out;
}
