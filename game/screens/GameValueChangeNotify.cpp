/*
 * Turns changes of the three game values into animated popups. Start hooks one listener per value;
 * all of them end in OnValueChange, which queues a Change and starts ShowChanges unless it is
 * already running. ShowChanges empties the queue batch by batch, gives each change a picture from
 * pictures_ and runs one PlayValueChangeAnimation per picture. Update only switches the pictures'
 * visibility and leaves the animations' timing alone.
 */
#include "game/screens/GameValueChangeNotify.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/data/MediaAsset.h"
#include "engine/ui/Image.h"
#include "game/anim/UiPosition.h"
#include "game/core/GameManager.h"

using Crossway::GameManager;
using Crossway::GameValueType;

namespace {

void SetUniformScale(engine::Transform& transform, float scale) { transform.SetLocalScale({scale, scale, scale}); }

// Popups showing or waiting, over every notifier of the process.
int showingPopups = 0;

// Counts one batch of popups for AnyShowing however its routine ends.
struct ShowingCount {
    // Tied to the lifetime of the routine's frame, so a routine that is stopped or throws lowers
    // the count just like one that finishes.
    ShowingCount() { ++showingPopups; }
    // Copying is deleted below because a copy would lower the count a second time.
    ~ShowingCount() { --showingPopups; }
    ShowingCount(const ShowingCount&) = delete;
    ShowingCount& operator=(const ShowingCount&) = delete;
};

}  // namespace

void GameValueChangeNotify::Fields(engine::FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_popupEffectTime", _popupEffectTime);
    visitor.Field("_holdTime", _holdTime);
    visitor.Field("_timeToTop", _timeToTop);
    visitor.Field("_spacing", _spacing);
    visitor.Field("_popupCurve", _popupCurve);
    visitor.Field("_image", _image);
    visitor.Field("_topBarEducation", _topBarEducation);
    visitor.Field("_topBarFamily", _topBarFamily);
    visitor.Field("_topBarFriends", _topBarFriends);
    visitor.Field("_educationSprite", _educationSprite);
    visitor.Field("_familySprite", _familySprite);
    visitor.Field("_friendsSprite", _friendsSprite);
    visitor.Field("_positiveColor", _positiveColor);
    visitor.Field("_negativeColor", _negativeColor);
}

// The count is shared by all notifiers, so one that is still busy keeps this true for everyone.
bool GameValueChangeNotify::AnyShowing() { return showingPopups > 0; }

void GameValueChangeNotify::Start() {
    _audio = GetComponent<engine::AudioSource>();
    if (!_image) {
        throw engine::MissingReferenceError("The GameValueChangeNotify on '" + Path() +
                                            "' has no _image; set it to the popup's Image. The popup shows no changes");
    }
    // Read once, before any batch moves the image. ShowChanges offsets every batch from this
    // value, so the popups do not drift from one batch to the next.
    restLocal_ = UiPosition::Local(_image->GetTransform());
    pictures_.assign(1, _image);
    // Scale 0 hides the image while it stays enabled, which leaves the enabled flag free for
    // Update to use during minigames.
    SetUniformScale(_image->GetTransform(), 0);
    GameManager::GetValue(GameValueType::Education)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeEducation(amount, newValue); });
    GameManager::GetValue(GameValueType::Family)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeFamily(amount, newValue); });
    GameManager::GetValue(GameValueType::Friends)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeFriends(amount, newValue); });
}

void GameValueChangeNotify::Update() {
    const bool shown = !GameManager::MiniGameRunning;
    for (const engine::Ref<engine::Image>& picture : pictures_) {
        // Compares first, so SetEnabled is called only when the state really changes. Pictures
        // that are gone are skipped.
        if (picture && picture->Enabled() != shown) picture->SetEnabled(shown);
    }
}

void GameValueChangeNotify::OnValueChangeEducation(int amount, int newValue) {
    OnValueChange(GameValueType::Education, amount, newValue);
}

void GameValueChangeNotify::OnValueChangeFamily(int amount, int newValue) {
    OnValueChange(GameValueType::Family, amount, newValue);
}

void GameValueChangeNotify::OnValueChangeFriends(int amount, int newValue) {
    OnValueChange(GameValueType::Friends, amount, newValue);
}

void GameValueChangeNotify::OnValueChange(GameValueType type, int amount, int newValue) {
    (void)newValue;
    Change change;
    // Everything other than Education and Family takes the friends picture and target, so a new
    // value type needs a case of its own here.
    switch (type) {
        case GameValueType::Education:
            change.sprite = _educationSprite;
            change.target = _topBarEducation;
            break;
        case GameValueType::Family:
            change.sprite = _familySprite;
            change.target = _topBarFamily;
            break;
        default:
            change.sprite = _friendsSprite;
            change.target = _topBarFriends;
            break;
    }
    // An amount of 0 gets the positive colour.
    change.tint = amount < 0 ? _negativeColor : _positiveColor;
    queue_.push_back(change);
    // A running ShowChanges checks the queue again after each batch and picks this change up.
    // Starting a second one would let two batches use the same pictures at once.
    if (!showing_.IsRunning()) showing_ = StartRoutine(ShowChanges());
}

