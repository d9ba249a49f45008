#pragma once
// AIThirdPersonCharacterControll makes a character wander: it walks one of the two walking agents from one
// destination point to the next, along its route (forwards or backwards, possibly turning round at the
// start) or at random, with a thinking pause after each arrival. Strangers in the corridors and the yard
// wander all the time; a student only while it jogs away from its seat or is led off after being caught —
// otherwise its agent is held stopped, and while it chats it is left alone. A caught student that walked
// past the end of its route leaves the scene.
#include <vector>

#include "game/world/AgentOwner.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class AICharacterControl;
class AIAgentControl;

class AIThirdPersonCharacterControll : public engine::Component {
public:
    bool useCustomNavMesh = false;  // true: the sensor-steered agent; false: the navigation-mesh agent
    engine::Ref<AICharacterControl> thirdperson;
    engine::Ref<AIAgentControl> thirdpersonAgent;
    std::vector<engine::Ref<engine::Transform>> distinations;
    float thinkTime = 0.0f;
    float nextMove = 0.0f;
    bool canMakeDecision = false;
    engine::Ref<AgentOwner> student;
    int currentIndex = 0;  // may run below 0 or past the end: the point is taken from its magnitude
    bool oppositDirection = false;
    bool randomSelection = false;
    bool move = false;

    // Resumes the navigation-mesh agent towards a random destination.
    void StartMove();
    // Walk the route backwards with probability one half.
    void ChangeDirection();

    void Start() override;
    void Update() override;

private:
    void MoveWithSensors();
    void MoveOnNavMesh();
    // The next point along the route, stepping currentIndex.
    engine::Transform* NextAlongRoute();
    engine::Transform* RandomDestination() const;
    bool Decide() const;
};
