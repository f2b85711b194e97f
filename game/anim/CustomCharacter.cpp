/*
 * Looks up the PlayAnimationButton on its own object once, in Start, and passes OnChoiceSelect on
 * to it; before Start the reference is empty, so a choice only warns.
 */
#include "game/anim/CustomCharacter.h"

#include "engine/base/Log.h"
#include "game/anim/PlayAnimationButton.h"

void CustomCharacter::Start() { button.Reset(GetComponent<PlayAnimationButton>()); }

void CustomCharacter::OnChoiceSelect() {
    PlayAnimationButton* target = button.Get();
    if (!target) {
        engine::Log::Warning("CustomCharacter on '" + Path() +
                             "' has no PlayAnimationButton on its object to start; add one beside it");
        return;
    }
    target->PlayAnimation();
}
