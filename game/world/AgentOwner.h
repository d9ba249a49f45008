#pragma once
// The character whose own state decides when its walking agent may move: a student that stays seated, jogs
// away from its seat, is led off after being caught, or stops to chat. The agent controls of this folder ask
// it every frame instead of knowing the classroom's state machine, so movement stands below the simulation;
// a character without one walks whenever it is told to.
#include "platform/engine/Component.h"

class AgentOwner : public engine::Component {
public:
    enum class Gait {
        Held,     // stays where it is; its agent is stopped
        Walking,  // roams or walks its route
        LedOff,   // is walked off along its route, then leaves
        Talking,  // stands chatting; its agent is left as it is
    };
    virtual Gait gait() const = 0;
};
