#pragma once
// CameraInput drives an orbit camera on its own, without a first-person character: every frame it turns the
// camera by the look axes and zooms by the scroll wheel, following `followTransform`. Like PlayerInt, its
// first update toggles the zoom (so a camera at its default distance goes to first person, one at 0 goes
// out to the default distance).
#include "platform/character/OrbitCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class CameraInput : public engine::Component {
public:
    static constexpr const char* MouseXInput = "Mouse X";
    static constexpr const char* MouseYInput = "Mouse Y";
    static constexpr const char* MouseScrollInput = "Mouse ScrollWheel";

    engine::Ref<engine::OrbitCamera> CharacterCamera;
    engine::Ref<engine::Transform> followTransform;
    bool isFirstPerson = true;

    void Start() override;
    // After the frame's movement, so the camera shows where the followed object is now.
    void LateUpdate() override;
};
