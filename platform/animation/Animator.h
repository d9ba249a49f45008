#pragma once
// The animator component: it plays an AnimatorController for one character or prop. It holds the
// controller's parameters (bool, int, float, trigger), the current state of each layer with its time, the
// transitions in progress, the handlers that the object's components registered for animation events, and
// the IK goals those components set in OnAnimatorIK.
//
// The AnimationSystem advances every enabled animator on an active object once a frame, after Update and the
// routines: state time, transitions, then the animation events crossed, and once every animator is done the
// IK pass (for goals someone reads, see ikGoals). Parameters set anywhere earlier in the frame are seen by that
// frame's update; a trigger stays set until a transition that tests it fires (or ResetTrigger).
//
// Parameters and states are addressed by name as the game's constants spell them (parameters also by id).
// Using a name the controller does not declare logs "Parameter 'X' does not exist." once per animator and
// name and changes nothing; the getters then read false / 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorIKGoals.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/engine/Component.h"

namespace engine {

enum class AnimatorUpdateMode {
    Normal = 0,       // scaled frame time: stops at time scale 0
    UnscaledTime = 2  // real frame time: keeps playing while the game is paused (fades, menus)
};

// One parameter's current value, readable by the renderer and tests.
struct AnimatorParameter {
    std::string name;
    int id = 0;  // Animator::StringToHash(name)
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;  // bools and triggers
    float dampVelocity = 0.0f;
};

using AnimationEventHandler = std::function<void(const AnimationEvent&)>;

class Animator : public Component {
public:
    float speed = 1.0f;  // multiplies every state's speed
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Binding a controller (validated; an invalid one is logged and not bound) resets the parameters to their
    // defaults and every layer to its default state at time 0. Null unbinds.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    bool isInitialized() const { return controller_ != nullptr; }
    // Back to the bound controller's defaults: parameters, states, IK goals.
    void Rebind();

