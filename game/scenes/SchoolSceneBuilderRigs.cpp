// The three points of view of a day: the teacher-selection stage, the third-person travel rig and the
// first-person rig of the walk and the task.
#include "game/scenes/SchoolSceneBuilder.h"
#include "game/simulation/CharSlectionController.h"
#include "game/simulation/ClassroomSlection.h"
#include "game/simulation/Detectore.h"
#include "game/simulation/StudentSelection.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherContainer.h"
#include "game/simulation/TeacherSelector.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/AICharacterControl.h"
#include "game/world/CameraInput.h"
#include "game/world/KeepApart.h"
#include "game/world/NavArrow.h"
#include "game/world/PlayerInt.h"
#include "game/world/ThirdPersonUserControl.h"
#include "kit/gdk/GameSounds.h"
#include "platform/character/OrbitCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

using namespace engine;

namespace {
// Everything on the stage is placed relative to this point, so moving it moves floor, walls,
// camera, models and presentation spot together. Its y of 0 is the height the models stand at.
const Vector3 kStage(-40.0f, 0.0f, 40.0f);  // the selection stage, away from the school
constexpr float kModelSpacing = 2.5f;
// The model's index in the layout is added to this on the stage and again in the travel rig, which
// gives a teacher the same face in both: index 2 uses look 42 each time.
constexpr int kTeacherLook = 40;                  // faces and hair of the teachers, apart from the pupils
const Vector3 kTravelStart(0.0f, 0.0f, -31.0f);   // in front of home
const Vector3 kTeacherStart(0.0f, 0.0f, 1.5f);    // just inside the front door
constexpr Color kStageFloor{0.5f, 0.36f, 0.26f};  // boards (the dressing adds their seams)
constexpr Color kStageWall{0.55f, 0.5f, 0.62f};
constexpr Color kArrow{1.0f, 0.75f, 0.1f};
// The alpha of 0.6 goes with the transparent flag set on the ring and beam materials of the
// destination indicator.
constexpr Color kMarker{0.2f, 0.9f, 0.4f, 0.6f};
}  // namespace

// Reads scene_.director and scene_.layout.teachers while building, so both have to be filled in
// before the call. The presentation spot is made ahead of the models because the selector and each
// walker store it as their target.
void SchoolSceneBuilder::BuildSelectionStage() {
    GameObject* stage = GameObject::Create("TeacherSlectionGO");
    Transform* t = stage->transform();
    // The slab is 0.1 thick and centred 0.05 below the stage, which puts its upper face at y = 0,
    // level with the models' feet. Being walkable geometry, it also gives their nav agents ground
    // to walk on.
    Floor("StageFloor", t, kStage + Vector3(0, -0.05f, 0), Vector3(12.0f, 0.1f, 12.0f), kStageFloor, true);
    // Centred at 1.5 with a height of 3, the walls stand on the floor's surface. There are only
    // three: the side towards negative z, where the camera looks in from, stays open.
    Wall("StageBack", t, kStage + Vector3(0, 1.5f, 6.0f), Vector3(12.0f, 3.0f, 0.2f), kStageWall);
    Wall("StageLeft", t, kStage + Vector3(-6.0f, 1.5f, 0), Vector3(0.2f, 3.0f, 12.0f), kStageWall);
    Wall("StageRight", t, kStage + Vector3(6.0f, 1.5f, 0), Vector3(0.2f, 3.0f, 12.0f), kStageWall);
    // The 6 and the 3 repeat half the floor's width and the height of the walls above, so a change
    // to the stage's size has to be made here too.
    DressStage(kStage, 6.0f, 3.0f, t);

    GameObject* camGo = GameObject::Create("StageCamera", t);
    camGo->tag = Camera::kMainCameraTag;
    camGo->transform()->SetPositionAndRotation(kStage + Vector3(0, 1.6f, -4.5f), Quat::Euler(8.0f, 0, 0));
    scene_.stageCamera = camGo->AddComponent<Camera>();

    scene_.presentationSpot = Marker("PresentationSpot", t, kStage)->transform();
    scene_.teacherSelector = stage->AddComponent<TeacherSelector>();
    scene_.teacherSelector->target = scene_.presentationSpot;
    scene_.teacherSelector->tsm = scene_.director;

    // The models' walks to the spot, to the camera and back cross one another; they step round each other.
    auto* spacing = stage->AddComponent<KeepApart>();
    const auto& models = scene_.layout.teachers;
    // Centres the row on the stage. Three models give first = -2.5 * 2 / 2 = -2.5, so they stand
    // at x offsets -2.5, 0 and 2.5; a single model stands at 0. Five reach out to 5.0, still
    // inside the side walls at 6; a sixth would need closer spacing or a wider stage. With no
    // models the subtraction wraps round, but the loop never runs and the value goes unused.
    const float first = -kModelSpacing * static_cast<float>(models.size() - 1) / 2.0f;
    for (size_t i = 0; i < models.size(); ++i) {
        const TeacherModelLayout& m = models[i];
        const Vector3 at = kStage + Vector3(first + kModelSpacing * static_cast<float>(i), 0, 3.0f);
        // The row stands 3 behind the presentation spot, and the half turn makes the models face
        // the camera at z = -4.5.
        GameObject* model = Character(m.name, t, at, 180.0f, m.coatColor, "Classday/Animators/Character",
                                      kTeacherLook + static_cast<int>(i));
        model->layer = modelLayer_;
        // NavWalker makes the body kinematic and switches its gravity off, so from here on the
        // agent moves the model and physics does not.
        AICharacterControl* walker = NavWalker(model, scene_.presentationSpot, 1.2f);
        // The same type serves two purposes: the one on the stage holds the list of teachers, the
        // target and the director, while the one on a model only carries that teacher's price and
        // its purchase and selection flags.
        auto* data = model->AddComponent<TeacherSelector>();
        data->price = m.price;
        data->isPurchase = m.isPurchase;
        data->isSelected = m.isSelected;
        // The lists are filled in layout order, so one index means the same teacher in
        // teacherModels, in the selector's teachers, in the layout and in the travellers of the
        // travel rig. Skipping or reordering a model here would break that match.
        scene_.teacherModels.push_back(walker);
        scene_.teacherSelector->teachers.push_back(walker);
        spacing->walkers.emplace_back(walker);
    }

    scene_.charSelection = stage->AddComponent<CharSlectionController>();
    scene_.charSelection->detector = stage->AddComponent<Detectore>();
    // The mask holds this one layer, so a model has to be on it to be found; that is why the layer
    // is set on each model after Character has built it.
    scene_.charSelection->layer = LayerMask::GetMask({kTeacherModelLayer});
}

