// Reading an AnimatorController from its JSON asset. The format (every member except the names is optional):
//
//   {
//     "name": "Student",
//     "parameters": [ { "name": "Sit", "type": "Bool", "default": false },
//                     { "name": "SitValue", "type": "Int", "default": 3 },
//                     { "name": "GivePaper", "type": "Trigger" } ],
//     "layers": [ {
//       "name": "Base Layer", "defaultState": "Idle", "ikPass": true,
//       "states": [ { "name": "Idle", "length": 2.0, "loop": true, "speed": 1.0, "speedParameter": "",
//                     "clip": "Idle",
//                     "events": [ { "time": 0.5, "function": "GivePaper",
//                                   "int": 0, "float": 0.0, "string": "" } ] } ],
//       "transitions": [ { "from": "Any State", "to": "HandOver",
//                          "conditions": [ { "parameter": "GivePaper", "mode": "If" },
//                                          { "parameter": "SitValue", "mode": "Greater", "threshold": 2 } ],
//                          "hasExitTime": false, "exitTime": 1.0, "duration": 0.25,
//                          "canTransitionToSelf": false } ]
//     } ]
//   }
//
// Parameter types: "Float", "Int", "Bool", "Trigger". Condition modes: "If", "IfNot", "Greater", "Less",
// "Equals", "NotEqual". Unknown members are rejected so that a misspelt key does not silently fall back to
// its default.
#include <nlohmann/json.hpp>

#include <initializer_list>

#include "platform/animation/AnimatorController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {

namespace {

using nlohmann::json;

// Reads members of one JSON object with type checks; the first fault sticks and stops further reads.
class Reader {
public:
    // The error string is shared by all readers of one load, so a fault in a nested object also
    // turns the enclosing reader's ok() false and ends its loops. Both the object and the string
    // are held by reference and must outlive the reader. A value that is not an object faults
    // here, before any member is read.
    Reader(const json& object, std::string where, std::string& error)
        : o_(object), where_(std::move(where)), error_(error) {
        if (!o_.is_object()) Fault("must be an object");
    }

    // An empty string means no fault so far, so a fault message must never be empty; Fault ensures
    // that by adding the location.
    bool ok() const { return error_.empty(); }

    // Called right after construction, ahead of the reads, so a misspelt key is reported by its
    // own name and not as a missing member. The ok() test also keeps the loop off values that are
    // not objects, for which key() is not available.
    void Only(std::initializer_list<const char*> keys) {
        if (!ok()) return;
        for (auto it = o_.begin(); it != o_.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) return Fault("unknown member '" + it.key() + "'");
        }
    }
    // As in the other typed reads, an absent optional member leaves `out` untouched, so the
    // default already in the target struct stays. A member that is present with the wrong type,
    // null included, is a fault.
    void String(const char* key, std::string& out, bool required = false) {
        if (const json* v = Find(key, required)) {
            if (!v->is_string()) return Fault(std::string("'") + key + "' must be a string");
            out = v->get<std::string>();
        }
    }
    void Number(const char* key, float& out) {
        if (const json* v = Find(key, false)) {
            // Whole numbers are accepted too: "length": 2 reads as 2.0f.
            if (!v->is_number()) return Fault(std::string("'") + key + "' must be a number");
            out = v->get<float>();
        }
    }
    void Integer(const char* key, int& out) {
        if (const json* v = Find(key, false)) {
            // A number written with a fraction part is refused even when it is whole: 3 passes,
            // 3.0 does not.
            if (!v->is_number_integer()) return Fault(std::string("'") + key + "' must be an integer");
            out = v->get<int>();
        }
    }
    void Bool(const char* key, bool& out) {
        if (const json* v = Find(key, false)) {
            if (!v->is_boolean()) return Fault(std::string("'") + key + "' must be true or false");
            out = v->get<bool>();
        }
    }
    // Null means either an absent member or a fault, and callers skip their loop in both cases.
    // The pointer refers into the parsed document, so it is valid only while that lives.
    const json* Array(const char* key) {
        const json* v = Find(key, false);
        if (v && !v->is_array()) {
            Fault(std::string("'") + key + "' must be an array");
            return nullptr;
        }
        return v;
    }
    // Returns the member without a type check, for a caller that must first decide which type to
    // expect.
    const json* Raw(const char* key) { return Find(key, false); }
    void Fault(const std::string& message) {
        // Only the first message is kept. With the location in front it reads like
        // "layers[0].states[2]: 'name' is missing".
        if (ok()) error_ = where_ + ": " + message;
    }
    const std::string& where() const { return where_; }

private:
    // The single gate for member reads: after a fault it returns null, so the remaining reads do
    // nothing and callers need no test between them.
    const json* Find(const char* key, bool required) {
        if (!ok() || !o_.is_object()) return nullptr;
        auto it = o_.find(key);
        if (it == o_.end()) {
            if (required) Fault(std::string("'") + key + "' is missing");
            return nullptr;
        }
        return &*it;
    }

