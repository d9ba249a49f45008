#pragma once
// RagDoll lets a character collapse: after a random 1 to 4 seconds its animator is switched off and its
// physics bones take over.
#include "platform/engine/Component.h"

class RagDoll : public engine::Component {
public:
    float time = 0.0f;     // seconds until the collapse, drawn on the first tick
    float counter = 0.0f;  // seconds since the first tick

    void Start() override;
    void Update() override;
};
