/*
 * Places a group's children in one downward pass, keeping a running top edge that starts at the
 * top padding and grows by each placed child's height plus the spacing. Fields passes the settings
 * that this pass reads to a visitor.
 */
#include "engine/widgets/VerticalLayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/LayoutElement.h"

namespace engine {

void VerticalLayoutGroup::LayoutNow() {
    auto* own = dynamic_cast<RectTransform*>(&GetTransform());
    if (!own) return;
    const float innerWidth = own->Size().x - _padding.Horizontal();
    // Half the column number is the share of spare width left of the child: columns 0, 1 and 2
    // give 0, 0.5 and 1.
    const float alignX = static_cast<float>(AnchorColumn(_childAlignment)) * 0.5f;
    float top = _padding.top;
    for (SceneObject* object : Owner().Children()) {
        if (!object->ActiveInHierarchy()) continue;
        auto* rect = dynamic_cast<RectTransform*>(&object->GetTransform());
        if (!rect) continue;
        const LayoutElement* element = rect->GetComponent<LayoutElement>();
        // A disabled LayoutElement exempts nothing: its child is still placed.
        if (element && element->IsActiveAndEnabled() && element->IgnoreLayout()) continue;
        const Vector2 size = rect->Size();
        const float width = _childControlWidth ? innerWidth : size.x;
        const float left = _padding.left + (innerWidth - width) * alignX;
        const Vector2 pivot = rect->Pivot();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetSizeDelta({width, size.y});
        // Offsets run down from the top-left anchor, hence the minus; with top 10, height 40 and
        // pivot.y 0.5, y is -30.
        rect->SetAnchoredPosition({left + pivot.x * width, -(top + (1 - pivot.y) * size.y)});
        top += size.y + _spacing;
    }
}

void VerticalLayoutGroup::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_spacing", _spacing);
    visitor.Field("_padding", _padding);
    visitor.Field("_childAlignment", _childAlignment);
    visitor.Field("_childControlWidth", _childControlWidth);
}

}  // namespace engine
