#pragma once
// On the performer of a demonstration (the object whose animation player plays the clip): the clip's
// end event calls animationEnded, which tells the PlayAnimationButton on the parent object.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class AnimationHasEnded : public engine::Behaviour {
public:
    // Run state from the first frame: the parent object, the demonstration.
    engine::Ref<engine::SceneObject> parent;

    // Called by the demonstration clip's end event; sets animHasEnded on the parent's
    // PlayAnimationButton. Warns when the parent has none.
    void animationEnded();

protected:
    void Start() override;
};
