#pragma once
// Calls a method by its registered name (TypeRegistry::RegisterMethod) on every enabled behaviour
// of an object that has one, in component order; returns how many were called. An exception from a
// method goes to the caller and ends the send.
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/data/MessageArgument.h"

namespace engine {

int SendMessage(SceneObject& object, std::string_view method, const MessageArgument& argument = {});

}  // namespace engine
