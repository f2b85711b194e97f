#pragma once
// A call authored in content: a method of a component on a scene object, with its argument.
// Buttons, toggles and other widgets keep lists of them and make them when their event fires:
//   "_onClick": [{"target": "Managers/Game", "method": "StartGame"},
//                {"target": "Canvas/Map", "component": "MapUI", "method": "Open", "string": "Home"}]
// "component" picks among several components with the method; "dynamic": true passes the event's
// own value (the toggle's state, the field's text) instead of the authored one.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ContentReport.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MessageArgument.h"

namespace engine {

class PersistentCall {
public:
    Ref<SceneObject> target;
    std::string component;
    std::string method;
    bool dynamic = false;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;

    // Throws MissingReferenceError without a live target, KeyNotFoundError (with close names) when no
    // component of the target has the method, ArgumentError when the argument does not fit.
    void Invoke(const MessageArgument& eventValue = {}) const;

    // Reports, under path (the call's JSON pointer) in file, what would make a live target refuse
    // the call: an unknown "component", a method no component of the target (or that component)
    // has, and an authored scene name (ArgumentMeaning::SceneName) that is not one of sceneNames
    // (null: not checked). A call without a target is the caller's to report.
    void Check(const std::string& file, const std::string& path, const std::vector<std::string>* sceneNames,
               ContentReport& report) const;

    void Fields(FieldVisitor& visitor);

private:
    // The target's component that takes the call, or nullptr with the names the candidates
    // answer to, sorted and once each.
    Component* Receiver(std::vector<std::string>& known) const;
};

// Makes every call in order; the first failure ends the rest and goes to the caller.
void InvokeAll(const std::vector<PersistentCall>& calls, const MessageArgument& eventValue = {});

}  // namespace engine
