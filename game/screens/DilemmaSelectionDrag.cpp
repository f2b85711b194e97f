/*
 * Turns the card's horizontal position into a choice of answer. Start measures the travel and
 * publishes the card in Instance, through which the static queries give its position as a
 * percentage and the active side. OnEndDrag applies the threshold to a released card: below it the
 * card glides back, otherwise it is locked, the choice is announced and submitted, and the card
 * glides to that side. OnEnable puts it back and unlocks it.
 */
#include "game/screens/DilemmaSelectionDrag.h"

#include <cmath>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "game/anim/UiPosition.h"
#include "game/screens/DilemmaUI.h"

namespace Crossway::UI {

engine::Ref<DilemmaSelectionDrag> DilemmaSelectionDrag::Instance;
DilemmaSelectionDrag::SelectOption DilemmaSelectionDrag::OnOptionSelect;

void DilemmaSelectionDrag::Start() {
    // The first card to start stays; a later one destroys its own object and leaves the shared
    // reference alone.
    if (Instance && Instance.Get() != this) {
        engine::World::Current().Destroy(Owner());
        return;
    }
    Instance.Reset(this);
    LookUpDraggingPlane();
    SelfRect.Reset(dynamic_cast<engine::RectTransform*>(&Owner().GetTransform()));
    if (!ParentRect) {
        throw engine::MissingReferenceError("'" + Owner().Path() +
                                            "': DilemmaSelectionDrag needs ParentRect, the area the card travels across");
    }
    // A parent 801 wide and a BorderDistance of 100 give 801 / 2 = 400 in whole numbers, less 100,
    // so x runs from -300 to 300.
    const int a = static_cast<int>(ParentRect->Size().x) / 2 - BorderDistance;
    MinX = -a;
    MaxX = a;
    if (MaxX <= 0) {
        engine::Log::Error("'" + Owner().Path() + "': BorderDistance " + std::to_string(BorderDistance) +
                           " leaves the card no room to travel; it must be less than half the width of ParentRect (" +
                           std::to_string(static_cast<int>(ParentRect->Size().x) / 2) + ")");
    }
    StartPos = UiPosition::Local(Owner().GetTransform());
}

void DilemmaSelectionDrag::OnEnable() {
    // SelfRect is empty until Start has run, and StartPos is not measured before then, so there is
    // nothing to restore.
    if (!Instance || !SelfRect) return;
    UiPosition::SetLocal(Owner().GetTransform(), StartPos);
    Interactable = true;
}

void DilemmaSelectionDrag::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the card that stays.
    if (Instance.Get() == this) Instance.Reset();
}

float DilemmaSelectionDrag::GetDragPosition() {
    DilemmaSelectionDrag* card = Instance.Get();
    // Without travel there is no side to be on (and no divisor).
    if (!card || card->MaxX <= 0) return 0;
    // With MaxX 300, an x of -150 gives -50 and an x of 300 gives 100.
    return 100.0f * UiPosition::Local(card->Owner().GetTransform()).x / static_cast<float>(card->MaxX);
}

float DilemmaSelectionDrag::GetRelativeYPos() {
    DilemmaSelectionDrag* card = Instance.Get();
    if (!card) return 0;
    return UiPosition::Local(card->Owner().GetTransform()).y - card->StartPos.y;
}

bool DilemmaSelectionDrag::AnswerIsActive(bool leftSide) {
    DilemmaSelectionDrag* card = Instance.Get();
    if (!card) return false;
    const float position = GetDragPosition();
    const auto threshold = static_cast<float>(card->SelectOptionThreshold);
    // With a threshold of 30, a position of -50 makes the left side active, and 10 makes neither.
    return leftSide ? position < -threshold : position > threshold;
}

void DilemmaSelectionDrag::OnEndDrag(engine::PointerEventData& eventData) {
    // A drag refused at its beginning (the card no longer interactable) chooses nothing at its end.
    const bool accepted = Dragging;
    Dragable::OnEndDrag(eventData);
    if (!accepted) return;
    const float position = GetDragPosition();
    if (std::abs(position) < static_cast<float>(SelectOptionThreshold)) {
        StartRoutine(MoveToPosition(StartPos));
        return;
    }
    // Set before the listeners run, so the card already refuses drags while they and DilemmaUI
    // respond.
    Interactable = false;
    const bool left = position < 0;
    OnOptionSelect.Invoke(left);
    DilemmaUI::SubmitAnswer(left);
    StartRoutine(MoveToPosition({static_cast<float>(left ? MinX : MaxX), static_cast<float>((MinY + MaxY) / 2), 0}));
}

engine::Routine DilemmaSelectionDrag::MoveToPosition(engine::Vector3 pos) {
    const double end = engine::Time::GameTime() + MOVE_DURATION;
    const engine::Vector3 from = UiPosition::Local(Owner().GetTransform());
    while (!Dragging && engine::Time::GameTime() < end) {
        co_await engine::NextFrame();
        // A drag that began while waiting keeps the card where the pointer put it.
        if (Dragging) break;
        // With a quarter of the time left, t is 0.75. The last frame can fall after end, which
        // gives t above 1; the clamp then puts the card exactly on pos.
        const auto t = static_cast<float>(1.0 - (end - engine::Time::GameTime()) / MOVE_DURATION);
        UiPosition::SetLocal(Owner().GetTransform(), engine::Vector3::Lerp(from, pos, engine::Mathf::Clamp01(t)));
    }
}

void DilemmaSelectionDrag::Fields(engine::FieldVisitor& visitor) {
    Dragable::Fields(visitor);
    visitor.Field("BorderDistance", BorderDistance);
    visitor.Field("ParentRect", ParentRect, engine::Required);
    visitor.Field("SelectOptionThreshold", SelectOptionThreshold);
}

}  // namespace Crossway::UI
