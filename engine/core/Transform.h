#pragma once
// Where an object is: position (world units; z orders nothing, it is kept for callers that want
// depth), rotation in degrees about the depth axis and scale, each relative to the parent object.
// Every scene object has exactly one; it cannot be destroyed on its own.
#include "engine/core/Component.h"
#include "engine/core/SceneChanges.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position) { SceneChanges::Assign(localPosition_, position); }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { SceneChanges::Assign(localRotation_, degrees); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale) { SceneChanges::Assign(localScale_, scale); }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    float Rotation() const;
    void SetRotation(float degrees);
    // The scale as the world sees it, ignoring rotation between levels.
    Vector3 LossyScale() const;

    // The parent's transform, or nullptr for a root object.
    Transform* Parent() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;

    // Copies the local values of another transform (used when a transform is replaced by a subclass).
    virtual void CopyLocalFrom(const Transform& other);

private:
    Vector3 localPosition_{0, 0, 0};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
