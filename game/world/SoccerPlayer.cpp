/*
 * Passes both axes to Move unscaled, since Move itself shortens a vector longer than 1, such as
 * (1, 1); crouch and jump stay false.
 */
#include "game/world/SoccerPlayer.h"

#include "game/world/ThirdPersonCharacter.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"

void SoccerPlayer::Start() {
    if (!player) player = GetComponent<ThirdPersonCharacter>();
}

void SoccerPlayer::Update() {
    v = engine::Input::GetAxis(kVerticalAxis);
    h = engine::Input::GetAxis(kHorizontalAxis);
    if (player) player->Move(engine::Vector3(h, 0.0f, v), false, false);
}
