/*
 * Passes raw look axes and the wheel to the orbit camera once per frame, after setting up whom it
 * follows.
 */
#include "game/world/CameraInput.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

using namespace engine;

void CameraInput::Start() {
    if (!CharacterCamera || !followTransform) return;
    CharacterCamera->SetFollowTransform(followTransform.get());
    CharacterCamera->IgnoredColliders.clear();
    // The followed object's own colliders, inactive ones included, must not count as obstructions
    // to the view.
    for (Collider* c : followTransform->GetComponentsInChildren<Collider>(true))
        CharacterCamera->IgnoredColliders.emplace_back(c);
}

void CameraInput::LateUpdate() {
    if (!CharacterCamera) return;
    const Vector3 rotationInput(Input::GetAxisRaw(MouseXInput), Input::GetAxisRaw(MouseYInput), 0.0f);
    // Negated so that a positive wheel value reduces the distance.
    const float zoomInput = -Input::GetAxis(MouseScrollInput);
    CharacterCamera->UpdateWithInput(Time::deltaTime(), zoomInput, rotationInput);
    if (isFirstPerson) {
        // Clearing the flag makes the toggle happen once. It comes after the camera's update, so
        // the new distance takes effect from the following frame.
        isFirstPerson = false;
        CharacterCamera->TargetDistance =
            CharacterCamera->TargetDistance == 0.0f ? CharacterCamera->DefaultDistance : 0.0f;
    }
}
