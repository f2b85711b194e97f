/*
 * Builds a working info window entirely in code, so that the guide's tests need no content files
 * for it. AddWindow creates the children under fixed names and the access struct's Wire looks them
 * up by the same names, so the two must change together. Tutorial draws on Text and Picture for
 * its pages, and Text draws on the clip maker for its voices. The rig owns the assets it makes and
 * hands out references, which hold only as long as the rig itself. GameTimer stands apart from the
 * window and shows whether game time has moved.
 */
#pragma once
// A small info window for the guide's tests: a 1280 x 720 root rectangle holding the window with
// its tint, a full-size sliding panel (labels, picture, three page buttons) and its own voice
// channel, real WAV clips for page speech, the audio service's two speech channels, tutorials and
// topics built in code, and a behaviour that waits on game time.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/TopicInformation.h"
#include "game/core/TutorialMessage.h"
#include "game/guide/UIInfoWindow.h"
#include "game/speech/AudioController.h"
#include "game/speech/ButtonWithAudio.h"
#include "game/speech/TextWithSpeech.h"
#include "tests/game/speech/AudioTestSupport.h"
#include "tests/game/GameRig.h"

// The tests' view of the window's authored fields (a friend of UIInfoWindow).
struct UIInfoWindowAccess {
    // The accessors that return references let a test change the field in place; those that return
    // pointers only give a look at the wired part. The list holds plain pointers, so the messages
    // put in it must outlive the window's use of them.
    static std::vector<Crossway::TutorialMessage*>& Messages(UIInfoWindow& w) { return w._messages; }
    static engine::AnimationCurve& Curve(UIInfoWindow& w) { return w._windowToggleCurve; }
    static float& AnimTime(UIInfoWindow& w) { return w._windowToggleAnimTime; }
    static engine::Color& OpenedTint(UIInfoWindow& w) { return w._tintOpenedColor; }
    static engine::Color& ClosedTint(UIInfoWindow& w) { return w._tintClosedColor; }
    static engine::RectTransform* Holder(UIInfoWindow& w) { return w._windowHolder.Get(); }
    static engine::Image* Tint(UIInfoWindow& w) { return w._backgroundTint.Get(); }
    static engine::Text* Header(UIInfoWindow& w) { return w._headerText.Get(); }
    static engine::Text* Content(UIInfoWindow& w) { return w._contentText.Get(); }
    static engine::Image* Picture(UIInfoWindow& w) { return w._tutorialImage.Get(); }
    static engine::AudioSource* Voice(UIInfoWindow& w) { return w._audioChannel.Get(); }
    static ButtonWithAudio* Exit(UIInfoWindow& w) { return w._exitButton.Get(); }
    static ButtonWithAudio* Next(UIInfoWindow& w) { return w._nextButton.Get(); }
    static ButtonWithAudio* Prev(UIInfoWindow& w) { return w._prevButton.Get(); }
    // Expects the finished tree, as the results of Find are used unchecked. The labels, picture
    // and buttons lie under "Holder" and move with it, while "Tint" and "Voice" lie directly under
    // the root.
    static void Wire(UIInfoWindow& w, engine::SceneObject& root) {
        w._windowHolder.Reset(static_cast<engine::RectTransform*>(&root.Find("Holder")->GetTransform()));
        w._backgroundTint.Reset(root.Find("Tint")->GetComponent<engine::Image>());
        w._headerText.Reset(root.Find("Holder/Header")->GetComponent<engine::Text>());
        w._contentText.Reset(root.Find("Holder/Content")->GetComponent<engine::Text>());
        w._tutorialImage.Reset(root.Find("Holder/Picture")->GetComponent<engine::Image>());
        w._exitButton.Reset(root.Find("Holder/Exit")->GetComponent<ButtonWithAudio>());
        w._nextButton.Reset(root.Find("Holder/Next")->GetComponent<ButtonWithAudio>());
        w._prevButton.Reset(root.Find("Holder/Prev")->GetComponent<ButtonWithAudio>());
        w._audioChannel.Reset(root.Find("Voice")->GetComponent<engine::AudioSource>());
    }
};

