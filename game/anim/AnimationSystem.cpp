/*
 * Runs interface motion as routines on one shared instance that is kept across scene loads.
 * FixedUpdate draws a chance, picks the next registered transform able to wiggle and starts
 * WiggleRoutine; OnDisable undoes a wiggle that is cut short, using the rotation the routine
 * saved. Separately, callers ask for timed motion through RectAnimation, which starts RectRoutine
 * for a single move or rescale, or PathRoutine, which chains RectRoutine over several points.
 * Wiggles wait until allowed is set, which the FirstMapDrag event does; the timed motions do not.
 */
#include "game/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/widgets/Selectable.h"
#include "game/anim/UiPosition.h"
#include "game/core/GameManager.h"
#include "game/screens/VideoManager.h"
#include "game/speech/AudioController.h"

engine::Ref<AnimationSystem> AnimationSystem::Instance;

// For calls that cannot work without the service: throws when no instance is alive. RemoveWiggle
// and StartBounceAnimation check Instance themselves and return quietly instead.
AnimationSystem& AnimationSystem::Required() {
    AnimationSystem* self = Instance.Get();
    if (!self) throw engine::InvalidOperationError(NOT_INITIALISED);
    return *self;
}

// An object without a Selectable may wiggle whenever it is active; one with a Selectable must also
// be interactable.
bool AnimationSystem::CanWiggle(const engine::Transform& trans) {
    const engine::SceneObject& object = trans.Owner();
    if (!object.ActiveInHierarchy()) return false;
    const engine::Selectable* control = object.GetComponent<engine::Selectable>();
    return !control || control->IsInteractable();
}

void AnimationSystem::AddWiggle(engine::Transform& trans) { Required().WigglingTransforms.emplace_back(trans); }

// Does nothing once the service is gone, so a transform can still be taken off the list during
// teardown. Only the first match is erased: a transform added twice stays listed once.
void AnimationSystem::RemoveWiggle(engine::Transform& trans) {
    AnimationSystem* self = Instance.Get();
    if (!self) return;
    auto& list = self->WigglingTransforms;
    auto found = std::find_if(list.begin(), list.end(),
                              [&trans](const engine::Ref<engine::Transform>& entry) { return entry.Get() == &trans; });
    if (found != list.end()) list.erase(found);
}

void AnimationSystem::StartBounceAnimation(engine::RectTransform& rect) {
    if (!Instance) return;
    // The scale must be read before it is zeroed: it is the end value, while RectRoutine picks up
    // the zero as its start.
    const engine::Vector3 scale = rect.LocalScale();
    rect.SetLocalScale(engine::Vector3::zero);
    RectAnimation(rect, scale, engine::Random::Range(BOUNCE_MIN_SECONDS, BOUNCE_MAX_SECONDS));
}

void AnimationSystem::RectAnimation(engine::RectTransform& rect, engine::Vector3 endScale, float duration,
                                    std::optional<engine::Vector3> endPos) {
    AnimationSystem& self = Required();
    self.StartRoutine(self.RectRoutine(engine::Ref<engine::RectTransform>(rect), endScale, duration, endPos));
}

void AnimationSystem::RectAnimation(engine::RectTransform& rect, float duration, engine::Vector3 endpos,
                                    const std::vector<engine::Ref<engine::RectTransform>>& path) {
    AnimationSystem& self = Required();
    std::vector<engine::Vector3> points;
    points.reserve(path.size() + 1);
    for (const auto& step : path) {
        // Steps whose transform no longer exists are left out, and the path runs straight on to
        // the next point.
        if (step) points.push_back(UiPosition::World(*step));
    }
    points.push_back(endpos);
    self.StartRoutine(self.PathRoutine(engine::Ref<engine::RectTransform>(rect), duration, std::move(points)));
}

void AnimationSystem::Awake() {
    // The first instance wins: a later one destroys its own object and leaves Instance alone.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    Instance = this;
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());
}

void AnimationSystem::Start() {
    // Keeps a rejected duplicate from subscribing to game events.
    if (Instance.Get() != this) return;
    Crossway::GameManager::OnGameEvent.AddListener(*this, [this](Crossway::GameEvent gameEvent) {
        HandleGameEvent(gameEvent);
    });
}

void AnimationSystem::HandleGameEvent(Crossway::GameEvent gameEvent) {
    if (gameEvent == Crossway::GameEvent::FirstMapDrag) allowed = true;
}

