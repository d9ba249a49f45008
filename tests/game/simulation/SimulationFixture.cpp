/*
 * Builds the scene that the classroom simulation tests play in and offers the few gestures they
 * use to act in it. SetUp creates the objects and wires them through their fields, starting with
 * the director, to which later groups attach themselves; the audio and the gameplay frame are
 * built on request. A test then moves the body, turns the camera and presses the action key.
 * Moving and aiming only change transforms, so the simulation reacts to them in the next step.
 */
#include "tests/game/simulation/SimulationFixture.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace simtest {

using namespace engine;

// Of all these parameters only the GivePaper trigger is used in a transition; the others just hold
// what is set on them. The trigger leads from whatever state is current to HandOver, which returns
// to Idle when it has played through.
std::shared_ptr<AnimatorController> StudentController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddInteger("SitValue").AddInteger("CheerValue").AddInteger("talkValue");
    c->AddBool("Sit").AddBool("Cheer").AddBool("talk").AddBool("HandRaise").AddBool("Cheating").AddBool("Writing");
    c->AddTrigger("GivePaper");
    auto& base = c->AddLayer("Base Layer");
    base.iKPass = true;
    base.AddState("Idle", 1.0f, true);
    // The event fires 0.05 seconds before the state ends, ahead of the exit at 1.0, which is a
    // fraction of the length. In a state one second long it would come at 0.95.
    base.AddState("HandOver", kHandOverSeconds).AddEvent(kHandOverSeconds - 0.05f, "GivePaper");
    base.AddTransition(AnimatorController::kAnyState, "HandOver").When("GivePaper");
    base.AddTransition("HandOver", "Idle").AtExitTime(1.0f);
    return c;
}

Parts ClassroomScene::MakeStudent(const std::string& name, const Vector3& position, Transform* parent) {
    // Built on the first call and kept for the whole process, so every student in every test
    // shares this controller. A change made to it for one student would reach them all.
    static const auto controller = StudentController();
    Parts p;
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    go->tag = "Student";
    // StudentSelection is given a mask of this same layer in SetUp, so the two names must agree
    // for the crosshair to find a student.
    go->layer = LayerMask::NameToLayer("Student");
    p.capsule = go->AddComponent<CapsuleCollider>();
    // Centre 1 and height 2 make the capsule run from the feet at 0 up to 2. Aim looks 1 above the
    // feet, at its middle.
    p.capsule->center = Vector3(0, 1, 0);
    p.capsule->radius = 0.4f;
    p.capsule->height = 2.0f;
    p.body = go->AddComponent<ThirdPersonCharacter>();
    p.anim = go->AddComponent<Animator>();
    p.anim->SetRuntimeAnimatorController(controller);
    p.pen = GameObject::Create(name + " pen", go->transform());
    p.paper = GameObject::Create(name + " paper", go->transform());
    p.sheet = GameObject::Create(name + " sheet", go->transform());
    p.student = go->AddComponent<Student>();
    p.student->anim = p.anim;
    p.student->pen = p.pen;
    p.student->paper = p.paper;
    p.student->papersheet = p.sheet;
    p.student->headWeight = 0.7f;
    p.student->handRotWeight = 0.4f;
    // The targets are children with local offsets, so they follow the student. For the student at
    // (3, 0, 10), the left hand target is at (2.8, 0.9, 10.3) and the right one at (3.2, 0.9,
    // 10.3).
    p.student->leftHand = GameObject::Create(name + " left hand target", go->transform());
    p.student->leftHand->transform()->SetLocalPosition(Vector3(-0.2f, 0.9f, 0.3f));
    p.student->rightHand = GameObject::Create(name + " right hand target", go->transform());
    p.student->rightHand->transform()->SetLocalPosition(Vector3(0.2f, 0.9f, 0.3f));
    p.student->headLook = GameObject::Create(name + " look target", go->transform());
    p.student->headLook->transform()->SetLocalPosition(Vector3(0, 0.8f, 0.4f));
    return p;
}

