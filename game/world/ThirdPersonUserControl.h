#pragma once
// ThirdPersonUserControl walks a third-person character (the teacher of the travel stage) from the player's
// joystick: forward and sideways relative to the camera's heading when a camera is set, along the world axes
// otherwise. A jump pressed in a frame is held until the next physics step takes it; the C key held is
// crouch (which, on this motor, only stops a jump).
#include "game/world/ThirdPersonCharacter.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class ThirdPersonUserControl : public engine::Component {
public:
    static constexpr const char* HorizontalInput = "Joystick Move X";
    static constexpr const char* VerticalInput = "Joystick Move Y";
    static constexpr const char* JumpInput = "Jump";

    engine::Ref<ThirdPersonCharacter> m_Character;  // the motor on this object, found on first tick if not set
    engine::Ref<engine::Transform> m_Cam;           // may be absent
    engine::Vector3 m_CamForward{0};
    engine::Vector3 m_Move{0};
    bool m_Jump = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};
