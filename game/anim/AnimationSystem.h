#pragma once
// Interface motion started with one call: button wiggles (a chance drawn every physics step, game
// time), a pop-in bounce, and real-time changes of a UI rectangle's scale and UiPosition world position.
// One registered instance, kept across scene loads, owns every routine it starts.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvent.h"

class AnimationSystem : public engine::Behaviour {
public:
    static constexpr const char* NOT_INITIALISED = "Animation System has not been initialised";
    static constexpr float WIGGLE_VOLUME = 0.1f;
    static constexpr float WIGGLE_MAX_DEGREES = 2.0f;
    static constexpr std::uint32_t WIGGLE_SHAPE_SEED = 20240917;
    static constexpr float BOUNCE_MIN_SECONDS = 0.3f;
    static constexpr float BOUNCE_MAX_SECONDS = 2.0f;

    static engine::Ref<AnimationSystem> Instance;
    // The wiggle candidates, in the order their turn comes.
    std::vector<engine::Ref<engine::Transform>> WigglingTransforms;
    // Chance per physics step that a wiggle starts.
    float WiggleChance = 0.01f;
    // Seconds of game time one wiggle lasts.
    float WiggleTime = 0.5f;
    bool wiggling = false;
    // Becomes true for good on the first FirstMapDrag event.
    bool allowed = false;

    // Throws InvalidOperationError "Animation System has not been initialised" without an instance.
    static void AddWiggle(engine::Transform& trans);
    // Removes the first occurrence; nothing without an instance or when trans is not listed.
    static void RemoveWiggle(engine::Transform& trans);
    // A listed transform takes its turn only while its object is shown and, when the object is a
    // control (button, toggle), while it can be pressed: a locked quiz button or an unlit place stays still.
    static bool CanWiggle(const engine::Transform& trans);
    // Pop-in: the scale grows from zero to the current scale over 0.3..2 s. Nothing without an instance.
    static void StartBounceAnimation(engine::RectTransform& rect);
    // Changes the local scale (and the world position when endPos is given) evenly over duration
    // seconds of real time, then sets the scale exactly to endScale; returns at once. Throws like AddWiggle.
    static void RectAnimation(engine::RectTransform& rect, engine::Vector3 endScale, float duration,
                              std::optional<engine::Vector3> endPos = std::nullopt);
    // Moves through the world positions of path (read now), then to endpos, at an even speed, arriving
    // after duration seconds of real time and keeping the scale. A path of zero length does not move.
    // Destroyed or empty entries of path are left out. Throws like AddWiggle.
    static void RectAnimation(engine::RectTransform& rect, float duration, engine::Vector3 endpos,
                              const std::vector<engine::Ref<engine::RectTransform>>& path);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    static AnimationSystem& Required();
    void HandleGameEvent(Crossway::GameEvent gameEvent);
    engine::Routine WiggleRoutine(engine::Ref<engine::Transform> trans);
    engine::Routine RectRoutine(engine::Ref<engine::RectTransform> rect, engine::Vector3 endScale, float duration,
                                std::optional<engine::Vector3> endPos);
    engine::Routine PathRoutine(engine::Ref<engine::RectTransform> rect, float duration,
                                std::vector<engine::Vector3> points);

    // The turns of a wiggle: decoration, on a stream of its own.
    engine::RandomSource shapes_{WIGGLE_SHAPE_SEED};
    // The wiggle under way, so its rotation can be put back if its routine is cut short.
    engine::Ref<engine::Transform> wiggled_;
    float wiggledRotation_ = 0;
};
