/*
 * Fills the shared type registry with the speech assets and components, and adds the pack check
 * for texts.
 */
#include "game/speech/SpeechTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/speech/AudioController.h"
#include "game/speech/ButtonWithAudio.h"
#include "game/speech/Localization.h"
#include "game/speech/LocalizationDb.h"
#include "game/speech/TextWithSpeech.h"

void RegisterSpeechTypes() {
    // Unlike RegisterSoundTypes, there is no static guard: each call runs the registrations again.
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterAsset<::TextWithSpeech>();
    types.RegisterPackCheck<::TextWithSpeech>();

    types.RegisterAsset<::LocalizationDb>();

    types.RegisterComponent<::Localization>();

    types.RegisterComponent<AudioController>();

    types.RegisterComponent<ButtonWithAudio>();
}
