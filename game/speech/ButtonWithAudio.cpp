/*
 * Adds the click listener after the base button's own Start has run.
 */
#include "game/speech/ButtonWithAudio.h"

#include "game/speech/AudioController.h"

void ButtonWithAudio::Start() {
    engine::Button::Start();
    onClick.AddListener(*this, [] { AudioController::PlaySound(UISound::ButtonClick, 1); });
}
