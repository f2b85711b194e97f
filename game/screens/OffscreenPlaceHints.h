#pragma once
// Arrows at the edges of the map's view that point to lit places the view does not show, so a
// player on a small window or a panned map knows to drag it. Checked after every frame's updates;
// an arrow shows while at least one lit place lies past its edge. A place is lit while its button
// takes taps. The arrows should take no raycasts, so drags reach the map beneath them.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Crossway::UI {

class LocationIcon;

class OffscreenPlaceHints : public engine::Behaviour {
public:
    // The part of the screen the player sees the village through (below the top bar, above the board).
    engine::Ref<engine::RectTransform> Viewport;
    std::vector<engine::Ref<LocationIcon>> Places;
    // Each optional.
    engine::Ref<engine::SceneObject> LeftArrow;
    engine::Ref<engine::SceneObject> RightArrow;
    engine::Ref<engine::SceneObject> UpArrow;
    engine::Ref<engine::SceneObject> DownArrow;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void LateUpdate() override;
};

}  // namespace Crossway::UI
