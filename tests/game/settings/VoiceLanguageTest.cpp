// The voice language the player picks in the settings: until then a text speaks its first variant
// of the speaker's sex (the Krio one, as the speech tool writes them); once picked, the clip of that
// language and sex plays where the text has one, and the first of the sex where it has not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/character/MainCharacterController.h"
#include "game/core/GameManager.h"
#include "game/settings/Settings.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"
#include "game/speech/TextWithSpeech.h"
#include "tests/game/GameRig.h"

namespace {

// The player's settings (GameRig::Settings is the rig's own).
using PlayerSettings = Crossway::Settings;

class VoiceLanguageTest : public gametest::GameRig, public ::testing::Test {
public:  // the cases name the clips as members
    void SetUp() override {
        krioMale = &Tone("speech/kri_male.wav", 0.5);
        krioFemale = &Tone("speech/kri_female.wav", 0.5);
        englishMale = &Tone("speech/en_male.wav", 0.5);
        englishFemale = &Tone("speech/en_female.wav", 0.5);
        line.SetIdentity("texts/line", "TextWithSpeech");
        line.Localizations = {{Language::Krio, krioMale, "Kushɛ", Sex::Male},
                              {Language::Krio, krioFemale, "Kushɛ", Sex::Female},
                              {Language::English, englishMale, "Hello", Sex::Male},
                              {Language::English, englishFemale, "Hello", Sex::Female}};
        // English written, but its female voice not yet recorded.
        unrecorded.SetIdentity("texts/unrecorded", "TextWithSpeech");
        unrecorded.Localizations = {{Language::Krio, krioMale, "Kushɛ", Sex::Male},
                                    {Language::Krio, krioFemale, "Kushɛ", Sex::Female},
                                    {Language::English, englishMale, "Hello", Sex::Male},
                                    {Language::English, nullptr, "Hello", Sex::Female}};
        service = &AddAudioService({{"Speech", &AudioController::SpeakingAudio},
                                    {"PlayerSpeech", &AudioController::MainCharacterSpeakingAudio}});
    }

    engine::AudioClip *krioMale, *krioFemale, *englishMale, *englishFemale;
    TextWithSpeech line;
    TextWithSpeech unrecorded;
    AudioController* service = nullptr;
};

TEST_F(VoiceLanguageTest, TheChosenLanguagePicksTheClipAndTheSexAloneDecidesUntilOneIsChosen) {
    struct Case {
        const char* what;
        bool choose;
        Language language;
        const TextWithSpeech* text;
        Sex sex;
        engine::AudioClip* VoiceLanguageTest::*expected;
    };
    const std::vector<Case> cases = {
        {"nothing chosen, English set: the first male variant", false, Language::English, &line, Sex::Male,
         &VoiceLanguageTest::krioMale},
        {"English chosen", true, Language::English, &line, Sex::Male, &VoiceLanguageTest::englishMale},
        {"English chosen, female", true, Language::English, &line, Sex::Female,
         &VoiceLanguageTest::englishFemale},
        {"Krio chosen", true, Language::Krio, &line, Sex::Female, &VoiceLanguageTest::krioFemale},
        {"English chosen, no English female clip: the first female", true, Language::English, &unrecorded,
         Sex::Female, &VoiceLanguageTest::krioFemale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runner.Platform().Prefs().DeleteAll();
        Localization::VoiceOverLanguageChosen = false;
        Localization::VoiceOverLanguage = c.language;
        if (c.choose) PlayerSettings(runner.Platform().Prefs()).SetVoiceLanguage(c.language);
        EXPECT_EQ(c.text->GetAudioClip(c.language, c.sex), this->*c.expected);
        // What the audio service plays: a line in that voice on the speech channel.
        AudioController::StopSpeakingSpeech();
        EXPECT_GT(AudioController::PlaySpeech(const_cast<TextWithSpeech*>(c.text), 1, c.sex), 0);
        EXPECT_EQ(service->SpeakingAudio->Clip(), this->*c.expected);
    }
}

TEST_F(VoiceLanguageTest, AnAnswerSpeaksInThePlayersSexInTheChosenLanguage) {
    TextWithSpeech answer = line;
    answer.SetIdentity("texts/answer", "TextWithSpeech");
    answer.IsAnswer = true;
    MainCharacterController::Gender = Sex::Female;
    AudioController::PlaySpeech(&answer, 1, Sex::Male);
    EXPECT_EQ(service->MainCharacterSpeakingAudio->Clip(), krioFemale);
    AudioController::StopMainSpeech();
    PlayerSettings(runner.Platform().Prefs()).SetVoiceLanguage(Language::English);
    AudioController::PlaySpeech(&answer, 1, Sex::Male);
    EXPECT_EQ(service->MainCharacterSpeakingAudio->Clip(), englishFemale);
}

}  // namespace
