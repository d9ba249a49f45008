#pragma once
// A component that writes every callback it receives into a shared journal, so tests can compare orders.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "tests/support/Journal.h"

class Recorder : public engine::Component {
public:
    // Not owned, and may stay null to record nothing. It must outlive the component, because
    // teardown callbacks write to it too.
    Journal* journal = nullptr;
    std::string id = "r";
    bool destroySelfInAwake = false;
    void Note(const char* what) {
        if (journal) journal->lines.push_back(id + "." + what);
    }
    void Awake() override {
        Note("Awake");
        // Destroys after the note is written, so the journal still shows that Awake ran.
        if (destroySelfInAwake) engine::Destroy(gameObject());
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};
