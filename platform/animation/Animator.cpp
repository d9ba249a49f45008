#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/IAnimationEventReceiver.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;

// A state whose clip is tiny against the frame can cross its events many times in one update; past this many
// deliveries per layer and update the rest are dropped (and logged once) rather than stalling the frame.
constexpr size_t kMaxEventsPerUpdate = 256;

// currentStateName returns a reference, so its empty answer needs an object that outlives the
// call.
const std::string kEmpty;

// Brings an IK weight into 0..1: 1.7 becomes 1, and NaN or infinity becomes 0 instead of reaching
// the goals.
float Weight(float w) {
    return std::isfinite(w) ? Mathf::Clamp01(w) : 0.0f;
}

// Copies the pointers so that a callback which adds a component to the object does not upset the
// loop that is calling it.
std::vector<Component*> ComponentsOf(const GameObject* go) {
    std::vector<Component*> out;
    if (!go) return out;
    out.reserve(go->components().size());
    for (auto& c : go->components()) out.push_back(c.get());
    return out;
}

}  // namespace

// ---------------------------------------------------------------- binding

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    // A null controller is accepted and unbinds the animator. An invalid one is refused before
    // anything changes, so the previous controller goes on playing.
    if (controller) {
        std::string error;
        if (!controller->Validate(&error)) {
            Log::Error("Animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                       "': AnimatorController '" + controller->name + "' is invalid: " + error);
            return;
        }
    }
    controller_ = std::move(controller);
    // Warnings are held back per key, so a new controller has to start with an empty set or its
    // own problems could go unreported.
    warned_.clear();
    // Compile has to come first: Rebind takes each layer's starting state from compiled_.
    Compile();
    Rebind();
}

void Animator::Compile() {
    compiled_.clear();
    if (!controller_) return;
    for (auto& layer : controller_->layers) {
        CompiledLayer cl;
        cl.byState.resize(layer.states.size());
        cl.exitTimed.assign(layer.states.size(), 0);
        cl.defaultState = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
        for (auto& s : layer.states)
            cl.speedParameter.push_back(s.speedParameter.empty() ? -1 : controller_->FindParameter(s.speedParameter));
        for (auto& t : layer.transitions) {
            CompiledTransition ct;
            ct.from = t.from == AnimatorController::kAnyState ? -1 : layer.FindState(t.from);
            ct.to = layer.FindState(t.to);
            ct.source = &t;
            for (auto& c : t.conditions)
                ct.conditions.push_back({controller_->FindParameter(c.parameter), c.mode, c.threshold});
            int index = static_cast<int>(cl.transitions.size());
            if (ct.from < 0)
                cl.fromAny.push_back(index);
            else
                cl.byState[static_cast<size_t>(ct.from)].push_back(index);
            if (ct.from >= 0 && t.hasExitTime) cl.exitTimed[static_cast<size_t>(ct.from)] = 1;
            cl.transitions.push_back(std::move(ct));
        }
        compiled_.push_back(std::move(cl));
    }
}

void Animator::Rebind() {
    params_.clear();
    std::vector<unsigned> generations;
    for (auto& l : layers_) generations.push_back(l.generation + 1);
    layers_.clear();
    ik_ = AnimatorIKGoals{};
    ikOwed_ = false;
    if (!controller_) return;
    for (auto& p : controller_->parameters) {
        AnimatorParameter v;
        v.name = p.name;
        v.id = StringToHash(p.name);
        v.type = p.type;
        v.floatValue = p.defaultFloat;
        v.intValue = p.defaultInt;
        v.boolValue = p.type == Type::Bool && p.defaultBool;
        params_.push_back(std::move(v));
    }
    for (size_t i = 0; i < compiled_.size(); ++i) {
        LayerPlayback l;
        l.current.state = compiled_[i].defaultState;
        if (i < generations.size()) l.generation = generations[i];
        layers_.push_back(l);
    }
}

// ---------------------------------------------------------------- parameters

void Animator::Warn(const std::string& key, const std::string& message) const {
    // insert reports whether the key is new, so a mistake repeated each frame is logged once until
    // another controller is bound. Keys name the kind of problem as well, which lets a missing
    // parameter and a missing state of the same name both be reported.
    if (!warned_.insert(key).second) return;
    Log::Warning(message + " (animator on '" + (gameObject() ? gameObject()->name : std::string("?")) + "')");
}

