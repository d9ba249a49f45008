/*
 * Gathers player input per frame, spends it per physics step, and builds the object set that this
 * input drives. Update only collects into the latches; FixedUpdate collects too, then turns the
 * camera and passes one input record to the character. That order matters because the record
 * carries the camera's rotation as the step has just left it.
 */
#include "game/world/PlayerInt.h"

#include "game/world/CameraBob.h"
#include "platform/render/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

using namespace engine;

void PlayerInt::Start() {
    if (!CharacterCamera || !Character) return;
    CharacterCamera->SetFollowTransform(Character->CameraFollowPoint.get());
    // The camera must not be pulled in by the body it is looking out of.
    CharacterCamera->IgnoredColliders.clear();
    // The list is built once, so a collider added to the body after Start is not on it.
    for (Collider* c : Character->GetComponentsInChildren<Collider>(true))
        CharacterCamera->IgnoredColliders.emplace_back(c);
}

void PlayerInt::LatchCrouchEdges() {
    // Update and every step call this, and the first call in a frame does the reading. Without the
    // guard, a second step in the same frame would latch a press again after the first step had
    // consumed it.
    if (latchedFrame_ == Time::frameCount()) return;
    latchedFrame_ = Time::frameCount();
    if (Input::GetButtonDown(CrouchInput)) crouchDownLatched_ = true;
    if (Input::GetButtonUp(CrouchInput)) crouchUpLatched_ = true;
}

void PlayerInt::Update() {
    LatchCrouchEdges();
    look_.Sample();
}

void PlayerInt::FixedUpdate() {
    LatchCrouchEdges();
    HandleCameraInput();
    HandleCharacterInput();
}

void PlayerInt::HandleCameraInput() {
    if (!CharacterCamera) return;
    const Vector2 look = look_.Take();
    const float zoomInput = -Input::GetAxis(MouseScrollInput);
    CharacterCamera->UpdateWithInput(Time::deltaTime(), zoomInput, Vector3(look.x, look.y, 0.0f));
    // A one-shot switch, cleared on first use. It runs after UpdateWithInput, so the new distance
    // first counts in the next step's camera update.
    if (isFirstPerson) {
        isFirstPerson = false;
        CharacterCamera->TargetDistance =
            CharacterCamera->TargetDistance == 0.0f ? CharacterCamera->DefaultDistance : 0.0f;
    }
}

void PlayerInt::HandleCharacterInput() {
    if (!Character) return;
    PlayerCharacterInputs inputs;
    inputs.MoveAxisForward = Input::GetAxisRaw(VerticalInput);
    inputs.MoveAxisRight = Input::GetAxisRaw(HorizontalInput);
    inputs.CameraRotation =
        CharacterCamera ? CharacterCamera->transform()->rotation() : Character->transform()->rotation();
    // This is the held state, not an edge, so it needs no latch: the flag stays true on each step
    // while the button is down.
    inputs.JumpDown = Input::GetButton(JumpInput);
    inputs.CrouchDown = crouchDownLatched_;
    inputs.CrouchUp = crouchUpLatched_;
    // Clearing here makes each edge reach one step only. With no Character the early return above
    // leaves the edges latched.
    crouchDownLatched_ = crouchUpLatched_ = false;
    Character->SetInputs(inputs);
}

FirstPersonRig CreateFirstPersonRig(const FirstPersonRigOptions& options) {
    FirstPersonRig rig;
    const Quaternion facing = Quat::Euler(0.0f, options.yawDegrees, 0.0f);

    // The body and the camera rig are siblings under the parent, so turning the body does not
    // carry the camera with it.
    GameObject* body = GameObject::Create("FirstPersonCharacter", options.parent);
    body->tag = options.bodyTag;
    body->transform()->SetPositionAndRotation(options.position, facing);
    rig.motor = body->AddComponent<KinematicCharacterMotor>();
    rig.motor->CapsuleRadius = FpCharacterController::kCapsuleRadius;
    rig.motor->CapsuleHeight = FpCharacterController::kStandingHeight;
    rig.motor->CapsuleYOffset = FpCharacterController::kStandingYOffset;
    rig.character = body->AddComponent<FpCharacterController>();
    rig.character->Motor = rig.motor;
    rig.footsteps = body->AddComponent<AudioSource>();
    rig.footsteps->playOnAwake = false;
    rig.character->m_AudioSource = rig.footsteps;

    GameObject* mesh = GameObject::Create("MeshRoot", body->transform());
    rig.meshRoot = mesh->transform();
    rig.character->MeshRoot = rig.meshRoot;
    GameObject* follow = GameObject::Create("CameraFollowPoint", body->transform());
    follow->transform()->SetLocalPosition(Vector3(0, options.eyeHeight, 0));
    rig.character->CameraFollowPoint = follow->transform();

    GameObject* cameraRig = GameObject::Create("CharacterCamera", options.parent);
    // Reads the follow point's world position, so the eye height must already be set: feet at
    // height 0 with the default 1.6 start the camera at 1.6.
    cameraRig->transform()->SetPositionAndRotation(follow->transform()->position(), facing);
    rig.orbitCamera = cameraRig->AddComponent<OrbitCamera>();
    rig.input = cameraRig->AddComponent<PlayerInt>();
    rig.input->Character = rig.character;
    rig.input->CharacterCamera = rig.orbitCamera;

    GameObject* cameraGo = GameObject::Create("Main Camera", cameraRig->transform());
    cameraGo->tag = Camera::kMainCameraTag;
    rig.camera = cameraGo->AddComponent<Camera>();
    // Well inside the body's capsule (0.5 units): walking into a wall never puts the wall in front of the
    // near plane, so the screen does not fill with the wall's inside.
    rig.camera->nearClipPlane = 0.05f;
    rig.cameraBob = cameraRig->AddComponent<CameraBob>();
    // The bob gets the child object, not the rig, so its local offset does not fight the orbit
    // camera over one transform.
    rig.cameraBob->Camera = cameraGo;
    rig.cameraBob->rigidbodyFirstPersonController = rig.character;
    return rig;
}
