/*
 * Builds an animation state machine as plain data and checks it for consistency before use. The
 * chained builder calls only store what they are given: parameters, states and transitions refer
 * to each other by name, so they can be added in any order and a bad name or number is not noticed
 * at that point. Validate then goes through the finished data, parameters first and then each
 * layer's states before its transitions, resolving names with the linear Find functions. It stops
 * at the first fault, writes one message and returns false.
 */
#include "platform/animation/AnimatorController.h"

#include <cmath>
#include <set>

namespace engine {

namespace {

bool Finite(float v) {
    return std::isfinite(v);
}

// Used only in the message for a condition that does not fit its parameter; a value outside the
// enum gives "?".
const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Says whether a condition mode can test a parameter type. A trigger accepts If but not IfNot, and
// the four comparisons accept numbers only, so If on an Int is refused. The switch has no default,
// so a mode value outside the enum falls through to false.
bool ConditionFitsType(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (mode) {
        case M::If:
            return type == T::Bool || type == T::Trigger;
        case M::IfNot:
            return type == T::Bool;
        case M::Greater:
        case M::Less:
        case M::Equals:
        case M::NotEqual:
            return type == T::Int || type == T::Float;
    }
    return false;
}

// Returns false in every case, so a check can report and leave in one return statement. `error`
// may be null when the caller wants only the verdict.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Leaves all three default values at zero or false; the typed Add functions then fill in the one
// that matches the type.
AnimatorControllerParameter NewParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = type;
    return p;
}

}  // namespace

// ---------------------------------------------------------------- building