    const json& o_;
    std::string where_;
    std::string& error_;
};

// Matches the exact spelling, so "bool" is refused. On false `out` is unchanged, and the caller
// reports the text.
bool ParseType(const std::string& text, AnimatorControllerParameterType& out) {
    using T = AnimatorControllerParameterType;
    if (text == "Float")
        out = T::Float;
    else if (text == "Int")
        out = T::Int;
    else if (text == "Bool")
        out = T::Bool;
    else if (text == "Trigger")
        out = T::Trigger;
    else
        return false;
    return true;
}

bool ParseMode(const std::string& text, AnimatorConditionMode& out) {
    using M = AnimatorConditionMode;
    if (text == "If")
        out = M::If;
    else if (text == "IfNot")
        out = M::IfNot;
    else if (text == "Greater")
        out = M::Greater;
    else if (text == "Less")
        out = M::Less;
    else if (text == "Equals")
        out = M::Equals;
    else if (text == "NotEqual")
        out = M::NotEqual;
    else
        return false;
    return true;
}

// Reads one entry of "parameters" and appends it only if it had no fault. Duplicate names are left
// to Validate.
void ReadParameter(const json& j, size_t index, AnimatorController& c, std::string& error) {
    Reader r(j, "parameters[" + std::to_string(index) + "]", error);
    r.Only({"name", "type", "default"});
    AnimatorControllerParameter p;
    std::string type;
    r.String("name", p.name, true);
    r.String("type", type, true);
    if (r.ok() && !ParseType(type, p.type)) r.Fault("unknown type '" + type + "'");
    // Runs after the type has been parsed, because the type decides how "default" is read: 3 suits
    // Int and Float but faults for Bool. For a trigger the mere presence of the member is a fault.
    if (const json* d = r.Raw("default"); d && r.ok()) {
        using T = AnimatorControllerParameterType;
        if (p.type == T::Bool)
            r.Bool("default", p.defaultBool);
        else if (p.type == T::Int)
            r.Integer("default", p.defaultInt);
        else if (p.type == T::Float)
            r.Number("default", p.defaultFloat);
        else
            r.Fault("a trigger has no default");
    }
    if (r.ok()) c.parameters.push_back(std::move(p));
}

// Fills a local state and moves it into the layer at the end, so a faulty entry is never added.
// Ranges, such as a length above 0, are left to Validate.
void ReadState(const json& j, const std::string& where, AnimatorControllerLayer& layer, std::string& error) {
    Reader r(j, where, error);
    r.Only({"name", "length", "loop", "speed", "speedParameter", "clip", "events"});
    AnimatorState s;
    r.String("name", s.name, true);
    // Set before "clip" is read, so a state without that member uses its own name for the clip;
    // "clip": "Wave" would replace it.
    s.motion.name = s.name;
    r.String("clip", s.motion.name);
    r.Number("length", s.motion.length);
    r.Bool("loop", s.motion.loop);
    r.Number("speed", s.speed);
    r.String("speedParameter", s.speedParameter);
    if (const json* events = r.Array("events")) {
        // r.ok() sees faults raised by `er` as well, because both write to the same string.
        for (size_t i = 0; i < events->size() && r.ok(); ++i) {
            Reader er((*events)[i], where + ".events[" + std::to_string(i) + "]", error);
            er.Only({"time", "function", "int", "float", "string"});
            AnimationEvent e;
            er.Number("time", e.time);
            er.String("function", e.functionName, true);
            er.Integer("int", e.intParameter);
            er.Number("float", e.floatParameter);
            er.String("string", e.stringParameter);
            // May append a half-read event after a fault, which has no effect: the whole state is
            // then dropped below.
            s.motion.events.push_back(std::move(e));
        }
    }
    if (r.ok()) layer.states.push_back(std::move(s));
}

