#pragma once
// The answer card: a Dragable whose x offset is a drag position from -100 (left limit) to 100 (right).
// A release at or beyond SelectOptionThreshold chooses that side (OnOptionSelect, DilemmaUI::SubmitAnswer),
// a shorter one springs back in 0.5 s of game time. One card at a time; a second destroys its object.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/screens/Dragable.h"

namespace Crossway::UI {

class DilemmaSelectionDrag : public Dragable {
public:
    using SelectOption = engine::Event<bool>;  // true = left
    static constexpr double MOVE_DURATION = 0.5;  // game seconds

    // Authored. Margin between the card's travel and each side of ParentRect; must stay below half
    // of ParentRect's width. MinY and MaxY (authored on the base) bound its vertical travel.
    int BorderDistance = 0;
    static engine::Ref<DilemmaSelectionDrag> Instance;
    engine::Ref<engine::RectTransform> SelfRect;
    // Authored. The area across which the card travels.
    engine::Ref<engine::RectTransform> ParentRect;
    // Authored. Drag position (percent of the full travel) from which a release chooses a side.
    int SelectOptionThreshold = 0;
    engine::Vector3 StartPos;
    // Raised with the chosen side (true = left) before the answer is submitted.
    static SelectOption OnOptionSelect;

    // 0 without a card (or with no travel); else 100 * local x / MaxX.
    static float GetDragPosition();
    // 0 without a card; else local y - StartPos.y.
    static float GetRelativeYPos();
    // Whether a release now would choose that side, strictly beyond the threshold; false without a card.
    static bool AnswerIsActive(bool leftSide);

    void OnEndDrag(engine::PointerEventData& eventData) override;
    // Slides to pos (local) over 0.5 s of game time; a new drag stops it where it is.
    engine::Routine MoveToPosition(engine::Vector3 pos);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Crossway::UI
