/*
 * Gives plain transforms and UI rectangles the same position calls, telling them apart by a cast.
 * For a rectangle, world x and y are the screen pixels of its local point 0, 0, and local x and y
 * are its anchored position; z comes from the transform. SetWorld turns a distance in pixels into
 * an anchored shift through the parent's map.
 */
#include "game/anim/UiPosition.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMatrix.h"

namespace {

// The map from the space a rectangle's anchored position lives in to screen pixels.
engine::UiMatrix ParentToScreen(const engine::RectTransform& rect) {
    const engine::SceneObject* parent = rect.Owner().Parent();
    if (parent) {
        if (const auto* parentRect = dynamic_cast<const engine::RectTransform*>(&parent->GetTransform())) {
            return parentRect->LocalToScreenMatrix();
        }
    }
    // Reached without a parent or when the parent is no rectangle: only the canvas scale is left,
    // or 1 without a canvas.
    const engine::Canvas* canvas = rect.GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return engine::UiMatrix::Scaling({scale, scale});
}

}  // namespace

engine::Vector3 UiPosition::World(const engine::Transform& transform) {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform)) {
        const engine::Vector2 pivot = rect->LocalToScreen({0, 0});
        return {pivot.x, pivot.y, transform.Position().z};
    }
    return transform.Position();
}

void UiPosition::SetWorld(engine::Transform& transform, const engine::Vector3& position) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform);
    if (!rect) {
        transform.SetPosition(position);
        return;
    }
    // Writes the depth alone, giving x and y back unchanged. It comes before the returns below, so
    // a canvas or a rectangle whose map has no inverse still takes the new z.
    const engine::Vector3 depth = transform.Position();
    transform.SetPosition({depth.x, depth.y, position.z});
    // A canvas always covers the screen: its own rectangle cannot be moved.
    if (rect->Owner().GetComponent<engine::Canvas>()) return;
    // Only a difference between two points is converted, so the offset is dropped; left in, it
    // would be added to the shift as well.
    engine::UiMatrix linear = ParentToScreen(*rect);
    linear.tx = 0;
    linear.ty = 0;
    const auto inverse = linear.Inverse();
    // A map that flattens an axis, such as a parent scaled to zero, cannot be inverted, so x and y
    // stay.
    if (!inverse) return;
    const engine::Vector2 now = rect->LocalToScreen({0, 0});
    // At a canvas scale of 2, going from pixel x 100 to 140 is 40 pixels, which adds 20 to the
    // anchored x.
    const engine::Vector2 shift = inverse->Apply(engine::Vector2{position.x, position.y} - now);
    rect->SetAnchoredPosition(rect->AnchoredPosition() + shift);
}

engine::Vector3 UiPosition::Local(const engine::Transform& transform) {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform)) {
        const engine::Vector2 anchored = rect->AnchoredPosition();
        return {anchored.x, anchored.y, transform.LocalPosition().z};
    }
    return transform.LocalPosition();
}

void UiPosition::SetLocal(engine::Transform& transform, const engine::Vector3& position) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform)) {
        rect->SetAnchoredPosition({position.x, position.y});
        // Read after the anchored position is set, so that writing the depth does not put back an
        // older x and y.
        const engine::Vector3 local = transform.LocalPosition();
        transform.SetLocalPosition({local.x, local.y, position.z});
        return;
    }
    transform.SetLocalPosition(position);
}
