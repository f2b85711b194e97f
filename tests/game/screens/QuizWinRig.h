/*
 * Gives the quiz, win and game-over tests a running game to act on. SetUp writes the content pack
 * to a folder and builds the game manager and audio service; a test then sets what it needs and
 * calls Begin, which loads the pack, builds the canvas and fills the shared pointers that the
 * lookup helpers and tests use. Restart swaps in a new manager and canvas within one test. A
 * derived fixture may skip Begin and set those pointers itself, since the lookups depend on the
 * canvas pointer alone.
 */
#pragma once
// The quiz, win and game-over screens' test world on the GameRig: the real game manager and audio service built in code, and a small content pack
// of the test's own loaded through the real loader: a canvas with the real screen manager, a plain
// main screen, the quiz screen, the game-over screen and the win overlay with its animator. The
// overlay's fill clip fills the icon from 0 to 1 over FILL_SECONDS on real time; its closing lines
// for Education and a loss last LINE_SECONDS, the Friends line has no recording. The pack also has
// an "Intro" scene for new games.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Time.h"
#include "engine/data/ContentPack.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/SceneManager.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/WidgetTypes.h"
#include "game/GameTypes.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/core/Quiz.h"
#include "game/screens/EndScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/QuizUI.h"
#include "game/screens/UIWin.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/GameRig.h"