// Grows pictures_ until index n exists. With only _image present, n = 2 makes two copies, whose
// names end in 2 and 3; later batches use them again.
engine::Image& GameValueChangeNotify::Picture(size_t n) {
    while (pictures_.size() <= n) {
        const engine::Image& original = *_image;
        engine::SceneObject& copy = Owner().GetWorld().CreateObject(original.Owner().Name() + " " + std::to_string(pictures_.size() + 1),
                                                            original.Owner().Parent());
        // The copy needs the same anchors, pivot and size as the original, since restLocal_ was
        // measured with them and would otherwise mean a different place.
        if (const auto* from = dynamic_cast<const engine::RectTransform*>(&original.GetTransform())) {
            auto& rect = copy.ReplaceTransform<engine::RectTransform>();
            rect.SetAnchorMin(from->AnchorMin());
            rect.SetAnchorMax(from->AnchorMax());
            rect.SetPivot(from->Pivot());
            rect.SetSizeDelta(from->SizeDelta());
        }
        auto& image = copy.AddComponent<engine::Image>();
        image.SetPreserveAspect(original.PreserveAspect());
        // Keeps the copies from catching taps meant for what lies beneath them.
        image.SetRaycastTarget(false);
        SetUniformScale(copy.GetTransform(), 0);
        pictures_.emplace_back(image);
    }
    // Covers a picture that was made earlier and destroyed since.
    if (!pictures_[n]) throw engine::InvalidOperationError("the popup picture " + std::to_string(n + 1) + " of '" + Path() + "' is gone");
    return *pictures_[n];
}

// Collects the changes of one frame into a batch, plays them together, and repeats until nothing
// has arrived in the meantime.
engine::Routine GameValueChangeNotify::ShowChanges() {
    const ShowingCount counted;
    // The other changes of the same answer come in this frame.
    co_await engine::EndOfFrame();
    while (!queue_.empty()) {
        std::vector<Change> batch(queue_.begin(), queue_.end());
        // Cleared before the animations start, so changes that arrive while they play form the
        // next batch.
        queue_.clear();
        std::vector<engine::RoutineHandle> shown;
        for (size_t n = 0; n < batch.size(); ++n) {
            engine::Image& picture = Picture(n);
            picture.SetSprite(batch[n].sprite);
            picture.SetColor(batch[n].tint);
            // Centres the row on the rest position. With a spacing of 180, two popups sit at -90
            // and 90, three at -180, 0 and 180, and a single one at 0.
            const float offset = (static_cast<float>(n) - static_cast<float>(batch.size() - 1) / 2.0f) * _spacing;
            UiPosition::SetLocal(picture.GetTransform(), restLocal_ + engine::Vector3(offset, 0, 0));
            // Read after the local move, because the animation works in the coordinates of
            // UiPosition::World and needs this popup's own place in the row.
            const engine::Vector3 start = UiPosition::World(picture.GetTransform());
            shown.push_back(StartRoutine(PlayValueChangeAnimation(engine::Ref<engine::Transform>(picture.GetTransform()),
                                                                  batch[n].target, start)));
        }
        // All animations are already started, so awaiting them in turn takes as long as the
        // longest one, not the sum.
        for (const engine::RoutineHandle& one : shown) co_await one;
    }
}

engine::Routine GameValueChangeNotify::PlayValueChangeAnimation(engine::Ref<engine::Transform> popup,
                                                                engine::Ref<engine::Transform> target,
                                                                engine::Vector3 start) {
    if (!target) engine::Log::Warning("Target set to Null");
    if (!popup) co_return;
    UiPosition::SetWorld(*popup, start);

    double began = engine::Time::GameTime();
    // A time of 0 or less skips the phase, which also avoids dividing by zero below.
    if (_popupEffectTime > 0) {
        while (true) {
            co_await engine::EndOfFrame();
            // The popup can be destroyed during any wait, so it is tested again after each frame.
            if (!popup) co_return;
            const double elapsed = engine::Time::GameTime() - began;
            if (elapsed > _popupEffectTime) break;
            // The curve is read by share of the phase: 0.3 s into a phase of 0.6 s samples it at
            // 0.5.
            SetUniformScale(*popup, _popupCurve.Evaluate(static_cast<float>(elapsed / _popupEffectTime)));
        }
    }
    // The hold shows the curve's end, not the last frame's sample before it.
    SetUniformScale(*popup, _popupCurve.Evaluate(1.0f));

    co_await engine::WaitForSecondsRealtime(_holdTime);

    began = engine::Time::GameTime();
    if (_timeToTop > 0) {
        while (true) {
            co_await engine::EndOfFrame();
            if (!popup) co_return;
            const double elapsed = engine::Time::GameTime() - began;
            if (elapsed > _timeToTop) break;
            const float t = static_cast<float>(elapsed / _timeToTop);
            // Shrinks from full size to 0.4 of it; halfway through the flight the scale is 0.7.
            SetUniformScale(*popup, 1.0f - 0.6f * t);
            // Without a target the popup shrinks where it is.
            if (target) {
                // Read again every frame, so the popup still lands on a target that moves during
                // the flight.
                const engine::Vector3 to = UiPosition::World(*target);
                UiPosition::SetWorld(*popup, engine::Vector3::LerpUnclamped(start, to, t));
            }
        }
    }
    // Tested once more because the popup may have gone during the hold when there is no flight
    // phase.
    if (popup) SetUniformScale(*popup, 0);
}