AnimatorStateTransition& AnimatorStateTransition::If(std::string parameter) {
    // If and IfNot have no use for a threshold, but Validate checks it for every condition, and 0
    // passes. Each call appends, so chained conditions add up rather than replace one another.
    conditions.push_back({AnimatorConditionMode::If, std::move(parameter), 0.0f});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::IfNot(std::string parameter) {
    conditions.push_back({AnimatorConditionMode::IfNot, std::move(parameter), 0.0f});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Greater(std::string parameter, float threshold) {
    conditions.push_back({AnimatorConditionMode::Greater, std::move(parameter), threshold});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Less(std::string parameter, float threshold) {
    conditions.push_back({AnimatorConditionMode::Less, std::move(parameter), threshold});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Equals(std::string parameter, float threshold) {
    conditions.push_back({AnimatorConditionMode::Equals, std::move(parameter), threshold});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::NotEqual(std::string parameter, float threshold) {
    conditions.push_back({AnimatorConditionMode::NotEqual, std::move(parameter), threshold});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::AtExitTime(float normalizedTime) {
    // Sets the flag along with the time, because exitTime has a default of its own and means
    // nothing without the flag. With the flag set, Validate accepts a transition that has no
    // conditions.
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::WithDuration(float seconds) {
    duration = seconds;
    return *this;
}

AnimatorState& AnimatorState::AddEvent(float timeSeconds, std::string functionName) {
    AnimationEvent e;
    e.time = timeSeconds;
    e.functionName = std::move(functionName);
    return AddEvent(std::move(e));
}
AnimatorState& AnimatorState::AddEvent(AnimationEvent animationEvent) {
    // Events stay in the order they were added, not sorted by time. The state is returned rather
    // than the event, so several AddEvent calls can be chained.
    motion.events.push_back(std::move(animationEvent));
    return *this;
}
AnimatorState& AnimatorState::WithSpeed(float value, std::string multiplierParameter) {
    speed = value;
    // Overwritten on every call: WithSpeed(2, "Rate") followed by WithSpeed(1) leaves no
    // multiplier parameter.
    speedParameter = std::move(multiplierParameter);
    return *this;
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName, float lengthSeconds, bool loop) {
    AnimatorState s;
    s.name = std::move(stateName);
    // The clip takes the state's name. It is copied from s.name because stateName has already been
    // moved from.
    s.motion.name = s.name;
    s.motion.length = lengthSeconds;
    s.motion.loop = loop;
    states.push_back(std::move(s));
    return states.back();
}

AnimatorStateTransition& AnimatorControllerLayer::AddTransition(std::string fromState, std::string toState) {
    AnimatorStateTransition t;
    // Both ends are kept as names, so a transition may be added before the states it joins, and
    // kAnyState can stand in as the source.
    t.from = std::move(fromState);
    t.to = std::move(toState);
    transitions.push_back(std::move(t));
    return transitions.back();
}

// Exact, case-sensitive search that returns the first match. Validate rejects duplicate names
// within a layer, so in a validated controller the match is the only one.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

AnimatorController& AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    // Duplicates are accepted here and reported by Validate.
    parameters.push_back(std::move(parameter));
    return *this;
}
AnimatorController& AnimatorController::AddBool(std::string parameterName, bool defaultValue) {
    AnimatorControllerParameter p = NewParameter(std::move(parameterName), AnimatorControllerParameterType::Bool);
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddInteger(std::string parameterName, int defaultValue) {
    AnimatorControllerParameter p = NewParameter(std::move(parameterName), AnimatorControllerParameterType::Int);
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddFloat(std::string parameterName, float defaultValue) {
    AnimatorControllerParameter p = NewParameter(std::move(parameterName), AnimatorControllerParameterType::Float);
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddTrigger(std::string parameterName) {
    return AddParameter(NewParameter(std::move(parameterName), AnimatorControllerParameterType::Trigger));
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName) {
    AnimatorControllerLayer l;
    l.name = std::move(layerName);
    layers.push_back(std::move(l));
    return layers.back();
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- validation

bool AnimatorController::Validate(std::string* error) const {
    // Parameters come first because the state and transition checks below look them up by name,
    // which is unambiguous only once duplicates are ruled out.
    std::set<std::string> seen;
    for (auto& p : parameters) {
        if (p.name.empty()) return Fail(error, "a parameter has no name");
        if (!seen.insert(p.name).second) return Fail(error, "parameter '" + p.name + "' is declared twice");
        // Checked whatever the type; bools, ints and triggers pass because their defaultFloat
        // stays 0 unless someone sets it.
        if (!Finite(p.defaultFloat)) return Fail(error, "parameter '" + p.name + "' has a non-finite default");
    }
    if (layers.empty()) return Fail(error, "the controller has no layer");
    for (auto& layer : layers) {
        const std::string where = "layer '" + layer.name + "': ";
        if (layer.states.empty()) return Fail(error, where + "no states");
        // An empty name is valid and stands for the first state, which the check above guarantees
        // to exist.
        if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0)
            return Fail(error, where + "default state '" + layer.defaultState + "' does not exist");
        // Declared anew for each layer, so two layers may use the same state name.
        std::set<std::string> names;
        for (auto& s : layer.states) {
            const std::string at = where + "state '" + s.name + "': ";
            if (s.name.empty()) return Fail(error, where + "a state has no name");
            // A state with this name could not be told apart from the any-state source of a
            // transition.
            if (s.name == kAnyState) return Fail(error, where + "'" + s.name + "' is reserved");
            if (!names.insert(s.name).second) return Fail(error, where + "state '" + s.name + "' is declared twice");
            // The finite test is needed besides the range test, since NaN <= 0 is false and would
            // pass. The same holds for the other range checks below.
            if (!Finite(s.motion.length) || s.motion.length <= 0.0f) return Fail(error, at + "length must be > 0");
            // Zero and negative speeds pass.
            if (!Finite(s.speed)) return Fail(error, at + "speed must be finite");
            if (!s.speedParameter.empty()) {
                int p = FindParameter(s.speedParameter);
                // p < 0 has to be tested first: -1 cast to size_t would index far outside the
                // vector.
                if (p < 0 || parameters[static_cast<size_t>(p)].type != AnimatorControllerParameterType::Float)
                    return Fail(error, at + "speed parameter '" + s.speedParameter + "' is not a float parameter");
            }
            for (auto& e : s.motion.events) {
                if (e.functionName.empty()) return Fail(error, at + "an event has no function name");
                // Both ends are allowed: in a clip of 1.5 seconds, events at 0 and 1.5 pass and
                // one at 1.6 fails.
                if (!Finite(e.time) || e.time < 0.0f || e.time > s.motion.length)
                    return Fail(error, at + "event '" + e.functionName + "' lies outside the clip");
            }
        }
        for (auto& t : layer.transitions) {
            const std::string at = where + "transition '" + t.from + "' -> '" + t.to + "': ";
            const bool fromAny = t.from == kAnyState;
            if (!fromAny && layer.FindState(t.from) < 0) return Fail(error, at + "unknown source state");
            // kAnyState gets no exception as a destination, and since no state can bear that name,
            // it fails here.
            if (layer.FindState(t.to) < 0) return Fail(error, at + "unknown destination state");
            // An exit time is measured on the source state's clip, and this kind of transition
            // names no single source.
            if (fromAny && t.hasExitTime) return Fail(error, at + "a transition from any state has no exit time");
            // With neither, nothing would hold the transition back: an empty condition list is met
            // at once.
            if (!t.hasExitTime && t.conditions.empty()) return Fail(error, at + "needs a condition or an exit time");
            // Checked even without hasExitTime, where the default 1 passes. There is no upper
            // limit, so 2.5, halfway through a third loop, is valid.
            if (!Finite(t.exitTime) || t.exitTime < 0.0f) return Fail(error, at + "exit time must be >= 0");
            if (!Finite(t.duration) || t.duration < 0.0f) return Fail(error, at + "duration must be >= 0");
            for (auto& c : t.conditions) {
                int p = FindParameter(c.parameter);
                if (p < 0) return Fail(error, at + "parameter '" + c.parameter + "' does not exist");
                auto type = parameters[static_cast<size_t>(p)].type;
                // IfNot on a trigger "Hit", for instance, ends with "condition does not fit
                // Trigger parameter 'Hit'".
                if (!ConditionFitsType(c.mode, type))
                    return Fail(error,
                                at + "condition does not fit " + TypeName(type) + " parameter '" + c.parameter + "'");
                if (!Finite(c.threshold)) return Fail(error, at + "threshold must be finite");
            }
        }
    }
    // `error` is left untouched on success, so callers must go by the return value and not by an
    // empty string.
    return true;
}

}  // namespace engine