namespace guidetest {

// Waits a number of game seconds, then notes it.
class GameTimer : public engine::Behaviour {
public:
    bool done = false;
    // Does not wait itself: it starts the routine and returns, and done changes in a later frame.
    // The test has to run the runner in between.
    void Begin(double seconds) { StartRoutine(Wait(seconds)); }

private:
    engine::Routine Wait(double seconds) {
        // Counts scaled time, so at a time scale of 0 the wait makes no progress. Begin(0.25)
        // finishes only after a quarter of a second has passed outside a pause, however long the
        // pause lasts.
        co_await engine::WaitForSeconds(seconds);
        done = true;
    }
};

// Adds the window, its voices and its assets to the common game rig. The audio service is separate
// and has to be asked for, so a test can also run without it.
class InfoWindowRig : public gametest::GameRig {
public:
    static constexpr float HEIGHT = 720;

    // The base class is built first, so runner is ready when clips asks it for the data path.
    InfoWindowRig() : clips(runner.Platform().AppDataPath()) {
        canvas = &runner.CreateObject("Canvas");
        canvas->ReplaceTransform<engine::RectTransform>().SetSizeDelta({1280, HEIGHT});
    }

    // A window under the canvas, wired and awake; the first one made registers itself.
    UIInfoWindow& AddWindow(const std::string& name = "InfoWindow") {
        engine::SceneObject& root = Rect(name, canvas);
        // Inactive until the end of the method: the window must not wake before Wire and the curve
        // and tint settings below have filled its fields.
        root.SetActive(false);
        UIInfoWindow& window = root.AddComponent<UIInfoWindow>();
        Rect("Tint", &root).AddComponent<engine::Image>();
        engine::SceneObject& holder = Rect("Holder", &root);
        for (const char* label : {"Header", "Content"}) Rect(label, &holder).AddComponent<engine::Text>();
        Rect("Picture", &holder).AddComponent<engine::Image>();
        for (const char* button : {"Exit", "Next", "Prev"}) Rect(button, &holder).AddComponent<ButtonWithAudio>();
        runner.CreateObject("Voice", &root).AddComponent<engine::AudioSource>();
        UIInfoWindowAccess::Wire(window, root);
        // A straight curve makes the panel's place follow the slide's progress directly, so tests
        // can work out the expected position.
        UIInfoWindowAccess::Curve(window) = engine::AnimationCurve::Linear(0, 0, 1, 1);
        UIInfoWindowAccess::OpenedTint(window) = engine::Color(0, 0, 0, 0.8f);
        UIInfoWindowAccess::ClosedTint(window) = engine::Color(0, 0, 0, 0);
        root.SetActive(true);
        return window;
    }

    // The audio service with its two speech channels, each already sounding a long line.
    AudioController& AddAudioService() {
        // Five seconds against the two of a voice made by Text, so these lines are still sounding
        // when a test checks what the window does to them.
        engine::AudioClip& line = clips.Make("other_line", 5);
        // The GameRig:: prefix is needed because this method hides the base one of the same name;
        // without it the call would not find the overload with arguments.
        AudioController& service = GameRig::AddAudioService(
            {{"Speech", &AudioController::SpeakingAudio}, {"PlayerSpeech", &AudioController::MainCharacterSpeakingAudio}},
            [&](AudioController& made) {
                made.SpeakingAudio->SetClip(&line);
                made.MainCharacterSpeakingAudio->SetClip(&line);
            });
        // Started only once the base call has returned the finished service with both clips set.
        service.SpeakingAudio->Play();
        service.MainCharacterSpeakingAudio->Play();
        return service;
    }

