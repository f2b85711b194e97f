// Text and voice lookups of a text with speech.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/data/MediaAsset.h"
#include "game/character/MainCharacterController.h"
#include "game/core/GameManager.h"
#include "game/speech/Localization.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/core/ContentTestSupport.h"
#include "tests/engine/audio/WavFile.h"

namespace {

using contenttest::MakeText;

// Four clips that differ in language and sex. The lookups return pointers, so the tests compare
// addresses and need no sound files behind the names.
class ContentTextVoices : public ::testing::Test {
protected:
    void SetUp() override {
        englishMale.SetIdentity("audio/en_m.ogg", "AudioClip");
        englishFemale.SetIdentity("audio/en_f.ogg", "AudioClip");
        krioMale.SetIdentity("audio/kr_m.ogg", "AudioClip");
        krioFemale.SetIdentity("audio/kr_f.ogg", "AudioClip");
    }
    // The order matters: both English variants come before the Krio ones, so the first variant of
    // either sex is English.
    std::unique_ptr<TextWithSpeech> FourVoices(bool isAnswer = false) {
        return MakeText("texts/greeting", "Hello",
                        {{Language::English, "Hello", Sex::Male, &englishMale},
                         {Language::English, "Hello", Sex::Female, &englishFemale},
                         {Language::Krio, "Kushɛ", Sex::Male, &krioMale},
                         {Language::Krio, "Kushɛ", Sex::Female, &krioFemale}},
                        isAnswer);
    }

