#pragma once
// The bar over the screens: the three values as filled icons, the chosen guide's button and the
// pointing hand. Starts once, with a running GameManager; from then on it follows the values (each
// change shows 2.1 s of game time later), the opened dilemma and the game events for its whole life.
//
// A low value (at or below _lowGameValueThreshold) wiggles its icon's pivot about its rest pivot
// and unlocks its quiz button. When the value rises above the threshold the pivot goes straight
// back to the rest pivot it had when the top bar started and the button locks again.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "game/core/GameEvent.h"
#include "game/core/GameValueType.h"
#include "game/screens/UIGameValue.h"

class Quiz;

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine

namespace Crossway {
class Dilemma;
}

class UITopBar : public engine::Behaviour {
public:
    // The listeners of the three values; each starts OnValueChange for its type.
    void OnValueChangeEducation(int amount, int newValue);
    void OnValueChangeFamily(int amount, int newValue);
    void OnValueChangeFriends(int amount, int newValue);
    // The guide button opens the dilemma's topic information while it has one; else it is locked.
    void OnDilemmaOpen(Crossway::Dilemma* d);
    // CloseDilemma locks the guide button; SelectGuardian shows the chosen guide's picture.
    void OnGameEvent(Crossway::GameEvent gameEvent);

    // 2.1 s of game time after a change: the quiz event when newValue is low, the icon's fill and
    // gradient colour for newValue / 100, its number (the value as stored then, 0..100), then the
    // bounce. amount is not used.
    engine::Routine OnValueChange(Crossway::GameValueType type, int amount, int newValue);
    // The bounce of icon i over _valueChangeAnimTime seconds of game time, sampled at the end of
    // each frame; it ends on the curve's last value.
    engine::Routine PlayValueChangeAnimation(int i);
    // The icon's low-value watch, at the end of every frame for the life of the top bar.
    engine::Routine ThresholdRoutine(UIGameValue icon);

    // Every icon's fill, colour and number for its value now, at once and without a bounce (a
    // continued game).
    void ShowCurrentValues();

    const std::vector<UIGameValue>& Icons() const { return _icons; }
    float LowGameValueThreshold() const { return _lowGameValueThreshold; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    // Hides the background while a minigame runs.
    void FixedUpdate() override;

private:
    // The first icon of the type; InvalidOperationError naming the type when there is none.
    int IconIndexOf(Crossway::GameValueType type) const;
    void LockGuideButton();
    static void ShowNumber(const UIGameValue& icon);

    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _guidingCharacterImage;
    engine::Ref<engine::Button> _guidingCharacterButton;
    engine::Ref<engine::SceneObject> _guidingCharacterHand;
    std::vector<UIGameValue> _icons = std::vector<UIGameValue>(3);
    float _valueChangeAnimTime = 1;
    float _valueChangeMovementAmount = 1;
    engine::AnimationCurve _valueChangeCurve;
    float _wiggleAnimSpeed = 1;
    float _wiggleAnimAmount = 1;
    float _lowGameValueThreshold = 30;
    engine::Gradient _valueGradient;

    std::vector<Quiz*> quizzes_;  // per icon, looked up once at start
};
