/*
 * Shows one answer and keeps its look in step with the drag card. SetDilemmaChoice supplies the
 * answer that Update reads out and ClickedOption submits, so it has to come before either. Update
 * asks DilemmaSelectionDrag about its side each frame and uses the label's present colour as its
 * memory of the last state. The open and close routines start a scale animation, wait for the same
 * length of time, and then set the final scale themselves.
 */
#include "game/screens/DilemmaChoiceUI.h"

#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/anim/AnimationSystem.h"
#include "game/core/DilemmaChoice.h"
#include "game/core/GameManager.h"
#include "game/screens/DilemmaSelectionDrag.h"
#include "game/screens/ScalesOnDilemmaDrag.h"
#include "game/speech/AudioController.h"
#include "game/speech/Util.h"

namespace Crossway::UI {

namespace {

// The field of the same name hides the type inside the widget's members.
using Scaler = ScalesOnDilemmaDrag;

Scaler& RequiredScaler(const DilemmaChoiceUI& option) {
    Scaler* scaler = option.ScalesOnDilemmaDrag.Get();
    if (!scaler) {
        throw engine::MissingReferenceError("the DilemmaChoiceUI on '" + option.Path() +
                                            "' has no ScalesOnDilemmaDrag: set it to the option's scaling element");
    }
    return *scaler;
}

engine::RectTransform& RectOf(const Scaler& scaler) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&scaler.GetTransform());
    if (!rect) {
        throw engine::InvalidOperationError("the ScalesOnDilemmaDrag on '" + scaler.Path() +
                                            "' is not a UI element: give its object a RectTransform");
    }
    return *rect;
}

// The animation service scales the option; without one the option still appears (or goes) when
// the routine's own wait ends, so a scene missing the service never leaves a dilemma unanswerable.
void AnimateScale(engine::RectTransform& rect, const engine::Vector3& endScale, float seconds) {
    if (!AnimationSystem::Instance) {
        engine::Log::Warning("No AnimationSystem in the scene: the answer option on '" + rect.Path() +
                             "' changes its size without animating");
        return;
    }
    AnimationSystem::RectAnimation(rect, endScale, seconds);
}

}  // namespace

engine::Text& DilemmaChoiceUI::Label() {
    if (!ChoiceText) ChoiceText.Reset(GetComponent<engine::Text>());
    if (!ChoiceText) {
        throw engine::MissingReferenceError("the DilemmaChoiceUI on '" + Path() +
                                            "' has no label: add a Text to the option's object");
    }
    return *ChoiceText;
}

// A missing label is only a warning here, and Update then does nothing; in SetDilemmaChoice it is
// an exception.
void DilemmaChoiceUI::Start() {
    ChoiceText.Reset(GetComponent<engine::Text>());
    if (engine::Text* label = ChoiceText.Get()) {
        StartColor = label->Color();
    } else {
        engine::Log::Warning("the DilemmaChoiceUI on '" + Path() + "' has no label: add a Text to the option's object");
    }
}

void DilemmaChoiceUI::Update() {
    engine::Text* label = ChoiceText.Get();
    if (!label) return;
    const engine::Color wanted = DilemmaSelectionDrag::AnswerIsActive(LeftAnswer) ? ActiveColor : StartColor;
    // Compared before SetColor, because afterwards the two are equal. Staying on the same side
    // gives no change, so the speech does not restart every frame.
    const bool changed = !(label->Color() == wanted);
    label->SetColor(wanted);
    // Read out once each time the drag crosses into this side.
    if (changed && wanted == ActiveColor) AudioController::PlaySpeech(Text, 1.0f, Sex::Other);
}

// A null choice empties the option: no answer, no speech record and a blank label. Only the
// pointer is stored, so the choice must outlive its use here.
void DilemmaChoiceUI::SetDilemmaChoice(Crossway::DilemmaChoice* choice) {
    dilemmaChoice = choice;
    Text = choice ? choice->ChoiceTextWithSpeech() : nullptr;
    Label().SetText(choice ? Util::ParseText(choice->ChoiceText) : std::string());
}

engine::Routine DilemmaChoiceUI::OpenChoice(float wait) {
    // Started on the screen, so this option may be gone when a wait ends.
    const engine::Ref<DilemmaChoiceUI> self(this);
    if (wait > 0) co_await engine::WaitForSeconds(wait);
    if (!self) co_return;
    Scaler& scaler = RequiredScaler(*this);
    const engine::Ref<Scaler> scalerRef(&scaler);
    // One draw, between 0.3 and 1.2 seconds, serves both the animation and the wait, so the two
    // end together.
    const float seconds = engine::Random::Range(OPEN_MIN_SECONDS, OPEN_MAX_SECONDS);
    AnimateScale(RectOf(scaler), engine::Vector3::one, seconds);
    co_await engine::WaitForSeconds(seconds);
    // From here on only the scaler is touched, so its own reference is the one to check.
    if (!scalerRef) co_return;
    scalerRef->SetEnabled(true);
    // Sets the exact end scale, which also covers a scene where nothing was animated.
    scalerRef->GetTransform().SetLocalScale(engine::Vector3::one);
}

// The option itself is not used after the wait, so only the scaler needs a reference that notices
// its destruction.
engine::Routine DilemmaChoiceUI::CloseChoice() {
    Scaler& scaler = RequiredScaler(*this);
    const engine::Ref<Scaler> scalerRef(&scaler);
    AnimateScale(RectOf(scaler), engine::Vector3::zero, CLOSE_SECONDS);
    co_await engine::WaitForSeconds(CLOSE_SECONDS);
    if (!scalerRef) co_return;
    scalerRef->SetEnabled(false);
    scalerRef->GetTransform().SetLocalScale(engine::Vector3::zero);
}

// Leaves the option as CloseChoice does at its end, but without the animation and the wait.
void DilemmaChoiceUI::DeactivateChoice() {
    Scaler& scaler = RequiredScaler(*this);
    scaler.SetEnabled(false);
    scaler.GetTransform().SetLocalScale(engine::Vector3::zero);
}

void DilemmaChoiceUI::ClickedOption() {
    if (!dilemmaChoice) {
        throw engine::InvalidOperationError("the answer option on '" + Path() +
                                            "' shows no answer: a dilemma must be open before it is submitted");
    }
    GameManager::HandleDilemmaChoice(dilemmaChoice);
}

// ChoiceText, Text and StartColor are left out because they are filled in while the widget runs.
void DilemmaChoiceUI::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("ActiveColor", ActiveColor);
    visitor.Field("LeftAnswer", LeftAnswer);
    visitor.Field("ScalesOnDilemmaDrag", ScalesOnDilemmaDrag, engine::Required);
}

}  // namespace Crossway::UI
