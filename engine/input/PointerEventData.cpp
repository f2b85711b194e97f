/*
 * Converts the pointer's current position, not where its press began, into rectangle space.
 */
#include "engine/input/PointerEventData.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool PointerEventData::ScreenPointToLocal(const RectTransform& rect, Vector2& local) const {
    return rect.ScreenPointToLocal(position, local);
}

}  // namespace engine