namespace {

// The names behind the ids handed out, so a warning about an id names its parameter.
std::mutex& IdNamesLock() {
    static std::mutex m;
    return m;
}
std::unordered_map<int, std::string>& IdNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: stable across runs and builds, so ids may be kept in constants.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    const int id = static_cast<int>(h);
    std::lock_guard<std::mutex> lock(IdNamesLock());
    IdNames().try_emplace(id, name);
    return id;
}

int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::Find(int id) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].id == id) return static_cast<int>(i);
    return -1;
}

int Animator::Checked(int i, std::string_view name, Type type, bool forWrite) const {
    if (!controller_) {
        Warn("\x01no-controller", "Animator is not playing an AnimatorController");
        return -1;
    }
    if (i < 0) {
        Warn("\x01missing:" + std::string(name), "Parameter '" + std::string(name) + "' does not exist.");
        return -1;
    }
    const AnimatorParameter& p = params_[static_cast<size_t>(i)];
    bool readsTriggerAsBool = !forWrite && type == Type::Bool && p.type == Type::Trigger;
    if (p.type != type && !readsTriggerAsBool) {
        Warn("\x01type:" + p.name, "Parameter type of '" + p.name + "' does not match.");
        return -1;
    }
    return i;
}

int Animator::Resolve(std::string_view name, Type type, bool forWrite) const {
    return Checked(Find(name), name, type, forWrite);
}

int Animator::Resolve(int id, Type type, bool forWrite) const {
    const int i = Find(id);
    if (i >= 0 || !controller_) return Checked(i, {}, type, forWrite);
    std::string name;
    {
        std::lock_guard<std::mutex> lock(IdNamesLock());
        auto known = IdNames().find(id);
        name = known != IdNames().end() ? known->second : "#" + std::to_string(id);
    }
    return Checked(i, name, type, forWrite);
}

