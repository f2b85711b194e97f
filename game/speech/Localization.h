#pragma once
// The two process-wide language settings (both Krio at process start) and the lookup of texts with
// speech by their string.
// One registered instance: the first that wakes while none is alive; later ones stay passive. It lives
// with its scene (it is not kept across scene loads).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/speech/Language.h"
#include "game/speech/LocalizationDb.h"

class Localization : public engine::Behaviour {
public:
    using Language = ::Language;

    static Language VoiceOverLanguage;
    // False at process start: speech is then matched by sex alone (the first variant of the sex).
    // Set once the player has picked a voice language, so VoiceOverLanguage picks the clip too.
    static bool VoiceOverLanguageChosen;
    static Language TextLanguage;
    static engine::Ref<Localization> Instance;

    LocalizationDb* LocalizationsDb = nullptr;

    // The first catalogue entry whose IsAnswer equals isMainChar and whose text in the text language,
    // or its Text, is text. Throws ArgumentError for "" and InvalidOperationError without an instance
    // or its catalogue.
    // Logs "No TextWithSpeech found for <i>text</i>" and returns nullptr when nothing matches; the
    // requester's scene path follows in the warning.
    static TextWithSpeech* FindTextObject(const std::string& text, bool isMainChar, const engine::Object* requester);
    // Logs the error "no object for: text" when nothing matches; fileName has no effect.
    TextWithSpeech* GetLocalization(const std::string& text, const std::string& fileName) const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};
