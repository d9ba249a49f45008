#pragma once
// A shared, data-driven animation state machine: the parameters an animator holds and, per layer, the states
// (each playing one clip) and the transitions between them. One controller is shared by every animator that
// plays it; the per-character playback lives in Animator.
//
// Built in code:
//
//     auto c = std::make_shared<AnimatorController>();
//     c->AddBool("Sit").AddTrigger("GivePaper");
//     auto& base = c->AddLayer("Base Layer");
//     base.AddState("Idle", 2.0f, true);
//     base.AddState("HandOver", 1.5f).AddEvent(1.2f, "GivePaper");
//     base.AddTransition(AnimatorController::kAnyState, "HandOver").When("GivePaper");
//     base.AddTransition("HandOver", "Idle").AtExitTime(1.0f);
//
// or loaded from a JSON asset (FromJson / Load; the format is described in AnimatorControllerJson.cpp).
// Names are resolved when an animator binds the controller; Validate() reports the first fault.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool (If alone also a trigger); Greater / Less / Equals / NotEqual compare an int or float
// parameter with the threshold.
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// A transition fires when all its conditions hold and, with hasExitTime, once the source state's normalized
// time has reached exitTime (for a looping state with exitTime < 1, each time a loop passes that point).
// Trigger conditions are consumed when the transition fires. duration is in seconds; during it both states
// play, the source stays the current state and no other transition of the layer is taken.
struct AnimatorStateTransition {
    std::string from;  // a state name or AnimatorController::kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    // Only for transitions from any state: whether the transition may restart the state it leads to. Off by
    // default, so a bool condition that stays true does not restart its state every frame.
    bool canTransitionToSelf = false;

    AnimatorStateTransition& If(std::string parameter);  // bool true, or trigger set
    AnimatorStateTransition& IfNot(std::string parameter);
    AnimatorStateTransition& When(std::string trigger) { return If(std::move(trigger)); }
    AnimatorStateTransition& Greater(std::string parameter, float threshold);
    AnimatorStateTransition& Less(std::string parameter, float threshold);
    AnimatorStateTransition& Equals(std::string parameter, float threshold);
    AnimatorStateTransition& NotEqual(std::string parameter, float threshold);
    AnimatorStateTransition& AtExitTime(float normalizedTime);
    AnimatorStateTransition& WithDuration(float seconds);
};

struct AnimatorState {
    std::string name;
    AnimationClip motion;
    float speed = 1.0f;
    std::string speedParameter;  // optional float parameter multiplied into the speed

    AnimatorState& AddEvent(float timeSeconds, std::string functionName);
    AnimatorState& AddEvent(AnimationEvent animationEvent);
    AnimatorState& WithSpeed(float value, std::string multiplierParameter = {});
};

struct AnimatorControllerLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    bool iKPass = false;       // the animator calls OnAnimatorIK(layer) on its object's components
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;

    // The returned references stay valid until the next state or transition is added to this layer.
    AnimatorState& AddState(std::string stateName, float lengthSeconds, bool loop = false);
    AnimatorStateTransition& AddTransition(std::string fromState, std::string toState);
    int FindState(std::string_view stateName) const;  // -1 when absent
};

class AnimatorController {
public:
    static constexpr const char* kAnyState = "Any State";

    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    AnimatorController& AddParameter(AnimatorControllerParameter parameter);
    AnimatorController& AddBool(std::string parameterName, bool defaultValue = false);
    AnimatorController& AddInteger(std::string parameterName, int defaultValue = 0);
    AnimatorController& AddFloat(std::string parameterName, float defaultValue = 0.0f);
    AnimatorController& AddTrigger(std::string parameterName);
    // The returned reference stays valid until the next layer is added.
    AnimatorControllerLayer& AddLayer(std::string layerName);

    int FindParameter(std::string_view parameterName) const;  // -1 when absent
    int FindLayer(std::string_view layerName) const;

    // Checks names, types and numbers; on a fault returns false and describes the first one in `error`.
    bool Validate(std::string* error = nullptr) const;

    // A controller from JSON text; null (with the reason in `error` and the log) when the text is malformed or
    // the controller it describes does not validate.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string* error = nullptr);
    // FromJson over a resource file (Resources::LoadText).
    static std::shared_ptr<AnimatorController> Load(const std::string& resourcePath);
};

}  // namespace engine