// Takes "from" and "to" as plain text without looking them up, so "transitions" may stand before
// "states" in the asset. Validate resolves them once everything is read.
void ReadTransition(const json& j, const std::string& where, AnimatorControllerLayer& layer, std::string& error) {
    Reader r(j, where, error);
    r.Only({"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorStateTransition t;
    r.String("from", t.from, true);
    r.String("to", t.to, true);
    r.Bool("hasExitTime", t.hasExitTime);
    r.Number("exitTime", t.exitTime);
    r.Number("duration", t.duration);
    r.Bool("canTransitionToSelf", t.canTransitionToSelf);
    if (const json* conditions = r.Array("conditions")) {
        for (size_t i = 0; i < conditions->size() && r.ok(); ++i) {
            Reader cr((*conditions)[i], where + ".conditions[" + std::to_string(i) + "]", error);
            cr.Only({"parameter", "mode", "threshold"});
            AnimatorCondition c;
            std::string mode;
            cr.String("parameter", c.parameter, true);
            cr.String("mode", mode, true);
            if (cr.ok() && !ParseMode(mode, c.mode)) cr.Fault("unknown mode '" + mode + "'");
            // Optional for every mode: If and IfNot do not need it, and a comparison without it
            // tests against 0.
            cr.Number("threshold", c.threshold);
            t.conditions.push_back(std::move(c));
        }
    }
    if (r.ok()) layer.transitions.push_back(std::move(t));
}

// Reads the states and transitions into a local layer, passing the path down so that a fault names
// its place, such as "layers[0].transitions[1].conditions[0]".
void ReadLayer(const json& j, size_t index, AnimatorController& c, std::string& error) {
    const std::string where = "layers[" + std::to_string(index) + "]";
    Reader r(j, where, error);
    r.Only({"name", "defaultState", "ikPass", "states", "transitions"});
    AnimatorControllerLayer layer;
    r.String("name", layer.name, true);
    r.String("defaultState", layer.defaultState);
    r.Bool("ikPass", layer.iKPass);
    if (const json* states = r.Array("states"))
        for (size_t i = 0; i < states->size() && r.ok(); ++i)
            ReadState((*states)[i], where + ".states[" + std::to_string(i) + "]", layer, error);
    if (const json* transitions = r.Array("transitions"))
        for (size_t i = 0; i < transitions->size() && r.ok(); ++i)
            ReadTransition((*transitions)[i], where + ".transitions[" + std::to_string(i) + "]", layer, error);
    if (r.ok()) c.layers.push_back(std::move(layer));
}

}  // namespace

// Works in three stages, parse, read and Validate, which share one error string; a text at fault
// in any of them gives null. `errorOut` is optional and written only on failure.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string* errorOut) {
    std::string error;
    auto controller = std::make_shared<AnimatorController>();
    // The final false turns exceptions off: malformed text gives a discarded value, which is
    // tested next. The readers point into `root`, which therefore has to stay alive until reading
    // is done.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
    } else {
        Reader r(root, "controller", error);
        r.Only({"name", "parameters", "layers"});
        r.String("name", controller->name);
        if (const json* params = r.Array("parameters"))
            for (size_t i = 0; i < params->size() && r.ok(); ++i) ReadParameter((*params)[i], i, *controller, error);
        if (const json* layers = r.Array("layers"))
            for (size_t i = 0; i < layers->size() && r.ok(); ++i) ReadLayer((*layers)[i], i, *controller, error);
        // Validate runs only on a completely read controller; otherwise its complaint would
        // replace the reader's more exact message. Its result can be ignored because a failure
        // fills `error`.
        if (error.empty()) controller->Validate(&error);
    }
    if (!error.empty()) {
        // The name is empty here when the text did not parse or the fault came before "name" was
        // read.
        Log::Error("AnimatorController '" + controller->name + "' rejected: " + error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    return controller;
}

// Returns null both for a missing resource and for a rejected one. The two cases differ only in
// the log, since no error string is passed on.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
    auto text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("AnimatorController '" + resourcePath + "' not found");
        return nullptr;
    }
    auto controller = FromJson(*text);
    // An unnamed controller takes its path as its name. The null test comes first because FromJson
    // may have rejected the text.
    if (controller && controller->name.empty()) controller->name = resourcePath;
    return controller;
}

}  // namespace engine
