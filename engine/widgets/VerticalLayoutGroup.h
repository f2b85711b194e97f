#pragma once
// Stacks its active children top to bottom inside its rectangle less _padding, _spacing apart,
// every frame in LateUpdate (or at once with LayoutNow). Children are anchored to the group's
// top-left corner and keep their own heights; with _childControlWidth each child spans the inner
// width, otherwise it keeps its width and sits across the inner width by _childAlignment. A child
// is placed whatever its pivot. Children whose LayoutElement ignores layout are left alone.
#include "engine/core/Behaviour.h"
#include "engine/ui/TextAnchor.h"
#include "engine/widgets/RectOffset.h"

namespace engine {

class VerticalLayoutGroup : public Behaviour {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { _padding = padding; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool controls) { _childControlWidth = controls; }

    // Lays the children out now.
    void LayoutNow();

    void Fields(FieldVisitor& visitor) override;

protected:
    void LateUpdate() override { LayoutNow(); }

private:
    float _spacing = 0;
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childControlWidth = true;
};

}  // namespace engine
