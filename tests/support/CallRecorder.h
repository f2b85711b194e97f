#pragma once
// A behaviour that writes each lifecycle call it gets into a shared journal as "<label>.<Callback>",
// so a test can compare the order of calls across behaviours with one list.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine::testsupport {

using Journal = std::vector<std::string>;

class CallRecorder : public Behaviour {
public:
    CallRecorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    // Runs inside Awake, after the entry is written (e.g. a singleton destroying its duplicate).
    std::function<void(CallRecorder&)> onAwake;
    std::function<void(CallRecorder&)> onUpdate;
    // FixedUpdate runs a varying number of times a frame; most tests leave it out of the journal.
    bool recordFixedUpdate = false;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (recordFixedUpdate) Note("FixedUpdate");
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* callback) { journal_.push_back(label_ + "." + callback); }
    Journal& journal_;
    std::string label_;
};

}  // namespace engine::testsupport
