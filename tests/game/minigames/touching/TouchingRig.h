#pragma once
// The bundled touching quiz screen (templates/screens/touching_quiz with its questions, texts,
// pictures and requirement, loaded from a pack of its own) on a 1280 x 720 canvas under the real
// screen manager, with a bare map screen, the animation service that pops the options in, the real
// game manager whose TouchingGameScreen it is, and a real audio service with the two speaking
// channels. Sound comes from SDL's dummy device.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentReport.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/anim/AnimationSystem.h"
#include "game/anim/ImageFade.h"
#include "game/anim/UiPosition.h"
#include "game/character/MainCharacterController.h"
#include "game/core/CanvasController.h"
#include "game/core/Dilemma.h"
#include "game/core/GameManager.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/minigames/touching/GoodTouchBadTouchController.h"
#include "game/minigames/touching/TouchingQuestion.h"
#include "game/screens/DilemmaChoiceUI.h"
#include "game/screens/MapUI.h"
#include "game/screens/ScalesOnDilemmaDrag.h"
#include "game/speech/AudioController.h"
#include "game/speech/TextWithSpeech.h"
#include "tests/game/GameRig.h"

namespace touchingtest {

using namespace Crossway;
using namespace Crossway::GoodTouchBadTouch;

class TouchingRig : public gametest::GameRig {
public:
    TouchingRig() {
        engine::Canvas::SetScreenSize({1280, 720});
        loaded = Pack("pack", "Touching")
                     .Template("screens/touching_quiz")
                     .Media("art/touching")
                     .Media("art/ui")
                     .Assets("touching")
                     .Assets("texts/touching")
                     .Assets("requirements")
                     .Load(report);
        if (!loaded || !report.Empty()) {
            ADD_FAILURE() << report.Format();
            return;
        }
        runner.CreateObject("Animation").AddComponent<AnimationSystem>();
        AudioController& audioService = AddAudioService({{"Speaking", &AudioController::SpeakingAudio},
                                                          {"MainSpeaking", &AudioController::MainCharacterSpeakingAudio}});
        speaking = audioService.SpeakingAudio.Get();
        mainSpeaking = audioService.MainCharacterSpeakingAudio.Get();

        canvasObject = &runner.CreateObject("Canvas");
        canvasObject->ReplaceTransform<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>().SetReferenceResolution({1280, 720});
        canvasObject->SetActive(false);
        canvas = &canvasObject->AddComponent<CanvasController>();
        engine::SceneObject& mapObject = runner.CreateObject("Map", canvasObject);
        map = &mapObject.AddComponent<UI::MapUI>();
        map->Holder = &runner.CreateObject("Holder", &mapObject);
        canvas->MapUI = map;
        engine::SceneObject& root = engine::Instantiate(*loaded->FindTemplate("screens/touching_quiz"), canvasObject);
        quiz = root.GetComponent<GoodTouchBadTouchController>();
        canvasObject->SetActive(true);
        // Something for the map to offer when the quiz ends.
        dilemma.SetIdentity("dilemmas/school", "Dilemma");
        dilemma.Location = LocationType::School;
        database.AllDilemmas.push_back(&dilemma);
        manager = &AddGameManager(database, "Managers", [this](GameManager& m) { m.TouchingGameScreen = quiz; });
        runner.Step();
    }

    template <class T>
    T& Asset(const std::string& name) const { return *loaded->Assets().Get<T>(name); }
    TouchingQuestion& Question(int index) const {
        return Asset<TouchingQuestion>("touching/" + std::string(QUESTIONS[index]));
    }
    engine::SceneObject& Find(const std::string& path) const {
        engine::SceneObject* found = quiz->Owner().Find(path);
        if (!found) throw std::runtime_error("no object " + path + " under the quiz");
        return *found;
    }
    std::string QuestionShown() const { return Find("Holder/Question/Text").GetComponent<engine::Text>()->GetText(); }
    std::string AnswerShown(bool left) const { return quiz->Option(left).text->GetText(); }
    float CharacterX() const { return UiPosition::Local(Find("Holder/Character").GetTransform()).x; }
    float OptionScale(bool left) const { return quiz->Option(left).rootRect->LocalScale().x; }

    // The markings shown now, as "<holder>/<marking>" ("GirlHolder/HandLeft").
    std::set<std::string> ShownMarkings() const {
        std::set<std::string> shown;
        for (const char* holder : {"GirlHolder", "BoyHolder"}) {
            engine::SceneObject& figure = Find(std::string("Holder/Character/") + holder);
            for (size_t i = 0; i < figure.ChildCount(); ++i) {
                if (figure.Child(i).ActiveSelf()) shown.insert(std::string(holder) + "/" + figure.Child(i).Name());
            }
        }
        return shown;
    }

    // A speech clip of that length for one language variant's sex of a text (all variants when
    // `sex` is left out), so PlaySpeech has something to play.
    void GiveSpeech(TextWithSpeech& text, double seconds) {
        engine::AudioClip& clip = Tone("audio/" + text.Name() + ".wav", seconds);
        for (TextWithSpeech::TextAudioLocalization& variant : text.Localizations) variant.Audio = &clip;
    }

    // Takes the bundled speech off every text of the quiz, so a test gives speech only where it looks.
    void SilenceQuiz() {
        for (int i = 0; i < static_cast<int>(std::size(QUESTIONS)); ++i) {
            TouchingQuestion& asked = Question(i);
            for (TextWithSpeech* text : {asked.question(), asked.leftChoice().textWithSpeech, asked.rightChoice().textWithSpeech})
                if (text)
                    for (TextWithSpeech::TextAudioLocalization& variant : text->Localizations) variant.Audio = nullptr;
        }
    }

    void Start(Sex player) {
        MainCharacterController::Gender = player;
        manager->StartMiniGame(MiniGame::Touching);
    }

    // A tap as a player makes it: only on a shown, interactable button.
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Owner().ActiveInHierarchy()) << button->Path();
        ASSERT_TRUE(button->Interactable()) << button->Path() << " is not interactable";
        button->Press();
        runner.Step();
    }
    void Select(bool left) { Tap(quiz->Option(left).selectButton.Get()); }
    void Confirm(bool left) { Tap(quiz->Option(left).confirmButtton.Get()); }

    // Waits for the options to pop in, selects a side, lets the confirm button fade in and
    // confirms it; returns once the question's marking is shown (before the 2 s pause).
    void Answer(bool left) {
        ASSERT_TRUE(runner.RunUntil([&] { return quiz->AnswersShown(); }, 20)) << "the options did not pop in";
        Select(left);
        runner.RunFor(1);
        Confirm(left);
        runner.RunFor(0.6);  // the confirm button fades out (0.3 s) and the marking shows
    }

    static constexpr const char* QUESTIONS[] = {"hands", "shoulder", "head", "stomach", "chest", "private"};

    Dilemma dilemma;  // outlives the world, as the database does
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> loaded;
    engine::SceneObject* canvasObject = nullptr;
    CanvasController* canvas = nullptr;
    UI::MapUI* map = nullptr;
    GoodTouchBadTouchController* quiz = nullptr;
    GameManager* manager = nullptr;
    engine::AudioSource* speaking = nullptr;
    engine::AudioSource* mainSpeaking = nullptr;
};

}  // namespace touchingtest