void Animator::SetBoolAt(int i, bool value) {
    if (i < 0) return;
    bool& v = params_[static_cast<size_t>(i)].boolValue;
    if (v != value) ++paramEdits_;
    v = value;
}
bool Animator::BoolAt(int i) const {
    return i >= 0 && params_[static_cast<size_t>(i)].boolValue;
}
void Animator::SetIntegerAt(int i, int value) {
    if (i < 0) return;
    int& v = params_[static_cast<size_t>(i)].intValue;
    if (v != value) ++paramEdits_;
    v = value;
}
int Animator::IntegerAt(int i) const {
    return i >= 0 ? params_[static_cast<size_t>(i)].intValue : 0;
}
void Animator::SetFloatAt(int i, float value) {
    if (i < 0) return;
    auto& p = params_[static_cast<size_t>(i)];
    if (!std::isfinite(value)) {
        Warn("\x01nan:" + p.name, "Parameter '" + p.name + "' was given a non-finite value; kept");
        return;
    }
    if (p.floatValue != value) ++paramEdits_;
    p.floatValue = value;
    p.dampVelocity = 0.0f;
}
void Animator::SetFloatAt(int i, float value, float dampTime, float deltaTime) {
    if (i < 0) return;
    if (!(dampTime > 0.0f)) return SetFloatAt(i, value);
    auto& p = params_[static_cast<size_t>(i)];
    if (!std::isfinite(value) || !std::isfinite(deltaTime)) {
        Warn("\x01nan:" + p.name, "Parameter '" + p.name + "' was given a non-finite value; kept");
        return;
    }
    const float was = p.floatValue;
    p.floatValue = Mathf::SmoothDamp(p.floatValue, value, p.dampVelocity, dampTime, std::max(0.0f, deltaTime));
    if (p.floatValue != was) ++paramEdits_;
}
float Animator::FloatAt(int i) const {
    return i >= 0 ? params_[static_cast<size_t>(i)].floatValue : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetBoolAt(Resolve(name, Type::Bool, true), value);
}
void Animator::SetBool(int id, bool value) {
    SetBoolAt(Resolve(id, Type::Bool, true), value);
}
bool Animator::GetBool(std::string_view name) const {
    return BoolAt(Resolve(name, Type::Bool, false));
}
bool Animator::GetBool(int id) const {
    return BoolAt(Resolve(id, Type::Bool, false));
}
void Animator::SetInteger(std::string_view name, int value) {
    SetIntegerAt(Resolve(name, Type::Int, true), value);
}
void Animator::SetInteger(int id, int value) {
    SetIntegerAt(Resolve(id, Type::Int, true), value);
}
int Animator::GetInteger(std::string_view name) const {
    return IntegerAt(Resolve(name, Type::Int, false));
}
int Animator::GetInteger(int id) const {
    return IntegerAt(Resolve(id, Type::Int, false));
}
void Animator::SetFloat(std::string_view name, float value) {
    SetFloatAt(Resolve(name, Type::Float, true), value);
}
void Animator::SetFloat(int id, float value) {
    SetFloatAt(Resolve(id, Type::Float, true), value);
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloatAt(Resolve(name, Type::Float, true), value, dampTime, deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    SetFloatAt(Resolve(id, Type::Float, true), value, dampTime, deltaTime);
}
float Animator::GetFloat(std::string_view name) const {
    return FloatAt(Resolve(name, Type::Float, false));
}
float Animator::GetFloat(int id) const {
    return FloatAt(Resolve(id, Type::Float, false));
}
void Animator::SetTrigger(std::string_view name) {
    SetBoolAt(Resolve(name, Type::Trigger, true), true);
}
void Animator::SetTrigger(int id) {
    SetBoolAt(Resolve(id, Type::Trigger, true), true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBoolAt(Resolve(name, Type::Trigger, true), false);
}
void Animator::ResetTrigger(int id) {
    SetBoolAt(Resolve(id, Type::Trigger, true), false);
}

// ---------------------------------------------------------------- states

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Warn("\x01no-controller", "Animator is not playing an AnimatorController");
        return;
    }
    // Accepts both "State" and "Layer.State". The length test requires at least one character
    // after the dot, so a bare "Layer." is looked up unchanged.
    auto findIn = [&](size_t li) {
        const auto& def = controller_->layers[li];
        std::string_view n = stateName;
        if (n.size() > def.name.size() + 1 && n.substr(0, def.name.size()) == def.name && n[def.name.size()] == '.')
            n.remove_prefix(def.name.size() + 1);
        return def.FindState(n);
    };
    int state = -1;
    if (layer == -1) {
        // Layer -1 means the first layer that has the state. If none has it, layer remains -1, but
        // the check on state below returns before it is used as an index.
        for (size_t li = 0; li < layers_.size() && state < 0; ++li)
            if ((state = findIn(li)) >= 0) layer = static_cast<int>(li);
    } else if (layer >= 0 && layer < layerCount()) {
        state = findIn(static_cast<size_t>(layer));
    } else {
        Warn("\x01layer:" + std::to_string(layer), "Invalid Layer Index '" + std::to_string(layer) + "'");
        return;
    }
    if (state < 0) {
        Warn("\x01state:" + std::string(stateName),
             "Animator.Play: State '" + std::string(stateName) + "' could not be found");
        return;
    }
    auto& l = layers_[static_cast<size_t>(layer)];
    const auto& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    // Only negative and non-finite values are replaced. A start of 2.5 is kept and puts a looping
    // state halfway through its third pass.
    float nt = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    // Playback time is in seconds: 0.5 in a clip of 2 seconds starts at 1.0. The playback is
    // marked fresh, so an event exactly at that point still fires. Playing the state that is
    // already current restarts it.
    l.current = Playback{state, static_cast<double>(nt) * s.motion.length, true};
    l.next = Playback{};
    l.inTransition = false;
    // Events already collected for this layer carry the old number, so Advance drops them when a
    // handler calls Play.
    ++l.generation;
}

AnimatorStateInfo Animator::Info(int layer, const Playback& p) const {
    AnimatorStateInfo info;
    // Without a state the default-made info is returned.
    if (!controller_ || p.state < 0) return info;
    const auto& def = controller_->layers[static_cast<size_t>(layer)];
    const auto& s = def.states[static_cast<size_t>(p.state)];
    info.name = s.name;
    info.fullPath = def.name + "." + s.name;
    info.length = s.motion.length;
    // Not wrapped for loops: 3 seconds into a looping clip of 2 seconds gives 1.5, one full pass
    // and a half.
    info.normalizedTime = static_cast<float>(p.time / s.motion.length);
    info.speed = s.speed;
    int sp = compiled_[static_cast<size_t>(layer)].speedParameter[static_cast<size_t>(p.state)];
    // Without a speed parameter the multiplier is 1. The animator's own speed is not part of the
    // info, though StateSpeed applies it.
    info.speedMultiplier = sp >= 0 ? params_[static_cast<size_t>(sp)].floatValue : 1.0f;
    info.loop = s.motion.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // Outside a transition next is just an empty playback, so the default info is returned.
    if (layer < 0 || layer >= layerCount() || !layers_[static_cast<size_t>(layer)].inTransition) return {};
    return Info(layer, layers_[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].inTransition;
}

std::string Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    return controller_->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

const std::string& Animator::currentStateName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return kEmpty;
    int s = layers_[static_cast<size_t>(layer)].current.state;
    return s < 0 ? kEmpty : controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

float Animator::stateTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return static_cast<float>(layers_[static_cast<size_t>(layer)].current.time);
}

