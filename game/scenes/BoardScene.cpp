/*
 * Builds the board-wiping scene wholly from code and registers it under its name. The builder sets
 * out camera, board, duster, parts to wipe, chalk, task and interface in turn, because later
 * pieces are handed pointers to earlier ones: the judge and the task both hold the eraser, and the
 * toolbar switches eraser, chalk and parts together. Depth matters throughout: the camera stands
 * at z -6 and looks along +z, so a smaller z is nearer the viewer.
 */
#include "game/scenes/BoardScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "game/simulation/Board.h"
#include "game/simulation/BoardWipeTaskManager.h"
#include "game/simulation/Brush.h"
#include "game/simulation/LineController.h"
#include "kit/gdk/KitWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/UI.h"

using namespace engine;
using OrvikInteractive::RozoVuvOze::KitWidgets;

namespace {

constexpr Color kWall{0.86f, 0.84f, 0.74f};
constexpr Color kBoardColor{0.16f, 0.33f, 0.24f};
constexpr Color kFrame{0.50f, 0.33f, 0.20f};
constexpr Color kChalk{0.92f, 0.93f, 0.90f, 0.9f};
constexpr Vector3 kBoardCentre{0.0f, 0.3f, 0.0f};
constexpr Vector3 kBoardSize{8.0f, 4.0f, 0.1f};
// The face towards the camera, 0 - 0.1 × 0.5 = -0.05. The chalk lines and the parts to wipe are
// placed from it, so they follow a moved or thicker board.
constexpr float kBoardFront = kBoardCentre.z - kBoardSize.z * 0.5f;
constexpr float kDusterWidth = 9.0f;    // × 0.05: a stroke half a unit wide
constexpr float kChalkLift = 0.00005f;  // chalk lies on the board, under the duster's strokes

// Gives the object a look and adds no collider; the board, which rays must hit, gets its collider
// from the caller.
GameObject* Box(const char* name, const Vector3& position, const Vector3& size, const Color& color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(size);
    auto* r = go->AddComponent<ShapeRenderer>();
    r->shape = PrimitiveType::Cube;
    r->color = color;
    return go;
}

// The chalk colour has an alpha of 0.9, so its users pass `transparent`; the eraser stroke stays
// opaque and hides what it covers.
Material Unlit(const Color& color, bool transparent = false) {
    Material m;
    m.color = color;
    m.unlit = true;
    m.transparent = transparent;
    return m;
}

// Run at registration and again by the builder, so a caller that builds the scene directly still
// finds both templates. Registering the same name twice must therefore stay harmless.
void RegisterTemplates() {
    Resources::RegisterTemplate(BoardSceneNames::kStrokeTemplate, [](GameObject& root) {
        auto* line = root.AddComponent<LineRenderer>();
        line->material = Unlit(Color::white());
    });
    Resources::RegisterTemplate(BoardSceneNames::kChalkTemplate, [](GameObject& root) {
        auto mesh = Mesh::CreateQuad(0.08f);
        // The lift is baked into the mesh, so a piece placed exactly on the board's face still
        // stands slightly in front of it. The bounds are recomputed because the vertices have
        // moved.
        for (Vector3& v : mesh->vertices) v.z -= kChalkLift;
        mesh->RecalculateBounds();
        root.AddComponent<MeshFilter>()->mesh = mesh;
        root.AddComponent<MeshRenderer>()->material = Unlit(kChalk, true);
    });
}

// Chalk writing left from the last lesson: a few wavy lines across each part of the board.
void ScribbleOn(const Vector3& centre, float w, float h, int seed) {
    for (int line = 0; line < 3; ++line) {
        GameObject* go = GameObject::Create("Chalk " + std::to_string(seed) + "." + std::to_string(line));
        auto* r = go->AddComponent<LineRenderer>();
        r->material = Unlit(Color::white(), true);
        r->startColor = r->endColor = kChalk;
        r->startWidth = r->endWidth = 0.035f;
        std::vector<Vector3> points;
        // The three lines lie at +0.3, 0 and -0.3 of the part's height: for a part 2 high, 0.6
        // above the centre, level with it and 0.6 below.
        const float y = centre.y + h * (0.3f - 0.3f * static_cast<float>(line));
        // Multiplying the seed by the number of lines keeps every phase different: seed 2 gives 6,
        // 7 and 8, seed 3 gives 9, 10 and 11.
        const float phase = static_cast<float>(seed * 3 + line);
        // Seventeen points make sixteen equal steps with t running from 0 to 1 inclusive. A part 2
        // wide is written from 0.8 before its centre to 0.8 past it, leaving a margin at both
        // ends.
        for (int i = 0; i <= 16; ++i) {
            const float t = static_cast<float>(i) / 16.0f;
            const float x = centre.x - w * 0.4f + t * w * 0.8f;
            points.emplace_back(x, y + 0.08f * std::sin(phase + t * 9.0f), kBoardFront - kChalkLift);
        }
        r->SetPositions(points);
    }
}

}  // namespace