void AnimationSystem::FixedUpdate() {
    // Dead entries go first because the search below dereferences each entry it tests.
    std::erase_if(WigglingTransforms, [](const engine::Ref<engine::Transform>& entry) { return !entry; });
    if (!allowed) return;
    if (Crossway::GameManager::MiniGameRunning || VideoManager::IsVideoPlaying()) return;
    // The chance is drawn every allowed step, also while a wiggle runs, so whether and how buttons
    // wiggle never moves the game's own draws from the shared stream.
    const bool start = engine::Random::Value() < WiggleChance;
    if (wiggling || !start) return;
    auto turn = std::find_if(WigglingTransforms.begin(), WigglingTransforms.end(),
                             [](const engine::Ref<engine::Transform>& entry) { return CanWiggle(*entry); });
    if (turn == WigglingTransforms.end()) return;
    // Copied before the erase, which invalidates turn. Moving the chosen entry to the back gives
    // the others their turn: with A, B, C and A inactive, B wiggles and the list becomes A, C, B.
    const engine::Ref<engine::Transform> chosen = *turn;
    WigglingTransforms.erase(turn);
    WigglingTransforms.push_back(chosen);
    AudioController::PlaySound(UISound::ButtonWiggle, WIGGLE_VOLUME);
    StartRoutine(WiggleRoutine(chosen));
}

// Routines stop when the service's object is deactivated or destroyed (not when it is merely
// disabled); a wiggle cut short that way gets its rotation back and no longer blocks the next one.
void AnimationSystem::OnDisable() {
    // When only the component is disabled, Enabled() is false and the routine runs on, so it
    // restores the rotation itself.
    if (!Enabled() || !wiggling) return;
    if (engine::Transform* trans = wiggled_.Get()) trans->SetLocalRotation(wiggledRotation_);
    wiggled_.Reset();
    wiggling = false;
}

engine::Routine AnimationSystem::WiggleRoutine(engine::Ref<engine::Transform> trans) {
    wiggling = true;
    wiggled_ = trans;
    // Kept twice: the local value serves the routine's own ending, the member serves OnDisable
    // when the routine never gets there.
    const float rotation = trans->LocalRotation();
    wiggledRotation_ = rotation;
    const double endTime = engine::Time::GameTime() + WiggleTime;
    while (engine::Time::GameTime() < endTime) {
        co_await engine::NextFrame();
        if (!trans) break;
        // Each frame's offset adds to the last, so the angle drifts and the saved rotation has to
        // be set again at the end. The offsets come from shapes_ rather than engine::Random
        // because their number depends on the frame rate.
        trans->SetLocalRotation(trans->LocalRotation() + shapes_.Range(-WIGGLE_MAX_DEGREES, WIGGLE_MAX_DEGREES));
    }
    if (trans) trans->SetLocalRotation(rotation);
    wiggled_.Reset();
    wiggling = false;
}

// Moves scale, and position when endPos is given, in a straight line from the values found at the
// start. It runs on unscaled time and ends early if the rect is destroyed.
engine::Routine AnimationSystem::RectRoutine(engine::Ref<engine::RectTransform> rect, engine::Vector3 endScale,
                                             float duration, std::optional<engine::Vector3> endPos) {
    const engine::Vector3 startPos = UiPosition::World(*rect);
    const engine::Vector3 startScale = rect->LocalScale();
    const double startTime = engine::Time::UnscaledTime();
    // A duration of zero never enters the loop, so the division below is not reached and the end
    // scale is set at once.
    while (rect && engine::Time::UnscaledTime() < startTime + duration) {
        // With a duration of 0.5 and 0.2 seconds gone, t is 0.4, so a scale growing from 0 to 1
        // stands at 0.4.
        const float t = engine::Mathf::Clamp01(static_cast<float>((engine::Time::UnscaledTime() - startTime) / duration));
        rect->SetLocalScale(startScale + (endScale - startScale) * t);
        if (endPos) UiPosition::SetWorld(*rect, startPos + (*endPos - startPos) * t);
        co_await engine::NextFrame();
    }
    if (rect) rect->SetLocalScale(endScale);
}

engine::Routine AnimationSystem::PathRoutine(engine::Ref<engine::RectTransform> rect, float duration,
                                             std::vector<engine::Vector3> points) {
    // The current scale is passed as the end scale, so the segments move the rect without resizing
    // it.
    const engine::Vector3 endScale = rect->LocalScale();
    std::vector<float> lengths;
    lengths.reserve(points.size());
    engine::Vector3 from = UiPosition::World(*rect);
    float total = 0;
    for (const engine::Vector3& point : points) {
        lengths.push_back(engine::Vector3::Distance(from, point));
        total += lengths.back();
        from = point;
    }
    // A total of zero means the rect already stands on every point; leaving here avoids dividing
    // by it. Written this way, the test also catches NaN.
    if (!(total > 0)) co_return;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!rect) co_return;
        // Time is shared out by length to keep the speed even: lengths 30 and 10 over 2 seconds
        // take 1.5 and 0.5 seconds.
        const float segmentTime = duration * lengths[i] / total;
        StartRoutine(RectRoutine(rect, endScale, segmentTime, points[i]));
        // The wait uses real time to match RectRoutine's unscaled clock. Each segment reads its
        // start position when it runs, so it carries on from wherever the rect then is.
        co_await engine::WaitForSecondsRealtime(segmentTime);
    }
}

// Only the chance and length of wiggles are exposed as fields; the list and the running wiggle's
// state are not.
void AnimationSystem::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("WiggleChance", WiggleChance);
    visitor.Field("WiggleTime", WiggleTime);
}
