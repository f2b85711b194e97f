#pragma once
// A guide for the guiding character's tests: a 1280 x 720 root rectangle holding the guide (tint
// with its fade, a hidden holder with the moving character rectangle, its picture button and
// bubble text, the puff, three anchors far apart), the audio service with the speech channels and
// the pop-up sound on real WAV clips, and messages built in code whose lines carry clips of given
// lengths. Watch() steps frames and writes down what the bubble says and when the guide closes.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/anim/ImageFade.h"
#include "game/core/TutorialMessage.h"
#include "game/guide/GuidingCharacter.h"
#include "game/speech/AudioController.h"
#include "game/speech/ButtonWithAudio.h"
#include "game/speech/TextWithSpeech.h"
#include "tests/game/GameRig.h"
#include "tests/game/speech/AudioTestSupport.h"

namespace guidetest {

class GuideRig : public gametest::GameRig {
public:
    // Where the anchors' pivots sit on the 1280 x 720 screen.
    static constexpr engine::Vector2 LEFT{300, 100}, MIDDLE{640, 620}, RIGHT{980, 100};

    GuideRig() : clips(runner.Platform().AppDataPath()) {
        canvas = &Rect("Canvas", nullptr, {0, 0}, {0, 0}, {640, 360}, {1280, 720});
        popup = &clips.Make("guide_popup", 5);
        service = &AddAudioService(
            {{"Speech", &AudioController::SpeakingAudio},
             {"PlayerSpeech", &AudioController::MainCharacterSpeakingAudio},
             {"UI", &AudioController::UIAudio}},
            [this](AudioController& made) { made.UISoundRefs.push_back({UISound::GuidePopup, popup}); });
        Crossway::GameManager::GuidingCharacterChosen.Gender = Sex::Male;
    }