void BuildBoardScene(Scene&) {
    RegisterTemplates();
    const int segmentLayer = LayerMask::NameToLayer(BoardSceneNames::kSegmentLayer);
    constexpr int kIgnoreRaycast = 2;

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = Camera::kMainCameraTag;
    camGo->transform()->SetPosition({0.0f, 0.0f, -6.0f});
    auto* camera = camGo->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kWall;
    GameObject* sun = GameObject::Create("Light");
    sun->transform()->SetRotation(Quat::Euler(30, 20, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::None;

    Box("Wall", {0.0f, 0.0f, 0.4f}, {20.0f, 12.0f, 0.2f}, kWall);
    GameObject* board = Box("Board", kBoardCentre, kBoardSize, kBoardColor);
    board->tag = LineController::kBoardTag;
    board->AddComponent<BoxCollider>();
    const float fw = 0.2f;
    // The bars lie outside the board's edges: this one is centred at y 0.3 + 2.0 + 0.1 = 2.4 and
    // is 8.4 wide, so it covers the corners too. At z -0.02 and 0.2 deep, it stands out to -0.12,
    // past the board's face at -0.05.
    Box("Frame Top", kBoardCentre + Vector3(0, kBoardSize.y * 0.5f + fw * 0.5f, -0.02f),
        {kBoardSize.x + 2 * fw, fw, 0.2f}, kFrame);
    // The whole offset is subtracted here, so its z is written +0.02 to end at the same -0.02 as
    // the top bar.
    Box("Frame Bottom", kBoardCentre - Vector3(0, kBoardSize.y * 0.5f + fw * 0.5f, 0.02f),
        {kBoardSize.x + 2 * fw, fw, 0.2f}, kFrame);
    Box("Frame Left", kBoardCentre - Vector3(kBoardSize.x * 0.5f + fw * 0.5f, 0, 0.02f), {fw, kBoardSize.y, 0.2f},
        kFrame);
    Box("Frame Right", kBoardCentre + Vector3(kBoardSize.x * 0.5f + fw * 0.5f, 0, -0.02f), {fw, kBoardSize.y, 0.2f},
        kFrame);

    // The duster.
    GameObject* tools = GameObject::Create("Tools");
    auto* eraser = tools->AddComponent<LineController>();
    eraser->lineTemplate = BoardSceneNames::kStrokeTemplate;
    eraser->color = kBoardColor;
    eraser->width = kDusterWidth;
    // Shifting by a negative layer index would be undefined, so such a layer adds no bit to the
    // mask.
    const int segmentBit = segmentLayer >= 0 ? (1 << segmentLayer) : 0;
    eraser->layer = LayerMask(~((1 << kIgnoreRaycast) | segmentBit));

    // The parts of the board to wipe: boxes over the board's face, on a layer the duster's touch ray ignores.
    auto* judge = board->AddComponent<Board>();
    judge->eraser = eraser;
    const float sw = kBoardSize.x / BoardSceneNames::kColumns;
    const float sh = kBoardSize.y / BoardSceneNames::kRows;
    for (int r = 0; r < BoardSceneNames::kRows; ++r) {
        for (int c = 0; c < BoardSceneNames::kColumns; ++c) {
            // Half a part is added to reach each centre: row 0, column 0 lies at x -4 + 1 = -3 and
            // y 0.3 - 2 + 1 = -0.7, so the numbering starts in the bottom row and runs along x
            // first.
            const Vector3 centre(kBoardCentre.x - kBoardSize.x * 0.5f + sw * (static_cast<float>(c) + 0.5f),
                                 kBoardCentre.y - kBoardSize.y * 0.5f + sh * (static_cast<float>(r) + 0.5f),
                                 kBoardFront);
            GameObject* segment =
                GameObject::Create("Segment " + std::to_string(r * BoardSceneNames::kColumns + c + 1));
            segment->layer = segmentLayer;
            segment->transform()->SetPosition(centre);
            auto* box = segment->AddComponent<BoxCollider>();
            // Centred on the face, the box reaches from z -0.06 to -0.04 and stands 0.01 in front
            // of the board; a ray that did not skip this layer would meet it first.
            box->size = Vector3(sw, sh, 0.02f);
            judge->segments.push_back(box);
            ScribbleOn(centre, sw, sh, r * BoardSceneNames::kColumns + c);
        }
    }

    // The chalk, off until chosen on the toolbar. Its marks share its layer, out of the duster's way.
    GameObject* chalkGo = GameObject::Create("Chalk");
    chalkGo->layer = kIgnoreRaycast;
    auto* chalk = chalkGo->AddComponent<Brush>();
    chalk->BrushTemplate = BoardSceneNames::kChalkTemplate;
    chalk->material = Unlit(kChalk, true);
    chalk->SetEnabled(false);

    auto* task = tools->AddComponent<BoardWipeTaskManager>();
    task->eraser = eraser;

    // The interface: what to do, the tools, the end screen.
    Canvas* canvas = UI::CreateCanvas("Board Canvas");
    auto* root = canvas->GetComponent<RectTransform>();
    KitWidgets::Label("Instruction", root, "Drag across the board to wipe it clean", {0.5f, 1.0f}, {0.0f, -40.0f},
                      {900.0f, 56.0f}, 32, KitWidgets::kTextColor);
    Button* duster =
        KitWidgets::LabelledButton("Duster", root, "Duster", {0.5f, 0.0f}, {-130.0f, 50.0f}, {220.0f, 64.0f});
    Button* chalkButton =
        KitWidgets::LabelledButton("Chalk", root, "Chalk", {0.5f, 0.0f}, {130.0f, 50.0f}, {220.0f, 64.0f});

    RectTransform* end = KitWidgets::Backdrop("GameOverCanvas", root, {0.0f, 0.0f, 0.0f, 0.55f});
    task->GameOverCanvas = end->gameObject();
    RectTransform* panel = KitWidgets::Panel("Panel", end, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 300.0f});
    KitWidgets::Label("Title", panel, "Well done!", {0.5f, 1.0f}, {0.0f, -60.0f}, {600.0f, 70.0f}, 52);
    KitWidgets::Label("Message", panel, "The board is clean.", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 50.0f}, 30);
    Button* again = KitWidgets::LabelledButton("Again", panel, "Wipe again", {0.5f, 0.0f}, {0.0f, 60.0f});
    // Loading the scene by name runs the builder afresh, so nothing has to be reset by hand here.
    again->onClick.AddListener([] { SceneManager::LoadScene(BoardSceneNames::kScene); });

    // Chalk: writing makes the board dirty again, so the wiping starts over; the parts to wipe step aside
    // so the chalk reaches the board. Duster: back to wiping.
    Ref<LineController> eraserRef = eraser;
    Ref<Brush> chalkRef = chalk;
    Ref<BoardWipeTaskManager> taskRef = task;
    std::vector<Ref<BoxCollider>> segments;
    // This copy must be made after the loop above has filled the judge's list; an earlier one
    // would be empty and leave the parts in the chalk's way.
    for (auto& s : judge->segments) segments.emplace_back(dynamic_cast<BoxCollider*>(s.get()));
    // Captures by value because the listeners run after this function has returned. Each Ref is
    // tested before use, since its object may be gone by then.
    auto choose = [eraserRef, chalkRef, taskRef, segments](bool useChalk) {
        // Once the task is over the toolbar does nothing, so the tools cannot be switched or
        // strokes removed behind the end screen.
        if (taskRef && taskRef->over()) return;
        // Strokes are removed on the way to chalk and left alone on the way back. Below, the
        // eraser and the parts share one state and the chalk has the opposite one.
        if (useChalk && eraserRef) eraserRef->DestroyAllLine();
        if (eraserRef) eraserRef->SetEnabled(!useChalk);
        if (chalkRef) chalkRef->SetEnabled(useChalk);
        for (auto& s : segments)
            if (s) s->SetEnabled(!useChalk);
    };
    duster->onClick.AddListener([choose] { choose(false); });
    chalkButton->onClick.AddListener([choose] { choose(true); });
}

void RegisterBoardScene() {
    RegisterTemplates();
    SceneManager::RegisterScene(BoardSceneNames::kScene, BuildBoardScene);
}
