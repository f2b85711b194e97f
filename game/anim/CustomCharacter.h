#pragma once
// The demonstration a dilemma carries (its customCharacter template): OnChoiceSelect starts the
// demonstration on the same object over again; content binds it where it wants a replay.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PlayAnimationButton;

class CustomCharacter : public engine::Behaviour {
public:
    // Run state from the first frame: the PlayAnimationButton on the same object.
    engine::Ref<PlayAnimationButton> button;

    // PlayAnimation on button; warns when the object has none.
    void OnChoiceSelect();

protected:
    void Start() override;
};