float Animator::currentNormalizedTime(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return 0.0f;
    const Playback& p = layers_[static_cast<size_t>(layer)].current;
    if (p.state < 0) return 0.0f;
    const auto& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    return static_cast<float>(p.time / s.motion.length);
}

// ---------------------------------------------------------------- advancing

double Animator::StateSpeed(int layer, int state) const {
    // Multiplies the state's speed, its optional speed parameter and the animator's speed: 1.5
    // with a parameter of 2 and an animator speed of 0.5 gives 1.5.
    const auto& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    int sp = compiled_[static_cast<size_t>(layer)].speedParameter[static_cast<size_t>(state)];
    double v = static_cast<double>(s.speed) * (sp >= 0 ? params_[static_cast<size_t>(sp)].floatValue : 1.0f) * speed;
    // Playing backwards is not supported: a negative speed holds the state where it is.
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

void Animator::Collect(int layer, const Playback& p, double to, unsigned generation, std::vector<PendingEvent>& out) {
    const auto& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    const double from = p.time;
    const double len = s.motion.length;
    const size_t first = out.size();
    // An update covers the span after from, up to and including to. Since to is the next update's
    // from, an event exactly on the border fires once. A fresh playback includes its starting
    // point too, or an event at time 0 would be missed.
    auto crossed = [&](double at) { return (p.fresh ? at >= from : at > from) && at <= to; };
    for (const auto& e : s.motion.events) {
        const double t = e.time;
        // Time runs on past the end of a clip that does not loop, so each of its events is crossed
        // at most once per playback.
        if (!s.motion.loop) {
            if (crossed(t)) out.push_back({t, layer, &e, generation});
            continue;
        }
        // Walks through the repeats of one event, starting at or just before from. With length 1,
        // an event at 0.25, from 0.9 and to 2.3, k starts at 0: 0.25 is not crossed, 1.25 and 2.25
        // are, and 3.25 ends the loop.
        for (double k = std::max(0.0, std::floor((from - t) / len)); t + k * len <= to; k += 1.0) {
            if (!crossed(t + k * len)) continue;
            if (out.size() - first >= kMaxEventsPerUpdate) {
                Warn("\x01event-flood:" + s.name,
                     "Animator state '" + s.name +
                         "' crossed too many animation events in one update; dropped the rest");
                break;
            }
            out.push_back({t + k * len, layer, &e, generation});
        }
    }
    // Events were gathered one clip entry at a time and must go out in time order. Stable sorting
    // keeps the clip's order for equal times, and only this call's part is sorted, so earlier
    // layers still come first.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const PendingEvent& a, const PendingEvent& b) { return a.at < b.at; });
}

bool Animator::ExitTimeReached(const AnimatorState& s, const AnimatorStateTransition& t, const Playback& p,
                               double to) const {
    // Works in clip lengths: a is where the update began and b where it ended.
    const double len = s.motion.length;
    const double a = p.time / len, b = to / len, e = t.exitTime;
    // Below 1, the exit time comes round once per loop. With e 0.9, a 1.7 and b 1.95, n is 1 and
    // the point 1.9 was passed, so it counts; had the update begun at 1.92, it would not.
    if (s.motion.loop && e < 1.0) {
        // The last point n + e at or before b; it counts when this update passed it.
        double n = std::floor(b - e);
        if (n < 0.0) return false;
        double point = n + e;
        return p.fresh ? point >= a : point > a;
    }
    // Otherwise the exit time is measured from the start of the state and stays reached: 2.5 on a
    // looping state holds from the middle of the third pass onwards.
    return b >= e;
}

bool Animator::ConditionsHold(const CompiledTransition& t) const {
    // All conditions must hold. An empty list holds too, so a transition with just an exit time
    // goes on time alone.
    for (const auto& c : t.conditions) {
        const auto& p = params_[static_cast<size_t>(c.parameter)];
        // Integers are compared as floats because the threshold is one. If and IfNot ignore v and
        // read boolValue, which serves both bools and triggers.
        float v = p.type == Type::Int ? static_cast<float>(p.intValue) : p.floatValue;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.boolValue;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.boolValue;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Fire(int layer, const CompiledTransition& t) {
    for (const auto& c : t.conditions) {
        auto& p = params_[static_cast<size_t>(c.parameter)];
        if (p.type == Type::Trigger && p.boolValue) {
            p.boolValue = false;
            ++paramEdits_;
        }
    }
    auto& l = layers_[static_cast<size_t>(layer)];
    if (t.source->duration <= 0.0f) {
        l.current = Playback{t.to, 0.0, true};
        return;
    }
    l.inTransition = true;
    l.next = Playback{t.to, 0.0, true};
    l.transitionElapsed = 0.0f;
    l.transitionDuration = t.source->duration;
}

void Animator::Advance(float deltaSeconds) {
    if (!controller_) return;
    // Event records point into the controller; keep it alive even if a handler binds another one.
    const auto controller = controller_;
    const double dt = std::isfinite(deltaSeconds) ? std::max(0.0f, deltaSeconds) : 0.0;
    std::vector<PendingEvent> events;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const int layer = static_cast<int>(li);
        auto& l = layers_[li];
        const auto& cl = compiled_[li];
        if (l.current.state < 0) continue;

        const Playback before = l.current;
        const double to = before.time + dt * StateSpeed(layer, before.state);
        Collect(layer, before, to, l.generation, events);
        l.current.time = to;
        l.current.fresh = false;

        if (l.inTransition) {
            const double nextTo = l.next.time + dt * StateSpeed(layer, l.next.state);
            Collect(layer, l.next, nextTo, l.generation, events);
            l.next.time = nextTo;
            l.next.fresh = false;
            l.transitionElapsed += static_cast<float>(dt * std::max(0.0f, speed));
            if (l.transitionElapsed >= l.transitionDuration) {
                l.current = l.next;
                l.next = Playback{};
                l.inTransition = false;
            }
            continue;
        }

        // No transition's conditions held for this state at the last look, and none waits for an exit time:
        // with the parameters as they were, none holds now either.
        if (l.quietState == before.state && l.quietEdits == paramEdits_) continue;
        const CompiledTransition* chosen = nullptr;
        for (int ti : cl.fromAny) {
            const auto& t = cl.transitions[static_cast<size_t>(ti)];
            if (t.to == before.state && !t.source->canTransitionToSelf) continue;
            if (ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
        if (!chosen) {
            const auto& state = controller->layers[li].states[static_cast<size_t>(before.state)];
            for (int ti : cl.byState[static_cast<size_t>(before.state)]) {
                const auto& t = cl.transitions[static_cast<size_t>(ti)];
                if (t.source->hasExitTime && !ExitTimeReached(state, *t.source, before, to)) continue;
                if (ConditionsHold(t)) {
                    chosen = &t;
                    break;
                }
            }
        }
        if (chosen) {
            Fire(layer, *chosen);
        } else if (!cl.exitTimed[static_cast<size_t>(before.state)]) {
            l.quietState = before.state;
            l.quietEdits = paramEdits_;
        }
    }

    for (const auto& pe : events) {
        // A handler may switch the animator off, deactivate its object, bind another controller or Play
        // another state; the events still pending for what it replaced are dropped.
        if (controller_ != controller || !isActiveAndEnabled() || !ReceivesCallbacks()) break;
        if (layers_[static_cast<size_t>(pe.layer)].generation != pe.generation) continue;
        Deliver(*pe.event);
    }
}

// ---------------------------------------------------------------- events

void Animator::AddEventHandler(const std::string& functionName, Component* owner, AnimationEventHandler handler) {
    // Registering the same function and owner twice makes the handler run twice, as entries are
    // not compared. Entries whose owner is gone are cleared out here.
    if (!owner || !handler) return;
    std::erase_if(handlers_, [](const Handler& h) { return !h.owner; });
    handlers_.push_back({functionName, Ref<Component>(owner), owner, std::move(handler)});
}

void Animator::RemoveEventHandler(const std::string& functionName, const Component* owner) {
    // ownerKey is the plain address and is only compared, so an entry can still be matched when
    // its Ref no longer yields the owner.
    std::erase_if(handlers_, [&](const Handler& h) { return h.ownerKey == owner && h.functionName == functionName; });
}

void Animator::RemoveEventHandlers(const Component* owner) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.ownerKey == owner; });
}

void Animator::Deliver(const AnimationEvent& e) {
    bool hasReceiver = false;
    // Iterating over handlers_ itself would break if a handler's change made the vector move its
    // elements.
    const auto handlers = handlers_;  // handlers may add or remove handlers
    for (const auto& h : handlers) {
        if (h.functionName != e.functionName) continue;
        Component* owner = h.owner.get();
        if (!owner) continue;
        // Counted before the enabled test, so an event whose receiver is merely switched off is
        // skipped without a warning.
        hasReceiver = true;
        if (owner->ReceivesCallbacks() && owner->enabled()) h.fn(e);
    }
    // Components with the interface get each event whatever its function name; one that also
    // registered a handler for the name is called both ways.
    for (Component* c : ComponentsOf(gameObject())) {
        auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c);
        if (!receiver) continue;
        hasReceiver = true;
        if (c->ReceivesCallbacks() && c->enabled()) receiver->OnAnimationEvent(e);
    }
    if (!hasReceiver)
        Warn("\x01no-receiver:" + e.functionName,
             "AnimationEvent '" + e.functionName + "' has no receiver! Are you missing a component?");
}

