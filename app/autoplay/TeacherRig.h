#pragma once
// TeacherRig is what the autoplay player knows of the first-person teacher it plays: the body that
// walks, the view the movement stick is read against, the camera and crosshair the selections cast their
// ray through, and what that ray rested on last. It finds them from the director's current teacher each
// frame (the scene is rebuilt every day), and offers the two moves every classroom stage is made of:
// walking to a point and aiming the crosshair at one.
#include <cstdint>
#include <optional>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class Detectore;
class FpCharacterController;
class PlayerInt;
class LookController;
class PlayerControls;
class Teacher;
class TeacherSimulationManager;
class WalkController;

class TeacherRig {
public:
    // Finds the rig of the director's current teacher; false while part of it is missing.
    bool Bind(TeacherSimulationManager* director);

    Teacher* teacher() const { return teacher_.get(); }
    engine::Transform* body() const { return body_.get(); }
    engine::Camera* camera() const;
    // The transform the movement stick is read against: the orbit camera of the first-person input.
    const engine::Transform* view() const { return view_.get(); }
    // The crosshair image's screen point (doors are found through it), and the screen centre (students).
    engine::Vector2 crosshairPoint() const;
    static engine::Vector2 screenCentre();
    // The object the crosshair's last detection hit, or null.
    engine::GameObject* pointedAt() const;

    // Holds the stick towards the walker's goal; true once the body stands there.
    bool WalkOn(WalkController& walk, PlayerControls& hands, double gameTime);
    // Turns the ray through `screenPoint` towards `target`; the angle still between them, in degrees.
    float AimAt(const engine::Vector3& target, const engine::Vector2& screenPoint, LookController& look,
                PlayerControls& hands);

    // The layers the student selection's crosshair finds students on.
    int studentLayers() const;
    // Whether a ray from `eye` to `point` meets `target` first among the objects on `layers` — what the
    // crosshair would rest on when aimed there.
    static bool Sees(const engine::Vector3& eye, const engine::Vector3& point, const engine::GameObject* target,
                     int layers);
    // A point of `target` the view reaches from where the camera stands now; none while others cover it.
    std::optional<engine::Vector3> VisiblePoint(const engine::GameObject* target, int layers) const;
    // The nearest place within a few metres from which the view would reach `target`; none when there is
    // none.
    std::optional<engine::Vector3> SpotSeeing(const engine::GameObject* target, int layers) const;

    // A point to aim at on an object: the centre of its colliders' bounds, raised by `upShare` of their
    // half height (a seated student's head rather than the desk in front of it).
    static engine::Vector3 AimPoint(const engine::GameObject* object, float upShare);

private:
    engine::Ref<Teacher> teacher_;
    engine::Ref<engine::Transform> body_;
    engine::Ref<engine::Transform> view_;
    engine::Ref<Detectore> crosshair_;
    // The teacher's body and input as last looked up: Bind runs every frame, and they stay while the hierarchy
    // does.
    engine::Ref<Teacher> lookedUp_;
    uint64_t lookedUpAt_ = 0;
    engine::Ref<FpCharacterController> controller_;
    engine::Ref<PlayerInt> input_;
};
