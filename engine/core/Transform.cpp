/*
 * Converts between local values and world space by walking up the parent chain on each call. No
 * world matrix is stored, so a moved parent shows at once and the cost grows with depth. Points go
 * through an affine map composed from the root down, while rotation is summed and scale multiplied
 * level by level. The world setters work backwards: they express the value in the parent's space
 * and keep the result as the local value.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty) plus a depth offset.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;

    // Scales first, then rotates, then moves. With position (5, 0), 90 degrees and scale (2, 1),
    // the local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    static Affine Local(const Vector3& position, float degrees, const Vector3& scale) {
        const double radians = degrees * 3.14159265358979323846 / 180.0;
        const double cs = std::cos(radians), sn = std::sin(radians);
        Affine m;
        m.a = cs * scale.x;
        m.b = sn * scale.x;
        m.c = -sn * scale.y;
        m.d = cs * scale.y;
        m.tx = position.x;
        m.ty = position.y;
        m.tz = position.z;
        m.sz = scale.z;
        return m;
    }

    // The inner map is applied first, so the order matters: the parent is the left side and the
    // child the argument.
    Affine Then(const Affine& inner) const {  // this * inner
        Affine m;
        m.a = a * inner.a + c * inner.b;
        m.b = b * inner.a + d * inner.b;
        m.c = a * inner.c + c * inner.d;
        m.d = b * inner.c + d * inner.d;
        m.tx = a * inner.tx + c * inner.ty + tx;
        m.ty = b * inner.tx + d * inner.ty + ty;
        m.tz = sz * inner.tz + tz;
        m.sz = sz * inner.sz;
        return m;
    }

    Vector3 Apply(const Vector3& p) const {
        return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty),
                static_cast<float>(sz * p.z + tz)};
    }

    Vector3 ApplyInverse(const Vector3& p) const {
        const double det = a * d - b * c;
        // A scale of 0 on some axis cannot be undone, so the result is the origin on all three
        // axes rather than a division by zero.
        if (std::abs(det) < 1e-12 || std::abs(sz) < 1e-12) return {0, 0, 0};
        const double x = p.x - tx, y = p.y - ty;
        return {static_cast<float>((d * x - c * y) / det), static_cast<float>((-b * x + a * y) / det),
                static_cast<float>((p.z - tz) / sz)};
    }
};

Affine LocalToWorld(const Transform& transform) {
    Affine local = Affine::Local(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    const Transform* parent = transform.Parent();
    return parent ? LocalToWorld(*parent).Then(local) : local;
}

}  // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = Owner().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
}

float Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() + localRotation_ : localRotation_;
}

// With a parent at 30 degrees, asking for 90 stores 60. Angles are not wrapped into 0 to 360.
void Transform::SetRotation(float degrees) {
    const Transform* parent = Parent();
    localRotation_ = parent ? degrees - parent->Rotation() : degrees;
}

// Multiplies axis by axis: a child turned by 90 degrees under a parent scaled (2, 1, 1) still
// reports 2 for x, although its x axis lies along the parent's y.
Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    if (!parent) return localScale_;
    const Vector3 p = parent->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return LocalToWorld(*this).Apply(local); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return LocalToWorld(*this).ApplyInverse(world);
}

// Applies the summed rotation only; position and scale are left out, so the length is kept.
Vector3 Transform::TransformDirection(const Vector3& local) const {
    const double radians = Rotation() * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(radians), sn = std::sin(radians);
    return {static_cast<float>(cs * local.x - sn * local.y), static_cast<float>(sn * local.x + cs * local.y), local.z};
}

void Transform::CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

}  // namespace engine
