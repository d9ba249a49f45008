// The pieces every part of the school is made of: coloured boxes with colliders (and their share of the
// navigation geometry), trigger volumes, markers and walking characters.
#include "game/scenes/SchoolSceneBuilder.h"

#include "game/scenes/SchoolTextures.h"

#include "game/world/AICharacterControl.h"
#include "game/world/ThirdPersonCharacter.h"
#include "kit/gdk/GameSounds.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/figures/CharacterVisual.h"

using namespace engine;

namespace {
// The box, marker, volume and character helpers create a GameObject under the given parent, place
// it, add its components and return the raw pointer for further wiring. Floor and Wall go through
// Box, which can also add the same box to the navigation geometry in nav_. A person led by
// navigation takes two calls: Character builds the body, animator, motor and figure, then
// NavWalker adds the agent to that same object and links it to the motor, so it has to come
// second. Animator controllers are shared between characters through controllers_.
constexpr float kCharacterHeight = 1.8f;
constexpr float kCharacterRadius = 0.3f;

}  // namespace

// Loads each path once and keeps the result. A failed load is stored too, as null, so the error is
// logged the first time and later calls for that path return null without trying again.
std::shared_ptr<const AnimatorController> SchoolSceneBuilder::Controller(const char* path) {
    auto it = controllers_.find(path);
    if (it != controllers_.end()) return it->second;
    std::shared_ptr<const AnimatorController> c = AnimatorController::Load(path);
    if (!c) Log::Error(std::string("SchoolScene: no animator controller at '") + path + "'");
    controllers_[path] = c;
    return c;
}

// The scale does the sizing: cube and collider keep their own dimensions and are stretched to
// size. The navigation box is a separate entry made from center and size alone, so moving or
// turning the returned object later does not change the navigation geometry.
GameObject* SchoolSceneBuilder::Box(const std::string& name, Transform* parent, const Vector3& center,
                                    const Vector3& size, const Color& color, bool solid, bool walkableGeometry) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(center);
    go->transform()->SetLocalScale(size);
    auto* r = go->AddComponent<ShapeRenderer>();
    r->shape = PrimitiveType::Cube;
    r->color = color;
    if (solid) go->AddComponent<BoxCollider>();
    if (walkableGeometry) nav_.AddBox(center, size);
    return go;
}

GameObject* SchoolSceneBuilder::Floor(const std::string& name, Transform* parent, const Vector3& center,
                                      const Vector3& size, const Color& color, bool walkableGeometry) {
    GameObject* go = Box(name, parent, center, size, color, true, walkableGeometry);
    go->layer = groundLayer_;
    go->GetComponent<ShapeRenderer>()->material.castShadows = false;  // nothing lies beneath a floor
    return go;
}

GameObject* SchoolSceneBuilder::Wall(const std::string& name, Transform* parent, const Vector3& center,
                                     const Vector3& size, const Color& color) {
    GameObject* go =
        SchoolTextures::Apply(Box(name, parent, center, size, color, true, true), SchoolTextures::Kind::Plaster);
    // Under their ceilings the rooms are lit as if by their lamps: walls cast no sun shadows into them, and
    // the shadow pass keeps to what stands in the rooms (people, desks, chairs).
    go->GetComponent<ShapeRenderer>()->material.castShadows = false;
    return go;
}

GameObject* SchoolSceneBuilder::Marker(const std::string& name, Transform* parent, const Vector3& position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    return go;
}

// The size goes into the collider and the scale is left alone, unlike in Box, so children put
// under a volume are not stretched. It has no renderer and adds nothing to nav_.
GameObject* SchoolSceneBuilder::Volume(const std::string& name, Transform* parent, const Vector3& center,
                                       const Vector3& size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(center);
    // Out of every default query (crosshair, walking sensors, ground checks): volumes are not obstacles.
    go->layer = LayerMask::NameToLayer("Ignore Raycast");
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    // A trigger reports contact without pushing back, so characters can walk through it.
    box->isTrigger = true;
    return go;
}

GameObject* SchoolSceneBuilder::Character(const std::string& name, Transform* parent, const Vector3& position,
                                          float yawDegrees, const Color& color, const char* controllerPath, int look) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(position, Quat::Euler(0, yawDegrees, 0));

    auto* capsule = go->AddComponent<CapsuleCollider>();
    // Half the height puts the capsule's middle at 0.9, so it spans 0 to 1.8 and the object's
    // origin lies at the feet. Callers therefore pass a point on the floor as position.
    capsule->center = Vector3(0, kCharacterHeight / 2.0f, 0);
    capsule->radius = kCharacterRadius;
    capsule->height = kCharacterHeight;
    auto* body = go->AddComponent<Rigidbody>();
    body->mass = 60.0f;
    // Without this a pushed capsule would topple over; the facing is left to code instead of
    // collisions.
    body->constraints = RigidbodyConstraints::FreezeRotation;

    auto* footsteps = go->AddComponent<AudioSource>();
    footsteps->playOnAwake = false;
    auto* animator = go->AddComponent<Animator>();
    // The result is null when the controller could not be loaded; Controller has logged that by
    // then.
    animator->SetRuntimeAnimatorController(Controller(controllerPath));
    auto* motor = go->AddComponent<ThirdPersonCharacter>();
    motor->m_AudioSource = footsteps;
    motor->m_FootstepSounds = OrvikInteractive::RozoVuvOze::GameSounds::Shared().Footsteps;

    // The figure, posed from the animator: a look of its own, in the colour it wears.
    auto* figure = go->AddComponent<CharacterVisual>();
    figure->appearance = CharacterAppearance::Variant(look);
    // Has to follow the Variant call, which replaces the whole appearance and would wipe out the
    // given colour.
    figure->appearance.shirt = color;
    figure->animator = animator;
    return go;
}

// Expects an object built by Character. Both the agent and the walker are added here, so calling
// it twice on one object would add them twice.
AICharacterControl* SchoolSceneBuilder::NavWalker(GameObject* character, Transform* target, float speed) {
    auto* agent = character->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    agent->stoppingDistance = 0.25f;
    agent->radius = kAgentRadius;
    // The same height as the capsule, so the agent and the body agree on how tall the character
    // is.
    agent->height = kCharacterHeight;
    // The agent places the character; its body only has to be where the agent put it.
    if (auto* body = character->GetComponent<Rigidbody>()) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    auto* walker = character->AddComponent<AICharacterControl>();
    walker->agent = agent;
    walker->character = character->GetComponent<ThirdPersonCharacter>();
    walker->target = target;
    return walker;
}
