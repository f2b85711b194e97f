/*
 * Converts between anchor-based layout and a position local to the parent by adding or subtracting
 * one reference point, which both position methods share so that they stay exact inverses.
 */
#include "game/guide/RectPlacement.h"

#include "engine/core/SceneObject.h"

namespace {

const engine::RectTransform* ParentRect(const engine::RectTransform& rect) {
    const engine::SceneObject* parent = rect.Owner().Parent();
    return parent ? dynamic_cast<const engine::RectTransform*>(&parent->GetTransform()) : nullptr;
}

// Where the anchors put the pivot when the anchored position is zero, in the parent's own space.
engine::Vector2 AnchorReference(const engine::RectTransform& rect) {
    // Without a parent rectangle the reference is zero, so local and anchored positions are the
    // same.
    const engine::RectTransform* parent = ParentRect(rect);
    if (!parent) return {0, 0};
    const engine::UiRect area = parent->Rect();
    const engine::Vector2 low{area.x + rect.AnchorMin().x * area.width, area.y + rect.AnchorMin().y * area.height};
    const engine::Vector2 high{area.x + rect.AnchorMax().x * area.width, area.y + rect.AnchorMax().y * area.height};
    // With a parent from x -400 to 400 and both anchors at 0, the reference is -400, so anchored x
    // 30 is local x -370.
    return low + engine::Vector2::Scale(high - low, rect.Pivot());
}

}  // namespace

engine::Vector2 RectPlacement::LocalPosition(const engine::RectTransform& rect) {
    return rect.AnchoredPosition() + AnchorReference(rect);
}

void RectPlacement::SetLocalPosition(engine::RectTransform& rect, const engine::Vector2& position) {
    rect.SetAnchoredPosition(position - AnchorReference(rect));
}

void RectPlacement::SetHeight(engine::RectTransform& rect, float height) {
    const engine::RectTransform* parent = ParentRect(rect);
    // Stretched anchors already give this much height: for a span of 600, a height of 200 needs a
    // size delta of -400.
    const float span = parent ? (rect.AnchorMax().y - rect.AnchorMin().y) * parent->Rect().height : 0.0f;
    rect.SetSizeDelta({rect.SizeDelta().x, height - span});
}