// ---------------------------------------------------------------- IK

bool Animator::HasIKLayer() const {
    if (!controller_) return false;
    for (auto& l : controller_->layers)
        if (l.iKPass) return true;
    return false;
}

void Animator::RunIKPass() {
    if (!HasIKLayer()) return;
    if (!ikAsked_) {
        ikOwed_ = true;
        return;
    }
    ikAsked_ = false;
    RunIKCallbacks();
}

const AnimatorIKGoals& Animator::ikGoals() {
    if (inIKPass_) return ik_;
    ikAsked_ = true;
    // An owed pass of an animator switched off since then is dropped: it keeps the goals it last set.
    if (ikOwed_ && isActiveAndEnabled() && ReceivesCallbacks()) RunIKCallbacks();
    ikOwed_ = false;
    return ik_;
}

void Animator::RunIKCallbacks() {
    ikOwed_ = false;
    if (!controller_) return;
    const auto controller = controller_;
    ik_ = AnimatorIKGoals{};
    inIKPass_ = true;
    for (size_t li = 0; li < controller->layers.size(); ++li) {
        if (!controller->layers[li].iKPass) continue;
        // Components added by a callback wait for the next pass; none leaves the list before the frame ends.
        const auto& components = gameObject()->components();
        const size_t count = components.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = components[i].get();
            if (!c->overridesAnimatorIK()) continue;
            if (controller_ != controller || !isActiveAndEnabled()) break;
            if (c->ReceivesCallbacks() && c->enabled()) c->OnAnimatorIK(static_cast<int>(li));
        }
    }
    inIKPass_ = false;
}

