/*
 * Start remembers the parent object, and the clip's end event later sets a flag on that parent's
 * button component.
 */
#include "game/anim/AnimationHasEnded.h"

#include "engine/base/Log.h"
#include "game/anim/PlayAnimationButton.h"

void AnimationHasEnded::Start() { parent.Reset(Owner().Parent()); }

void AnimationHasEnded::animationEnded() {
    // An empty reference, as before Start or without a parent, takes the same warning path as a
    // missing component.
    PlayAnimationButton* button = parent ? parent->GetComponent<PlayAnimationButton>() : nullptr;
    if (!button) {
        engine::Log::Warning("AnimationHasEnded on '" + Path() +
                             "': its parent has no PlayAnimationButton to tell that the clip ended; the performer "
                             "must be a child of the demonstration object");
        return;
    }
    button->animHasEnded = true;
}
