#pragma once
// AIAgentControl is the sensor-steered walking agent: it walks its character straight towards a target
// point through the character motor, using the velocity its steering component (AICharacter) computed,
// stops inside the stopping distance and reports arrival. On arrival, when asked to, it turns the character
// back to its rest orientation. The crowd selects it with its useCustomNavMesh switch.
//
// An agent with an owner (a student) only walks while its owner's gait is Walking; otherwise it leaves the motor
// alone.
#include "game/world/AgentControl.h"

class AICharacter;

class AIAgentControl : public AgentControl {
public:
    engine::Ref<AICharacter> agent;

    void StopAgent();
    void StartMove();

    void Start() override;
    void Update() override;
};
