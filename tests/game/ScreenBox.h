#pragma once
// A UI object's rectangle in screen pixels, for the template tests' layout checks: boxes that
// share less than half a pixel do not overlap.
#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace gametest {

struct ScreenBox {
    float left, bottom, right, top;
    std::string name;
};

inline ScreenBox BoxOf(const engine::SceneObject& object) {
    const auto corners = dynamic_cast<const engine::RectTransform&>(object.GetTransform()).ScreenCorners();
    return {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
            std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y), object.Path()};
}

inline bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.left < b.right - 0.5f && b.left < a.right - 0.5f && a.bottom < b.top - 0.5f && b.bottom < a.top - 0.5f;
}

}  // namespace gametest
