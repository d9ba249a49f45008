/*
 * Builds a classroom from boxes and animated figures and registers it as a scene. The builder sets
 * the ambient light, then makes the room, the class, the cameras and the interface; the cameras
 * come before the interface because they create the render texture that its monitor panel shows.
 * From then on small components keep the scene moving by setting animator parameters, playing door
 * states and changing interface images. The demo settings are read only while building, so a later
 * change does not touch a scene that already stands.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/input/OnScreenControlsRequest.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/figures/CharacterVisual.h"
#include "platform/render/figures/HingeVisual.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

using namespace engine;

namespace {

// The demo's palette; the window tests look for these colours.
constexpr Color kFloor{0.66f, 0.50f, 0.34f};
constexpr Color kWall{0.86f, 0.84f, 0.74f};
constexpr Color kBoard{0.16f, 0.33f, 0.24f};
constexpr Color kDesk{0.60f, 0.42f, 0.26f};
constexpr Color kChair{0.30f, 0.40f, 0.62f};
constexpr Color kMetal{0.55f, 0.56f, 0.58f};
constexpr Color kDoor{0.50f, 0.30f, 0.18f};

// One controller serves every character: the static's initialiser builds it on the first call and
// later calls return the same pointer. The parameter names must match those that DemoStudent and
// DemoWalker set. Of these parameters only GivePaper drives a transition here; the others are just
// values held for each pose.
std::shared_ptr<AnimatorController> CharacterController() {
    static std::shared_ptr<AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "DemoCharacter";
        c->AddFloat("Forward").AddBool("Sit").AddBool("Writing").AddBool("HandRaise").AddBool("Cheating");
        c->AddBool("talk").AddInteger("talkValue").AddBool("Cheer").AddInteger("CheerValue").AddInteger("SitValue");
        c->AddTrigger("GivePaper");
        auto& base = c->AddLayer("Base Layer");
        // The hand and gaze targets that DemoStudent sets in OnAnimatorIK belong to this pass.
        base.iKPass = true;
        base.AddState("Idle", 2.0f, true);
        base.AddState("GivePaper", 2.5f, false);
        // Starting from any state lets the trigger work whatever the character is doing; the next
        // transition leads back to Idle once the state has played out.
        base.AddTransition(AnimatorController::kAnyState, "GivePaper").When("GivePaper");
        base.AddTransition("GivePaper", "Idle").AtExitTime(1.0f);
        return c;
    }();
    return controller;
}

// Shared like the character controller. It has no parameters or transitions, because DemoDoor
// switches states by name through Play; the two state names must stay the same in both places.
std::shared_ptr<AnimatorController> DoorController() {
    static std::shared_ptr<AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "DemoDoor";
        auto& base = c->AddLayer("Base Layer");
        base.AddState("DoorClose", 1.0f, false);
        base.AddState("DoorOpen", 1.0f, false);
        return c;
    }();
    return controller;
}

// Sets a student's animator parameters once, as the classroom logic would.
class DemoStudent : public Component {
public:
    // Set these right after AddComponent, as BuildClass does. Start copies them to the animator
    // once, so a later change does not reach it; only givePaperEverySeconds and writeWithIK are
    // looked at again while the scene runs.
    bool sit = true, writing = false, handRaise = false, cheating = false, talk = false, cheer = false;
    int talkValue = 0, cheerValue = 0;
    float givePaperEverySeconds = 0;  // > 0: hands a paper over again and again
    bool writeWithIK = false;

    // Needs an Animator on the same object; Character adds one before the caller adds this
    // component.
    void Start() override {
        auto* a = GetComponent<Animator>();
        a->SetBool("Sit", sit);
        a->SetBool("Writing", writing);
        a->SetBool("HandRaise", handRaise);
        a->SetBool("Cheating", cheating);
        a->SetBool("talk", talk);
        a->SetInteger("talkValue", talkValue);
        a->SetBool("Cheer", cheer);
        a->SetInteger("CheerValue", cheerValue);
        // The first paper is handed over at once instead of after a full interval.
        if (givePaperEverySeconds > 0) a->SetTrigger("GivePaper");
    }
    void Update() override {
        if (givePaperEverySeconds <= 0) return;
        timer_ += Time::deltaTime();
        // The test is strict and the overshoot is dropped: with an interval of 3.0 and steps of
        // 0.5 the timer stands at 3.0 after six steps without firing, fires at 3.5 on the seventh,
        // and starts again from 0.
        if (timer_ > givePaperEverySeconds) {
            timer_ = 0;
            GetComponent<Animator>()->SetTrigger("GivePaper");
        }
    }
    // The pen traces small loops on the desk; the writing hand follows it.
    void OnAnimatorIK(int) override {
        if (!writeWithIK) return;
        auto* a = GetComponent<Animator>();
        const float t = static_cast<float>(Time::time());
        // The loop is given in the student's own space, so it follows the chair's place and the
        // student's turn. It runs from 0.07 to 0.17 sideways and 0.39 to 0.45 forward at a height
        // of 0.8, and closes about every 1.26 seconds (2 pi / 5).
        const Vector3 pen = transform()->TransformPoint(
            Vector3(0.12f + 0.05f * std::cos(t * 5.0f), 0.8f, 0.42f + 0.03f * std::sin(t * 5.0f)));
        a->SetIKPosition(AvatarIKGoal::RightHand, pen);
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        // The gaze rests on a fixed point close to the loop's centre, so the head stays still
        // while the hand moves.
        a->SetLookAtPosition(transform()->TransformPoint(Vector3(0.1f, 0.78f, 0.45f)));
        a->SetLookAtWeight(1.0f);
    }

private:
    float timer_ = 0;
};

// Walks back and forth across the front of the room.
class DemoWalker : public Component {
public:
    float halfWidth = 4.0f;
    float speed = 1.3f;
    void Update() override {
        Vector3 p = transform()->position();
        p.x += direction_ * speed * Time::deltaTime();
        // Going past the edge puts the walker exactly on it before turning round. Without that, a
        // short next step could leave it still outside and turn it again. Example: at 4.01 heading
        // right it is set to 4.0 and the direction becomes -1, so the next step leads inwards.
        if (std::fabs(p.x) > halfWidth) {
            p.x = direction_ * halfWidth;
            direction_ = -direction_;
        }
        transform()->SetPosition(p);
        // Uses the direction after a possible turn, so the figure faces its new way in the same
        // frame.
        transform()->SetRotation(Quat::LookRotation(Vector3(direction_, 0, 0)));
        GetComponent<Animator>()->SetFloat("Forward", 1.0f);
    }

private:
    float direction_ = 1.0f;
};

// Opens and closes the door every few seconds.
class DemoDoor : public Component {
public:
    // Matches open_ starting as true, so the first switch, three seconds later, closes the door.
    void Start() override { GetComponent<Animator>()->Play("DoorOpen"); }
    void Update() override {
        timer_ += Time::deltaTime();
        if (timer_ < 3.0f) return;
        timer_ = 0;
        open_ = !open_;
        GetComponent<Animator>()->Play(open_ ? "DoorOpen" : "DoorClose");
    }

private:
    float timer_ = 0;
    bool open_ = true;
};

// The interface's moving parts: a fill bar that loops, and a status lamp the button turns green.
class DemoHud : public Component {
public:
    // BuildInterface fills these in as it creates the widgets. Each is checked for null before
    // use, so the component can run with any of them unset.
    Ref<Image> fill;
    Ref<Image> lamp;
    Ref<Text> status;
    void Update() override {
        // A quarter of the bar per second: full after four seconds, then back to empty. At five
        // seconds the amount is 0.25.
        if (Image* f = fill.get()) f->SetFillAmount(std::fmod(static_cast<float>(Time::time()) * 0.25f, 1.0f));
    }
    // Runs from the button's click. Nothing turns the lamp back, so further clicks change nothing
    // more.
    void OnStartTask() {
        if (Image* l = lamp.get()) l->color = Color(0.20f, 0.78f, 0.32f);
        if (Text* s = status.get()) s->text = "<b>Task started</b>";
    }
};

// The position is the centre of the box, relative to the parent if there is one. The floor, for
// example, sits at y -0.05 with a height of 0.1, which puts its top at exactly 0, where the
// figures stand.
GameObject* Box(const char* name, const Vector3& position, const Vector3& size, const Color& color,
                Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(size);
    auto* r = go->AddComponent<ShapeRenderer>();
    r->shape = PrimitiveType::Cube;
    r->color = color;
    return go;
}

// The animator is put on here because DemoStudent and DemoWalker, added by the caller afterwards,
// fetch it from the same object. `look` picks the appearance variant, so equal numbers ask for the
// same one.
GameObject* Character(const char* name, const Vector3& position, float yawDegrees, int look) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(Quat::Euler(0, yawDegrees, 0));
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(CharacterController());
    go->AddComponent<CharacterVisual>()->appearance = CharacterAppearance::Variant(look);
    return go;
}

// The board hangs at the +z end and the class faces it. The -z end has no wall and there is no
// ceiling; the default camera stands near that open end.
void BuildRoom() {
    Box("Floor", {0, -0.05f, 0}, {14, 0.1f, 16}, kFloor);
    Box("Back Wall", {0, 1.5f, 7.0f}, {14, 3.0f, 0.2f}, kWall);
    Box("Left Wall", {-7.0f, 1.5f, 0}, {0.2f, 3.0f, 16}, kWall);
    Box("Right Wall Front", {7.0f, 1.5f, 3.2f}, {0.2f, 3.0f, 9.6f}, kWall);
    Box("Right Wall Back", {7.0f, 1.5f, -6.1f}, {0.2f, 3.0f, 3.8f}, kWall);
    // The underside is at 2.6 - 0.4 = 2.2, the height of the door leaf. It covers z -3.3 to -2.1,
    // just over the closed leaf's -3.25 to -2.15, so moving the hinge means moving this too.
    Box("Right Wall Lintel", {7.0f, 2.6f, -2.7f}, {0.2f, 0.8f, 1.2f}, kWall);
    Box("Board", {0, 1.75f, 6.86f}, {5.0f, 1.5f, 0.06f}, kBoard);
    // Chalk on the board: a line strip, drawn unlit.
    GameObject* chalk = GameObject::Create("Chalk");
    auto* line = chalk->AddComponent<LineRenderer>();
    std::vector<Vector3> points;
    for (int i = 0; i <= 40; ++i) {
        const float x = -1.9f + 3.8f * static_cast<float>(i) / 40.0f;
        // The curve stays within y 1.5 to 2.2, inside the board's 1.0 to 2.5. At z 6.8 it lies
        // just in front of the board's face at 6.83; further back the board would hide it.
        points.emplace_back(x, 1.85f + 0.35f * std::sin(x * 2.4f), 6.8f);
    }
    line->SetPositions(points);
    line->startWidth = line->endWidth = 0.05f;
    line->material.unlit = true;
    line->material.color = Color(0.95f, 0.95f, 0.92f);
    Box("Board Rail", {0, 0.98f, 6.8f}, {5.0f, 0.05f, 0.12f}, kMetal);
    Box("Teacher Desk", {-2.2f, 0.75f, 5.2f}, {1.6f, 0.06f, 0.8f}, kDesk);
    Box("Teacher Desk Body", {-2.2f, 0.37f, 5.45f}, {1.5f, 0.72f, 0.1f}, kDesk);

    // The door turns about its hinge: the hinge object carries the animator, the leaf is its child.
    GameObject* hinge = GameObject::Create("Door Hinge");
    hinge->transform()->SetPosition({6.95f, 0, -3.25f});
    hinge->AddComponent<Animator>()->SetRuntimeAnimatorController(DoorController());
    // The leaf's centre is half its 1.1 width away from the hinge, which puts one edge on the
    // hinge axis. Centred on the parent it would spin about its middle.
    Box("Door Leaf", {0, 1.1f, 0.55f}, {0.06f, 2.2f, 1.1f}, kDoor, hinge->transform());
    auto* swing = hinge->AddComponent<HingeVisual>();
    swing->openAngle = -80.0f;
    hinge->AddComponent<DemoDoor>();
}

// `chair` is the point on the floor under the seat; the desk stands 0.55 further towards the
// board.
void BuildDesk(const Vector3& chair) {
    const Vector3 desk = chair + Vector3(0, 0, 0.55f);
    Box("Desk Top", desk + Vector3(0, 0.75f, 0), {1.0f, 0.05f, 0.6f}, kDesk);
    // The legs reach from the floor to 0.74, slightly into the top, whose underside is at 0.725,
    // so no gap shows. The chair's legs meet the seat in the same way.
    for (float sx : {-0.45f, 0.45f})
        for (float sz : {-0.25f, 0.25f}) Box("Desk Leg", desk + Vector3(sx, 0.37f, sz), {0.04f, 0.74f, 0.04f}, kMetal);
    Box("Chair Seat", chair + Vector3(0, 0.43f, 0), {0.44f, 0.04f, 0.42f}, kChair);
    Box("Chair Back", chair + Vector3(0, 0.72f, -0.21f), {0.44f, 0.4f, 0.04f}, kChair);
    for (float sx : {-0.19f, 0.19f})
        for (float sz : {-0.18f, 0.18f})
            Box("Chair Leg", chair + Vector3(sx, 0.21f, sz), {0.03f, 0.42f, 0.03f}, kMetal);
}

// Lays out rows going back from the board and gives each student one of nine activities by index,
// so the default twelve students show all nine and then the first three again.
void BuildClass(int rows, int columns) {
    int index = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c, ++index) {
            // Columns are centred on x 0 at a spacing of 1.8: four of them stand at -2.7, -0.9,
            // 0.9 and 2.7. Rows start at z 3.2 and step back by 1.7, so three rows stand at 3.2,
            // 1.5 and -0.2.
            const Vector3 chair((static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) * 1.8f, 0,
                                3.2f - static_cast<float>(r) * 1.7f);
            BuildDesk(chair);
            const std::string name = "Student " + std::to_string(index + 1);
            const int activity = index % 9;
            Vector3 at = chair;
            // Must agree with the cases below that clear `sit`: 7 and 8 are the two that stand,
            // and unmoved they would stand in their own chairs.
            if (activity == 7 || activity == 8) at += Vector3(0.8f, 0, 0.1f);  // on its feet in the aisle
            GameObject* s = Character(name.c_str(), at, 0, index);
            auto* d = s->AddComponent<DemoStudent>();
            // DemoStudent sits by default, so the seated cases set only what they add.
            switch (activity) {
                case 0:
                    d->writing = true;
                    d->writeWithIK = true;
                    break;
                case 1:
                    d->handRaise = true;
                    break;
                case 2:
                    d->cheating = true;
                    break;
                case 3:
                    d->talk = true;
                    d->talkValue = 0;
                    break;
                case 4:
                    d->writing = true;
                    break;
                case 5:
                    d->cheer = true;
                    d->cheerValue = 0;
                    break;
                case 6:
                    d->cheer = true;
                    d->cheerValue = 1;
                    break;
                case 7:
                    d->sit = false;
                    d->talk = true;
                    d->talkValue = 1;
                    break;
                case 8:
                    d->sit = false;
                    d->givePaperEverySeconds = 3.0f;
                    break;
            }
        }
    }
    // Turned by 180 degrees to face the class. The teacher uses DemoStudent as well, standing and
    // talking.
    GameObject* teacher = Character("Teacher", {1.2f, 0, 5.6f}, 180, 11);
    // Taken by reference, so the changes below reach the component's own appearance; a copy would
    // leave the figure as it was.
    auto& look = teacher->GetComponent<CharacterVisual>()->appearance;
    look.shirt = Color(0.72f, 0.16f, 0.20f);
    look.trousers = Color(0.14f, 0.14f, 0.18f);
    look.height = 1.05f;
    auto* t = teacher->AddComponent<DemoStudent>();
    t->sit = false;
    t->talk = true;
    t->talkValue = 1;
    // The path at z 4.6 runs between the front desks, which end at 4.05, and the teacher's desk,
    // which begins at 4.8. Moving the front row or that desk can put furniture in the way.
    GameObject* walker = Character("Walking Student", {0, 0, 4.6f}, 90, 4);
    walker->AddComponent<DemoWalker>();
}

// `feed` is an output. It stays null when the monitor is off, and BuildInterface takes that as the
// sign to leave the monitor panel out.
void BuildCameras(bool monitor, std::shared_ptr<RenderTexture>& feed) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = Camera::kMainCameraTag;
    cam->AddComponent<OnScreenControlsRequest>();  // the demo is walked about from the start
    // Any value other than "front" gives the view from the back.
    if (Settings::GetString("demo.view", "back") == "front") {
        cam->transform()->SetPosition({0.8f, 1.9f, 5.4f});
        cam->transform()->LookAt(Vector3(0, 0.7f, 0.8f));
    } else {
        cam->transform()->SetPosition({0, 2.5f, -6.2f});
        cam->transform()->LookAt(Vector3(0, 1.2f, 5.0f));
    }
    cam->AddComponent<Camera>()->fieldOfView = 60.0f;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quat::Euler(48, 62, 0));
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.1f;
    if (!Settings::GetBool("demo.shadows", true)) light->shadows = LightShadows::None;

    if (!monitor) return;
    // The same 320 by 180 as the monitor panel in BuildInterface, so the picture keeps its
    // proportions there; change both together.
    feed = std::make_shared<RenderTexture>(320, 180);
    feed->name = "Monitor Feed";
    GameObject* board = GameObject::Create("Board Camera");
    board->transform()->SetPosition({0, 2.6f, 6.4f});
    board->transform()->LookAt(Vector3(0, 0.8f, 0.5f));
    auto* c = board->AddComponent<Camera>();
    c->depth = -1;
    c->targetTexture = feed;
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0.1f, 0.1f, 0.12f);
}

void BuildInterface(const std::shared_ptr<RenderTexture>& feed) {
    Canvas* canvas = UI::CreateCanvas("Demo Canvas");
    auto* root = canvas->GetComponent<RectTransform>();
    // The component sits on the canvas object, and its references are filled in below as the
    // widgets come into being.
    auto* hud = canvas->gameObject()->AddComponent<DemoHud>();

    RectTransform* panel = UI::CreateUIObject("Title Panel", root);
    // With both anchors and the pivot on one corner, the position is an offset from that corner.
    // Here (24, -24) means 24 in from the left and 24 down from the top, since y grows upwards.
    // The other widgets use their own corner or edge in the same way.
    panel->anchorMin = panel->anchorMax = panel->pivot = Vector2(0, 1);
    panel->sizeDelta = Vector2(440, 84);
    panel->SetAnchoredPosition({24, -24});
    panel->gameObject()->AddComponent<Image>()->color = Color(0.08f, 0.10f, 0.14f, 0.85f);
    RectTransform* title = UI::CreateUIObject("Title", panel);
    title->FillParent(16);
    auto* text = title->gameObject()->AddComponent<Text>();
    text->text = "<b>Classday</b>  <color=#FFD54A>window demo</color>\nRoom 12 \xC2\xB7 Mathematics";
    text->fontSize = 24;
    text->color = Color(0.96f, 0.96f, 0.96f);
    text->alignment = TextAnchor::MiddleLeft;

    RectTransform* lamp = UI::CreateUIObject("Status Lamp", root);
    lamp->anchorMin = lamp->anchorMax = lamp->pivot = Vector2(1, 1);
    lamp->sizeDelta = Vector2(220, 64);
    lamp->SetAnchoredPosition({-24, -24});
    auto* lampImage = lamp->gameObject()->AddComponent<Image>();
    lampImage->color = Color(0.45f, 0.45f, 0.48f);
    hud->lamp = lampImage;
    RectTransform* statusRect = UI::CreateUIObject("Status", lamp);
    statusRect->FillParent(8);
    auto* status = statusRect->gameObject()->AddComponent<Text>();
    status->text = "Waiting";
    status->fontSize = 24;
    status->color = Color::white();
    status->alignment = TextAnchor::MiddleCenter;
    status->raycastTarget = false;
    hud->status = status;

    RectTransform* button = UI::CreateUIObject("Start Task Button", root);
    button->anchorMin = button->anchorMax = button->pivot = Vector2(1, 0);
    button->sizeDelta = Vector2(240, 72);
    button->SetAnchoredPosition({-24, 24});
    button->gameObject()->AddComponent<Image>()->color = Color(0.93f, 0.58f, 0.16f);
    // Ties the click to the hud component, which already holds the lamp and status text that it
    // changes.
    button->gameObject()->AddComponent<Button>()->onClick.AddListener(hud, &DemoHud::OnStartTask);
    RectTransform* label = UI::CreateUIObject("Label", button);
    label->FillParent();
    auto* labelText = label->gameObject()->AddComponent<Text>();
    labelText->text = "<b>Start Task</b>";
    labelText->fontSize = 28;
    labelText->color = Color::white();
    labelText->alignment = TextAnchor::MiddleCenter;
    // The label covers the whole button; as a raycast target it could take the pointer in place of
    // the button.
    labelText->raycastTarget = false;

    RectTransform* bar = UI::CreateUIObject("Fill Bar", root);
    bar->anchorMin = bar->anchorMax = bar->pivot = Vector2(0.5f, 0);
    bar->sizeDelta = Vector2(400, 14);
    bar->SetAnchoredPosition({0, 30});
    bar->gameObject()->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.1f, 0.6f);
    RectTransform* fill = UI::CreateUIObject("Fill", bar);
    fill->FillParent(2);
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    // The fill amount that DemoHud sets each frame applies to the Filled type.
    fillImage->type = Image::Type::Filled;
    fillImage->fillMethod = Image::FillMethod::Horizontal;
    fillImage->color = Color(0.35f, 0.75f, 0.95f);
    hud->fill = fillImage;

    if (feed) {
        RectTransform* monitor = UI::CreateUIObject("Monitor", root);
        monitor->anchorMin = monitor->anchorMax = monitor->pivot = Vector2(0, 0);
        monitor->sizeDelta = Vector2(320, 180);
        monitor->SetAnchoredPosition({24, 24});
        monitor->gameObject()->AddComponent<RawImage>()->texture = feed;
    }

    // The crosshair: a small plus at the centre of the screen.
    for (const Vector2 size : {Vector2(26, 4), Vector2(4, 26)}) {
        RectTransform* bar2 = UI::CreateUIObject("Crosshair", root);
        // No anchors or position are set, so the bars depend on the defaults of a new UI object to
        // sit in the centre.
        bar2->sizeDelta = size;
        auto* image = bar2->gameObject()->AddComponent<Image>();
        image->color = Color::white();
        image->raycastTarget = false;
    }
}

void BuildDemo(Scene&) {
    RenderSettings& look = RenderSettings::Current();
    look.ambientSkyColor = Color(0.62f, 0.64f, 0.68f);
    look.ambientGroundColor = Color(0.42f, 0.38f, 0.33f);
    // Settings outside the range are pulled to its ends: 0 rows become 1 and 50 become 12, so
    // there is at least one desk and at most 96.
    const int rows = std::clamp(Settings::GetInt("demo.rows", 3), 1, 12);
    const int columns = std::clamp(Settings::GetInt("demo.columns", 4), 1, 8);
    BuildRoom();
    BuildClass(rows, columns);
    std::shared_ptr<RenderTexture> feed;
    BuildCameras(Settings::GetBool("demo.monitor", true), feed);
    BuildInterface(feed);
}

}  // namespace

// Only hands over the name and the builder; no objects are created by this call itself.
void RegisterDemoScene() {
    SceneManager::RegisterScene(kDemoSceneName, BuildDemo);
}
