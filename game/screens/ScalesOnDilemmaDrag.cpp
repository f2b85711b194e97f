/*
 * Poses an answer option from the drag state that DilemmaSelectionDrag exposes through static
 * calls. Start records the rest pose, and Update polls the card and passes changed values to
 * SetPosition, which works each pose out from the rest pose instead of adding to the current one,
 * so nothing accumulates over a drag. When an answer is chosen, RemoveOnOptionSelect can take over
 * the scale and lock SetPosition out.
 */
#include "game/screens/ScalesOnDilemmaDrag.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "game/anim/UiPosition.h"
#include "game/screens/DilemmaSelectionDrag.h"

namespace Crossway::UI {

void ScalesOnDilemmaDrag::Start() {
    SelfRect.Reset(dynamic_cast<engine::RectTransform*>(&Owner().GetTransform()));
    BasePosition = UiPosition::Local(Owner().GetTransform());
    BaseScale = Owner().GetTransform().LocalScale();
    if (RemoveOnLeftSelect || RemoveOnRightSelect) {
        DilemmaSelectionDrag::OnOptionSelect.AddListener(*this, [this](bool left) {
            // Routines cannot start on an inactive object; a hidden option has nothing to shrink.
            if (Owner().ActiveInHierarchy()) StartRoutine(RemoveOnOptionSelect(left));
        });
    }
}

void ScalesOnDilemmaDrag::OnEnable() {
    FadingAway = false;
    // Re-applies the card's pose on the first frame after being shown again.
    fedPosition_ = std::numeric_limits<float>::quiet_NaN();
    // NaN equals nothing, not even itself, so the comparison in Update cannot match until a real
    // value is stored.
    fedRelativeY_ = std::numeric_limits<float>::quiet_NaN();
}

void ScalesOnDilemmaDrag::Update() {
    const float x = DilemmaSelectionDrag::GetDragPosition();
    const float relativeY = DilemmaSelectionDrag::GetRelativeYPos();
    // Only a change is applied, so a pose given by another animation (an option opening or closing)
    // is not overwritten while the card rests.
    if (x == fedPosition_ && (!YPositionRelativeToSelectionDrag || relativeY == fedRelativeY_)) return;
    fedPosition_ = x;
    fedRelativeY_ = relativeY;
    SetPosition(x);
}

void ScalesOnDilemmaDrag::SetPosition(float x) {
    if (FadingAway) return;
    engine::Vector3 position = BasePosition;
    engine::Vector3 scale = BaseScale;
    // An x of exactly 0 takes neither branch and gives the rest pose.
    if (x > 0) {
        const float t = engine::Mathf::Clamp01(Curve.Evaluate(x / 100.0f));
        position = engine::Vector3::Lerp(BasePosition, BasePosition + MaxRightPos, t);
        scale = engine::Vector3::Lerp(BaseScale, BaseScale + MaxRightScale, t);
    } else if (x < 0) {
        // Dividing by -100 makes the curve's input positive: x = -50 evaluates it at 0.5. The
        // clamp keeps t within 0 to 1 even if the curve overshoots.
        const float t = engine::Mathf::Clamp01(Curve.Evaluate(x / -100.0f));
        position = engine::Vector3::Lerp(BasePosition, BasePosition + MaxLeftPos, t);
        scale = engine::Vector3::Lerp(BaseScale, BaseScale + MaxLeftScale, t);
    }
    Owner().GetTransform().SetLocalScale(scale);
    // Replaces the interpolated y, so the y of MaxLeftPos and MaxRightPos has no effect in this
    // mode.
    if (YPositionRelativeToSelectionDrag) position.y = BasePosition.y + DilemmaSelectionDrag::GetRelativeYPos();
    UiPosition::SetLocal(Owner().GetTransform(), position);
}

engine::Routine ScalesOnDilemmaDrag::RemoveOnOptionSelect(bool left) {
    if (!(left ? RemoveOnLeftSelect : RemoveOnRightSelect)) co_return;
    // Stays set after the shrinking ends, so later card movement does not bring the option back.
    FadingAway = true;
    const double end = engine::Time::GameTime() + REMOVE_DURATION;
    while (engine::Time::GameTime() < end) {
        const auto t = static_cast<float>(1.0 - (end - engine::Time::GameTime()) / REMOVE_DURATION);
        engine::Transform& transform = Owner().GetTransform();
        // Starts from the current scale, not the rest scale, so the steps compound: from scale 1,
        // frames at t 0.2 and 0.4 give 0.8 and then 0.48.
        transform.SetLocalScale(engine::Vector3::Lerp(transform.LocalScale(), engine::Vector3::zero, engine::Mathf::Clamp01(t)));
        co_await engine::NextFrame();
    }
}

// SelfRect and the rest pose are not listed because Start fills them in.
void ScalesOnDilemmaDrag::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("MaxLeftPos", MaxLeftPos);
    visitor.Field("MaxRightPos", MaxRightPos);
    visitor.Field("MaxLeftScale", MaxLeftScale);
    visitor.Field("MaxRightScale", MaxRightScale);
    visitor.Field("RemoveOnLeftSelect", RemoveOnLeftSelect);
    visitor.Field("RemoveOnRightSelect", RemoveOnRightSelect);
    visitor.Field("Curve", Curve);
    visitor.Field("YPositionRelativeToSelectionDrag", YPositionRelativeToSelectionDrag);
}

}  // namespace Crossway::UI
