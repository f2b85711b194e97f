#pragma once
// An answer option whose local position and scale follow the answer card: Update reads the card's drag
// position and applies it (SetPosition) when it or the card's height has changed since last applied;
// nothing while disabled. The rest pose is read at Start: author the element at its shown pose.
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

namespace Crossway::UI {

class ScalesOnDilemmaDrag : public engine::Behaviour {
public:
    static constexpr double REMOVE_DURATION = 0.5;  // game seconds

    engine::Ref<engine::RectTransform> SelfRect;
    // Authored. Offsets from the rest pose reached at full drag to the left / right.
    engine::Vector3 MaxLeftPos;
    engine::Vector3 MaxRightPos;
    engine::Vector3 MaxLeftScale;
    engine::Vector3 MaxRightScale;
    // Authored. Shrink to nothing when the left / right answer is chosen by the card.
    bool RemoveOnLeftSelect = false;
    bool RemoveOnRightSelect = false;
    // Authored. Shapes the interpolation; evaluated on |x| / 100.
    engine::AnimationCurve Curve = engine::AnimationCurve::DefaultEaseInOut();
    // The rest pose, read when the element starts.
    engine::Vector3 BasePosition;
    engine::Vector3 BaseScale{1, 1, 1};
    // Authored. Follow the card's vertical offset from its rest position.
    bool YPositionRelativeToSelectionDrag = false;
    // Shrinking after a choice; while set SetPosition does nothing. Cleared when enabled.
    bool FadingAway = false;

    // x on the drag-position scale (-100..100; beyond is held at the full pose).
    void SetPosition(float x);
    engine::Routine RemoveOnOptionSelect(bool left);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    float fedPosition_ = std::numeric_limits<float>::quiet_NaN();
    float fedRelativeY_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace Crossway::UI
