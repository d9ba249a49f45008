#include "game/world/KeepApart.h"

#include "game/world/AICharacterControl.h"
#include "platform/engine/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.0f;
    return v;
}
}  // namespace

void KeepApart::LateUpdate() {
    for (const engine::Ref<AICharacterControl>& ref : walkers) {
        AICharacterControl* walker = ref.get();
        engine::NavMeshAgent* agent = walker ? walker->agent.get() : nullptr;
        if (!agent || !walker->isActiveAndEnabled()) continue;
        const engine::Vector3 heading = Flat(agent->desiredVelocity());
        if (glm::length(heading) < 1e-3f) continue;  // standing: the others make way
        const engine::Vector3 forward = glm::normalize(heading);
        const engine::Vector3 right(forward.z, 0.0f, -forward.x);
        engine::Transform* body = walker->transform();
        engine::Vector3 at = body->position();
        for (const engine::Ref<AICharacterControl>& otherRef : walkers) {
            AICharacterControl* other = otherRef.get();
            if (!other || other == walker || !other->isActiveAndEnabled()) continue;
            const engine::Vector3 centre = other->transform()->position();
            const engine::Vector3 away = Flat(at - centre);
            const float distance = glm::length(away);
            if (distance >= clearanceMeters) continue;
            // Back out of the other's circle, and as far again to the right: the sidestep is what turns a
            // push into a way round, and it grows with the push, so a walker never jumps.
            const float overlap = clearanceMeters - distance;
            const engine::Vector3 out = distance > 1e-4f ? away / distance : -forward;
            at += (out + right * sidestep) * overlap;
        }
        if (at != body->position()) body->SetPosition(at);
    }
}
