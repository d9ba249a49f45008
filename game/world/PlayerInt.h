#pragma once
// PlayerInt is the first-person player's input: every physics step it turns the orbit camera by the look
// axes (camera first, so the character moves relative to where the camera now looks), then builds the
// character's input record from the joystick axes and the jump and crouch buttons and hands it to the
// first-person controller. Its first camera update switches the camera to first person (zoom 0).
//
// Button edges and look motion are delivered once each: a press, a release or a frame's mouse motion seen in
// a frame without a physics step is kept for the next step, and one seen in a frame with several steps goes
// to the first of them, so the view turns by the same amount for the same hand movement at any frame rate.
#include <cstdint>

#include <string>

#include "game/world/FpCharacterController.h"
#include "game/world/LookMotionLatch.h"
#include "platform/character/OrbitCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class CameraBob;
namespace engine {
class Camera;
}

class PlayerInt : public engine::Component {
public:
    static constexpr const char* MouseXInput = "Mouse X";
    static constexpr const char* MouseYInput = "Mouse Y";
    static constexpr const char* MouseScrollInput = "Mouse ScrollWheel";
    static constexpr const char* HorizontalInput = "Joystick Move X";
    static constexpr const char* VerticalInput = "Joystick Move Y";
    static constexpr const char* JumpInput = "Jump";
    static constexpr const char* CrouchInput = "Crouch";

    engine::Ref<FpCharacterController> Character;
    engine::Ref<engine::OrbitCamera> CharacterCamera;
    bool isFirstPerson = true;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void HandleCameraInput();
    void HandleCharacterInput();
    // Collects this frame's crouch edges once; they wait in the latches until a step takes them.
    void LatchCrouchEdges();

    LookMotionLatch look_{MouseXInput, MouseYInput};
    bool crouchDownLatched_ = false;
    bool crouchUpLatched_ = false;
    int64_t latchedFrame_ = -1;
};

// The first-person control set as scene builders place it (see CreateFirstPersonRig).
struct FirstPersonRigOptions {
    engine::Transform* parent = nullptr;  // e.g. the teacher's object, or the director's FPS object
    engine::Vector3 position{0};          // where the feet stand
    float yawDegrees = 0.0f;              // the way the character and camera face
    float eyeHeight = 1.6f;               // the camera's follow point above the feet
    std::string bodyTag = "Teacher";      // the tag the classroom-entrance volumes look for
};

struct FirstPersonRig {
    FpCharacterController* character = nullptr;  // on "FirstPersonCharacter": motor, capsule, kinematic body
    engine::KinematicCharacterMotor* motor = nullptr;
    engine::AudioSource* footsteps = nullptr;    // fill character->m_FootstepSounds with at least two clips
    engine::Transform* meshRoot = nullptr;       // put the visible body under it
    engine::OrbitCamera* orbitCamera = nullptr;  // on "CharacterCamera", with PlayerInt and CameraBob
    PlayerInt* input = nullptr;
    CameraBob* cameraBob = nullptr;
    engine::Camera* camera = nullptr;  // on "Main Camera", a child of the orbit camera, tagged MainCamera
};

// Builds the body (tag `bodyTag`, with "MeshRoot" and "CameraFollowPoint" children) and the camera rig
// under `parent`, wired to each other. Call inside a scene build; the components wake when it closes.
FirstPersonRig CreateFirstPersonRig(const FirstPersonRigOptions& options);
