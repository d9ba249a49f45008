/*
 * Defines the animator names declared by the class, one string literal for each. Both the
 * characters and the pointer are const, so a name can be neither edited nor redirected at run
 * time. Literals need no run-time initialisation, so the names can already be used while other
 * files' static objects are being built.
 */
#include "game/simulation/TeacherConstants.h"

const char* const TeacherConstants::ANIM_FORWARD = "Forward";
const char* const TeacherConstants::ANIM_TURN = "Turn";
const char* const TeacherConstants::ANIM_JUMP = "Jump";
const char* const TeacherConstants::ANIM_SITVAL = "SitValue";
const char* const TeacherConstants::ANIM_CHEERVAL = "CheerValue";
const char* const TeacherConstants::ANIM_TALKVAL = "talkValue";
const char* const TeacherConstants::ANIM_CROUCH = "Crouch";
const char* const TeacherConstants::ANIM_ONGROUND = "OnGround";
const char* const TeacherConstants::ANIM_SIT = "Sit";
const char* const TeacherConstants::ANIM_CHEER = "Cheer";
const char* const TeacherConstants::ANIM_TALK = "talk";
const char* const TeacherConstants::ANIM_HANDRAISING = "HandRaise";
const char* const TeacherConstants::ANIM_CHEATING = "Cheating";
const char* const TeacherConstants::ANIM_Writing = "Writing";
const char* const TeacherConstants::ANIM_OPENDOOR = "DoorOpen";
const char* const TeacherConstants::ANIM_CLOSEDOOR = "DoorClose";
