/*
 * Reduces the viewport and each lit place to axis-aligned boxes in screen space and compares the
 * centre of each place's box with the viewport's edges. The four results are gathered over the
 * whole list before an arrow is switched, so one place cannot turn off an arrow that another
 * needs. No result is kept between frames, so panning, resizing and places going dark need no
 * notification.
 */
#include "game/screens/OffscreenPlaceHints.h"

#include <algorithm>

#include "engine/data/FieldVisitor.h"
#include "engine/widgets/Button.h"
#include "game/screens/LocationIcon.h"

namespace Crossway::UI {
namespace {

struct ScreenBox {
    engine::Vector2 min, max;
};

// Grows from the first corner over all of them, so the result does not depend on corner order and
// also holds for a rotated rectangle.
ScreenBox BoxOf(const engine::RectTransform& rect) {
    const auto corners = rect.ScreenCorners();
    ScreenBox box{corners[0], corners[0]};
    for (const engine::Vector2& corner : corners) {
        box.min = {std::min(box.min.x, corner.x), std::min(box.min.y, corner.y)};
        box.max = {std::max(box.max.x, corner.x), std::max(box.max.y, corner.y)};
    }
    return box;
}

bool Lit(const LocationIcon& place) {
    const engine::Button* button = place.IconButton.Get();
    return button && button->Interactable() && place.Owner().ActiveInHierarchy();
}

// Runs every frame, so SetActive is called only on a real change; an unset arrow is skipped.
void Show(const engine::Ref<engine::SceneObject>& arrow, bool shown) {
    if (engine::SceneObject* object = arrow.Get(); object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

void OffscreenPlaceHints::LateUpdate() {
    const engine::RectTransform* viewport = Viewport.Get();
    if (!viewport) return;
    const ScreenBox view = BoxOf(*viewport);
    bool left = false, right = false, up = false, down = false;
    for (const engine::Ref<LocationIcon>& ref : Places) {
        const LocationIcon* place = ref.Get();
        if (!place || !Lit(*place)) continue;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&place->GetTransform());
        if (!rect) continue;
        const ScreenBox box = BoxOf(*rect);
        // The centre decides: in a view from x 0 to 800, a place spanning 780 to 860 has its
        // centre at 820 and turns the right arrow on although part of it still shows.
        const engine::Vector2 centre = (box.min + box.max) * 0.5f;
        left = left || centre.x < view.min.x;
        right = right || centre.x > view.max.x;
        // Screen y grows upwards here, so a centre under the view's minimum is below it.
        down = down || centre.y < view.min.y;
        up = up || centre.y > view.max.y;
    }
    Show(LeftArrow, left);
    Show(RightArrow, right);
    Show(UpArrow, up);
    Show(DownArrow, down);
}

void OffscreenPlaceHints::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("Viewport", Viewport);
    visitor.Field("Places", Places);
    visitor.Field("LeftArrow", LeftArrow);
    visitor.Field("RightArrow", RightArrow);
    visitor.Field("UpArrow", UpArrow);
    visitor.Field("DownArrow", DownArrow);
}

}  // namespace Crossway::UI