bool Animator::InIKPass(const char* what) const {
    // Guards the IK setters: outside the pass a call is ignored, with one warning per setter name.
    // A value stored then would be wiped by the next pass anyway.
    if (inIKPass_) return true;
    Warn(std::string("\x01ik:") + what,
         std::string(what) +
             ": Setting and getting Body Position/Rotation, IK Goals, Lookat and BoneLocalRotation should only be "
             "done in OnAnimatorIK");
    return false;
}

void Animator::SetLookAtPosition(const Vector3& position) {
    if (InIKPass("SetLookAtPosition")) ik_.lookAtPosition = position;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    if (!InIKPass("SetLookAtWeight")) return;
    ik_.lookAtWeight = Weight(weight);
    ik_.bodyWeight = Weight(bodyWeight);
    ik_.headWeight = Weight(headWeight);
    ik_.eyesWeight = Weight(eyesWeight);
    ik_.clampWeight = Weight(clampWeight);
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    if (InIKPass("SetIKPosition")) ik_[goal].position = position;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (InIKPass("SetIKPositionWeight")) ik_[goal].positionWeight = Weight(weight);
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    if (InIKPass("SetIKRotation")) ik_[goal].rotation = rotation;
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (InIKPass("SetIKRotationWeight")) ik_[goal].rotationWeight = Weight(weight);
}

// ---------------------------------------------------------------- lifecycle

void Animator::Awake() {
    // Registers once even if Awake runs again. With no engine running, registered_ stays false, so
    // a later Awake can still register.
    if (registered_ || !Engine::HasCurrent()) return;
    registered_ = true;
    AnimationSystem::Get().Register(this);
}

}  // namespace engine
