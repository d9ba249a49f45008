/*
 * Opening and closing a door switch its classroom, collider, volumes and animation directly, and
 * reach the rest of the simulation through a director found on demand. References are tested
 * before use, so a partly wired door does whatever its fields allow.
 */
#include "game/simulation/Door.h"

#include "game/simulation/ClassRoom.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherConstants.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/NavArrow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void Door::Start() {
    Director();
    OwnCollider();
    if (entrance) entrance->SetActive(false);
    if (exit) exit->SetActive(false);
}

// A failed search leaves tsm empty, so the next call searches again.
TeacherSimulationManager* Door::Director() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    return tsm.get();
}

engine::Collider* Door::OwnCollider() {
    // A door opened before its first tick still has to get out of the way.
    if (!col) col = GetComponent<engine::Collider>();
    return col.get();
}

void Door::OpenDoor() {
    if (classRoom) classRoom->Activate();
    if (engine::Collider* c = OwnCollider()) c->SetEnabled(false);
    if (entrance) entrance->SetActive(true);
    if (anim) anim->Play(TeacherConstants::ANIM_OPENDOOR);

    // Looked up only after the door's own work, so a scene without a director still gets an open,
    // passable door and misses just the arrow, sound and strangers steps.
    TeacherSimulationManager* director = Director();
    if (!director) {
        engine::Log::Warning("Door: no director for " + gameObject()->name + "; nothing else to tell");
        return;
    }
    if (Teacher* teacher = director->currentTeacher.get(); teacher && teacher->navArrow)
        teacher->navArrow->gameObject()->SetActive(false);
    director->PlaySingleMusic(SoundType::Door);
    if (director->Strangers) director->Strangers->SetActive(false);
}

void Door::CloseDoor() {
    if (classRoom) classRoom->DeActivate();
    if (engine::Collider* c = OwnCollider()) c->SetEnabled(true);
    if (exit) exit->SetActive(false);
    if (anim) anim->Play(TeacherConstants::ANIM_CLOSEDOOR);
}
