#pragma once
// The animator parameter and state names shared by the teacher's students and the classroom doors. They
// must match the characters' animation controllers exactly, case included ("talk" and "talkValue" begin in
// lower case). Forward, Turn, Jump, Crouch and OnGround belong to the character motor's controllers and are
// kept here so that every name the classroom's animators know is listed in one place.
class TeacherConstants {
public:
    static const char* const ANIM_FORWARD;
    static const char* const ANIM_TURN;
    static const char* const ANIM_JUMP;
    static const char* const ANIM_SITVAL;    // int: students' sitting pose
    static const char* const ANIM_CHEERVAL;  // int: 0 cheer, 1 disappointment
    static const char* const ANIM_TALKVAL;   // int: talking variation
    static const char* const ANIM_CROUCH;
    static const char* const ANIM_ONGROUND;
    static const char* const ANIM_SIT;          // bool
    static const char* const ANIM_CHEER;        // bool
    static const char* const ANIM_TALK;         // bool
    static const char* const ANIM_HANDRAISING;  // bool
    static const char* const ANIM_CHEATING;     // bool
    static const char* const ANIM_Writing;      // bool
    static const char* const ANIM_OPENDOOR;     // door state played directly
    static const char* const ANIM_CLOSEDOOR;    // door state played directly
};
