#pragma once
// The popup that shows each value change at once: the changed value's picture pops up tinted for a
// rise or a fall (_popupEffectTime of game time), holds (_holdTime of real time), flies to the
// value's place in the top bar while shrinking (_timeToTop of game time) and vanishes (scale 0).
//
// There is one popup image, so changes that come together (one answer moving several values) are
// shown one after another in the order they came, each with its own picture, tint and target; a
// change waits for the one before it to vanish. Positions are UI screen positions (pixels, y up)
// as UiPosition reads them.
#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/core/GameValueType.h"

namespace engine {
class AudioSource;
class Image;
class Sprite;
class Transform;
}  // namespace engine

class GameValueChangeNotify : public engine::Behaviour {
public:
    // The listeners of the three values; each calls OnValueChange for its type.
    void OnValueChangeEducation(int amount, int newValue);
    void OnValueChangeFamily(int amount, int newValue);
    void OnValueChangeFriends(int amount, int newValue);
    // Picks the picture, the target and the tint (_negativeColor for amount < 0, else _positiveColor)
    // and shows the change, after the changes already showing.
    void OnValueChange(Crossway::GameValueType type, int amount, int newValue);
    // One pop, hold and flight to target; a missing target logs "Target set to Null" and the popup
    // stays where it popped.
    engine::Routine PlayValueChangeAnimation(engine::Ref<engine::Transform> target);

    // Changes waiting behind the one showing.
    size_t QueuedChanges() const { return queue_.size(); }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    struct Change {
        engine::Sprite* sprite = nullptr;
        engine::Color tint;
        engine::Ref<engine::Transform> target;
    };
    engine::Routine ShowChanges();

    float _popupEffectTime = 0.6f;
    float _holdTime = 2;
    float _timeToTop = 0.8f;
    engine::AnimationCurve _popupCurve;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Transform> _topBarEducation;
    engine::Ref<engine::Transform> _topBarFamily;
    engine::Ref<engine::Transform> _topBarFriends;
    engine::Sprite* _educationSprite = nullptr;
    engine::Sprite* _familySprite = nullptr;
    engine::Sprite* _friendsSprite = nullptr;
    engine::Color _positiveColor = engine::Color::green;
    engine::Color _negativeColor = engine::Color::red;
    engine::Ref<engine::AudioSource> _audio;
    engine::Vector3 _startPosition;

    std::deque<Change> queue_;
    engine::RoutineHandle showing_;
};
