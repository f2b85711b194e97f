#pragma once
// Places its active children left to right inside its rectangle less _padding, _spacing apart,
// every frame in LateUpdate (or at once with LayoutNow). Children are anchored to the group's
// top-left corner.
//
// Widths: on a controlled axis (_childControlWidth) a child gets its LayoutElement's sizes (or,
// for a Text without one, its preferred size): its preferred width when the row fits, shrunk
// towards its minimum when it does not, and a share of the room left over by flexible width;
// _childForceExpandWidth makes every child at least 1 flexible. On an axis it does not control,
// a child keeps its size, and force-expand only spreads the slots. Leftover room that no child
// takes places the row by _childAlignment. Heights alike with the Height fields: a child is
// stretched to the inner height when it is flexible, else given its preferred height, and placed
// in the inner height by _childAlignment.
//
// Each child is placed whatever its pivot, unless _childPivotsMove: then a child is placed as if
// its pivot were its centre, so moving a pivot by 1 moves the child by its own size (a row of
// pages slides by their pivots).
#include "engine/core/Behaviour.h"
#include "engine/ui/TextAnchor.h"
#include "engine/widgets/RectOffset.h"

namespace engine {

class RectTransform;

class HorizontalLayoutGroup : public Behaviour {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { _padding = padding; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpand(bool width, bool height) {
        _childForceExpandWidth = width;
        _childForceExpandHeight = height;
    }
    bool ChildControlWidth() const { return _childControlWidth; }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControl(bool width, bool height) {
        _childControlWidth = width;
        _childControlHeight = height;
    }

    bool ChildPivotsMove() const { return _childPivotsMove; }
    void SetChildPivotsMove(bool moves) { _childPivotsMove = moves; }

    // Lays the children out now.
    void LayoutNow();
    // The width the row needs at the children's preferred sizes, padding included.
    float PreferredWidth() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    void LateUpdate() override { LayoutNow(); }

private:
    float _spacing = 0;
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childPivotsMove = false;
};

}  // namespace engine
