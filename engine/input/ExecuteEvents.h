#pragma once
// Finds and calls the components of an object that implement an event handler interface. A
// handler counts only while it is usable: an active and enabled behaviour (or a component on an
// active object) whose destroy is not pending. An exception from a handler is logged with its
// object and the remaining handlers still run.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

class ExecuteEvents {
public:
    template <class Handler>
    static std::vector<Handler*> HandlersOn(const SceneObject* object) {
        std::vector<Handler*> found;
        if (!object || !object->ActiveInHierarchy() || object->IsDestroyPending()) return found;
        for (const auto& component : object->Components()) {
            auto* handler = dynamic_cast<Handler*>(component.get());
            if (handler && Usable(*component)) found.push_back(handler);
        }
        return found;
    }

    // The object itself or its nearest parent with a usable handler, or nullptr.
    template <class Handler>
    static SceneObject* FindHandlerObject(SceneObject* object) {
        for (; object; object = object->Parent()) {
            if (!HandlersOn<Handler>(object).empty()) return object;
        }
        return nullptr;
    }

    // Calls call(handler) on each usable handler of the object; false when there was none.
    template <class Handler, class F>
    static bool Execute(SceneObject* object, const char* what, F&& call) {
        const std::vector<Handler*> handlers = HandlersOn<Handler>(object);
        for (Handler* handler : handlers) {
            GuardCallback(dynamic_cast<const Component*>(handler), what, [&] { call(*handler); });
        }
        return !handlers.empty();
    }

    // Execute on the nearest object from this one up that has a handler; returns that object.
    template <class Handler, class F>
    static SceneObject* ExecuteHierarchy(SceneObject* object, const char* what, F&& call) {
        SceneObject* target = FindHandlerObject<Handler>(object);
        if (target) Execute<Handler>(target, what, call);
        return target;
    }

private:
    static bool Usable(const Component& component) {
        if (component.IsDestroyPending() || !component.IsAlive()) return false;
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component)) return behaviour->IsActiveAndEnabled();
        return component.Owner().ActiveInHierarchy();
    }
};

}  // namespace engine
