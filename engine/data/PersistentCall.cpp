/*
 * Makes and checks method calls that content describes by name. Invoke and Check share Receiver,
 * which picks the component that takes the call, so a check finds the same receiver as a call
 * would while the target's components stay the same. Invoke turns a failure into an exception,
 * whereas Check writes it to a ContentReport. Both look up types and methods in the TypeRegistry
 * singleton, so registrations must be done before either runs.
 */
#include "engine/data/PersistentCall.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/JsonText.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

// The strings are the keys authors write in content, so renaming one breaks existing files.
void PersistentCall::Fields(FieldVisitor& visitor) {
    visitor.Field("target", target);
    visitor.Field("component", component);
    visitor.Field("method", method);
    visitor.Field("dynamic", dynamic);
    visitor.Field("bool", boolValue);
    visitor.Field("int", intValue);
    visitor.Field("float", floatValue);
    visitor.Field("string", stringValue);
}

// Dereferences target without a test, so callers must make sure it is set. The first component in
// the target's order that has the method wins.
Component* PersistentCall::Receiver(std::vector<std::string>& known) const {
    const TypeRegistry& registry = TypeRegistry::Instance();
    const MethodTable& methods = registry.Methods();
    for (const auto& owned : target->Components()) {
        Component& candidate = *owned;
        // Compares the registered name of the component's own type, so naming a base type does not
        // select a component of a derived one.
        if (!component.empty() && registry.NameOf(typeid(candidate)) != component) continue;
        if (methods.Has(candidate, method)) return &candidate;
        for (std::string& name : methods.NamesFor(candidate)) known.push_back(std::move(name));
    }
    // std::unique only removes equal neighbours, so the names must be sorted first.
    std::sort(known.begin(), known.end());
    known.erase(std::unique(known.begin(), known.end()), known.end());
    return nullptr;
}

void PersistentCall::Invoke(const MessageArgument& eventValue) const {
    if (!target) {
        throw MissingReferenceError("the call to \"" + method + "\" has no target object (set \"target\" to an object path)");
    }
    std::vector<std::string> known;
    Component* receiver = Receiver(known);
    if (!receiver) {
        const std::string where = component.empty() ? "no component of '" + target->Path() + "'"
                                                    : "no " + component + " on '" + target->Path() + "'";
        throw KeyNotFoundError(where + " has a method \"" + method + "\"" + DidYouMean(method, known));
    }
    const MethodTable& methods = TypeRegistry::Instance().Methods();
    // Stays default-constructed for a method that takes no argument.
    MessageArgument argument;
    if (dynamic) {
        argument = eventValue;
    } else {
        // The method's declared kind, not the content, decides which authored field is used: for
        // an Int method intValue is passed even if only "string" was written, giving 0.
        switch (methods.KindOf(*receiver, method)) {
            case MethodTable::ArgumentKind::None: break;
            case MethodTable::ArgumentKind::Bool: argument = boolValue; break;
            case MethodTable::ArgumentKind::Int: argument = intValue; break;
            case MethodTable::ArgumentKind::Float: argument = floatValue; break;
            case MethodTable::ArgumentKind::String: argument = stringValue; break;
        }
    }
    // Adds the target's path, which the method table is not given; other exceptions pass through
    // unchanged.
    try {
        methods.Invoke(*receiver, method, argument);
    } catch (const ArgumentError& error) {
        throw ArgumentError(std::string(error.what()) + " (call on '" + target->Path() + "')");
    }
}

void PersistentCall::Check(const std::string& file, const std::string& path, const std::vector<std::string>* sceneNames,
                           ContentReport& report) const {
    if (!target) return;
    const TypeRegistry& registry = TypeRegistry::Instance();
    const std::string on = "\"" + target->Path() + "\"";
    // Tested before the method so that a wrong component gives one report and not a second one
    // about its method.
    if (!component.empty()) {
        std::vector<std::string> present;
        for (const auto& owned : target->Components()) present.push_back(registry.NameOf(typeid(*owned)));
        if (std::find(present.begin(), present.end(), component) == present.end()) {
            // The suggestions follow the mistake: a registered type that is absent here is
            // compared with the components on the target, an unregistered one with all registered
            // names.
            const bool known = registry.HasComponent(component);
            report.Add(file, JsonText::Pointer(path, "component"),
                       (known ? on + " has no " + component + " component"
                              : "unknown component type \"" + component + "\"") +
                           DidYouMean(component, known ? present : registry.ComponentNames()));
            return;
        }
    }
    std::vector<std::string> known;
    const Component* receiver = Receiver(known);
    if (!receiver) {
        const std::string where = component.empty() ? on : "the " + component + " of " + on;
        report.Add(file, JsonText::Pointer(path, "method"),
                   method.empty() ? "the call names no method of " + where + " (set \"method\")"
                                  : "no method \"" + method + "\" on " + where + DidYouMean(method, known));
        return;
    }
    const MethodTable& methods = registry.Methods();
    // A dynamic call gets its value only when the event fires, so its authored string is
    // irrelevant and is not checked.
    if (dynamic || !sceneNames || methods.MeaningOf(*receiver, method) != MethodTable::ArgumentMeaning::SceneName) return;
    if (std::find(sceneNames->begin(), sceneNames->end(), stringValue) == sceneNames->end()) {
        report.Add(file, JsonText::Pointer(path, "string"),
                   "\"" + method + "\" takes a scene name, and pack.json lists no scene \"" + stringValue + "\"" +
                       DidYouMean(stringValue, *sceneNames));
    }
}

// Every call is offered the same eventValue, and those that are not dynamic ignore it for their
// authored argument.
void InvokeAll(const std::vector<PersistentCall>& calls, const MessageArgument& eventValue) {
    for (const PersistentCall& call : calls) call.Invoke(eventValue);
}

}  // namespace engine
