/*
 * Works out the slide's progress from the game clock on each step, so uneven frames change its
 * smoothness but not its duration.
 */
#include "game/screens/CharacterSlide.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/anim/UiPosition.h"

namespace Crossway::UI {

CharacterSlide::CharacterSlide(engine::RectTransform& character, const engine::Vector3& target)
    : character_(character), start_(engine::Time::GameTime()), from_(UiPosition::Local(character)), target_(target) {}

bool CharacterSlide::Step(float seconds, const engine::AnimationCurve& curve) {
    const double elapsed = engine::Time::GameTime() - start_;
    if (elapsed > seconds) return false;
    // With seconds 0.8 and 0.2 elapsed the curve is read at 0.25; a curve value above 1 carries
    // the rectangle past the target.
    const float t = curve.Evaluate(static_cast<float>(elapsed / seconds));
    UiPosition::SetLocal(character_, engine::Vector3::LerpUnclamped(from_, target_, t));
    return true;
}

}  // namespace Crossway::UI
