/*
 * Keeps the bar's icons, quiz buttons and guide button in step with the game. Start checks the
 * authored fields, looks up the quizzes, subscribes to the values and events, and then launches
 * one endless watch routine per icon. A value change travels from its listener through a delayed
 * routine that updates the icon and then starts the bounce, while the watch routine reads the
 * current value by itself to wiggle the icon and unlock its button. The guide button follows the
 * opened dilemma separately. The icon list and the quiz list share their indices, so they must
 * keep the same size and order.
 */
#include "game/screens/UITopBar.h"

#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "game/core/Dilemma.h"
#include "game/core/GameManager.h"
#include "game/core/TopicInformation.h"
#include "game/guide/UIInfoWindow.h"
#include "game/screens/DilemmaUI.h"

using Crossway::GameEvent;
using Crossway::GameManager;
using Crossway::GameValueType;

namespace {

// Seconds of game time between a change and its display. While the time scale is 0 this wait
// stands still.
constexpr double VALUE_CHANGE_DELAY = 2.1;

// Friends has no case of its own and falls to the default, as would any value type added later
// without a case here.
GameEvent QuizEventOf(GameValueType type) {
    switch (type) {
        case GameValueType::Education: return GameEvent::QuizEducation;
        case GameValueType::Family: return GameEvent::QuizFam;
        default: return GameEvent::QuizFriends;
    }
}

// Whether object is ancestor or the object itself.
bool Contains(const engine::SceneObject& ancestor, const engine::SceneObject& object) {
    // Walks from the object up through its parents and compares addresses. The walk starts at the
    // object itself, so an object counts as containing itself.
    for (const engine::SceneObject* at = &object; at; at = at->Parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

}  // namespace

void UITopBar::Fields(engine::FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_backgroundImage", _backgroundImage);
    visitor.Field("_guidingCharacterImage", _guidingCharacterImage);
    visitor.Field("_guidingCharacterButton", _guidingCharacterButton);
    visitor.Field("_guidingCharacterHand", _guidingCharacterHand);
    visitor.Field("_icons", _icons);
    visitor.Field("_valueChangeAnimTime", _valueChangeAnimTime);
    visitor.Field("_valueChangeMovementAmount", _valueChangeMovementAmount);
    visitor.Field("_valueChangeCurve", _valueChangeCurve);
    visitor.Field("_wiggleAnimSpeed", _wiggleAnimSpeed);
    visitor.Field("_wiggleAnimAmount", _wiggleAnimAmount);
    visitor.Field("_lowGameValueThreshold", _lowGameValueThreshold);
    visitor.Field("_valueGradient", _valueGradient);
}

void UITopBar::Start() {
    // A background on the bar's own object (or above it) would switch the bar off with it.
    if (_backgroundImage && Contains(_backgroundImage->Owner(), Owner())) {
        engine::Log::Warning("The UITopBar on '" + Path() + "' has its _backgroundImage on '" +
                             _backgroundImage->Path() +
                             "', which holds the top bar itself; put the background on a child object. It is not "
                             "hidden during minigames");
        _backgroundImage.Reset();
    }

    // Filled with null before the loop, so an icon that is skipped below still has a slot and the
    // later indices stay aligned.
    quizzes_.assign(_icons.size(), nullptr);
    for (size_t i = 0; i < _icons.size(); ++i) {
        UIGameValue& icon = _icons[i];
        icon.gameValue = &GameManager::GetValue(icon.type);
        // Only the number is brought up to date here. Fill and colour are set by a value change or
        // by ShowCurrentValues.
        ShowNumber(icon);
        const std::string where = "The UITopBar on '" + Path() + "', _icons/" + std::to_string(i) + " (" +
                                  engine::EnumName(icon.type) + ")";
        if (!icon.rootRect) engine::Log::Warning(where + " has no rootRect; the icon neither bounces nor wiggles");
        if (!icon.typeIcon) engine::Log::Warning(where + " has no typeIcon; the icon does not show its value");
        if (!icon.button) {
            engine::Log::Warning(where + " has no button; its quiz cannot be started from the top bar");
            // Skips just the quiz lookup and the click listener. The icon still shows its value
            // and gets its watch routine.
            continue;
        }
        // A missing quiz costs this icon its click action but does not stop Start, which still has
        // to subscribe to the values and start the routines.
        try {
            quizzes_[i] = GameManager::GetQuiz(icon.type);
        } catch (const engine::Error& error) {
            engine::Log::Warning(where + " has no quiz to open: " + error.what());
            continue;
        }
        // Captures the index rather than the loop's reference, so the quiz and the type are read
        // from the two lists at the moment of the click.
        icon.button->onClick.AddListener(*this,
                                         [this, i] { GameManager::StartQuiz(quizzes_[i], _icons[i].type); });
    }

    GameManager::GetValue(GameValueType::Education)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeEducation(amount, newValue); });
    GameManager::GetValue(GameValueType::Family)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeFamily(amount, newValue); });
    GameManager::GetValue(GameValueType::Friends)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeFriends(amount, newValue); });
    Crossway::UI::DilemmaUI::OnDilemmaOpened.AddListener(*this, [this](Crossway::Dilemma* d) { OnDilemmaOpen(d); });
    GameManager::OnGameEvent.AddListener(*this, [this](GameEvent gameEvent) { OnGameEvent(gameEvent); });

    // Runs after the first loop because each routine receives a copy of its icon, taken at this
    // call. Later edits to the entry in _icons do not reach that copy.
    for (UIGameValue& icon : _icons) icon.thresholdRoutine = StartRoutine(ThresholdRoutine(icon));
}

