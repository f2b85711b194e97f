#pragma once
// The popups that show the value changes of an answer: each changed value's picture pops up tinted
// for a rise or a fall (_popupEffectTime of game time), holds (_holdTime of real time), flies to the
// value's place in the top bar while shrinking (_timeToTop of game time) and vanishes (scale 0).
//
// The changes that come in one frame (one answer moving several values) show together, side by side
// _spacing canvas units apart about the popup's start, one picture each: _image and, for the
// second and later, plain copies of it made on first need. Changes that come while some show wait
// for them to vanish. Positions are UI screen positions (pixels, y up) as UiPosition reads them.
// While a minigame runs (GameManager::MiniGameRunning, as for an answer that starts one) the
// pictures are out of sight and their phases go on unseen, so nothing flies over the minigame.
// Listens from Start, which throws MissingReferenceError when _image is not set.
#include <deque>
#include <vector>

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
    // and shows the change with the others of its frame, after the changes already showing.
    void OnValueChange(Crossway::GameValueType type, int amount, int newValue);
    // One pop at start, hold and flight to target of one popup picture; a missing target logs
    // "Target set to Null" and the popup stays where it popped.
    engine::Routine PlayValueChangeAnimation(engine::Ref<engine::Transform> popup, engine::Ref<engine::Transform> target,
                                             engine::Vector3 start);

    // Changes not yet showing.
    size_t QueuedChanges() const { return queue_.size(); }
    // True from a change until its popup has vanished, for any popup of the process; what follows an
    // answer waits for it so the popups never cross the next screen.
    static bool AnyShowing();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    struct Change {
        engine::Sprite* sprite = nullptr;
        engine::Color tint;
        engine::Ref<engine::Transform> target;
    };
    engine::Routine ShowChanges();
    // The picture of the n-th popup of a batch; copies of _image are made as needed.
    engine::Image& Picture(size_t n);

    float _popupEffectTime = 0.6f;
    float _holdTime = 2;
    float _timeToTop = 0.8f;
    float _spacing = 180;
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
    engine::Vector3 restLocal_;  // _image's anchored position at start: the middle of a batch

    std::deque<Change> queue_;
    std::vector<engine::Ref<engine::Image>> pictures_;  // _image first, then its copies
    engine::RoutineHandle showing_;
};
