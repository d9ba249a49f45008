/*
 * Turns a held pointer into strokes on the board. Each frame Update gets the touched point from
 * GetCurrentMousePosition and drives one open stroke, held in currentLine, through CreateLine,
 * UpdateLine and FinishLine. A finished stroke enters two lists: `lines`, the batch that is
 * counted and cleared when the pause timer runs out, and ActiveLines, whose colliders stay until
 * DestroyAllLine.
 */
#include "game/simulation/LineController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

namespace {
constexpr int kStrokeLayer = 2;  // "Ignore Raycast"
}

std::optional<engine::Vector3> LineController::GetCurrentMousePosition() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, kTouchReach, layer)) return std::nullopt;
    if (!hit.collider || !hit.collider->gameObject()->CompareTag(kBoardTag)) return std::nullopt;
    // The shift is along world z, whichever way the surface faces.
    return hit.point - engine::Vector3(0, 0, kInFrontOfBoard);
}

void LineController::Update() {
    // The timer grows here and is zeroed below on frames with the finger on the board, so it
    // measures the pause. With a limit of 2 and frames of 0.5 s, the fourth frame reaches 2.0 and
    // still waits; the fifth reports the batch.
    if (!lines.empty() && drawing) {
        currentDrawingTime += engine::Time::deltaTime();
        if (currentDrawingTime > maxMarkingTime) {
            drawing = false;
            // Listeners run before the clear, so they can still read the batch in `lines`.
            onDrawLine.Invoke(static_cast<int>(lines.size()));
            lines.clear();
        }
    }

    const bool held = engine::Input::GetMouseButton(0);
    const std::optional<engine::Vector3> point = GetCurrentMousePosition();
    if (held && !point) {
        // The finger left the board: the stroke ends where it left.
        if (currentLine) FinishLine();
        return;
    }

    if (engine::Input::GetMouseButtonDown(0) && point) {
        // CreateLine overwrites currentLine, so a stroke still open has to be finished first.
        if (currentLine) FinishLine();
        CreateLine(*point);
        drawing = true;
    }
    if (held && point) {
        // A finger that slides back onto the board while held starts a new stroke without a new
        // press.
        if (!currentLine) {
            CreateLine(*point);
            drawing = true;
        }
        if (fingerPositions.empty() || engine::Vec::Distance(*point, fingerPositions.back()) > dist) UpdateLine(*point);
        isTouching = true;
        currentDrawingTime = 0.0f;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        FinishLine();
        isTouching = false;
    }
}

void LineController::CreateLine(const engine::Vector3& point) {
    engine::GameObject* go = nullptr;
    if (!lineTemplate.empty() && engine::Resources::HasTemplate(lineTemplate)) {
        go = engine::Resources::Instantiate(lineTemplate);
    }
    if (!go) go = engine::GameObject::Create("Line");
    go->transform()->SetPositionAndRotation(engine::Vec::zero, engine::Quaternion(1, 0, 0, 0));
    go->layer = kStrokeLayer;
    engine::LineRenderer* renderer = go->GetComponent<engine::LineRenderer>();
    if (!renderer) renderer = go->AddComponent<engine::LineRenderer>();
    currentLine = go;
    lineRenderer = renderer;

    const float rendered = width * kRenderedWidthPerUnit;
    renderer->startWidth = rendered;
    renderer->endWidth = rendered;
    // dist only ever shrinks here: width 0.5 renders at 0.025 and lowers the default 0.05 to that,
    // while width 1 leaves it alone.
    if (rendered < dist) dist = rendered;
    fingerPositions.clear();
    // The first point goes in twice to give the line two ends. FinishLine counts on this: a size
    // of 2 means no further point was recorded.
    fingerPositions.push_back(point);
    fingerPositions.push_back(point);
    renderer->SetPositionCount(2);
    renderer->SetPosition(0, point);
    renderer->SetPosition(1, point);
    renderer->startColor = color;
    renderer->endColor = color;
}

void LineController::UpdateLine(const engine::Vector3& point) {
    if (!currentLine) CreateLine(point);
    fingerPositions.push_back(point);
    if (engine::LineRenderer* renderer = lineRenderer.get()) {
        renderer->SetPositionCount(renderer->positionCount() + 1);
        renderer->SetPosition(renderer->positionCount() - 1, point);
    }
}

void LineController::FinishLine() {
    engine::GameObject* go = currentLine.get();
    if (!go) return;
    // Cleared before the stroke is settled, so a second call, such as the button release after the
    // finger left the board, returns at once.
    currentLine.reset();
    if (fingerPositions.size() <= 2) {
        // The finger never moved farther than `dist`: a tap, not a stroke.
        engine::Destroy(go);
        lineRenderer.reset();
        return;
    }
    engine::Mesh mesh;
    // The collider's shape comes from the drawn line, so the bake must happen before lineRenderer
    // is reset.
    if (engine::LineRenderer* renderer = lineRenderer.get()) renderer->BakeMesh(mesh, engine::Camera::main());
    mesh.name = go->name;
    auto* collider = go->AddComponent<engine::MeshCollider>();
    collider->SetMesh(mesh.vertices, mesh.triangles);
    lines.push_back(go);
    ActiveLines.push_back(collider);
    lineRenderer.reset();
    onDrawLineSingle.Invoke(1);
}

void LineController::DestroyAllLine() {
    for (auto& collider : ActiveLines)
        if (collider) engine::Destroy(collider->gameObject());
    ActiveLines.clear();
}
