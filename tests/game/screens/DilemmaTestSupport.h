/*
 * Builds in code the scene that the dilemma screen tests run in. SetUp puts together a managers
 * tree and a canvas tree, both inactive, with their references already wired. A test then adds its
 * speeches and dilemmas, calls Begin to wake the managers and then the canvas, and calls Open for
 * the dilemma it wants on screen. Two event handlers write to one shared journal, which Begin
 * clears and Take empties.
 */
#pragma once
// The dilemma screen's test world on the GameRig: the real game manager over dilemmas built in code, the animation service, the audio service with its
// speech and music channels, and a small canvas holding the real screen manager, a map screen, an
// information screen and the dilemma screen with its two options. The canvas starts on the first
// frame (Begin); game events and OnDilemmaOpened are journalled.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/MediaAsset.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/anim/AnimationSystem.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/MainCharacterController.h"
#include "game/core/CanvasController.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/guide/InformationScreenUI.h"
#include "game/guide/UIInfoWindow.h"
#include "game/screens/DilemmaChoiceUI.h"
#include "game/screens/DilemmaUI.h"
#include "game/screens/MapUI.h"
#include "game/screens/ScalesOnDilemmaDrag.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"
#include "game/speech/TextWithSpeech.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/GameRig.h"

namespace dilemmatest {

using namespace Crossway;
using UI::DilemmaChoiceUI;
using UI::DilemmaUI;
using Journal = std::vector<std::string>;

// The rig base supplies runner, listeners, database, the tone maker and the audio service builder
// used below; protected inheritance keeps them within reach of the tests.
class DilemmaScreenTest : public ::testing::Test, protected gametest::GameRig {
protected:
    DilemmaScreenTest() : GameRig({.firstTimeStart = false}) {}

    void SetUp() override {
        MainCharacterController::CharacterName = "Ama";
        GameManager::OnGameEvent.AddListener(*listeners,
                                             [this](GameEvent event) { journal.push_back("event:" + engine::EnumName(event)); });
        // The handler reads screen when the event fires, so it can be registered before
        // BuildCanvas sets the pointer. The suffix records whether the screen was already open at
        // that moment, as in "opened:drag (shown)".
        DilemmaUI::OnDilemmaOpened.AddListener(*listeners, [this](Dilemma* d) {
            journal.push_back("opened:" + d->Name() + (screen->IsOpen() ? " (shown)" : " (hidden)"));
        });

        BuildManagers();
        BuildCanvas();
    }

    // The time scale is global, so a test that pauses the game would freeze the ones after it.
    // TearDown also runs after a failed ASSERT.
    void TearDown() override { engine::Time::SetTimeScale(1); }

    // A tone file in the app data folder as a clip.
    engine::AudioClip& Clip(const std::string& name, double seconds) { return Tone(name, seconds); }

    // A speech record with a male and a female voice (or none).
    TextWithSpeech& Speech(const std::string& name, engine::AudioClip* male, engine::AudioClip* female) {
        TextWithSpeech& speech = speeches.emplace_back();
        speech.SetIdentity(name, "TextWithSpeech");
        speech.Text = name;
        // A null clip adds no entry for that sex, so the record lacks that voice; with both null
        // it still has its text.
        if (male) speech.Localizations.push_back({Language::Krio, male, name, Sex::Male});
        if (female) speech.Localizations.push_back({Language::Krio, female, name, Sex::Female});
        return speech;
    }

    // A dilemma in the database; call before Begin so the manager's pool holds it.
    Dilemma& AddDilemma(const std::string& name, LocationType location = LocationType::Home,
                        AskingCharacter who = AskingCharacter::Mother) {
        Dilemma& dilemma = dilemmas.emplace_back();
        dilemma.SetIdentity(name, "Dilemma");
        dilemma.Location = location;
        dilemma.WhoIsAsking = who;
        dilemma.DilemmaDescription = "Question of " + name;
        dilemma.FirstChoice.ChoiceText = "First of " + name;
        dilemma.SecondChoice.ChoiceText = "Second of " + name;
        database.AllDilemmas.push_back(&dilemma);
        return dilemma;
    }

    // Wakes the managers and starts the canvas (the screen manager closes every screen).
    void Begin() {
        // Managers first, so that the game manager and the audio service are awake when the
        // screens on the canvas start.
        managers->SetActive(true);
        canvas->SetActive(true);
        runner.Step();
        // Whatever start-up wrote is dropped, so the journal begins with the test's own actions.
        journal.clear();
    }

    // Opens the dilemma the way the game does: it becomes the current dilemma, then opens.
    void Open(Dilemma& dilemma) {
        // Goes through the manager's static Instance, so call Begin first: until then the managers
        // object is inactive.
        GameManager::Instance->CurrentDilemma = &dilemma;
        dilemma.Open();
    }

    // Hands over the entries and leaves the journal empty, so a second call returns just what came
    // in between.
    Journal Take() { return std::exchange(journal, {}); }

    // Fully shown means an enabled scaler at a scale of exactly one; an option still growing, at
    // 0.9 say, does not count.
    static bool Shown(const DilemmaChoiceUI& option) {
        const UI::ScalesOnDilemmaDrag& scaler = *option.ScalesOnDilemmaDrag;
        return scaler.Enabled() && scaler.GetTransform().LocalScale() == engine::Vector3::one;
    }
    // The x axis stands for the whole scale: 0 is hidden and 1 is full size.
    static float ScaleOf(const DilemmaChoiceUI& option) { return option.ScalesOnDilemmaDrag->GetTransform().LocalScale().x; }