// The orbit camera and its view come before the travellers, since each traveller takes the view's
// transform for its controls and registers its colliders with the camera. The director, the layout
// and groundLayer_ must already be set.
void SchoolSceneBuilder::BuildTravelRig() {
    GameObject* drive = GameObject::Create("driveManager");
    GameObject* holder = GameObject::Create("TeacherContainer", drive->transform());
    scene_.teacherContainer = holder->AddComponent<TeacherContainer>();
    scene_.teacherContainer->tsm = scene_.director;

    GameObject* tps = GameObject::Create("TPS");
    GameObject* rig = GameObject::Create("TravelCamera", tps->transform());
    rig->transform()->SetPosition(kTravelStart + Vector3(0, 2.5f, -5.0f));
    scene_.followCamera = rig->AddComponent<OrbitCamera>();
    // The mask is inverted: every layer counts as an obstruction except the ground. If
    // groundLayer_ were 8, only bit 8 would be cleared.
    scene_.followCamera->DefaultDistance = 5.0f;
    // It follows the traveller's feet: the ground under them is no obstruction.
    scene_.followCamera->ObstructionLayers = ~(1 << groundLayer_);
    auto* look = rig->AddComponent<CameraInput>();
    look->CharacterCamera = scene_.followCamera;
    look->isFirstPerson = false;  // no zoom toggle: the travel view stays at the default distance
    // The orbit follows the traveller's feet; the view rides above them, over the traveller's shoulder.
    GameObject* view = GameObject::Create("TravelView", rig->transform());
    // The offset and tilt sit on a child because the orbit camera works on the rig itself; the
    // child keeps its place relative to the rig wherever that moves.
    view->transform()->SetLocalPosition(Vector3(0, 1.9f, 0));
    view->transform()->SetLocalRotation(Quat::Euler(12.0f, 0, 0));
    view->tag = Camera::kMainCameraTag;
    view->AddComponent<Camera>();
    scene_.teacherContainer->cam = scene_.followCamera;

    // One traveller per model, looking the same as on the stage.
    for (size_t i = 0; i < scene_.layout.teachers.size(); ++i) {
        const TeacherModelLayout& m = scene_.layout.teachers[i];
        // Travellers do not go through NavWalker: they get no nav agent, and their body stays as
        // Character set it up, with ThirdPersonUserControl added for steering. They all share one
        // starting point.
        GameObject* traveller = Character(m.name + " (travel)", holder->transform(), kTravelStart, 0.0f, m.coatColor,
                                          "Classday/Animators/Character", kTeacherLook + static_cast<int>(i));
        traveller->tag = "TPSPlayer";
        auto* control = traveller->AddComponent<ThirdPersonUserControl>();
        control->m_Cam = view->transform();
        // One camera serves all the travellers, so the colliders of each are added to its ignore
        // list; otherwise the body it follows could count as an obstruction in front of it.
        for (Collider* c : traveller->GetComponentsInChildren<Collider>(true))
            scene_.followCamera->IgnoredColliders.emplace_back(c);
        scene_.travellers.push_back(traveller);
    }
    GameObject* hand = GameObject::Create("vehicleHand", drive->transform());
    hand->transform()->SetPosition(kTravelStart + Vector3(0.3f, 1.2f, 0.4f));
    // Box takes a world position, not one relative to its parent, so the parent's position is
    // repeated here; change the two together. It is built without a collider.
    Box("Hand", hand->transform(), kTravelStart + Vector3(0.3f, 1.2f, 0.4f), Vector3(0.1f, 0.06f, 0.18f),
        Color(0.88f, 0.7f, 0.58f), false);
    // The day only ever hides it; shown, it floats beside the teacher in the menu's teacher preview.
    hand->SetActive(false);
}

