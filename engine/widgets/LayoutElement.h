#pragma once
// The sizes a layout group gives its object on the axes the group controls, in canvas units: at
// least the minimum, the preferred size when there is room, and a share of the space left over in
// proportion to the flexible size. A negative value leaves the size unset. _ignoreLayout takes the
// object out of its group's layout.
#include "engine/core/Behaviour.h"

namespace engine {

class LayoutElement : public Behaviour {
public:
    float MinWidth() const { return _minWidth; }
    float MinHeight() const { return _minHeight; }
    float PreferredWidth() const { return _preferredWidth; }
    float PreferredHeight() const { return _preferredHeight; }
    float FlexibleWidth() const { return _flexibleWidth; }
    float FlexibleHeight() const { return _flexibleHeight; }
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetMinSize(float width, float height) {
        _minWidth = width;
        _minHeight = height;
    }
    void SetPreferredSize(float width, float height) {
        _preferredWidth = width;
        _preferredHeight = height;
    }
    void SetFlexibleSize(float width, float height) {
        _flexibleWidth = width;
        _flexibleHeight = height;
    }
    void SetIgnoreLayout(bool value) { _ignoreLayout = value; }

    void Fields(FieldVisitor& visitor) override;

private:
    float _minWidth = -1;
    float _minHeight = -1;
    float _preferredWidth = -1;
    float _preferredHeight = -1;
    float _flexibleWidth = -1;
    float _flexibleHeight = -1;
    bool _ignoreLayout = false;
};

}  // namespace engine
