/*
 * Derives what a character is doing from its animator's parameters and the name of the current
 * state on layer 0. For most flags either source is enough, so a controller that lacks a parameter
 * can still signal through its state names. Names are matched by lower-case substring, and an
 * uninitialised animator yields the default activity.
 */
#include "platform/render/figures/CharacterActivity.h"

#include <algorithm>
#include <cctype>

#include "platform/animation/Animator.h"

namespace engine {

namespace {

std::string Lower(std::string s) {
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which a plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool Has(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}

// Reads a parameter only when the controller declares it, so absent names cost no warning.
bool BoolOf(const Animator& a, const char* name) {
    return a.HasParameter(name) && a.GetBool(name);
}
int IntOf(const Animator& a, const char* name) {
    return a.HasParameter(name) ? a.GetInteger(name) : 0;
}

}  // namespace

CharacterActivity CharacterActivity::FromAnimator(const Animator& animator) {
    CharacterActivity act;
    if (!animator.isInitialized()) return act;
    act.stateName = animator.currentStateName(0);
    // Only this copy is lowered; stateName keeps the controller's spelling.
    const std::string state = Lower(act.stateName);

    act.forward = animator.HasParameter("Forward") ? animator.GetFloat("Forward") : 0.0f;
    // Only an exact zero is replaced, so a slow or negative value survives. A "Walk" state without
    // a Forward parameter gives 1.
    if (act.forward == 0.0f &&
        (Has(state, "walk") || Has(state, "run") || Has(state, "locomotion") || Has(state, "jog")))
        act.forward = 1.0f;
    act.sitting = BoolOf(animator, "Sit") || BoolOf(animator, "Sitting") || Has(state, "sit");
    // The stem matches both "write" and "writing".
    act.writing = BoolOf(animator, "Writing") || Has(state, "writ");
    act.handRaised = BoolOf(animator, "HandRaise") || Has(state, "handraise") || Has(state, "raise");
    act.cheating = BoolOf(animator, "Cheating") || Has(state, "cheat");
    act.talkValue = animator.HasParameter("talkValue") ? IntOf(animator, "talkValue") : 0;
    act.talking = BoolOf(animator, "talk") || Has(state, "talk") || Has(state, "answer");
    // Must follow the parameter read, because an answer state overrides it: talkValue 0 in state
    // "Answer" ends as 1, with talking set.
    if (Has(state, "answer")) act.talkValue = 1;
    act.cheerValue = IntOf(animator, "CheerValue");
    act.cheering = BoolOf(animator, "Cheer") || Has(state, "cheer") || Has(state, "disappoint") || Has(state, "sad");
    // Disappointed and sad states count as cheering, and the value 1 set here, after the parameter
    // read, overrides CheerValue.
    if (Has(state, "disappoint") || Has(state, "sad")) act.cheerValue = 1;
    act.givingPaper = Has(state, "givepaper") || Has(state, "handover") || Has(state, "give");
    return act;
}

}  // namespace engine
