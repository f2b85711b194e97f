#pragma once
// Runs a hygiene demonstration on its object: the first child is the mother figure, the second the
// girl, and the flags choose who performs (the other is deactivated before the first frame). The
// performer's pictures start invisible and fade in at speed (progress per second of game time); in
// the frame the fade completes, currentAnimationClip starts on the performer's animation player and
// holds its last frame. When the clip's end event reaches AnimationHasEnded the pictures fade out,
// and the object destroys itself in the frame after the fade-out completes.
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"

class PlayAnimationButton : public engine::Behaviour {
public:
    // Authored: performed by the girl.
    bool playWashingHands = false;
    bool playAvoidHugging = false;
    bool playFeelingSick = false;
    // Authored: performed by the mother figure (when no girl flag is set).
    bool playAvoidTouchingFace = false;
    bool playCoughInArm = false;
    // Run state from the first frame: the second and the first child.
    engine::Ref<engine::SceneObject> girl;
    engine::Ref<engine::SceneObject> mom;
    // Run state: every object in the performer's tree (the performer included) with an Image.
    std::vector<engine::Ref<engine::SceneObject>> imageParts;
    // Run state: the performer's animation player.
    engine::Ref<engine::Animation> currentAnim;
    bool fadeIn = false;
    bool fadeOut = false;
    // The pictures' colour when faded out.
    engine::Color alpha = engine::Color::white.WithAlpha(0);
    // Progress of the running fade, 0..1.
    float alphaAmount = 0;
    float speed = 1.5f;
    // Run state: the clip has been started and is held.
    bool playAnimation = false;
    engine::AnimationClip* currentAnimationClip = nullptr;
    // Set by AnimationHasEnded when the clip's end event arrives.
    bool animHasEnded = false;

    // Starts the demonstration over: the pictures go invisible and fade in, then the clip plays
    // again from its start.
    void PlayAnimation();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Collect(engine::SceneObject& performer);
    void Paint(const engine::Color& color);
    void HoldClip();
};
