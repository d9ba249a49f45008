#pragma once
// CarUserControl drives the CarController on its object from the player's joystick, through the same
// named axes the walking controls read: "Joystick Move X" steers, "Joystick Move Y" forward is throttle and
// backward is brake (and reverse once stopped).
#include "platform/driving/CarController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class CarUserControl final : public Component {
public:
    static constexpr const char* HorizontalInput = "Joystick Move X";
    static constexpr const char* VerticalInput = "Joystick Move Y";

    Ref<CarController> m_Car;  // the car on this object, found on Awake if not set

    void Awake() override;
    void FixedUpdate() override;
    // The car stops taking the joystick (and rolls to a stop) while this component is disabled.
    void OnDisable() override;
};

}  // namespace engine
