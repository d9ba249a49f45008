/*
 * Takes a snapshot of what a character is doing from its animator, combining declared parameters
 * with words found in the name of the current state on layer 0. Either source can raise a flag, so
 * controllers that lack the parameters still give a result through their state names. Flags are
 * judged independently and several may be set at once.
 */
#include "platform/render/figures/CharacterActivity.h"

#include <algorithm>
#include <cctype>

#include "platform/animation/Animator.h"

namespace engine {

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool Has(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}

const int kForward = Animator::StringToHash("Forward");
const int kSit = Animator::StringToHash("Sit");
const int kSitting = Animator::StringToHash("Sitting");
const int kWriting = Animator::StringToHash("Writing");
const int kHandRaise = Animator::StringToHash("HandRaise");
const int kCheating = Animator::StringToHash("Cheating");
const int kTalkValue = Animator::StringToHash("talkValue");
const int kTalk = Animator::StringToHash("talk");
const int kCheerValue = Animator::StringToHash("CheerValue");
const int kCheer = Animator::StringToHash("Cheer");

// Reads a parameter only when the controller declares it, so absent names cost no warning.
bool BoolOf(const Animator& a, int id) {
    return a.HasParameter(id) && a.GetBool(id);
}
int IntOf(const Animator& a, int id) {
    return a.HasParameter(id) ? a.GetInteger(id) : 0;
}

}  // namespace

CharacterActivity CharacterActivity::FromAnimator(const Animator& animator) {
    CharacterActivity act;
    // An animator that isn't initialized yields the default activity, and no parameter is read.
    if (!animator.isInitialized()) return act;
    act.stateName = animator.currentStateName(0);
    const std::string state = Lower(act.stateName);

    act.forward = animator.HasParameter(kForward) ? animator.GetFloat(kForward) : 0.0f;
    // The name counts only when the parameter is absent or exactly zero: a state called "WalkLoop"
    // with Forward at 0 gives 1, while Forward at 0.3 stays 0.3.
    if (act.forward == 0.0f &&
        (Has(state, "walk") || Has(state, "run") || Has(state, "locomotion") || Has(state, "jog")))
        act.forward = 1.0f;
    act.sitting = BoolOf(animator, kSit) || BoolOf(animator, kSitting) || Has(state, "sit");
    // The stem "writ" catches both "Write" and "Writing".
    act.writing = BoolOf(animator, kWriting) || Has(state, "writ");
    act.handRaised = BoolOf(animator, kHandRaise) || Has(state, "handraise") || Has(state, "raise");
    act.cheating = BoolOf(animator, kCheating) || Has(state, "cheat");
    act.talkValue = animator.HasParameter(kTalkValue) ? IntOf(animator, kTalkValue) : 0;
    act.talking = BoolOf(animator, kTalk) || Has(state, "talk") || Has(state, "answer");
    // Must follow the parameter read above, since an answering state overrides whatever talkValue
    // the controller holds.
    if (Has(state, "answer")) act.talkValue = 1;
    act.cheerValue = IntOf(animator, kCheerValue);
    act.cheering = BoolOf(animator, kCheer) || Has(state, "cheer") || Has(state, "disappoint") || Has(state, "sad");
    // The same override for cheering: a "Sad" state with CheerValue at 0 ends up cheering with
    // value 1.
    if (Has(state, "disappoint") || Has(state, "sad")) act.cheerValue = 1;
    act.givingPaper = Has(state, "givepaper") || Has(state, "handover") || Has(state, "give");
    return act;
}

}  // namespace engine
