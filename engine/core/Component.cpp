/*
 * Answers through the owner; Path also works without one, while GetTransform needs it.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

std::string Component::Path() const { return owner_ ? owner_->Path() : std::string("<detached>"); }

}  // namespace engine
