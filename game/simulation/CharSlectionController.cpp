/*
 * Moves the choice between "none" and one model, only on frames where Return goes down. The first
 * press on a model chooses it; a later press sends the current model home, then either chooses
 * another or clears everything. Choose does the walking and copies the selector's data.
 */
#include "game/simulation/CharSlectionController.h"

#include "game/simulation/Detectore.h"
#include "game/simulation/TeacherSelector.h"
#include "game/world/AICharacterControl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

AICharacterControl* CharSlectionController::Walker(engine::GameObject* model) {
    // The crosshair may hit a part of the model; its walking character sits on the model's root.
    return model ? model->GetComponentInParent<AICharacterControl>() : nullptr;
}

void CharSlectionController::Update() {
    // Runs before the key test, so the detector is polled every frame even when its result is
    // dropped.
    engine::GameObject* hit = detector ? detector->Detect(layer) : nullptr;
    if (!engine::Input::GetKeyDown(engine::KeyCode::Return)) return;

    if (hit && !selected) {
        Choose(hit);
        return;
    }
    if (!current) return;
    // The old model is sent back before Choose overwrites current, the only reference to it here.
    if (AICharacterControl* walker = Walker(current.get()))
        walker->SetTargetFromInitialPosition(engine::Vec::zero, true);
    if (hit && hit != current.get()) {
        Choose(hit);
        return;
    }
    price = 0.0f;
    IsPurchased = false;
    IsSelected = false;
    current = nullptr;
    currentTeacherSelecter = nullptr;
    selected = false;
}

void CharSlectionController::Choose(engine::GameObject* model) {
    current = model;
    AICharacterControl* walker = Walker(model);
    engine::Camera* cam = engine::Camera::main();
    // Without a main camera the model stays where it is, but the choice still stands.
    if (walker && cam) {
        engine::Transform* view = cam->transform();
        walker->SetTarget(view->position() + kStepUpDistance * view->forward());
    } else if (!walker) {
        engine::Log::Warning("CharSlectionController: " + model->name + " has no walking character");
    }
    selected = true;
    currentTeacherSelecter = model->GetComponentInParent<TeacherSelector>();
    if (TeacherSelector* data = currentTeacherSelecter.get()) {
        IsSelected = data->isSelected;
        IsPurchased = data->isPurchase;
        price = data->price;
    }
}
