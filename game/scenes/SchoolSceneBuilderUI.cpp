// The interface of the day: the director's dialogs and buttons, the selection stage's controls, the
// on-screen movement controls and the task controllers' dialogs; then the director wired to everything.
#include "game/scenes/SchoolSceneBuilder.h"
#include "game/simulation/CharSlectionController.h"
#include "game/simulation/CheatingManager.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/Detectore.h"
#include "game/simulation/HomeWorkPaperController.h"
#include "game/simulation/QuizManager.h"
#include "game/simulation/TaskDialogs.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherContainer.h"
#include "game/simulation/TeacherSelector.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/CommonOnScreenControl.h"
#include "kit/gdk/KitWidgets.h"
#include "platform/app/Screen.h"
#include "platform/character/OrbitCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenControlsRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

using namespace engine;

namespace {
constexpr Color kPanel{0.08f, 0.1f, 0.16f, 0.88f};
constexpr Color kButton{0.95f, 0.72f, 0.2f};
constexpr Color kButtonText{0.1f, 0.1f, 0.12f};

// One point serves as both anchors and as the pivot, so position is the offset from a corner of
// the parent to the same corner of the element. The task button with anchor (0, 1) and position
// (20, -20) has its top left corner 20 right of and 20 below that of the canvas.
RectTransform* Place(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                     const Vector2& size) {
    RectTransform* r = UI::CreateUIObject(name, parent);
    r->SetAnchors(anchor, anchor);
    r->pivot = anchor;
    r->sizeDelta = size;
    r->SetAnchoredPosition(position);
    return r;
}

// Fills its parent with a margin of 12, so the parent's size decides the room for the text. It
// ignores raycasts, so a press on a button's caption reaches the button behind it.
Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, TextAnchor align,
            const Color& color = Color::white()) {
    RectTransform* r = UI::CreateUIObject(name, parent);
    r->FillParent(12.0f);
    auto* label = r->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = align;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// Returns the image for further changes, as the joystick and the stage crosshair use it to switch
// raycasts off.
Image* Panel(RectTransform* r, const Color& color) {
    auto* image = r->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

// The caption is a child label; pass captionOut when its text has to change later, as for the task
// button. Listeners are left to the caller.
Button* MakeButton(const std::string& name, Transform* parent, const std::string& caption, const Vector2& anchor,
                   const Vector2& position, const Vector2& size, Text** captionOut = nullptr) {
    RectTransform* r = Place(name, parent, anchor, position, size);
    Panel(r, kButton);
    auto* button = r->gameObject()->AddComponent<Button>();
    Text* text = Label("Caption", r->transform(), caption, 22, TextAnchor::MiddleCenter, kButtonText);
    if (captionOut) *captionOut = text;
    return button;
}

// A dialog of a task controller: a hidden panel with its title.
GameObject* Dialog(const std::string& name, Transform* parent, const std::string& title) {
    RectTransform* r = Place(name, parent, Vector2(0.5f, 0.5f), Vector2(0), Vector2(680.0f, 420.0f));
    Panel(r, kPanel);
    Label("Title", r->transform(), title, 26, TextAnchor::UpperCenter);
    r->gameObject()->SetActive(false);
    return r->gameObject();
}
}  // namespace

void SchoolSceneBuilder::BuildHud() {
    Canvas* canvas = UI::CreateCanvas("HUD");
    canvas->sortingOrder = 10;
    hud_ = canvas->gameObject();
    Transform* root = canvas->transform();
    TeacherSimulationManager* director = scene_.director;

    // The day's task caption under the frame's day and coins; it reopens the instructions.
    Text* caption = nullptr;
    scene_.taskButton =
        MakeButton("TaskButton", root, "", Vector2(0, 1), Vector2(20.0f, -80.0f), Vector2(420.0f, 56.0f), &caption);
    scene_.taskButton->onClick.AddListener(director, &TeacherSimulationManager::ShowInstructionDialog);
    director->TaskButton = scene_.taskButton->gameObject();
    director->taskInstruction = caption;

    // The start-task prompt presses the touch-controls kit's "Start Task" button, which the director polls.
    // At the bottom centre, clear of the touch stick (lower left) and the touch buttons (lower right).
    const bool portrait = Screen::orientation() == ScreenOrientation::Portrait;
    scene_.startTaskButton =
        MakeButton("StartTaskButton", root, TeacherSimulationManager::kStartTaskButton, Vector2(0.5f, 0),
                   Vector2(0.0f, portrait ? 420.0f : 30.0f), Vector2(240.0f, 72.0f));
    scene_.startTaskButton->onClick.AddListener(
        [] { Input::TapVirtualButton(TeacherSimulationManager::kStartTaskButton); });
    director->StartTaskButton = scene_.startTaskButton->gameObject();

    RectTransform* instructions = Place("InstructionPanel", root, Vector2(0.5f, 0.5f), Vector2(0), Vector2(680, 360));
    Panel(instructions, kPanel);
    director->instructionText = Label("InstructionText", instructions->transform(), "", 26, TextAnchor::MiddleCenter);
    // A margin inside the panel, and room for the OK button under the text.
    director->instructionText->GetComponent<RectTransform>()->SetOffsetMin(Vector2(36.0f, 90.0f));
    director->instructionText->GetComponent<RectTransform>()->SetOffsetMax(Vector2(-36.0f, -24.0f));
    scene_.closeInstructionsButton = MakeButton("CloseButton", instructions->transform(), "OK", Vector2(0.5f, 0),
                                                Vector2(0, 20.0f), Vector2(160.0f, 56.0f));
    scene_.closeInstructionsButton->onClick.AddListener(director, &TeacherSimulationManager::HideInstructionDialog);
    director->InstructionPanel = instructions->gameObject();

    RectTransform* complete = Place("GameCompleteDialog", root, Vector2(0.5f, 0.5f), Vector2(0), Vector2(640, 300));
    Panel(complete, kPanel);
    director->remarksText = Label("RemarksText", complete->transform(), "", 28, TextAnchor::MiddleCenter);
    director->GameCompleteDialog = complete->gameObject();

    // The walking stages ask the window for its touch controls (stick, look area, action, jump, crouch and
    // start-task buttons); the director shows this object in those stages only.
    RectTransform* controls = UI::CreateUIObject("FPSControl", root);
    controls->FillParent();
    controls->gameObject()->AddComponent<CommonOnScreenControl>();
    controls->gameObject()->AddComponent<OnScreenControlsRequest>();
    director->FPSControl = controls->gameObject();

    // The selection stage's controls: browse the models, then go to school; the title under the frame's row.
    RectTransform* selection = UI::CreateUIObject("TeacherSlectionControls", root);
    selection->FillParent();
    RectTransform* title =
        Place("Title", selection->transform(), Vector2(0.5f, 1), Vector2(0, -84.0f), Vector2(420.0f, 60.0f));
    // White on the stage's sky needs the HUD's plate.
    Panel(title, OrvikInteractive::RozoVuvOze::KitWidgets::kPlateColor)->raycastTarget = false;
    Label("Text", title->transform(), "Choose your teacher", 34, TextAnchor::MiddleCenter);
    scene_.prevButton = MakeButton("PrevButton", selection->transform(), "<", Vector2(0, 0.5f), Vector2(40.0f, 0),
                                   Vector2(90.0f, 90.0f));
    scene_.nextButton = MakeButton("NextButton", selection->transform(), ">", Vector2(1, 0.5f), Vector2(-40.0f, 0),
                                   Vector2(90.0f, 90.0f));
    scene_.goButton = MakeButton("GoButton", selection->transform(), "Go to school", Vector2(0.5f, 0),
                                 Vector2(0, 40.0f), Vector2(300.0f, 72.0f));
    scene_.prevButton->onClick.AddListener(scene_.teacherSelector, &TeacherSelector::PrevButtonCliced);
    scene_.nextButton->onClick.AddListener(scene_.teacherSelector, &TeacherSelector::NextButtonClicked);
    scene_.goButton->onClick.AddListener(director, &TeacherSimulationManager::PlayButtonClicked);
    scene_.goButton->onClick.AddListener(director, &TeacherSimulationManager::NextTask);
    scene_.teacherSelector->PrevButton = scene_.prevButton->gameObject();
    scene_.teacherSelector->NextButton = scene_.nextButton->gameObject();
    RectTransform* stageCross =
        Place("StageCrosshair", selection->transform(), Vector2(0.5f, 0.5f), Vector2(0), Vector2(12.0f, 12.0f));
    Image* stageCrossImage = Panel(stageCross, Color::green());
    stageCrossImage->raycastTarget = false;
    scene_.charSelection->detector->pointer = stageCrossImage;
    director->TeacherSlectionControls = selection->gameObject();

    // The task controllers' dialogs, hidden until their task runs.
    RectTransform* taskRect = UI::CreateUIObject("TaskDialogs", root);
    taskRect->FillParent();
    GameObject* tasks = taskRect->gameObject();
    if (QuizManager* quiz = director->quizManager.get()) {
        quiz->QuestionDialog = Dialog("QuestionDialog", tasks->transform(), "Question");
        quiz->AnswerDialog = Dialog("AnswerDialog", tasks->transform(), "Answer");
        quiz->GameCompleteDialog = Dialog("QuizResultDialog", tasks->transform(), "Quiz over");
    }
    if (HomeWorkPaperController* homework = director->paperManager.get()) {
        homework->HomeWorkDialog = Dialog("HomeWorkDialog", tasks->transform(), "Homework");
        // The marking buttons belong to the dialog: shown with it, hidden with it.
        RectTransform* buttons = Place("MarkingButtons", homework->HomeWorkDialog->transform(), Vector2(0.5f, 0),
                                       Vector2(0, 16.0f), Vector2(680.0f, 64.0f));
        homework->Buttons = buttons->gameObject();
    }
    if (CheatingManager* exam = exam_) exam->timerGo = Dialog("ExamClock", tasks->transform(), "Time left");
    // The tasks' own dialogs (questions, answers, the homework paper, the exam clock and results) take over.
    if (QuizManager* quiz = director->quizManager.get()) TaskDialogs::BuildQuizDialogs(*quiz, taskRect);
    if (HomeWorkPaperController* homework = director->paperManager.get())
        TaskDialogs::BuildHomeworkDialogs(*homework, taskRect);
    if (CheatingManager* exam = exam_) TaskDialogs::BuildExamDialogs(*exam, taskRect);
}

// The last step of the wiring: it only reads what the other build methods stored and creates
// nothing. The teacher, selector, container and follow camera are used without a null check, so
// their methods must have run.
void SchoolSceneBuilder::WireDirector() {
    TeacherSimulationManager* director = scene_.director;
    director->currentTeacher = scene_.teacher;
    director->TeacherSlectionGO = scene_.teacherSelector->gameObject();
    // The container was created directly under driveManager, so one step up gives that root. The
    // next two lines do the same: the follow camera's parent is TPS and the teacher's parent is
    // FPS.
    director->driveManager = scene_.teacherContainer->transform()->parent()->gameObject();
    director->TPS = scene_.followCamera->transform()->parent()->gameObject();
    director->FPS = scene_.teacher->transform()->parent()->gameObject();
    director->ClassroomObj = building_;
    director->Strangers = scene_.strangers;
    // Reads driveManager, so it must come after the line that sets it. The child is found by name
    // and used at once, so renaming it in BuildTravelRig means changing it here as well.
    director->vehicleHand = director->driveManager->transform()->Find("vehicleHand")->gameObject();
    // Rooms are appended in the order of scene_.classrooms. Nothing is cleared first, so a second
    // call would add them all again.
    for (const SchoolClassroom& r : scene_.classrooms) director->classRoom.emplace_back(r.room);
    // Without an exam the teacher's field is left as it was.
    if (CheatingManager* exam = exam_) scene_.teacher->cheatingManager = exam;
}