    // Parameters, by name or by id. An id is the name's StringToHash, the same in every animator and run, so
    // code that sets a parameter every frame keeps it in a constant and compares numbers instead of names.
    static int StringToHash(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Moves the parameter towards `value`, smoothed over about `dampTime` seconds, by one step of `deltaTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool HasParameter(std::string_view name) const { return Find(name) >= 0; }
    bool HasParameter(int id) const { return Find(id) >= 0; }
    const std::vector<AnimatorParameter>& parameters() const { return params_; }

    // States. Play switches the layer to the state at once (dropping a transition in progress), at
    // `normalizedTime` of its clip; an unknown state is logged and the layer keeps its state. The name may be
    // the state's name or "<layer>.<state>".
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty unless in a transition
    bool IsInTransition(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;
    // The current state's name ("" without a controller) and its time in clip seconds since it was entered
    // (loops included).
    const std::string& currentStateName(int layer = 0) const;
    float stateTime(int layer = 0) const;
    // GetCurrentAnimatorStateInfo(layer).normalizedTime without the snapshot's names (0 without a state).
    float currentNormalizedTime(int layer = 0) const;

    // Animation events. A handler runs when an event with its function name is crossed, only while its owner
    // component is live, awake, enabled and on an active object. Handlers are removed with their owner.
    void AddEventHandler(const std::string& functionName, Component* owner, AnimationEventHandler handler);
    template <class T>
    void AddEventHandler(const std::string& functionName, T* owner, void (T::*member)()) {
        AddEventHandler(functionName, static_cast<Component*>(owner),
                        [owner, member](const AnimationEvent&) { (owner->*member)(); });
    }
    template <class T>
    void AddEventHandler(const std::string& functionName, T* owner, void (T::*member)(const AnimationEvent&)) {
        AddEventHandler(functionName, static_cast<Component*>(owner),
                        [owner, member](const AnimationEvent& e) { (owner->*member)(e); });
    }
    template <class T>
    void AddEventHandler(const std::string& functionName, T* owner, void (T::*member)(int)) {
        AddEventHandler(functionName, static_cast<Component*>(owner),
                        [owner, member](const AnimationEvent& e) { (owner->*member)(e.intParameter); });
    }
    template <class T>
    void AddEventHandler(const std::string& functionName, T* owner, void (T::*member)(float)) {
        AddEventHandler(functionName, static_cast<Component*>(owner),
                        [owner, member](const AnimationEvent& e) { (owner->*member)(e.floatParameter); });
    }
    template <class T>
    void AddEventHandler(const std::string& functionName, T* owner, void (T::*member)(const std::string&)) {
        AddEventHandler(functionName, static_cast<Component*>(owner),
                        [owner, member](const AnimationEvent& e) { (owner->*member)(e.stringParameter); });
    }
    void RemoveEventHandler(const std::string& functionName, const Component* owner);
    void RemoveEventHandlers(const Component* owner);

    // IK, only inside OnAnimatorIK (elsewhere the call is logged once and ignored).
    void SetLookAtPosition(const Vector3& position);
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) { return ikGoals()[goal].position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) { return ikGoals()[goal].rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) { return ikGoals()[goal].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) { return ikGoals()[goal].rotationWeight; }
    // The goals of this frame's IK pass, for the renderer. Goals are set for whoever reads them: the pass runs in
    // its place in the frame for an animator whose goals were read since its last pass (a figure drawn frame
    // after frame), is owed otherwise, and an owed pass runs at the next read. Nothing reads them headless, so
    // no pass runs there.
    const AnimatorIKGoals& ikGoals();

    // Driven by the AnimationSystem. Advance moves the layers on by `deltaSeconds` and delivers the events
    // crossed; RunIKPass is the frame's IK pass (run or owed, see ikGoals): it clears the goals and calls
    // OnAnimatorIK(layer) on the object's enabled components for each layer with an IK pass.
    void Advance(float deltaSeconds);
    void RunIKPass();

    void Awake() override;

private:
    struct Playback {
        int state = -1;
        double time = 0.0;  // clip seconds since entering, loops included
        bool fresh = true;  // not yet advanced: an event at the start time still fires
    };
    struct LayerPlayback {
        Playback current, next;
        bool inTransition = false;
        float transitionElapsed = 0.0f, transitionDuration = 0.0f;
        unsigned generation = 0;  // bumped by Play and rebinding, so events of a replaced state stop
        int quietState = -1;      // the state whose transitions last all failed, at quietEdits
        uint64_t quietEdits = 0;
    };
    struct CompiledCondition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct CompiledTransition {
        int from, to;  // from -1: any state
        std::vector<CompiledCondition> conditions;
        const AnimatorStateTransition* source;
    };
    struct CompiledLayer {
        std::vector<CompiledTransition> transitions;
        std::vector<std::vector<int>> byState;  // transition indices per source state
        std::vector<int> fromAny;
        std::vector<int> speedParameter;  // per state, -1 without
        std::vector<char> exitTimed;      // per state: one of its transitions waits for an exit time
        int defaultState = 0;
    };
    struct PendingEvent {
        double at;
        int layer;
        const AnimationEvent* event;
        unsigned generation;
    };
    struct Handler {
        std::string functionName;
        Ref<Component> owner;
        const Component* ownerKey;
        AnimationEventHandler fn;
    };

    int Find(std::string_view name) const;
    int Find(int id) const;
    // The parameter's index when it exists and has the type (logged once otherwise), else -1.
    int Checked(int index, std::string_view name, AnimatorControllerParameterType type, bool forWrite) const;
    int Resolve(std::string_view name, AnimatorControllerParameterType type, bool forWrite) const;
    int Resolve(int id, AnimatorControllerParameterType type, bool forWrite) const;
    void SetBoolAt(int index, bool value);
    bool BoolAt(int index) const;
    void SetIntegerAt(int index, int value);
    int IntegerAt(int index) const;
    void SetFloatAt(int index, float value);
    void SetFloatAt(int index, float value, float dampTime, float deltaTime);
    float FloatAt(int index) const;
    void Warn(const std::string& key, const std::string& message) const;
    void Compile();
    double StateSpeed(int layer, int state) const;
    void Collect(int layer, const Playback& p, double to, unsigned generation, std::vector<PendingEvent>& out);
    bool ExitTimeReached(const AnimatorState& s, const AnimatorStateTransition& t, const Playback& p,
                         double from) const;
    bool ConditionsHold(const CompiledTransition& t) const;
    void Fire(int layer, const CompiledTransition& t);
    void Deliver(const AnimationEvent& e);
    AnimatorStateInfo Info(int layer, const Playback& p) const;
    bool InIKPass(const char* what) const;
    bool HasIKLayer() const;
    void RunIKCallbacks();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimatorParameter> params_;
    std::vector<LayerPlayback> layers_;
    std::vector<CompiledLayer> compiled_;
    std::vector<Handler> handlers_;
    AnimatorIKGoals ik_;
    bool inIKPass_ = false;
    bool ikOwed_ = false;      // the frame's pass was skipped: the goals are older than the state
    bool ikAsked_ = false;     // the goals were read since the last pass
    uint64_t paramEdits_ = 0;  // parameter values changed, so transitions are looked at again
    bool registered_ = false;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
