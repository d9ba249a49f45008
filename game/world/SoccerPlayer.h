#pragma once
// SoccerPlayer is a yard character that follows the player's joystick: every frame it walks its character
// motor by the "Vertical" and "Horizontal" axes, along the world axes.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class ThirdPersonCharacter;

class SoccerPlayer : public engine::Component {
public:
    static constexpr const char* kVerticalAxis = "Vertical";
    static constexpr const char* kHorizontalAxis = "Horizontal";

    float v = 0.0f;
    float h = 0.0f;
    engine::Ref<ThirdPersonCharacter> player;

    void Start() override;
    void Update() override;
};