namespace quizwintest {

using namespace Crossway;
namespace fs = std::filesystem;

// The Fill clip's JSON spells out its own length of 1, so a change here needs the same change
// there.
constexpr double FILL_SECONDS = 1.0;
// Passed to the writers of the recorded lines below, so those recordings follow this value.
constexpr double LINE_SECONDS = 2.0;

// References are written as full paths from the top object, so renaming or moving an object means
// changing each path that names it. Submit and the win panel start inactive, because the tests
// check when they appear. The example answer starts with its toggle on, which lets a test see that
// copies are switched off. The toggle group allows switching off, so a question can return to
// having no answer. Family is listed twice among the loss texts with different words, so the text
// shown tells which entry was used.
inline const char* FIXTURE_SCENE = R"({"objects": [
 {"name": "Canvas", "transform": {"type": "RectTransform"},
  "components": [{"type": "Canvas", "_referenceResolution": [1280, 720]},
    {"type": "CanvasController", "WindowOpened": "Canvas/Main", "QuizUI": "Canvas/Quiz", "EndScreen": "Canvas/End"}],
  "children": [
   {"name": "Main", "components": [{"type": "GameScreen", "Holder": "Canvas/Main/Holder"}], "children": [{"name": "Holder"}]},
   {"name": "Other", "components": [{"type": "GameScreen", "Holder": "Canvas/Other/Holder"}], "children": [{"name": "Holder"}]},
   {"name": "Quiz", "transform": {"type": "RectTransform"},
    "components": [{"type": "QuizUI", "Holder": "Canvas/Quiz/Holder", "_question": "Canvas/Quiz/Holder/Question",
      "_answerExample": "Canvas/Quiz/Holder/Answers/Example", "_toggles": "Canvas/Quiz/Holder/Answers",
      "_submitButton": "Canvas/Quiz/Holder/Submit"}],
    "children": [{"name": "Holder", "transform": {"type": "RectTransform"}, "children": [
      {"name": "Question", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
      {"name": "Answers", "transform": {"type": "RectTransform"},
       "components": [{"type": "ToggleGroup", "_allowSwitchOff": true}],
       "children": [{"name": "Example", "transform": {"type": "RectTransform"},
         "components": [{"type": "Image"}, {"type": "Toggle", "_isOn": true},
           {"type": "QuizAnswer", "AnswerText": "Canvas/Quiz/Holder/Answers/Example/Label",
            "Button": "Canvas/Quiz/Holder/Answers/Example"}],
         "children": [{"name": "Label", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]}]},
      {"name": "Submit", "active": false, "transform": {"type": "RectTransform"},
       "components": [{"type": "Image"}, {"type": "Button", "_onClick": [{"target": "Canvas/Quiz", "method": "SubmitAnswer"}]}]}]}]},
   {"name": "End", "transform": {"type": "RectTransform"},
    "components": [{"type": "EndScreen", "Holder": "Canvas/End/Holder", "GameOverDescription": "Canvas/End/Holder/Text",
      "CloseButton": "Canvas/End/Holder/Close",
      "GameLossDescriptions": [{"TriggerType": "Family", "Description": "Family lost"},
                               {"TriggerType": "Friends", "Description": "Friends lost"},
                               {"TriggerType": "Family", "Description": "second Family entry"}],
      "GameWinDescriptions": [{"TriggerType": "Family", "Description": "Family won"}]}],
    "children": [{"name": "Holder", "transform": {"type": "RectTransform"}, "children": [
      {"name": "Text", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "_text": "unset"}]},
      {"name": "Close", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}]}]}]},
   {"name": "Win", "transform": {"type": "RectTransform"},
    "components": [
     {"type": "UIWin", "_valueIcon": "Canvas/Win/Panel/Icon", "_header": "Canvas/Win/Panel/Header",
      "_description": "Canvas/Win/Panel/Description", "_confetti": "Canvas/Win/Panel/Confetti",
      "_continueButton": "Canvas/Win/Panel/Continue", "_chapterButton": "Canvas/Win/Panel/Chapter",
      "_educationSprite": "art/education.png", "_familySprite": "art/family.png", "_friendsSprite": "art/friends.png",
      "_educationSpeech": "lines/education", "_friendSpeech": "lines/friends", "_familySpeech": "lines/family",
      "_looseSpeech": "lines/lost", "_winColor": "#00FF00", "_looseColor": "#FF0000", "_animator": "Canvas/Win"},
     {"type": "Animator", "_useUnscaledTime": true,
      "_states": [{"name": "Hidden", "clip": "anim/Hidden"}, {"name": "Fill", "clip": "anim/Fill"}],
      "_transitions": [{"from": "Any", "to": "Fill", "trigger": "Start"}, {"from": "Any", "to": "Hidden", "trigger": "End"}]}],
    "children": [{"name": "Panel", "active": false, "transform": {"type": "RectTransform"}, "children": [
      {"name": "Icon", "transform": {"type": "RectTransform"},
       "components": [{"type": "Image", "_type": "Filled", "_fillMethod": "Vertical", "_fillAmount": 0}]},
      {"name": "Header", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
      {"name": "Description", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
      {"name": "Confetti", "transform": {"type": "RectTransform"},
       "components": [{"type": "ParticleSystem", "_useUnscaledTime": true, "_duration": 100, "_rateOverTime": 0,
                       "_startLifetime": 100, "_bursts": [{"time": 0, "count": 10}]}]},
      {"name": "Continue", "transform": {"type": "RectTransform"},
       "components": [{"type": "Image"}, {"type": "Button", "_onClick": [{"target": "Canvas/Win", "method": "ContinueGame"}]}]},
      {"name": "Chapter", "transform": {"type": "RectTransform"},
       "components": [{"type": "Image"}, {"type": "Button", "_onClick": [{"target": "Canvas/Win", "method": "ExitGame"}]}]}]}]}
  ]}]})";

class QuizWinTest : public ::testing::Test, protected gametest::GameRig {
protected:
    // The rig starts as a game already under way in English; opening a quiz depends on the started
    // flag, which one test turns off by hand.
    QuizWinTest() : GameRig({.gameStarted = true, .firstTimeStart = false, .textLanguage = Language::English}) {}

    void SetUp() override {
        WritePack();
        BuildManagers();
    }

    void TearDown() override {
        // The time scale and the scene manager's pack are static state that would carry over into
        // the next test. A win leaves the scale at 0, and the pack belongs to this fixture, so the
        // manager must let go of it before the fixture is destroyed.
        engine::Time::SetTimeScale(1);
        engine::SceneManager::SetPack(nullptr);
    }