// Builds from the body outwards: the rig first, then the arrow on its camera, the indicator, the
// HUD and the selections that use the crosshair. The Teacher is wired last, once everything it
// points to exists.
void SchoolSceneBuilder::BuildFirstPersonRig() {
    GameObject* fps = GameObject::Create("FPS");
    GameObject* teacherGo = GameObject::Create("Teacher", fps->transform());
    scene_.teacher = teacherGo->AddComponent<Teacher>();

    FirstPersonRigOptions options;
    options.parent = teacherGo->transform();
    options.position = kTeacherStart;
    options.bodyTag = "Teacher";
    FirstPersonRig rig = CreateFirstPersonRig(options);
    rig.character->gameObject()->layer = teacherLayer_;
    // This body comes from CreateFirstPersonRig and not from Character, so the shared footstep
    // sounds are assigned here separately.
    rig.character->m_FootstepSounds = OrvikInteractive::RozoVuvOze::GameSounds::Shared().Footsteps;
    scene_.teacherBody = rig.character;
    scene_.teacherCamera = rig.orbitCamera;
    scene_.firstPersonCamera = rig.camera;

    // The arrow rides low in front of the eyes and turns towards the next waypoint.
    GameObject* arrow = GameObject::Create("NavArrow", rig.camera->transform());
    // At 0.42 down and 1.2 ahead, the arrow sits about 19 degrees below the centre of the view,
    // clear of the crosshair.
    arrow->transform()->SetLocalPosition(Vector3(0, -0.42f, 1.2f));
    scene_.navArrow = arrow->AddComponent<NavArrow>();
    // Box would not do here: it places things in world space, while these parts must ride with the
    // camera. They get no collider and add nothing to the navigation geometry, and being unlit
    // they keep their colour in any light.
    auto shape = [](const char* name, Transform* parent, PrimitiveType type, const Vector3& at, const Vector3& scale,
                    const Quaternion& turn) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(at);
        go->transform()->SetLocalRotation(turn);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<ShapeRenderer>();
        r->shape = type;
        r->color = kArrow;
        r->material.unlit = true;
    };
    shape("Shaft", arrow->transform(), PrimitiveType::Cube, Vector3(0, 0, -0.05f), Vector3(0.05f, 0.02f, 0.2f),
          Quat::identity());
    // The two head pieces lean inwards by 40 degrees. Half of 0.12 along that slant brings the
    // left piece's front end to about x = 0.004, z = 0.116, where it meets its mirror image, so
    // the tip points along the arrow's own forward axis.
    shape("HeadLeft", arrow->transform(), PrimitiveType::Cube, Vector3(-0.035f, 0, 0.07f), Vector3(0.03f, 0.02f, 0.12f),
          Quat::Euler(0, 40.0f, 0));
    shape("HeadRight", arrow->transform(), PrimitiveType::Cube, Vector3(0.035f, 0, 0.07f), Vector3(0.03f, 0.02f, 0.12f),
          Quat::Euler(0, -40.0f, 0));
    arrow->SetActive(false);  // shown when the walk to the classroom begins

    // Parented to the FPS root and not to the teacher, so it stays where it is put while the body
    // walks. Neither ring nor beam has a collider, so they do not block the way.
    GameObject* indicator = GameObject::Create("DestinationIndicator", fps->transform());
    GameObject* ring = GameObject::Create("Ring", indicator->transform());
    ring->transform()->SetLocalScale(Vector3(0.9f, 0.02f, 0.9f));
    auto* ringShape = ring->AddComponent<ShapeRenderer>();
    ringShape->shape = PrimitiveType::Cylinder;
    ringShape->color = kMarker;
    ringShape->material.transparent = true;
    ringShape->material.unlit = true;
    GameObject* beam = GameObject::Create("Beam", indicator->transform());
    beam->transform()->SetLocalPosition(Vector3(0, 1.0f, 0));
    beam->transform()->SetLocalScale(Vector3(0.1f, 1.0f, 0.1f));
    auto* beamShape = beam->AddComponent<ShapeRenderer>();
    beamShape->shape = PrimitiveType::Cylinder;
    beamShape->color = kMarker;
    beamShape->material.transparent = true;
    beamShape->material.unlit = true;
    scene_.destinationIndicator = indicator;

    // The crosshair, its highlights and the warning, on the first-person view's own canvas.
    Canvas* canvas = UI::CreateCanvas("FPSHud", RenderMode::ScreenSpaceOverlay, fps->transform());
    canvas->sortingOrder = 5;
    RectTransform* cross = UI::CreateUIObject("Crosshair", canvas->transform());
    cross->sizeDelta = Vector2(14.0f, 14.0f);
    auto* crossImage = cross->gameObject()->AddComponent<Image>();
    crossImage->color = Color::green();
    // None of the graphics on this canvas is a raycast target, so the HUD does not catch pointer
    // input meant for something else.
    crossImage->raycastTarget = false;
    scene_.crosshair = cross->gameObject()->AddComponent<Detectore>();
    scene_.crosshair->pointer = crossImage;

    RectTransform* ringUi = UI::CreateUIObject("StudentHighlight", canvas->transform());
    ringUi->sizeDelta = Vector2(64.0f, 64.0f);
    auto* ringImage = ringUi->gameObject()->AddComponent<Image>();
    ringImage->color = Color(1.0f, 0.9f, 0.2f, 0.5f);  // plain to see over a purple uniform
    ringImage->raycastTarget = false;
    ringUi->gameObject()->SetActive(false);

    // The prompt sits on a dark plate of its own: the doors behind it are dark too.
    RectTransform* doorHint = UI::CreateUIObject("DoorHighlight", canvas->transform());
    doorHint->sizeDelta = Vector2(420.0f, 48.0f);
    doorHint->SetAnchoredPosition(Vector2(0, -60.0f));
    auto* doorPlate = doorHint->gameObject()->AddComponent<Image>();
    doorPlate->color = Color(0.05f, 0.06f, 0.09f, 0.8f);
    doorPlate->raycastTarget = false;
    RectTransform* doorCaption = UI::CreateUIObject("Text", doorHint);
    // The caption stretches with its plate, and as the plate's child it is shown and hidden along
    // with it.
    doorCaption->FillParent();
    auto* doorText = doorCaption->gameObject()->AddComponent<Text>();
    doorText->text = "Press Enter to open the door";
    doorText->fontSize = 24;
    doorText->fontStyle = FontStyle::Bold;
    doorText->color = Color(1.0f, 0.92f, 0.55f);
    doorText->alignment = TextAnchor::MiddleCenter;
    doorText->raycastTarget = false;
    doorHint->gameObject()->SetActive(false);

    RectTransform* warn = UI::CreateUIObject("WarningText", canvas->transform());
    // Both anchors are at the top middle, so the -110 below is measured down from the screen's
    // upper edge and sizeDelta is the text box's real size.
    warn->SetAnchors(Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f));
    warn->sizeDelta = Vector2(640.0f, 48.0f);
    warn->SetAnchoredPosition(Vector2(0, -110.0f));
    scene_.warningText = warn->gameObject()->AddComponent<Text>();
    scene_.warningText->text = "Someone is cheating! Find the student and catch them.";
    scene_.warningText->fontSize = 26;
    scene_.warningText->fontStyle = FontStyle::Bold;
    scene_.warningText->color = Color(1.0f, 0.3f, 0.25f);
    scene_.warningText->alignment = TextAnchor::MiddleCenter;
    scene_.warningText->raycastTarget = false;

    GameObject* selections = GameObject::Create("Selections", fps->transform());
    scene_.studentSelection = selections->AddComponent<StudentSelection>();
    // Both selections share the one crosshair and differ by layer mask: this one looks for
    // students, the next for doors. Each has its own highlight object as selector.
    scene_.studentSelection->pointer = scene_.crosshair;
    scene_.studentSelection->layer = LayerMask::GetMask({TeacherSimulationManager::kStudentLayer});
    scene_.studentSelection->selector = ringUi->gameObject();
    scene_.classroomSelection = selections->AddComponent<ClassroomSlection>();
    scene_.classroomSelection->pointer = scene_.crosshair;
    scene_.classroomSelection->layer = LayerMask::GetMask({kDoorLayer});
    scene_.classroomSelection->selector = doorHint->gameObject();
    scene_.classroomSelection->tsm = scene_.director;

    Teacher* teacher = scene_.teacher;
    teacher->stdSelection = scene_.studentSelection;
    teacher->clsSelection = scene_.classroomSelection;
    teacher->navArrow = scene_.navArrow;
    teacher->waningText = scene_.warningText;
    teacher->distinationIndicator = indicator;
}
