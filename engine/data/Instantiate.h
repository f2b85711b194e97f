#pragma once
// New object trees at run time, as the last child of parent or (parent null) a root of the active
// scene. The copy is built inactive and gets its authored / copied active flag only once every
// field and reference is set, so its Awake and OnEnable see complete data. Returns the new root.
#include "engine/core/SceneObject.h"
#include "engine/data/SceneTemplate.h"
#include "engine/data/TemplateRef.h"

namespace engine {

// Builds the template exactly as a template instance in a scene file is built; its references
// stay inside the new instance. Problems in its content are logged (a validated pack has none).
SceneObject& Instantiate(const SceneTemplate& source, SceneObject* parent = nullptr);
// Throws ArgumentError when the reference is not set.
SceneObject& Instantiate(const TemplateRef& source, SceneObject* parent = nullptr);

// Copies a live tree: names, tags, active flags, transforms and every component's declared
// fields. References into the source tree point at the matching objects of the copy; references
// outside it keep their targets. Throws InvalidOperationError, before making anything, when a
// component's type is not registered with the TypeRegistry.
SceneObject& Instantiate(SceneObject& source, SceneObject* parent = nullptr);

}  // namespace engine