void UITopBar::FixedUpdate() {
    if (!_backgroundImage) return;
    engine::SceneObject& background = _backgroundImage->Owner();
    const bool show = !GameManager::MiniGameRunning;
    // Compares first, so SetActive is called only when a minigame starts or ends and not on every
    // fixed step.
    if (background.ActiveSelf() != show) background.SetActive(show);
}

// --- Values ---

void UITopBar::OnValueChangeEducation(int amount, int newValue) {
    StartRoutine(OnValueChange(GameValueType::Education, amount, newValue));
}

void UITopBar::OnValueChangeFamily(int amount, int newValue) {
    StartRoutine(OnValueChange(GameValueType::Family, amount, newValue));
}

void UITopBar::OnValueChangeFriends(int amount, int newValue) {
    StartRoutine(OnValueChange(GameValueType::Friends, amount, newValue));
}

// A linear search in authored order, so with two icons of one type only the first shows value
// changes.
int UITopBar::IconIndexOf(GameValueType type) const {
    for (size_t i = 0; i < _icons.size(); ++i) {
        if (_icons[i].type == type) return static_cast<int>(i);
    }
    throw engine::InvalidOperationError("The UITopBar on '" + Path() + "' has no icon for " + engine::EnumName(type) +
                                        "; add an entry of that type to its _icons");
}

// Every change runs its own copy of this routine, so changes less than 2.1 s apart overlap and
// each one updates the icon and bounces it.
engine::Routine UITopBar::OnValueChange(GameValueType type, int amount, int newValue) {
    (void)amount;
    co_await engine::WaitForSeconds(VALUE_CHANGE_DELAY);
    // A missing icon throws here, after the delay but before the quiz event, so that event is not
    // raised for a type the bar cannot show.
    const int i = IconIndexOf(type);
    // The threshold itself counts as low: with the default of 30, a new value of 30 raises the
    // quiz event and 31 does not.
    if (_lowGameValueThreshold >= static_cast<float>(newValue)) GameManager::OnGameEvent.Invoke(QuizEventOf(type));
    // Brings 0..100 to the 0..1 that the fill and the gradient share: 45 gives a fill of 0.45 and
    // the gradient's colour at 0.45.
    const float fraction = static_cast<float>(newValue) / 100.0f;
    if (engine::Image* image = _icons[static_cast<size_t>(i)].typeIcon.Get()) {
        image->SetFillAmount(fraction);
        image->SetColor(_valueGradient.Evaluate(fraction));
    }
    ShowNumber(_icons[static_cast<size_t>(i)]);
    StartRoutine(PlayValueChangeAnimation(i));
}

// Uses the same scaling as a value change but reads the stored values, and raises no quiz event
// even when a value is low.
void UITopBar::ShowCurrentValues() {
    for (UIGameValue& icon : _icons) {
        const float fraction = static_cast<float>(GameManager::GetValue(icon.type).CurrentValue()) / 100.0f;
        if (engine::Image* image = icon.typeIcon.Get()) {
            image->SetFillAmount(fraction);
            image->SetColor(_valueGradient.Evaluate(fraction));
        }
        ShowNumber(icon);
    }
}

void UITopBar::ShowNumber(const UIGameValue& icon) {
    if (engine::Text* number = icon.valueText.Get()) {
        number->SetText(std::to_string(GameManager::GetValue(icon.type).CurrentValue()));
    }
}

engine::Routine UITopBar::PlayValueChangeAnimation(int i) {
    const engine::Ref<engine::RectTransform> root = _icons.at(static_cast<size_t>(i)).rootRect;
    // Without a root there is nothing to move, so the routine ends before its first wait.
    if (!root) co_return;
    const double start = engine::Time::GameTime();
    // A time of zero or less skips the loop, which also avoids dividing by zero below. The pivot
    // is then set once, to the curve's end value.
    if (_valueChangeAnimTime > 0) {
        while (true) {
            co_await engine::EndOfFrame();
            const double elapsed = engine::Time::GameTime() - start;
            // The root is tested again after each wait because it can be destroyed between frames.
            if (elapsed > _valueChangeAnimTime || !root) break;
            const float t = static_cast<float>(elapsed / _valueChangeAnimTime);
            // Only the vertical pivot moves, about 0.5. Halfway through, t is 0.5; if the curve
            // gives 0.2 there and the amount is 1, the pivot becomes 0.5, 0.7.
            root->SetPivot({0.5f, 0.5f + _valueChangeCurve.Evaluate(t) * _valueChangeMovementAmount});
        }
    }
    // The last frame rarely lands on the end; the bounce finishes on the curve's end value.
    if (root) root->SetPivot({0.5f, 0.5f + _valueChangeCurve.Evaluate(1.0f) * _valueChangeMovementAmount});
}

