#include "engine/data/PersistentCall.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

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

void PersistentCall::Invoke(const MessageArgument& eventValue) const {
    if (!target) {
        throw MissingReferenceError("the call to \"" + method + "\" has no target object (set \"target\" to an object path)");
    }
    const TypeRegistry& registry = TypeRegistry::Instance();
    const MethodTable& methods = registry.Methods();
    std::vector<std::string> known;
    for (const auto& owned : target->Components()) {
        Component& candidate = *owned;
        if (!component.empty() && registry.NameOf(typeid(candidate)) != component) continue;
        if (!methods.Has(candidate, method)) {
            for (std::string& name : methods.NamesFor(candidate)) known.push_back(std::move(name));
            continue;
        }
        MessageArgument argument;
        if (dynamic) {
            argument = eventValue;
        } else {
            switch (methods.KindOf(candidate, method)) {
                case MethodTable::ArgumentKind::None: break;
                case MethodTable::ArgumentKind::Bool: argument = boolValue; break;
                case MethodTable::ArgumentKind::Int: argument = intValue; break;
                case MethodTable::ArgumentKind::Float: argument = floatValue; break;
                case MethodTable::ArgumentKind::String: argument = stringValue; break;
            }
        }
        try {
            methods.Invoke(candidate, method, argument);
        } catch (const ArgumentError& error) {
            throw ArgumentError(std::string(error.what()) + " (call on '" + target->Path() + "')");
        }
        return;
    }
    const std::string where = component.empty() ? "no component of '" + target->Path() + "'"
                                                : "no " + component + " on '" + target->Path() + "'";
    std::sort(known.begin(), known.end());
    known.erase(std::unique(known.begin(), known.end()), known.end());
    throw KeyNotFoundError(where + " has a method \"" + method + "\"" + DidYouMean(method, known));
}

void InvokeAll(const std::vector<PersistentCall>& calls, const MessageArgument& eventValue) {
    for (const PersistentCall& call : calls) call.Invoke(eventValue);
}

}  // namespace engine
