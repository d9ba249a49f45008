#pragma once
// What a character is doing, as far as its looks go, read from its Animator: the classroom parameters
// ("Forward", "Sit", "Writing", "HandRaise", "Cheating", "talk"/"talkValue", "Cheer"/"CheerValue", the
// "GivePaper" trigger) and, for controllers that say it with states instead, the current state's name
// ("Walk", "Sitting", "Writing", "HandRaise", "Cheat", "Talk", "Answer", "Cheer", "Disappointed",
// "GivePaper"/"HandOver", matched without regard to case). Parameters the controller does not declare are
// never asked for, so no "does not exist" warnings are logged on the character's behalf.
#include <string>

namespace engine {

class Animator;

struct CharacterActivity {
    float forward = 0;  // walking speed, 0 idle .. 1 full walk
    bool sitting = false;
    bool writing = false;
    bool handRaised = false;
    bool cheating = false;
    bool talking = false;
    int talkValue = 0;  // 0, 1 (answering), 2: gesture variations
    bool cheering = false;
    int cheerValue = 0;  // 0 cheer, 1 disappointed
    bool givingPaper = false;
    std::string stateName;

    static CharacterActivity FromAnimator(const Animator& animator);
};

}  // namespace engine
