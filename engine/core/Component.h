#pragma once
// Something attached to exactly one scene object for the object's whole life. Created only
// through SceneObject::AddComponent; destroyed with its object or by engine::Destroy.
#include <string>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;
class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    // The owner's path in its scene ("Canvas/Map/Icon"), for messages.
    std::string Path() const;
    // True from the moment a destroy of it or its object was asked for until it is carried out.
    bool IsDestroyPending() const { return pendingDestroy_; }

    template <class T>
    T* GetComponent() const;

    // The authored fields, base class first (see FieldVisitor).
    virtual void Fields(FieldVisitor& visitor) { (void)visitor; }

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool pendingDestroy_ = false;
};

}  // namespace engine
