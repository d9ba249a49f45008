#pragma once
// TriggerDetection is the school-entrance volume: when the third-person player (tag "TPSPlayer") arrives it
// starts the walk to the classroom, darkens the screen with the fade system and, 2 seconds of game time
// later, lights it again. It fires once per scene life: its own collider stays off afterwards.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class TeacherSimulationManager;

class TriggerDetection : public engine::Component {
public:
    static constexpr const char* kPlayerTag = "TPSPlayer";
    static constexpr float kFadeInAfterSeconds = 2.0f;

    engine::Ref<TeacherSimulationManager> tsm;
    float fadeTime = 0.0f;
    bool fading = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
