/*
 * Drives a demonstration as a chain of flags that Update checks in a fixed order: fadeIn,
 * playAnimation, animHasEnded, fadeOut. Start picks the performer and collects its pictures, and
 * PlayAnimation puts the chain back to its beginning. Both fades share alphaAmount as their
 * progress, so it has to be back at 0 before either begins. Start must have run before the
 * pictures can be painted, since imageParts is empty until then.
 */
#include "game/anim/PlayAnimationButton.h"

#include <algorithm>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Image.h"

namespace {

// Float steps of frame time times speed land a hair short of 1 (40 steps of 1/60 s at 1.5).
constexpr float FADE_END_EPSILON = 1e-5f;

bool Reached(float amount) { return amount >= 1 - FADE_END_EPSILON; }

// Blends by amount but lands exactly on the target colour: 0.999995 counts as reached and gives 1,
// and an overshoot such as 1.05 gives 1 as well, so a finished fade leaves no trace of the start
// colour.
engine::Color Between(const engine::Color& from, const engine::Color& to, float amount) {
    return engine::Color::LerpUnclamped(from, to, Reached(amount) ? 1.0f : std::clamp(amount, 0.0f, 1.0f));
}

}  // namespace

void PlayAnimationButton::Start() {
    if (Owner().ChildCount() < 2) {
        throw engine::InvalidOperationError(
            "the PlayAnimationButton on '" + Path() +
            "' needs two children, the mother figure first and the girl second; it has " +
            std::to_string(Owner().ChildCount()));
    }
    mom.Reset(&Owner().Child(0));
    girl.Reset(&Owner().Child(1));
    // The girl's flags are tested first, so she performs when flags of both groups are set. With
    // no flag set neither figure is deactivated and imageParts stays empty, so the fades paint
    // nothing.
    if (playWashingHands || playAvoidHugging || playFeelingSick) {
        mom->SetActive(false);
        Collect(*girl);
    } else if (playAvoidTouchingFace || playCoughInArm) {
        girl->SetActive(false);
        Collect(*mom);
    } else {
        engine::Log::Warning("PlayAnimationButton on '" + Path() +
                             "' has no demonstration flag set, so nobody performs: set one of playWashingHands, "
                             "playAvoidHugging, playFeelingSick (the girl), playAvoidTouchingFace, playCoughInArm "
                             "(the mother)");
    }
    if (!currentAnimationClip) {
        engine::Log::Warning("PlayAnimationButton on '" + Path() +
                             "' has no currentAnimationClip, so the demonstration fades in and stays: set the clip");
    }
    Paint(alpha);
    fadeIn = true;
}

void PlayAnimationButton::Collect(engine::SceneObject& performer) {
    currentAnim.Reset(performer.GetComponent<engine::Animation>());
    if (!currentAnim) {
        engine::Log::Warning("PlayAnimationButton on '" + Path() + "': the performer '" + performer.Path() +
                             "' has no Animation, so its clip cannot play: add one to it");
    }
    // The objects are kept rather than their images, so Paint looks the Image up on each call and
    // can skip a part that has since been destroyed.
    for (engine::Image* picture : performer.GetComponentsInChildren<engine::Image>(true)) {
        imageParts.emplace_back(&picture->Owner());
    }
}

void PlayAnimationButton::Paint(const engine::Color& color) {
    for (const engine::Ref<engine::SceneObject>& part : imageParts) {
        if (!part) continue;
        if (engine::Image* image = part->GetComponent<engine::Image>()) image->SetColor(color);
    }
}

// Works from any stage, including a running fade-out, which it cancels before the object is
// destroyed. animHasEnded must be cleared too, or the next Update would begin the fade-out again.
void PlayAnimationButton::PlayAnimation() {
    if (engine::Animation* player = currentAnim.Get()) player->Stop();
    fadeOut = false;
    playAnimation = false;
    animHasEnded = false;
    alphaAmount = 0;
    Paint(alpha);
    fadeIn = true;
}

// Called in each frame while playAnimation is set, so it has to do nothing once the clip runs.
// Without a player or a clip it returns, and the faded-in pictures stay as they are.
void PlayAnimationButton::HoldClip() {
    engine::Animation* player = currentAnim.Get();
    if (!player || !currentAnimationClip) return;
    // Held at its end the clip still plays, so it is started once.
    if (player->Clip() == currentAnimationClip && player->IsPlaying(currentAnimationClip->Name())) return;
    player->SetClip(currentAnimationClip);
    // ClampForever keeps the clip counted as playing after its last frame; with a mode that ended
    // it, the test above would fail and the clip would start over.
    player->SetWrapMode(currentAnimationClip->Name(), engine::ClipWrapMode::ClampForever);
    player->Play();
}

void PlayAnimationButton::Update() {
    const auto delta = static_cast<float>(engine::Time::DeltaTime());
    // At speed 1.5 and frames of 0.1 s each step adds 0.15, so the seventh frame reaches 1.05 and
    // completes the fade.
    if (fadeIn && !Reached(alphaAmount)) {
        alphaAmount += delta * speed;
        Paint(Between(alpha, engine::Color::white, alphaAmount));
    }
    // Tested after the step so that the clip starts in the same frame. The progress returns to 0
    // here because the fade-out counts up from it again.
    if (fadeIn && Reached(alphaAmount)) {
        playAnimation = true;
        fadeIn = false;
        alphaAmount = 0;
    }
    if (playAnimation) HoldClip();
    if (animHasEnded) {
        fadeOut = true;
        playAnimation = false;
    }
    if (fadeOut) {
        // Tested before the step, so the fully faded colour is painted in one frame and the object
        // is destroyed in the next.
        if (Reached(alphaAmount)) {
            fadeOut = false;
            engine::Destroy(Owner());
        } else {
            alphaAmount += delta * speed;
            Paint(Between(engine::Color::white, alpha, alphaAmount));
        }
    }
}

void PlayAnimationButton::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("playWashingHands", playWashingHands);
    visitor.Field("playAvoidHugging", playAvoidHugging);
    visitor.Field("playFeelingSick", playFeelingSick);
    visitor.Field("playAvoidTouchingFace", playAvoidTouchingFace);
    visitor.Field("playCoughInArm", playCoughInArm);
    visitor.Field("alpha", alpha);
    visitor.Field("speed", speed);
    visitor.Field("currentAnimationClip", currentAnimationClip, engine::Required);
}
