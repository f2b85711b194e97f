/*
 * Sends in two passes, first gathering the enabled behaviours that have the method and then
 * calling them, so a method that adds or removes components cannot upset the walk over the
 * component list.
 */
#include "engine/data/SendMessage.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

int SendMessage(SceneObject& object, std::string_view method, const MessageArgument& argument) {
    const MethodTable& methods = TypeRegistry::Instance().Methods();
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& component : object.Components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (behaviour && behaviour->Enabled() && methods.Has(*behaviour, method)) receivers.emplace_back(behaviour);
    }
    int called = 0;
    // Enabled is tested again because an earlier receiver may have switched this one off.
    for (const Ref<Behaviour>& receiver : receivers) {
        // A method may destroy its neighbours; those are skipped.
        if (!receiver || !receiver->Enabled()) continue;
        if (methods.Invoke(*receiver, method, argument)) ++called;
    }
    return called;
}

}  // namespace engine
