/*
 * Turns one press, drag and release of button 0 into a single mesh object. StartMark creates the
 * parent, PlacePiece adds a child for each held frame that hits the board, and CombineMark bakes
 * the children into the parent's mesh. They share brushParent, which stays set after the release,
 * so currentMark returns the last mark until the next press.
 */
#include "game/simulation/Brush.h"

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

void Brush::Update() {
    // Must come first: on the frame of the press the button also counts as held, and the piece
    // stamped then needs its parent.
    if (engine::Input::GetMouseButtonDown(0)) StartMark();

    if (engine::Input::GetMouseButton(0)) {
        if (engine::Camera* camera = engine::Camera::main()) {
            engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(ray, hit, kReach, engine::Physics::AllLayers) && hit.collider) {
                engine::GameObject* touched = hit.collider->gameObject();
                if (!touched->CompareTag(kBrushTag) && touched->CompareTag(kBoardTag)) PlacePiece(hit.point);
            }
        }
    }

    if (engine::Input::GetMouseButtonUp(0)) CombineMark();
}

void Brush::StartMark() {
    // Each press uses up a number, even one that misses the board: after two misses, the next mark
    // is "Tick 3".
    engine::GameObject* mark = engine::GameObject::Create(kMarkPrefix + std::to_string(index), transform());
    mark->layer = gameObject()->layer;  // a scene keeps finished marks out of other tools' rays by the brush's layer
    mark->AddComponent<engine::MeshFilter>();
    mark->AddComponent<engine::MeshRenderer>()->material = material;
    brushParent = mark;
    index += 1;
}

void Brush::PlacePiece(const engine::Vector3& point) {
    engine::GameObject* mark = brushParent.get();
    if (!mark) return;  // the press began before the brush was switched on
    engine::GameObject* piece = nullptr;
    if (!BrushTemplate.empty() && engine::Resources::HasTemplate(BrushTemplate))
        piece = engine::Resources::Instantiate(BrushTemplate, mark->transform());
    // Reached both when no template is usable and when instantiating it gave nothing.
    if (!piece) {
        piece = engine::GameObject::Create("Piece", mark->transform());
        piece->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::CreateQuad(kFallbackPieceSize);
        piece->AddComponent<engine::MeshRenderer>()->material = material;
    }
    engine::Transform* t = piece->transform();
    t->SetPositionAndRotation(point, engine::Quaternion(1, 0, 0, 0));
    // Done after the rotation is set, because up() depends on it.
    t->SetPosition(t->position() + kPieceLift * t->up());
    t->SetLocalScale(localScale);
    fingerPosition.push_back(point);
}

void Brush::CombineMark() {
    engine::GameObject* mark = brushParent.get();
    if (!mark) return;
    // The mark itself will draw the welded mesh, so vertices must be in its local space; world
    // positions would have the mark's own transform applied on top.
    const engine::Matrix4x4 toMark = mark->transform()->worldToLocalMatrix();
    std::vector<engine::CombineInstance> parts;
    std::vector<engine::GameObject*> holders;
    for (engine::MeshFilter* filter : mark->GetComponentsInChildren<engine::MeshFilter>()) {
        holders.push_back(filter->gameObject());
        if (filter->mesh && filter->mesh->vertexCount() > 0)
            parts.push_back({filter->mesh.get(), toMark * filter->transform()->localToWorldMatrix()});
    }
    auto combined = std::make_shared<engine::Mesh>();
    combined->name = mark->name;
    combined->CombineMeshes(parts, true);
    for (engine::GameObject* holder : holders) holder->SetActive(false);
    if (auto* own = mark->GetComponent<engine::MeshFilter>()) own->mesh = combined;
    // A press that never touched the board welds nothing and gets no collider.
    if (!combined->triangles.empty())
        mark->AddComponent<engine::MeshCollider>()->SetMesh(combined->vertices, combined->triangles);
    // The search above also returns the mark's own filter, so the loop switched the mark off too.
    // The pieces stay hidden.
    mark->SetActive(true);
}