    // Runs once per test, from SetUp. Begin can then load the same folder again after a restart
    // without writing it anew.
    void WritePack() {
        const fs::path art = fs::path(CROSSWAY_CONTENT_DIR) / "art/topbar";
        folder.Write("scenes/Game.json", FIXTURE_SCENE);
        folder.Write("scenes/Intro.json", R"({"objects": [{"name": "Title"}]})");
        for (const char* picture : {"education", "family", "friends"}) {
            fs::create_directories(folder.Path() / "art");
            // With no copy options this throws if the target exists or the source is absent, so a
            // second WritePack into the same folder would fail here.
            fs::copy_file(art / (std::string(picture) + ".png"), folder.Path() / "art" / (std::string(picture) + ".png"));
        }
        fs::create_directories(folder.Path() / "audio");
        // The three recordings differ in pitch but share one length. The friends line gets no
        // file, which gives the tests a closing line with text alone.
        testsupport::WriteToneWav(folder.Path() / "audio/education.wav", LINE_SECONDS, 440, 8000);
        testsupport::WriteToneWav(folder.Path() / "audio/lost.wav", LINE_SECONDS, 300, 8000);
        testsupport::WriteToneWav(folder.Path() / "audio/family.wav", LINE_SECONDS, 350, 8000);
        folder.Write("assets/lines.json", R"({"assets": [
          {"name": "education", "type": "TextWithSpeech", "Text": "Education line",
           "Localizations": [{"Language": "English", "Gender": "Male", "Text": "Education line", "Audio": "audio/education.wav"}]},
          {"name": "family", "type": "TextWithSpeech", "Text": "Family line",
           "Localizations": [{"Language": "English", "Gender": "Male", "Text": "Family line", "Audio": "audio/family.wav"}]},
          {"name": "friends", "type": "TextWithSpeech", "Text": "Friends line",
           "Localizations": [{"Language": "English", "Gender": "Male", "Text": "Friends line"}]},
          {"name": "lost", "type": "TextWithSpeech", "Text": "Lost line",
           "Localizations": [{"Language": "English", "Gender": "Male", "Text": "Lost line", "Audio": "audio/lost.wav"}]}]})");
        // Both keys hold the panel inactive, so it is off at any point of this clip, from 0 to 0.1
        // seconds.
        folder.Write("assets/anim/Hidden.json", R"({"type": "AnimationClip", "_length": 0.1,
          "_curves": [{"path": "Panel", "property": "Active", "curve": {"keys": [[0, 0], [0.1, 0]]}}]})");
        // The panel is active from the first key, so the Start trigger is what brings the overlay
        // into view. The icon's fill is 0 at time 0 and 1 at time 1.
        folder.Write("assets/anim/Fill.json", R"({"type": "AnimationClip", "_length": 1,
          "_curves": [{"path": "Panel", "property": "Active", "curve": {"keys": [[0, 1], [1, 1]]}},
                      {"path": "Panel/Icon", "property": "FillAmount", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]})");
    }

    engine::AudioClip& Tone(const std::string& name, double seconds) {
        // The two-argument Tone hides the base's longer one, so the base has to be named to be
        // reached.
        return GameRig::Tone("audio/" + name + ".wav", seconds, 500);
    }

    // A fresh game: new values at 50 and a new canvas listening to them.
    void Restart() {
        // The order matters. The old canvas and manager are marked for destruction and the step
        // lets them go; then the new manager is built, and Begin comes last so that the new
        // screens find the new values. Both checks let this run as the first call of a test,
        // before any Begin. The audio service is kept, so the clips and the speaking source stay
        // the same across a restart.
        if (canvas) engine::Destroy(*canvas);
        if (GameManager::Instance) engine::Destroy(GameManager::Instance->Owner());
        runner.Step();
        BuildGameManager();
        Begin();
    }

    void BuildGameManager() { AddGameManager(database); }

    // Managers come before any canvas, because the screens look to the game manager and the sounds
    // once they start. SetUp ends here, which leaves a test free to change things before Begin.
    void BuildManagers() {
        database.SetIdentity("dilemmas/none", "DilemmaDatabase");
        BuildGameManager();
        AddAudioService({{"Sfx", &AudioController::SfxAudio}, {"UI", &AudioController::UIAudio},
                         {"Speaking", &AudioController::SpeakingAudio}},
                        [&](AudioController& sound) {
                            // Kept so that tests can ask which clip is being read aloud and
                            // whether it is still playing.
                            speaking = sound.SpeakingAudio.Get();
                            // The assignments inside the lists keep pointers to the clips that
                            // tests count with Voices. At 3 seconds these tones are still sounding
                            // a few frames after they start.
                            sound.SfxSoundRefs = {{SfxSound::ValueIncrease, &Tone("increase", 3)},
                                                  {SfxSound::ValueDecrease, &Tone("decrease", 3)},
                                                  {SfxSound::Fireworks, fireworks = &Tone("fireworks", 3)}};
                            sound.UISoundRefs = {{UISound::Toggle, toggleSound = &Tone("toggle", 3)}};
                        });
    }

    // Loads the pack and builds its game scene; the screen manager and the overlay start on the
    // frame this runs.
    void Begin() {
        engine::ContentReport report;
        pack = folder.Load(report);
        // An ASSERT returns from the enclosing function, so it needs one that returns void; Begin
        // and the SetUp methods are such functions.
        ASSERT_TRUE(pack && report.Empty()) << report.Format();
        // Objects are built first, references resolved next and activation comes last. The canvas
        // controller, for example, names the quiz and end screens that stand further down the
        // scene, so these must exist before its paths can be resolved, and its fields must be
        // filled before it starts.
        engine::SceneBuilder builder(runner.GetWorld().ActiveScene(), pack.get(), report);
        builder.AddScene(*pack->FindScene("Game"), "scenes/Game.json");
        builder.Build();
        builder.ResolveReferences();
        builder.Activate();
        // The same report went into the builder, so this second check covers building and
        // reference errors, where the first covered loading the pack.
        ASSERT_TRUE(report.Empty()) << report.Format();
        // The scene has a single top object, the canvas, so the front one is it.
        canvas = builder.Tops().front().Get();
        quiz = Find("Quiz").GetComponent<UI::QuizUI>();
        end = Find("End").GetComponent<UI::EndScreen>();
        win = Find("Win").GetComponent<UIWin>();
        mainScreen = Find("Main").GetComponent<UI::GameScreen>();
        // This frame runs the start-up code. The controller's WindowOpened names the main screen,
        // which is why it must be open afterwards.
        runner.Step();
        ASSERT_TRUE(mainScreen->IsOpen());
    }

    // Paths start below the canvas, as in \"Quiz/Holder/Submit\". A wrong path throws with its
    // full name, so the test fails with a clear message instead of on a null pointer. The two
    // helpers after this one also need the component to be present, as they dereference it at
    // once.
    engine::SceneObject& Find(const std::string& path) const {
        engine::SceneObject* found = canvas->Find(path);
        if (!found) throw std::runtime_error("no object Canvas/" + path);
        return *found;
    }
    engine::Button& ButtonAt(const std::string& path) const { return *Find(path).GetComponent<engine::Button>(); }
    engine::Text& TextAt(const std::string& path) const { return *Find(path).GetComponent<engine::Text>(); }

    // Voices of the clip sounding now: each one-shot play adds one while it lasts.
    static int Voices(engine::AudioClip& clip) {
        // Needs a running audio system, since the result is used without a null check. Passing -1
        // to Mix_AllocateChannels returns the channel count and changes nothing. Mix_GetChunk can
        // still name the last chunk of a channel that has finished, so Mix_Playing has to be asked
        // as well.
        Mix_Chunk* chunk = engine::AudioSystem::CurrentOrNull()->ChunkFor(clip);
        int playing = 0;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) ++playing;
        }
        return playing;
    }

    static void SetValue(GameValueType type, int value) { GameManager::GetValue(type).SetCurrentValue(value); }
    static int Value(GameValueType type) { return GameManager::GetValue(type).CurrentValue(); }

    gametest::ContentSubset folder = Pack("pack", "Test pack", {"Game", "Intro"});
    // Owns the content the scene was built from. Begin replaces it, so an earlier canvas must be
    // gone by then, as Restart sees to.
    std::unique_ptr<engine::ContentPack> pack;
    engine::AudioSource* speaking = nullptr;
    engine::AudioClip* fireworks = nullptr;
    engine::AudioClip* toggleSound = nullptr;

    // These pointers do not own their objects. They are null until Begin or a derived SetUp fills
    // them, and Restart makes earlier copies stale, so a test should read them again after it.
    engine::SceneObject* canvas = nullptr;
    UI::QuizUI* quiz = nullptr;
    UI::EndScreen* end = nullptr;
    UIWin* win = nullptr;
    UI::GameScreen* mainScreen = nullptr;
};

}  // namespace quizwintest
