/*
 * Lays out a row by measuring the children, resolving their widths against the inner width, and
 * then placing them from left to right. LayoutNow and PreferredWidth both take their numbers from
 * SizesOf, so they agree on where a child's size comes from. No results are kept between calls; an
 * uncontrolled size is read back from the child's rectangle each time. Offsets are measured right
 * and down from the upper-left corner, and y is negated only when written.
 */
#include "engine/widgets/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/LayoutElement.h"

namespace engine {
namespace {

struct AxisSizes {
    float min = 0;
    float preferred = 0;
    // A weight for sharing leftover room, not a length.
    float flexible = 0;
};

struct Child {
    RectTransform* rect;
    Vector2 size;  // as it was before this layout
    AxisSizes width, height;
};

// A disabled element counts as absent, so its request to be ignored by the layout lapses too.
const LayoutElement* ElementOf(const RectTransform& rect) {
    const LayoutElement* element = rect.GetComponent<LayoutElement>();
    return element && element->IsActiveAndEnabled() ? element : nullptr;
}

AxisSizes SizesOf(const RectTransform& rect, float current, bool horizontal, bool controlled, bool forceExpand) {
    // Equal minimum and preferred sizes leave nothing to shrink.
    if (!controlled) return {current, current, forceExpand ? 1.0f : 0.0f};
    const LayoutElement* element = ElementOf(rect);
    AxisSizes sizes;
    // Negative means unset. A preferred size of 0 is therefore honoured, while -1 falls back to
    // the text's own size.
    const float min = element ? (horizontal ? element->MinWidth() : element->MinHeight()) : -1;
    const float preferred = element ? (horizontal ? element->PreferredWidth() : element->PreferredHeight()) : -1;
    const float flexible = element ? (horizontal ? element->FlexibleWidth() : element->FlexibleHeight()) : -1;
    sizes.min = std::max(0.0f, min);
    if (preferred >= 0) {
        sizes.preferred = preferred;
    } else if (Text* text = rect.GetComponent<Text>()) {
        const Vector2 textSize = text->PreferredSize();
        sizes.preferred = horizontal ? textSize.x : textSize.y;
    }
    // Keeps preferred at or above the minimum, so the shrink range in LayoutNow cannot be
    // negative.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    sizes.flexible = std::max(0.0f, flexible);
    if (forceExpand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

float ColumnFraction(TextAnchor anchor) { return static_cast<float>(AnchorColumn(anchor)) * 0.5f; }
float RowFraction(TextAnchor anchor) { return static_cast<float>(AnchorRow(anchor)) * 0.5f; }

}  // namespace

void HorizontalLayoutGroup::LayoutNow() {
    auto* own = dynamic_cast<RectTransform*>(&GetTransform());
    if (!own) return;
    std::vector<Child> children;
    for (SceneObject* object : Owner().Children()) {
        if (!object->ActiveInHierarchy()) continue;
        auto* rect = dynamic_cast<RectTransform*>(&object->GetTransform());
        if (!rect) continue;
        if (const LayoutElement* element = ElementOf(*rect); element && element->IgnoreLayout()) continue;
        const Vector2 size = rect->Size();
        children.push_back({rect, size, SizesOf(*rect, size.x, true, _childControlWidth, _childForceExpandWidth),
                            SizesOf(*rect, size.y, false, _childControlHeight, _childForceExpandHeight)});
    }
    // Also protects the unsigned size() - 1 below from wrapping round.
    if (children.empty()) return;

    const Vector2 ownSize = own->Size();
    const float innerWidth = ownSize.x - _padding.Horizontal();
    const float innerHeight = ownSize.y - _padding.Vertical();
    const float spacingTotal = _spacing * static_cast<float>(children.size() - 1);
    float totalMin = spacingTotal, totalPreferred = spacingTotal, totalFlexible = 0;
    for (const Child& child : children) {
        totalMin += child.width.min;
        totalPreferred += child.width.preferred;
        totalFlexible += child.width.flexible;
    }
    const float leftover = innerWidth - totalPreferred;

    std::vector<float> widths, slots;
    for (const Child& child : children) {
        float width = child.width.preferred;
        float slot = width;
        if (_childControlWidth) {
            if (leftover < 0) {
                const float range = totalPreferred - totalMin;
                // Two children of minimum 50 and preferred 100 with spacing 10 need 110 to 210. An
                // inner width of 160 gives t = 0.5 and 75 each, which fills it exactly. Below the
                // total minimum t stays 0 and the row overflows.
                const float t = range > 0 ? Mathf::Clamp01((innerWidth - totalMin) / range) : 0.0f;
                width = Mathf::Lerp(child.width.min, child.width.preferred, t);
            } else if (totalFlexible > 0) {
                // A leftover of 90 shared by weights 1 and 2 adds 30 and 60.
                width += leftover * child.width.flexible / totalFlexible;
            }
            slot = width;
        } else if (leftover > 0 && totalFlexible > 0) {
            // Only the slot grows; the child keeps its width and is aligned inside the slot later.
            slot += leftover * child.width.flexible / totalFlexible;
        }
        widths.push_back(width);
        slots.push_back(slot);
    }
    float used = spacingTotal;
    for (float slot : slots) used += slot;

    const float alignX = ColumnFraction(_childAlignment);
    const float alignY = RowFraction(_childAlignment);
    // When flexible children took the leftover, used equals the inner width and the alignment
    // shifts nothing. An overflowing row gives a negative shift, so a centred one spills out on
    // both sides.
    float x = _padding.left + (innerWidth - used) * alignX;
    for (size_t i = 0; i < children.size(); ++i) {
        const Child& child = children[i];
        float height = child.size.y;
        if (_childControlHeight) {
            const AxisSizes& h = child.height;
            // A flexible child fills the inner height and others are capped by it, but the minimum
            // wins over both.
            height = std::max(h.min, h.flexible > 0 ? innerHeight : std::min(innerHeight, h.preferred));
        }
        const float width = widths[i];
        const float left = x + (slots[i] - width) * alignX;
        const float top = _padding.top + (innerHeight - height) * alignY;
        RectTransform& rect = *child.rect;
        // Only the position uses this centre; the rectangle keeps its real pivot. A child 100 wide
        // with left 0 is positioned at 50, so a real pivot of 0 puts its left edge at 50 and a
        // pivot of 1 puts it at -50.
        const Vector2 pivot = _childPivotsMove ? Vector2{0.5f, 0.5f} : rect.Pivot();
        // With both anchors on one point, the size delta is the child's actual size.
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({0, 1});
        rect.SetSizeDelta({width, height});
        // With top 10, height 40 and pivot y 0.5, y is -(10 + 20) = -30, which puts the upper edge
        // at -10.
        rect.SetAnchoredPosition({left + pivot.x * width, -(top + (1 - pivot.y) * height)});
        x += slots[i] + _spacing;
    }
}

float HorizontalLayoutGroup::PreferredWidth() const {
    float width = _padding.Horizontal();
    size_t count = 0;
    for (SceneObject* object : Owner().Children()) {
        if (!object->ActiveInHierarchy()) continue;
        auto* rect = dynamic_cast<RectTransform*>(&object->GetTransform());
        if (!rect) continue;
        if (const LayoutElement* element = ElementOf(*rect); element && element->IgnoreLayout()) continue;
        // Force-expand affects only the flexible weight, which is not used here, so false is
        // enough.
        width += SizesOf(*rect, rect->Size().x, true, _childControlWidth, false).preferred;
        ++count;
    }
    if (count > 1) width += _spacing * static_cast<float>(count - 1);
    return width;
}

void HorizontalLayoutGroup::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_spacing", _spacing);
    visitor.Field("_padding", _padding);
    visitor.Field("_childAlignment", _childAlignment);
    visitor.Field("_childForceExpandWidth", _childForceExpandWidth);
    visitor.Field("_childForceExpandHeight", _childForceExpandHeight);
    visitor.Field("_childControlWidth", _childControlWidth);
    visitor.Field("_childControlHeight", _childControlHeight);
    visitor.Field("_childPivotsMove", _childPivotsMove);
}

}  // namespace engine