    // A text whose male and female voices are clips of their own; Krio and English texts differ.
    TextWithSpeech& Text(const std::string& name, bool withVoices = true) {
        // Makes four variants, English before Krio and male before female. Text("a") gives "a
        // (English)" with the clips "a_male" and "a_female", and "a (Krio)" for both sexes without
        // a clip. With withVoices false no variant has a clip.
        auto text = std::make_unique<TextWithSpeech>();
        text->SetIdentity("texts/" + name, "TextWithSpeech");
        text->Text = name;
        for (Language language : {Language::English, Language::Krio}) {
            for (Sex sex : {Sex::Male, Sex::Female}) {
                TextWithSpeech::TextAudioLocalization variant;
                variant.Language = language;
                variant.Gender = sex;
                variant.Text = name + (language == Language::Krio ? " (Krio)" : " (English)");
                if (withVoices && language == Language::English) {
                    variant.Audio = &clips.Make(name + (sex == Sex::Male ? "_male" : "_female"), 2);
                }
                text->Localizations.push_back(variant);
            }
        }
        // The vector holds pointers, so when it grows the texts themselves stay where they are and
        // references returned earlier remain good.
        texts.push_back(std::move(text));
        return *texts.back();
    }

    // A tutorial of the given pages, each with a text of its own; page i has a picture when i is odd.
    Crossway::TutorialMessage& Tutorial(const std::string& name, int pages, Crossway::GameEvent trigger,
                                        const std::string& headline = "") {
        // For three pages, Tutorial("t", 3, ...) makes the texts t_0, t_1 and t_2 and one picture,
        // for t_1. That gives tests pages with and without a picture side by side. With 0 pages
        // the message has no lines.
        auto message = std::make_unique<Crossway::TutorialMessage>();
        message->SetIdentity("tutorials/" + name, "TutorialMessage");
        message->EventTrigger = trigger;
        message->headline = headline;
        for (int i = 0; i < pages; ++i) {
            Crossway::TutorialMessage::TutorialLine line;
            line.Line = &Text(name + "_" + std::to_string(i));
            if (i % 2 == 1) line._image = &Picture(name + "_" + std::to_string(i));
            message->Lines.push_back(line);
        }
        tutorials.push_back(std::move(message));
        return *tutorials.back();
    }

    // The sprite gets an identity and no image data here, which is enough for a test that compares
    // which picture is shown.
    engine::Sprite& Picture(const std::string& name) {
        auto sprite = std::make_unique<engine::Sprite>();
        sprite->SetIdentity("art/" + name + ".png", "Sprite");
        sprites.push_back(std::move(sprite));
        return *sprites.back();
    }

    // Keeps only the pointer's target as given: the speech is not created here, and it usually
    // comes from Text, which owns it.
    TopicInformation& Topic(const std::string& headline, TextWithSpeech* speech) {
        auto topic = std::make_unique<TopicInformation>();
        topic->SetIdentity("topics/" + headline, "TopicInformation");
        topic->headline = headline;
        topic->SetInformationTextWithSpeech(speech);
        topics.push_back(std::move(topic));
        return *topics.back();
    }

    // Each call makes a new object with its own timer, which does nothing until Begin is called.
    GameTimer& Timer() { return runner.CreateObject("Timer").AddComponent<GameTimer>(); }

    // A null button counts as hidden, so a check that a button is not shown also passes when the
    // button was never wired.
    static bool Shown(ButtonWithAudio* button) { return button && button->Owner().ActiveSelf(); }
    static float PanelY(UIInfoWindow& window) { return UIInfoWindowAccess::Holder(window)->AnchoredPosition().y; }

    audiotest::ClipMaker clips;
    engine::SceneObject* canvas = nullptr;

private:
    // Stretches the object over its whole parent, which gives the holder the canvas height as the
    // distance to slide.
    engine::SceneObject& Rect(const std::string& name, engine::SceneObject* parent) {
        engine::SceneObject& object = runner.CreateObject(name, parent);
        auto& rect = object.ReplaceTransform<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        return object;
    }

    // These own what the tutorials, topics and windows refer to by plain pointer. Entries are only
    // ever added, so nothing a test has been given goes away before the rig does.
    std::vector<std::unique_ptr<TextWithSpeech>> texts;
    std::vector<std::unique_ptr<Crossway::TutorialMessage>> tutorials;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    std::vector<std::unique_ptr<TopicInformation>> topics;
};

}  // namespace guidetest
