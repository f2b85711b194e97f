#pragma once
// A text with its written variants per language and its recorded voices per sex (a content asset).
// The game changes it only through SetText; nothing is saved.
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/PackCheck.h"
#include "game/character/Sex.h"
#include "game/speech/Language.h"

class TextWithSpeech : public engine::Asset {
public:
    struct TextAudioLocalization {
        ::Language Language = ::Language::English;
        engine::AudioClip* Audio = nullptr;
        std::string Text;
        Sex Gender = Sex::Male;
        void Fields(engine::FieldVisitor& visitor);
    };

    std::vector<TextAudioLocalization> Localizations;
    bool IsAnswer = false;
    std::string Text;
    bool MaleOnly = false;
    bool FemaleOnly = false;

    // In the current text language (Localization::TextLanguage).
    std::string GetText() const;
    // The first variant of the language, else the first variant of any language, else "".
    std::string GetText(::Language language) const;
    // Sets Text; adds a variant (no audio, Male) only when the language has none.
    void SetText(const std::string& txt, ::Language language);
    // The clip for the voice-over language and the speaker's sex: the player's sex for an answer,
    // the chosen guide's otherwise.
    engine::AudioClip* GetAudioClip() const;
    // The first variant of that sex; the language takes no part in the match, unless the player
    // has chosen a voice language (Localization::VoiceOverLanguageChosen): then the first variant of
    // that language and sex with a clip, and the sex-alone match when there is none.
    engine::AudioClip* GetAudioClip(::Language language, Sex sex) const;
    // Seconds of GetAudioClip(), 0 without one or without a sound device.
    float GetAudioLength() const;
    std::string GenderDescription() const;
    // The voices the text is spoken in: Male for a MaleOnly text, else Female for a FemaleOnly
    // one, else both.
    std::vector<Sex> VoicesNeeded() const;
    // The one-line debug form used in warnings.
    std::string ToString() const;

    void Fields(engine::FieldVisitor& visitor) override;
    // Warns about each text that lacks, for a language and a voice it needs, a variant of that
    // language and sex with a clip; tools/make_speech.py makes them.
    static void CheckPack(const engine::PackCheckContext& context);
};