    // Deques, because adding at the end leaves references to earlier elements valid; a vector
    // could move them and break the pointers held by the database and the dilemmas.
    std::deque<TextWithSpeech> speeches;
    std::deque<Dilemma> dilemmas;
    Journal journal;

    // Shortcuts into the scene, filled by the two Build methods during SetUp; the fixture does not
    // delete them.
    engine::SceneObject* managers = nullptr;
    engine::SceneObject* canvas = nullptr;
    AudioController* sound = nullptr;
    engine::AudioSource* speaking = nullptr;
    engine::AudioSource* answerSpeaking = nullptr;
    engine::AudioSource* music = nullptr;
    CanvasController* screens = nullptr;
    UI::MapUI* map = nullptr;
    InformationScreenUI* info = nullptr;
    DilemmaUI* screen = nullptr;
    DilemmaChoiceUI* left = nullptr;
    DilemmaChoiceUI* right = nullptr;
    engine::Text* description = nullptr;
    engine::Image* background = nullptr;
    engine::Image* asking = nullptr;
    engine::SceneObject* reaction = nullptr;
    engine::SceneObject* underlay = nullptr;
    CharacterAnimation* boy = nullptr;
    CharacterAnimation* girl = nullptr;

private:
    engine::SceneObject& Ui(const std::string& name, engine::SceneObject& parent, engine::Vector2 size = {200, 100}) {
        engine::SceneObject& object = runner.CreateObject(name, &parent);
        // The plain transform is replaced here, before the caller adds components to the object.
        object.ReplaceTransform<engine::RectTransform>().SetSizeDelta(size);
        return object;
    }

    void BuildManagers() {
        managers = &runner.CreateObject("Managers");
        // Inactive while it is being put together, so the components wake in Begin with the
        // database and the audio sources already in place.
        managers->SetActive(false);
        GameManager& manager = managers->AddComponent<GameManager>();
        manager.Database = &database;
        managers->AddComponent<AnimationSystem>();
        // Pairs a name for each audio source with the AudioController member that is to hold it;
        // the members are then read back as the shortcuts the tests use.
        sound = &AddAudioService({{"Speaking", &AudioController::SpeakingAudio},
                                  {"AnswerSpeaking", &AudioController::MainCharacterSpeakingAudio},
                                  {"Music", &AudioController::BackgroundAudio}},
                                 {}, managers);
        speaking = sound->SpeakingAudio.Get();
        answerSpeaking = sound->MainCharacterSpeakingAudio.Get();
        music = sound->BackgroundAudio.Get();
    }

    void BuildCanvas() {
        canvas = &runner.CreateObject("Canvas");
        // Kept inactive for the same reason: the screens must not start until their references are
        // set and the test has added its dilemmas.
        canvas->SetActive(false);
        canvas->ReplaceTransform<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        screens = &canvas->AddComponent<CanvasController>();

        map = &Ui("Map", *canvas).AddComponent<UI::MapUI>();
        map->Holder = &Ui("Holder", map->Owner());
        screens->MapUI = map;

        engine::SceneObject& infoObject = Ui("Info", *canvas);
        info = &infoObject.AddComponent<InformationScreenUI>();
        engine::SceneObject& infoHolder = Ui("Holder", infoObject);
        info->Holder = &infoHolder;
        info->InfoText = &Ui("InfoText", infoHolder).AddComponent<engine::Text>();
        info->BackButton = &Ui("Back", infoHolder).AddComponent<engine::Button>();

        engine::SceneObject& screenObject = Ui("Dilemma", *canvas);
        screen = &screenObject.AddComponent<DilemmaUI>();
        engine::SceneObject& holder = Ui("Holder", screenObject);
        screen->Holder = &holder;
        background = &Ui("Background", holder).AddComponent<engine::Image>();
        asking = &Ui("Asking", holder).AddComponent<engine::Image>();
        description = &Ui("Description", holder).AddComponent<engine::Text>();
        reaction = &Ui("Reaction", holder);
        underlay = &Ui("Underlay", holder);
        boy = &Ui("Boy", holder).AddComponent<CharacterAnimation>();
        girl = &Ui("Girl", holder).AddComponent<CharacterAnimation>();
        // Set for the girl alone; the boy keeps the default.
        girl->Gender = Sex::Female;
        left = &Option("Left", holder, true);
        right = &Option("Right", holder, false);

        screen->DescriptionText = description;
        screen->Background = background;
        screen->AskingCharacterImage = asking;
        screen->ReactionText = &reaction->AddComponent<engine::Text>();
        screen->ReactionUnderlay = &underlay->AddComponent<engine::Image>();
        screen->BoyMain = boy;
        screen->GirlMain = girl;
        screen->LeftOption = left;
        screen->RightOption = right;
        screen->InformationScreenUI = info;
        screens->DilemmaUI = screen;
    }

    // The option widget, its label and its scaler on one object, as the layout has them.
    DilemmaChoiceUI& Option(const std::string& name, engine::SceneObject& parent, bool leftAnswer) {
        engine::SceneObject& object = Ui(name, parent, {400, 120});
        // White is the resting colour that the highlight test expects on the right option, whose
        // label it leaves as built.
        object.AddComponent<engine::Text>().SetColor(engine::Color::white);
        DilemmaChoiceUI& option = object.AddComponent<DilemmaChoiceUI>();
        option.LeftAnswer = leftAnswer;
        option.ScalesOnDilemmaDrag = &object.AddComponent<UI::ScalesOnDilemmaDrag>();
        return option;
    }
};

}  // namespace dilemmatest
