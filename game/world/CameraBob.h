#pragma once
// CameraBob moves the first-person camera with the walk: while the controller walks on the ground the
// camera's local position follows the curve head bob at the motor's speed, and on touching down after a
// jump or a fall it dips and comes back up (the landing bob). Runs every physics step from the speed and
// grounding the motor left at its last update.
//
// `Camera` is the object whose local position is moved: a child of the orbit camera's rig, so the bob rides
// on top of the orbit.
#include "platform/character/CurveControlledBob.h"
#include "platform/character/LerpControlledBob.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class FpCharacterController;

class CameraBob : public engine::Component {
public:
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<FpCharacterController> rigidbodyFirstPersonController;
    float StrideInterval = 4.0f;
    float RunningStrideLengthen = 0.7f;  // kept for the scene's settings; the walk has one stride length
    engine::CurveControlledBob motionBob;
    engine::LerpControlledBob jumpAndLandingBob;
    bool m_PreviouslyGrounded = true;
    engine::Vector3 m_OriginalCameraPosition{0};

    void Start() override;
    void FixedUpdate() override;

private:
    bool setUp_ = false;
};
