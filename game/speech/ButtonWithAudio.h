#pragma once
// A button that plays the click sound (UISound::ButtonClick at volume 1) whenever it is pressed.
#include "engine/widgets/Button.h"

class ButtonWithAudio : public engine::Button {
protected:
    void Start() override;
};
