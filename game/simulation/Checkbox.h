#pragma once
// Checkbox collects the bodies resting against it: each object that stays in contact joins `containing`
// once, and `containArray` is a copy of that list. A small physics helper kept with the marking widgets.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class Checkbox : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> containing;
    std::vector<engine::Ref<engine::GameObject>> containArray;

    void OnCollisionStay(engine::Collision& collision) override;
};
