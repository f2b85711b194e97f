#pragma once
// Fades the text label on its own object in to EndColor or out to EndColor with alpha 0 over
// FadeTime seconds of game time, updating once per frame at its end. A fade on a label already at
// its target alpha ends without touching the colour. A fade routine stops with its object.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

class TextFade : public engine::Behaviour {
public:
    // The label on the same object, looked up at Awake.
    engine::Text* text = nullptr;
    float FadeTime = 1.0f;
    engine::Color EndColor = engine::Color::white;

    // Start a fade routine and return at once; without a label they warn and do nothing.
    void FadeIn();
    void FadeOut();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Routine FadeInRoutine();
    engine::Routine FadeOutRoutine();
    bool HasText();
};
