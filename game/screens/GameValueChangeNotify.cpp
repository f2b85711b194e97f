#include "game/screens/GameValueChangeNotify.h"

#include <string>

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

}  // namespace

void GameValueChangeNotify::Fields(engine::FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_popupEffectTime", _popupEffectTime);
    visitor.Field("_holdTime", _holdTime);
    visitor.Field("_timeToTop", _timeToTop);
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

void GameValueChangeNotify::Start() {
    _audio = GetComponent<engine::AudioSource>();
    _startPosition = UiPosition::World(GetTransform());
    if (!_image) {
        throw engine::MissingReferenceError("The GameValueChangeNotify on '" + Path() +
                                            "' has no _image; set it to the popup's Image. The popup shows no changes");
    }
    SetUniformScale(GetTransform(), 0);
    GameManager::GetValue(GameValueType::Education)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeEducation(amount, newValue); });
    GameManager::GetValue(GameValueType::Family)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeFamily(amount, newValue); });
    GameManager::GetValue(GameValueType::Friends)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeFriends(amount, newValue); });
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
    change.tint = amount < 0 ? _negativeColor : _positiveColor;
    queue_.push_back(change);
    if (!showing_.IsRunning()) showing_ = StartRoutine(ShowChanges());
}

engine::Routine GameValueChangeNotify::ShowChanges() {
    while (!queue_.empty()) {
        const Change change = queue_.front();
        queue_.pop_front();
        _image->SetSprite(change.sprite);
        _image->SetColor(change.tint);
        const engine::RoutineHandle shown = StartRoutine(PlayValueChangeAnimation(change.target));
        co_await shown;
    }
}

engine::Routine GameValueChangeNotify::PlayValueChangeAnimation(engine::Ref<engine::Transform> target) {
    if (!target) engine::Log::Warning("Target set to Null");
    engine::Transform& popup = GetTransform();
    UiPosition::SetWorld(popup, _startPosition);

    double start = engine::Time::GameTime();
    if (_popupEffectTime > 0) {
        while (true) {
            co_await engine::EndOfFrame();
            const double elapsed = engine::Time::GameTime() - start;
            if (elapsed > _popupEffectTime) break;
            SetUniformScale(popup, _popupCurve.Evaluate(static_cast<float>(elapsed / _popupEffectTime)));
        }
    }
    // The hold shows the curve's end, not the last frame's sample before it.
    SetUniformScale(popup, _popupCurve.Evaluate(1.0f));

    co_await engine::WaitForSecondsRealtime(_holdTime);

    start = engine::Time::GameTime();
    if (_timeToTop > 0) {
        while (true) {
            co_await engine::EndOfFrame();
            const double elapsed = engine::Time::GameTime() - start;
            if (elapsed > _timeToTop) break;
            const float t = static_cast<float>(elapsed / _timeToTop);
            SetUniformScale(popup, 1.0f - 0.6f * t);
            // Without a target the popup shrinks where it is.
            if (target) {
                const engine::Vector3 to = UiPosition::World(*target);
                UiPosition::SetWorld(popup, engine::Vector3::LerpUnclamped(_startPosition, to, t));
            }
        }
    }
    SetUniformScale(popup, 0);
}
