#pragma once
// Fades the image on its own object in to EndColor or out to EndColor with alpha 0 over FadeTime
// seconds of game time, updating once per frame at its end. A fade routine stops with its object;
// fading is true while one of its fades runs (and stays true if one is cut short).
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

class ImageFade : public engine::Behaviour {
public:
    // The image on the same object, looked up at Awake.
    engine::Image* Image = nullptr;
    float FadeTime = 1.0f;
    // The colour when fully faded in; a fade-in finishes on its alpha reaching 1 (or its time being up).
    engine::Color EndColor = engine::Color::white;
    bool fading = false;

    // Start a fade routine and return at once; without an image they warn and do nothing.
    void FadeIn();
    void FadeOut();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Routine FadeInRoutine();
    engine::Routine FadeOutRoutine();
    bool HasImage();
};