    // The texts only point to these clips. As fixture members they outlive the texts made inside a
    // test.
    engine::AudioClip englishMale, englishFemale, krioMale, krioFemale;
};

// Asked for Krio and male, the search stops at the first male variant, which is English, so the
// language has no effect. A sex without a variant gives null.
TEST_F(ContentTextVoices, OnlyTheSexSelectsTheClipAndTheFirstVariantOfThatSexAnswers) {
    auto text = FourVoices();
    EXPECT_EQ(text->GetAudioClip(Language::Krio, Sex::Male), &englishMale);
    EXPECT_EQ(text->GetAudioClip(Language::Krio, Sex::Female), &englishFemale);
    EXPECT_EQ(text->GetAudioClip(Language::English, Sex::Other), nullptr);

    // The first female variant has no recording: a later one is never reached.
    auto silent = MakeText("texts/silent", "Hi",
                           {{Language::English, "Hi", Sex::Female, nullptr}, {Language::Krio, "Kushɛ", Sex::Female, &krioFemale}});
    // The search ends at the first variant of the sex even when its clip is null, so krioFemale is
    // not used as a replacement.
    EXPECT_EQ(silent->GetAudioClip(Language::Krio, Sex::Female), nullptr);
    EXPECT_EQ(MakeText("texts/none", "x", {})->GetAudioClip(Language::English, Sex::Male), nullptr);
}

TEST_F(ContentTextVoices, TheVoiceIsThePlayersForAnAnswerAndTheGuidesOtherwise) {
    struct Case {
        bool isAnswer;
        Sex player, guide;
        engine::AudioClip* expected;
    };
    // Player and guide differ in every row, so reading the wrong one would give another clip. In
    // the last row no variant has the player's sex, and the guide's male voice is not used
    // instead.
    const Case cases[] = {
        {true, Sex::Female, Sex::Male, &englishFemale},
        {true, Sex::Male, Sex::Female, &englishMale},
        {false, Sex::Male, Sex::Female, &englishFemale},
        {false, Sex::Female, Sex::Male, &englishMale},
        {true, Sex::Other, Sex::Male, nullptr},
    };
    for (const Case& c : cases) {
        // Both values are static and outlast a test, so each row sets the two of them before the
        // lookup.
        MainCharacterController::Gender = c.player;
        Crossway::GameManager::GuidingCharacterChosen.Gender = c.guide;
        EXPECT_EQ(FourVoices(c.isAnswer)->GetAudioClip(), c.expected)
            << "answer " << c.isAnswer << ", player " << engine::EnumName(c.player) << ", guide " << engine::EnumName(c.guide);
    }
}

TEST(ContentTextLookup, GetTextFallsBackToTheFirstVariantThenToNothing) {
    struct Case {
        const char* what;
        std::unique_ptr<TextWithSpeech> text;
        Language language;
        std::string expected;
    };
    // The third row falls back to the first variant in the list, whatever its language. In the
    // last row there is no variant to fall back to, and the result is empty rather than "own".
    Case cases[] = {
        {"the language's variant", MakeText("t", "own", {{Language::English, "Wash"}, {Language::Krio, "Was"}}), Language::Krio, "Was"},
        {"the first of two in that language", MakeText("t", "own", {{Language::Krio, "A"}, {Language::Krio, "B"}}), Language::Krio, "A"},
        {"only English, asked for Krio", MakeText("t", "own", {{Language::English, "Wash"}}), Language::Krio, "Wash"},
        {"no variants: not the asset's own text", MakeText("t", "own", {}), Language::English, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text->GetText(c.language), c.expected) << c.what;

    auto both = MakeText("t", "own", {{Language::English, "Wash"}, {Language::Krio, "Was"}});
    // Without an argument GetText reads the static TextLanguage at each call, so the same text
    // changes with the setting. Krio comes last, which leaves the setting as it was at the start.
    Localization::TextLanguage = Language::English;
    EXPECT_EQ(both->GetText(), "Wash");
    Localization::TextLanguage = Language::Krio;
    EXPECT_EQ(both->GetText(), "Was");
}

// SetText replaces the authored Text each time, but writes a variant only when the language has
// none yet. An existing variant keeps its words and its voice.
TEST(ContentTextLookup, SetTextAddsAVariantOnlyForANewLanguage) {
    auto text = MakeText("t", "Wash", {{Language::English, "Wash your hands", Sex::Female}});
    text->SetText("Wash well", Language::English);
    EXPECT_EQ(text->Text, "Wash well");
    ASSERT_EQ(text->Localizations.size(), 1u);
    EXPECT_EQ(text->Localizations[0].Text, "Wash your hands");
    EXPECT_EQ(text->Localizations[0].Gender, Sex::Female);

    // Krio is new here, so a variant is appended. It starts as male and without a clip and does
    // not copy the female voice of the English one.
    text->SetText("Was yu an", Language::Krio);
    EXPECT_EQ(text->Text, "Was yu an");
    ASSERT_EQ(text->Localizations.size(), 2u);
    const TextWithSpeech::TextAudioLocalization& added = text->Localizations[1];
    EXPECT_EQ(added.Language, Language::Krio);
    EXPECT_EQ(added.Text, "Was yu an");
    EXPECT_EQ(added.Gender, Sex::Male);
    EXPECT_EQ(added.Audio, nullptr);
}

// A mono 16-bit WAV of silence.
std::filesystem::path WriteSilence(const std::filesystem::path& file, double seconds) {
    return testsupport::WriteToneWav(file, seconds, 0);
}

TEST(ContentTextAudio, TheAudioLengthIsTheSelectedClipsOnTheRealDevice) {
    engine::testsupport::TempFolder folder;
    engine::AudioSystem audio;
    // An ASSERT, because the length is measured through the audio device and the checks below
    // would mean nothing without one.
    ASSERT_TRUE(audio.HasDevice()) << "the dummy audio driver opens a device";
    engine::AudioClip clip;
    clip.SetIdentity("audio/line.wav", "AudioClip");
    clip.SetFullPath(WriteSilence(folder / "line.wav", 0.75));

    // The text is not an answer, so the guide's voice counts. A female guide finds no match in the
    // only, male, variant and the length is 0.
    Crossway::GameManager::GuidingCharacterChosen.Gender = Sex::Female;
    auto text = MakeText("t", "x", {{Language::Krio, "x", Sex::Male, &clip}});
    EXPECT_FLOAT_EQ(text->GetAudioLength(), 0.0f) << "no variant in the guide's voice";
    // Only the variant's sex changes, which makes the same clip the selected one. The tolerance of
    // 0.01 allows the decoded length to differ by up to 10 ms from 0.75 s.
    text->Localizations[0].Gender = Sex::Female;
    EXPECT_NEAR(text->GetAudioLength(), 0.75f, 0.01f);
}

}  // namespace
