/*
 * Writes the camera's local position each physics step from two sources: a stride curve while
 * walking and a landing offset subtracted from the height.
 */
#include "game/world/CameraBob.h"

#include "game/world/FpCharacterController.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

using namespace engine;

void CameraBob::Start() {
    if (!Camera) return;
    motionBob.Setup(*Camera->transform(), StrideInterval);
    m_OriginalCameraPosition = Camera->transform()->localPosition();
    setUp_ = true;
}

void CameraBob::FixedUpdate() {
    if (!setUp_ || !Camera || !rigidbodyFirstPersonController) return;
    FpCharacterController& controller = *rigidbodyFirstPersonController;
    Transform* cam = Camera->transform();
    const float speed = controller.Motor ? glm::length(controller.Motor->Velocity()) : 0.0f;
    if (speed > 0.0f && controller.Grounded) {
        Vector3 position = motionBob.DoHeadBob(speed, Time::deltaTime());
        position.y -= jumpAndLandingBob.Offset();
        cam->SetLocalPosition(position);
    } else {
        // Standing or airborne, x and z stay where the stride left them while the height returns
        // to its starting value, less any landing dip.
        Vector3 position = cam->localPosition();
        position.y = m_OriginalCameraPosition.y - jumpAndLandingBob.Offset();
        cam->SetLocalPosition(position);
    }
    // Fires only on the step where grounding changes from false to true. The coroutine then varies
    // Offset over time, which the lines above pick up.
    if (!m_PreviouslyGrounded && controller.Grounded) StartCoroutine(jumpAndLandingBob.DoBobCycle());
    m_PreviouslyGrounded = controller.Grounded;
}
