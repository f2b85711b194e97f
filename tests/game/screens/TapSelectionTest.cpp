#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/MediaAsset.h"
#include "game/speech/AudioController.h"
#include "game/speech/TextWithSpeech.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/screens/ChoosingRig.h"

namespace choosingtest {
namespace {

// The dilemma screen with a real audio service whose speaking channel the answers are read on.
class TapSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = std::make_unique<engine::AudioSystem>();
        Speech(firstSpeech, firstClip, "first");
        Speech(secondSpeech, secondClip, "second");
        rig.dilemma.FirstChoice.SetChoiceTextWithSpeech(&firstSpeech);
        rig.dilemma.SecondChoice.SetChoiceTextWithSpeech(&secondSpeech);
        engine::SceneObject& object = rig.runner.CreateObject("Audio");
        object.SetActive(false);
        auto& controller = object.AddComponent<AudioController>();
        speaking = &rig.runner.CreateObject("Speaking", &object).AddComponent<engine::AudioSource>();
        controller.SpeakingAudio = speaking;
        controller.MainCharacterSpeakingAudio = &rig.runner.CreateObject("Main", &object).AddComponent<engine::AudioSource>();
        object.SetActive(true);
        rig.Open();
        rig.runner.RunFor(5.5);  // both options have popped in
    }

    void Speech(TextWithSpeech& speech, engine::AudioClip& clip, const std::string& name) {
        const std::filesystem::path file = rig.runner.Platform().AppDataPath() / (name + ".wav");
        testsupport::WriteToneWav(file, 0.5);
        clip.SetIdentity("audio/" + name + ".wav", "AudioClip");
        clip.SetFullPath(file);
        speech.SetIdentity(name, "TextWithSpeech");
        speech.Localizations.push_back({Language::Krio, &clip, name, Sex::Male});
    }

    float CharacterX() const { return UiPosition::Local(rig.character->GetTransform()).x; }

    DilemmaRig rig;
    std::unique_ptr<engine::AudioSystem> audio;
    engine::AudioClip firstClip, secondClip;
    TextWithSpeech firstSpeech, secondSpeech;
    engine::AudioSource* speaking = nullptr;
};

TEST_F(TapSelectionTest, ATapSelectsItsSideAndTapsDuringTheSlideAreIgnored) {
    rig.Click(rig.right.selectAt);
    EXPECT_TRUE(rig.right.confirm->Interactable());
    EXPECT_TRUE(rig.right.fade->fading);
    EXPECT_FALSE(rig.left.confirm->Interactable());
    // The right option shows the dilemma's first choice.
    EXPECT_EQ(speaking->Clip(), &firstClip);
    EXPECT_TRUE(rig.selection->IsSliding());

    rig.runner.RunFor(0.4);
    rig.Click(rig.left.selectAt);
    EXPECT_TRUE(rig.right.confirm->Interactable());
    EXPECT_FALSE(rig.left.confirm->Interactable());
    EXPECT_EQ(speaking->Clip(), &firstClip);

    rig.runner.RunFor(0.5);
    EXPECT_FALSE(rig.selection->IsSliding());
    // The last pose is the last frame's within 0.8 s, so just short of 300.
    EXPECT_NEAR(CharacterX(), 300, 2);
    EXPECT_LE(CharacterX(), 300);
    rig.runner.RunFor(0.5);  // the right confirm button has faded in

    rig.Click(rig.left.selectAt);
    EXPECT_TRUE(rig.left.confirm->Interactable());
    EXPECT_TRUE(rig.left.fade->fading);
    EXPECT_FALSE(rig.right.confirm->Interactable());
    EXPECT_EQ(speaking->Clip(), &secondClip);
    rig.runner.RunFor(1.1);
    EXPECT_NEAR(CharacterX(), -300, 4);
    EXPECT_FLOAT_EQ(rig.left.fade->Image->Color().a, 1);
    EXPECT_FLOAT_EQ(rig.right.fade->Image->Color().a, 0);
    EXPECT_EQ(rig.Answered(), nullptr);

    // Once the dilemma has closed there is nothing to select.
    GameManager::OnGameEvent.Invoke(GameEvent::CloseDilemma);
    EXPECT_EQ(rig.selection->CurrentDilemma(), nullptr);
}

TEST_F(TapSelectionTest, ConfirmingSubmitsAfterAFifthOfASecondAndOnceBothButtonsHaveFaded) {
    struct Case {
        float fadeTime;
        double earliest;  // seconds after the confirm tap
        double latest;
    };
    // Either the 0.2 s wait or the fade of the shown confirm button is the longer.
    const Case cases[] = {{0.1f, 0.2, 0.2 + 4 * FRAME}, {0.6f, 0.6, 0.6 + 4 * FRAME}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade time " << c.fadeTime);
        rig.left.fade->FadeTime = rig.right.fade->FadeTime = c.fadeTime;
        rig.Click(rig.left.selectAt);
        rig.runner.RunFor(1);
        const float selectedX = CharacterX();
        EXPECT_LT(selectedX, -290);

        rig.Click(rig.left.confirmAt);
        const double tapped = rig.runner.RealTime();
        EXPECT_FALSE(rig.left.confirm->Interactable());
        EXPECT_FALSE(rig.right.confirm->Interactable());
        ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.Answered() != nullptr; }, 2));
        const double waited = rig.runner.RealTime() - tapped;
        EXPECT_GE(waited, c.earliest);
        EXPECT_LE(waited, c.latest);
        // The left side is the dilemma's second choice.
        EXPECT_EQ(rig.Answered(), &rig.dilemma.SecondChoice);
        EXPECT_FALSE(rig.left.fade->fading);
        EXPECT_FALSE(rig.right.fade->fading);

        rig.runner.RunFor(1);
        // The character is back where it started and both options have closed.
        EXPECT_NEAR(CharacterX(), 0, 4);
        for (const OptionRig* option : {&rig.left, &rig.right}) {
            EXPECT_FALSE(option->scaler->Enabled());
            EXPECT_EQ(option->scaler->Owner().GetTransform().LocalScale(), engine::Vector3(0, 0, 0));
        }

        // Ready for the next round: the options pop in again and the answer is forgotten.
        rig.manager->ChosenActions.clear();
        rig.manager->CurrentDilemma = &rig.dilemma;
        rig.dilemma.Open();
        rig.runner.RunFor(5.5);
    }
}

TEST_F(TapSelectionTest, ASubmittedSideIsTheOneConfirmedWhicheverWasSelectedLast) {
    rig.Click(rig.right.selectAt);
    rig.runner.RunFor(1);
    rig.Click(rig.right.confirmAt);
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.Answered() != nullptr; }, 2));
    EXPECT_EQ(rig.Answered(), &rig.dilemma.FirstChoice);
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace choosingtest