void ClassroomScene::SetUp() {
    using OrvikInteractive::RozoVuvOze::SaveData;
    SaveData::SetInstance(nullptr);
    h.Build([&] {
        auto object = [](const std::string& name, Transform* parent = nullptr) {
            return GameObject::Create(name, parent);
        };

        // The director and its scene objects.
        GameObject* root = GameObject::Create("Director");
        director = root->AddComponent<TeacherSimulationManager>();
        director->TeacherSlectionControls = object("Selection controls");
        director->TPS = object("TPS");
        director->FPS = object("FPS");
        director->FPSControl = object("FPS controls");
        // Both classrooms are made as children of this object, so switching it off hides them and
        // their students together.
        director->ClassroomObj = object("School");
        director->Strangers = object("Strangers");
        director->vehicleHand = object("Vehicle hand");
        director->TaskButton = object("Task button");
        director->StartTaskButton = object("Start task prompt");
        director->InstructionPanel = object("Instruction panel");
        director->GameCompleteDialog = object("Game complete dialog");
        director->instructionText = GameObject::Create("Instruction text")->AddComponent<Text>();
        director->remarksText = GameObject::Create("Remarks text")->AddComponent<Text>();
        director->taskInstruction = GameObject::Create("Task caption")->AddComponent<Text>();

        // Teacher selection: two models and the presentation spot.
        GameObject* stage = GameObject::Create("Teacher selection");
        director->TeacherSlectionGO = stage;
        selector = stage->AddComponent<TeacherSelector>();
        selector->NextButton = GameObject::Create("Next", stage->transform());
        selector->PrevButton = GameObject::Create("Prev", stage->transform());
        presentationSpot = GameObject::Create("Presentation spot", stage->transform())->transform();
        presentationSpot->SetPosition(Vector3(0, 0, 3));
        for (int i = 0; i < 2; ++i) {
            GameObject* model = GameObject::Create("Model " + std::to_string(i), stage->transform());
            // The models start at (0, 0, 8) and (2, 0, 8), away from the spot at (0, 0, 3). Each
            // goes into both lists in the same order, so an index means the same model in the
            // fixture and in the selector.
            model->transform()->SetPosition(Vector3(static_cast<float>(i) * 2.0f, 0, 8));
            models.push_back(model->AddComponent<AICharacterControl>());
            selector->teachers.push_back(models.back());
        }
        selector->target = presentationSpot;

        // Travel rig with the travel view's models.
        GameObject* drive = GameObject::Create("Drive manager");
        director->driveManager = drive;
        GameObject* holder = GameObject::Create("Teacher container", drive->transform());
        container = holder->AddComponent<TeacherContainer>();
        GameObject::Create("Travel model 0", holder->transform());
        GameObject::Create("Travel model 1", holder->transform());

        // The teacher: first-person body with the camera, crosshair and selections.
        GameObject* teacherGo = GameObject::Create("Teacher");
        teacher = teacherGo->AddComponent<Teacher>();
        director->currentTeacher = teacher;
        // The body is a child of the teacher object and the camera a child of the body. WalkTo
        // moves the body, which carries the camera along and leaves the teacher object where it
        // is.
        GameObject* bodyGo = GameObject::Create("First person body", teacherGo->transform());
        fpBody = bodyGo->AddComponent<FpCharacterController>();
        GameObject* camGo = GameObject::Create("Camera", bodyGo->transform());
        camGo->tag = Camera::kMainCameraTag;
        camGo->transform()->SetLocalPosition(Vector3(0, 1.6f, 0));
        camera = camGo->AddComponent<Camera>();
        GameObject* crossGo = GameObject::Create("Crosshair");
        crosshair = crossGo->AddComponent<Detectore>();
        crosshair->pointer = crossGo->AddComponent<Image>();
        GameObject* selGo = GameObject::Create("Student selection");
        selection = selGo->AddComponent<StudentSelection>();
        selection->pointer = crosshair;
        selection->layer = LayerMask::GetMask({"Student"});
        selection->selector = GameObject::Create("Student highlight");
        GameObject* doorSel = GameObject::Create("Classroom selection");
        doors = doorSel->AddComponent<ClassroomSlection>();
        doors->pointer = crosshair;
        doors->selector = GameObject::Create("Door highlight");
        teacher->stdSelection = selection;
        teacher->clsSelection = doors;
        GameObject* arrowGo = GameObject::Create("Nav arrow");
        arrow = arrowGo->AddComponent<NavArrow>();
        teacher->navArrow = arrow;
        warning = GameObject::Create("Warning text")->AddComponent<Text>();
        teacher->waningText = warning;
        indicator = GameObject::Create("Destination indicator");
        teacher->distinationIndicator = indicator;

        // Task controllers.
        GameObject* quizGo = GameObject::Create("Quiz manager");
        quiz = quizGo->AddComponent<QuizManager>();
        quiz->QuestionDialog = object("Question dialog");
        quiz->AnswerDialog = object("Answer dialog");
        quiz->GameCompleteDialog = object("Quiz summary");
        // New objects start active, so the dialogs are switched off by hand to begin the test
        // closed.
        quiz->QuestionDialog->SetActive(false);
        quiz->AnswerDialog->SetActive(false);
        director->quizManager = quiz;
        GameObject* hwGo = GameObject::Create("Homework controller");
        homework = hwGo->AddComponent<HomeWorkPaperController>();
        homework->HomeWorkDialog = object("Homework dialog");
        homework->Buttons = object("Marking buttons");
        homework->HomeWorkDialog->SetActive(false);
        director->paperManager = homework;
        GameObject* examGo = GameObject::Create("Cheating manager");
        exam = examGo->AddComponent<CheatingManager>();
        exam->timerGo = object("Exam clock");
        teacher->cheatingManager = exam;

        // Two classrooms with their doors and paths.
        auto makeRoom = [&](const std::string& name, float x, ClassRoom*& room, Door*& door) {
            // Room and door are references to pointers, so each call fills the fixture's own
            // members. The waypoints below get no parent and so stay active when the school is
            // switched off.
            GameObject* go = GameObject::Create(name, director->ClassroomObj->transform());
            room = go->AddComponent<ClassRoom>();
            for (int i = 0; i < 3; ++i) {
                GameObject* wp = GameObject::Create(name + " waypoint " + std::to_string(i));
                // Room B, with x 30, gets (30, 0, -10), (30, 0, -20) and (30, 0, -30), in path
                // order.
                wp->transform()->SetPosition(Vector3(x, 0, -10.0f * static_cast<float>(i + 1)));
                room->path.push_back(wp->transform());
            }
            door = GameObject::Create(name + " door")->AddComponent<Door>();
            door->classRoom = room;
            director->classRoom.push_back(room);
        };
        makeRoom("Classroom A", 0.0f, roomA, doorA);
        makeRoom("Classroom B", 30.0f, roomB, doorB);
        // Places the students at x -3, 0 and 3, all at z 10. With a capsule radius of 0.4 this
        // leaves 2.2 units free between neighbours.
        for (int i = 0; i < 3; ++i)
            classA.push_back(MakeStudent("Student " + std::to_string(i),
                                         Vector3(-3.0f + 3.0f * static_cast<float>(i), 0, 10), roomA->transform()));
        loner = MakeStudent("Lone student", Vector3(30, 0, 10), roomB->transform());

        if (options_.audio) {
            GameObject* audioGo = GameObject::Create("SFX controller");
            audio = audioGo->AddComponent<OrvikInteractive::RozoVuvOze::GDK_SFXController>();
            audio->BGAudioSource = audioGo->AddComponent<AudioSource>();
            audio->SFXAudioSource = audioGo->AddComponent<AudioSource>();
            audio->BGAudioSource->playOnAwake = false;
            audio->SFXAudioSource->playOnAwake = false;
            auto clip = [](const char* name) {
                // 800 zero samples in one channel at 8000 a second make 0.1 seconds of silence.
                // Each field gets a clip of its own, so tests can tell by comparing clips which
                // one was chosen.
                return AudioClip::Create(name, std::vector<float>(800, 0.0f), 1, 8000);
            };
            audio->GamePlayHomeMusic = clip("home");
            audio->GameSchoolMusic = clip("school");
            audio->ButtonPress = clip("button");
            audio->Door = clip("door");
            audio->GoodMorning = clip("good morning");
        }
        if (options_.gameplayFrame) {
            GameObject* frameGo = GameObject::Create("Gameplay frame");
            frame = frameGo->AddComponent<OrvikInteractive::RozoVuvOze::GDK_GamePlay>();
            frame->CashText = GameObject::Create("Cash text")->AddComponent<Text>();
            frame->DayText = GameObject::Create("Day text")->AddComponent<Text>();
            frame->RewardText = GameObject::Create("Reward text")->AddComponent<Text>();
            frame->tsm = director;
            // Enabling the frame starts the day, so tests configure the day first and then show it.
            frameGo->SetActive(false);
        }
    });
}

void ClassroomScene::TearDown() {
    OrvikInteractive::RozoVuvOze::SaveData::SetInstance(nullptr);
}

// The selection can follow the new direction only once a step runs. Confirm runs one before it
// presses the key, so Aim followed by Confirm acts on the new target.
void ClassroomScene::Aim(const Student* s) {
    camera->transform()->LookAt(s->transform()->position() + Vector3(0, 1.0f, 0));
}

void ClassroomScene::AimAway() {
    // The point is straight above the camera: from (0, 1.6, 4) it looks at (0, 11.6, 4), so a
    // student standing in front is out of the line.
    camera->transform()->LookAt(camera->transform()->position() + Vector3(0, 10, 0));
}

void ClassroomScene::Confirm() {
    h.Step();  // a key released in the last sample cannot go down again in the same one
    h.input().TapKey(KeyCode::Return);
    h.Step();
}

void ClassroomScene::WalkTo(const Vector3& p) {
    // Puts the body at the point in one go, without walking the way between. The height is taken
    // as given, so a y of 0 keeps the camera at 1.6.
    fpBody->transform()->SetPosition(p);
}

}  // namespace simtest
