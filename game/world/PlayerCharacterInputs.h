#pragma once
// The first-person player's input for one physics step, built afresh by PlayerInt and handed to
// FpCharacterController::SetInputs.
#include "platform/engine/Math.h"

struct PlayerCharacterInputs {
    float MoveAxisForward = 0.0f;
    float MoveAxisRight = 0.0f;
    engine::Quaternion CameraRotation{1, 0, 0, 0};
    bool JumpDown = false;
    bool CrouchDown = false;
    bool CrouchUp = false;
};