    // The guide with these messages, wired and awake (its Start, which raises CharacterCreated,
    // comes with the next frame).
    GuidingCharacter& AddGuide(const std::vector<Crossway::TutorialMessage*>& messages, float displayTime = 1) {
        engine::SceneObject& root = Rect("Guide", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        root.SetActive(false);
        GuidingCharacter& guide = root.AddComponent<GuidingCharacter>();
        engine::SceneObject& tint = Rect("Tint", &root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        tint.AddComponent<engine::Image>().SetColor(engine::Color::clear);
        guide.BackgroundTintImage = &tint.AddComponent<ImageFade>();
        guide.BackgroundTintImage->EndColor = engine::Color(0, 0, 0, 0.5f);
        guide.BackgroundTintImage->FadeTime = 0.5f;
        engine::SceneObject& holder = Rect("Holder", &root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        guide.Holder = &holder;
        engine::SceneObject& character = Rect("Character", &holder, {0, 0}, {0, 0}, {640, 360}, {400, 120});
        guide.CharacterPositionHolder = static_cast<engine::RectTransform*>(&character.GetTransform());
        engine::SceneObject& picture = Rect("Picture", &character, {0, 0.5f}, {0, 0.5f}, {60, 0}, {120, 120});
        guide.GuidingCharacterImage = &picture.AddComponent<engine::Image>();
        guide.Button = &picture.AddComponent<ButtonWithAudio>();
        guide.Text = &Rect("Text", &character, {0, 0}, {1, 1}, {60, 0}, {-120, 0}).AddComponent<engine::Text>();
        guide.PuffParticles = &Rect("Puff", &root, {0, 0}, {0, 0}, {0, 0}, {10, 10}).AddComponent<engine::ParticleSystem>();
        guide.PuffParticles->SetLooping(false);
        guide.PuffParticles->SetPlayOnAwake(false);
        guide.PuffParticles->SetDuration(0.3f);
        guide.LeftAnchorPos = Anchor("Left", root, LEFT);
        guide.MiddleAnchorPos = Anchor("Middle", root, MIDDLE);
        guide.RightAnchorPos = Anchor("Right", root, RIGHT);
        guide.TutorialMessages = messages;
        guide.DisplayTime = displayTime;
        root.SetActive(true);
        return guide;
    }

    // A line whose male and female voices are clips of that many seconds (none when negative); its
    // Krio text, the one shown, is "<name> (Krio)".
    TextWithSpeech& Line(const std::string& name, double seconds) {
        auto text = std::make_unique<TextWithSpeech>();
        text->SetIdentity("texts/" + name, "TextWithSpeech");
        text->Text = name;
        for (Language language : {Language::English, Language::Krio}) {
            for (Sex sex : {Sex::Male, Sex::Female}) {
                TextWithSpeech::TextAudioLocalization variant;
                variant.Language = language;
                variant.Gender = sex;
                variant.Text = name + (language == Language::Krio ? " (Krio)" : " (English)");
                if (seconds >= 0 && language == Language::English) {
                    variant.Audio = &clips.Make(name + (sex == Sex::Male ? "_male" : "_female"), seconds);
                }
                text->Localizations.push_back(variant);
            }
        }
        texts.push_back(std::move(text));
        return *texts.back();
    }

    // A message of one line per entry of lineSeconds, named name, name_2, ...; it does not lock
    // other interaction unless told.
    Crossway::TutorialMessage& Message(const std::string& name, Crossway::GameEvent trigger,
                                       const std::vector<double>& lineSeconds = {1}, bool recurring = false) {
        auto message = std::make_unique<Crossway::TutorialMessage>();
        message->SetIdentity("tutorials/" + name, "TutorialMessage");
        message->EventTrigger = trigger;
        message->Recurring = recurring;
        message->LockOtherInteraction = false;
        for (size_t i = 0; i < lineSeconds.size(); ++i) {
            Crossway::TutorialMessage::TutorialLine line;
            line.Line = &Line(i == 0 ? name : name + "_" + std::to_string(i + 1), lineSeconds[i]);
            message->Lines.push_back(line);
        }
        messages.push_back(std::move(message));
        return *messages.back();
    }

    static void Raise(Crossway::GameEvent event) { Crossway::GameManager::OnGameEvent.Invoke(event); }

    static bool Shown(const GuidingCharacter& guide) { return guide.Holder->ActiveSelf(); }
    static const std::string& Bubble(const GuidingCharacter& guide) { return guide.Text->GetText(); }
    static bool Near(engine::Vector2 a, engine::Vector2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }
    static engine::Vector2 Where(const GuidingCharacter& guide) {
        return guide.CharacterPositionHolder->LocalToScreen({0, 0});
    }
    static bool Clickable(const GuidingCharacter& guide) {
        return guide.Button->Interactable() && guide.GuidingCharacterImage->RaycastTarget();
    }
    static bool TintCatchesTaps(const GuidingCharacter& guide) {
        return guide.BackgroundTintImage->GetComponent<engine::Image>()->RaycastTarget();
    }
    // The pop-up sounds started so far: each one-shot layers a voice of its own, and the mixer plays
    // on the wall clock, on which a test ends long before a 5 s clip does.
    int PopupsSounding() { return static_cast<int>(audiotest::Voices(*audio, *popup).size()); }
    void RunUntilClosed(const GuidingCharacter& guide) {
        runner.RunUntil([&guide] { return !Shown(guide); }, 20);
    }

    // Steps frames for that many real seconds and returns what happened, in order: each new bubble
    // text ("" not written) and "closed" each time the guide goes from shown to hidden.
    std::vector<std::string> Watch(const GuidingCharacter& guide, double seconds) {
        std::vector<std::string> seen;
        std::string last = Bubble(guide);
        bool shown = Shown(guide);
        const double end = runner.RealTime() + seconds;
        while (runner.RealTime() < end) {
            runner.Step();
            if (!Bubble(guide).empty() && Bubble(guide) != last) seen.push_back(Bubble(guide));
            last = Bubble(guide);
            if (shown && !Shown(guide)) seen.push_back("closed");
            shown = Shown(guide);
        }
        return seen;
    }

    audiotest::ClipMaker clips;
    engine::SceneObject* canvas = nullptr;
    engine::AudioClip* popup = nullptr;
    AudioController* service = nullptr;

private:
    engine::SceneObject& Rect(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size) {
        engine::SceneObject& object = runner.CreateObject(name, parent);
        auto& rect = object.ReplaceTransform<engine::RectTransform>();
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }

    engine::RectTransform* Anchor(const std::string& name, engine::SceneObject& root, engine::Vector2 at) {
        return static_cast<engine::RectTransform*>(&Rect(name, &root, {0, 0}, {0, 0}, at, {0, 0}).GetTransform());
    }

    std::vector<std::unique_ptr<TextWithSpeech>> texts;
    std::vector<std::unique_ptr<Crossway::TutorialMessage>> messages;
};

}  // namespace guidetest