engine::Routine UITopBar::ThresholdRoutine(UIGameValue icon) {
    const engine::Ref<engine::RectTransform> root = icon.rootRect;
    // The rest pivot is read once, before any wiggle, and every offset is added to it. Adding
    // offsets to the current pivot instead would let the icon drift away.
    const engine::Vector2 origin = root ? root->Pivot() : engine::Vector2{0.5f, 0.5f};
    // A random seed per routine gives each icon its own path through the noise, so icons that are
    // low together do not move in unison.
    const float seed = engine::Random::Value();
    // Seconds spent wiggling, and also the flag for it: 0 means the icon is at rest.
    float step = 0;
    engine::Ref<engine::HorizontalLayoutGroup> layout;
    if (root && root->Owner().Parent()) layout = root->Owner().Parent()->GetComponent<engine::HorizontalLayoutGroup>();

    while (true) {
        // Resting, the routine only watches the value; wobbling, it moves the icon every frame.
        if (step != 0) {
            co_await engine::EndOfFrame();
        } else {
            co_await engine::WatchEndOfFrame();
        }
        if (layout && !layout->Enabled()) layout->SetEnabled(true);
        // The wait stands at the top of the loop, so continue passes through it again and does not
        // spin within one frame.
        if (!GameManager::Instance) continue;
        engine::Button* button = icon.button.Get();
        if (_lowGameValueThreshold >= static_cast<float>(GameManager::GetValue(icon.type).CurrentValue())) {
            if (button && !button->Interactable()) button->SetInteractable(true);
            if (root) {
                const float along = step * _wiggleAnimSpeed;
                // Swapping the arguments gives the two axes different noise. A noise value of 0.75
                // becomes 0.25 after the subtraction, and an amount of 1 then shifts that axis by
                // 0.25.
                const engine::Vector2 offset{engine::Mathf::PerlinNoise(along, seed) - 0.5f,
                                             engine::Mathf::PerlinNoise(seed, along) - 0.5f};
                root->SetPivot(origin + offset * _wiggleAnimAmount);
            }
            step += engine::Time::DeltaTime();
        } else {
            // Puts the pivot back only on the first pass after a wiggle. On later passes the pivot
            // is left alone, so a bounce can move it.
            if (step != 0) {
                if (root) root->SetPivot(origin);
                step = 0;
            }
            if (button && button->Interactable()) button->SetInteractable(false);
        }
    }
}

// --- The guide button ---

void UITopBar::LockGuideButton() {
    if (engine::Button* button = _guidingCharacterButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->SetInteractable(false);
    }
    if (engine::SceneObject* hand = _guidingCharacterHand.Get()) hand->SetActive(false);
}

// A null dilemma is treated like one without a topic. Past the early return d is known to be set,
// because the topic was read from it.
void UITopBar::OnDilemmaOpen(Crossway::Dilemma* d) {
    ::TopicInformation* topic = d ? d->TopicInformation : nullptr;
    if (!topic) {
        LockGuideButton();
        return;
    }
    if (engine::Button* button = _guidingCharacterButton.Get()) {
        // One listener: the topic of an earlier dilemma must not open as well.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(*this, [this, topic] {
            // Looked up at the click and not when the dilemma opens, so an info window that
            // appears in between is still found.
            if (!UIInfoWindow::instance) {
                engine::Log::Warning("The guide button of the UITopBar on '" + Path() +
                                     "' found no info window to show the topic '" + topic->Name() +
                                     "'; add a UIInfoWindow to the scene");
                return;
            }
            UIInfoWindow::instance->EnterWindow(topic);
        });
        button->SetInteractable(true);
    } else {
        engine::Log::Warning("The UITopBar on '" + Path() + "' has no _guidingCharacterButton to open the topic of '" +
                             d->Name() + "'");
    }
    if (engine::SceneObject* hand = _guidingCharacterHand.Get()) hand->SetActive(true);
}

// Events other than these two are ignored, including the quiz events that this bar raises itself.
void UITopBar::OnGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::CloseDilemma) {
        LockGuideButton();
    } else if (gameEvent == GameEvent::SelectGuardian) {
        if (engine::Image* image = _guidingCharacterImage.Get()) {
            image->SetSprite(GameManager::GuidingCharacterChosen.Sprite);
        }
    }
}
