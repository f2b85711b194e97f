// The bundled pause menu over a small screen manager of the tests' own: the button and Escape
// pause the game (time scale 0, speech, the walking loop and videos held, music ducked) and Resume or
// Escape put back the scale the game had, also over the help window's own pause; Escape steps back
// one level and leaves an open child screen to the screen manager; Quit asks first; the settings
// panel changes and stores what it shows; and every control is big enough for a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/video/VideoPlayer.h"
#include "engine/widgets/Toggle.h"
#include "game/guide/UIHelpWindow.h"
#include "game/settings/PauseMenu.h"
#include "game/settings/Settings.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/ScreenBox.h"
#include "tests/game/core/ScreenRig.h"

namespace Crossway::UI {
// The tests' view of the menu's authored fields (a friend of PauseMenu).
struct PauseMenuAccess {
    static bool& ConfirmQuit(PauseMenu& menu) { return menu._confirmQuit; }
    static std::vector<PauseMenu::Placement>& Placements(PauseMenu& menu) { return menu._placements; }
    static std::vector<engine::Ref<engine::AudioSource>>& HeldAudio(PauseMenu& menu) { return menu._heldAudio; }
};
}  // namespace Crossway::UI

namespace {

// The player's settings (GameRig::Settings is the rig's own).
using PlayerSettings = Crossway::Settings;
using Crossway::UI::PauseMenu;

// Each test gets a fresh rig with a quiz screen, the help window and the menu. The raw pointers
// below are filled in SetUp and belong to the rig's scene, so a test uses them but does not delete
// them.
class PauseMenuTest : public crossway_test::ScreenRig, public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is set by a static call, and the finger-size test ends at 800x480, so it
        // is set here before each test instead of being assumed.
        engine::Canvas::SetScreenSize({1280, 720});
        loaded = gametest::ContentSubset(runner.Platform().AppDataPath() / "pack", "Pause")
                     .Templates("ui")
                     .Template("screens/pause_menu")
                     .Template("screens/help_window")
                     .Assets("dictionary")
                     .Assets("texts/settings")
                     .Media("art")
                     .Load(report);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can use the
        // pointers without checking them.
        ASSERT_TRUE(loaded && report.Empty()) << report.Format();
        service = &AddAudioService({{"Music", &AudioController::BackgroundAudio},
                                    {"Speech", &AudioController::SpeakingAudio},
                                    {"PlayerSpeech", &AudioController::MainCharacterSpeakingAudio},
                                    {"Walking", &AudioController::WalkingAudio}});
        quiz = &AddScreen("Quiz", true);
        help = engine::Instantiate(*loaded->FindTemplate("screens/help_window"), canvas).GetComponent<UIHelpWindow>();
        Begin();
        root = &engine::Instantiate(*loaded->FindTemplate("screens/pause_menu"));
        runner.Step();
        menu = root->GetComponent<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(PauseMenu::Instance.Get(), menu);
    }

    // Looks a path up from the menu's root and throws when nothing is there, so a mistyped or
    // renamed path ends the test with its name. Hidden objects are found too: Shown relies on that
    // to answer false for a closed panel instead of throwing.
    engine::SceneObject& At(const std::string& path) {
        engine::SceneObject* object = root->Find(path);
        if (!object) throw engine::KeyNotFoundError("no " + path + " in the pause menu");
        return *object;
    }
    // Calls the button's own Press without a pointer, then steps one frame so that what the press
    // changed is in place for the next check. That frame counts in timings, as the video test
    // shows. The assertion leaves just this helper, not the calling test.
    void Press(const std::string& path) {
        engine::Button* button = At(path).GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Press();
        runner.Step();
    }
    bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
    std::string TextOf(const std::string& path) { return At(path).GetComponent<engine::Text>()->GetText(); }

    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> loaded;
    AudioController* service = nullptr;
    Crossway::UI::GameScreen* quiz = nullptr;
    UIHelpWindow* help = nullptr;
    engine::SceneObject* root = nullptr;
    PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, TheButtonPausesTimeAndSpeechAndResumeGivesThemBack) {
    // The line lasts 1.0 s and 0.4 s of it play before the pause, so 0.6 s are left. After Resume
    // it must still play 0.5 s on and have ended 0.2 s later; a line started over from the
    // beginning would still be playing then.
    engine::AudioClip& line = Tone("speech/line.wav", 1.0);
    service->SpeakingAudio->SetClip(&line);
    service->SpeakingAudio->Play();
    service->WalkingAudio->SetClip(&Tone("sfx/walk.wav", 0.5));
    service->WalkingAudio->SetLoop(true);
    service->WalkingAudio->Play();
    // A story's voice of the scene's own, listed with the menu.
    engine::AudioSource& story = runner.CreateWith<engine::AudioSource>("Story");
    Crossway::UI::PauseMenuAccess::HeldAudio(*menu).emplace_back(story);
    story.SetClip(&line);
    story.Play();
    runner.RunFor(0.4);

    Press("PauseButton");
    EXPECT_TRUE(story.IsPaused());
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_TRUE(Shown("Menu"));
    EXPECT_FALSE(Shown("PauseButton"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(service->SpeakingAudio->IsPaused());
    EXPECT_TRUE(service->WalkingAudio->IsPaused());
    EXPECT_FLOAT_EQ(service->BackgroundAudio->MixVolume(), AudioController::DUCKED_MUSIC);
    // Read after the press, which itself steps a frame. The five seconds that follow are far
    // longer than the rest of the line, so a line that ran on would have ended by then.
    const double gameTime = engine::Time::GameTime();
    runner.RunFor(5);
    EXPECT_DOUBLE_EQ(engine::Time::GameTime(), gameTime) << "game time stands still";
    EXPECT_TRUE(service->SpeakingAudio->IsPlaying()) << "the line waits where it was";

    Press("Menu/Card/Resume");
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FALSE(Shown("Menu"));
    EXPECT_TRUE(Shown("PauseButton"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(service->SpeakingAudio->IsPaused());
    EXPECT_FALSE(story.IsPaused());
    EXPECT_FLOAT_EQ(service->BackgroundAudio->MixVolume(), 1);
    runner.RunFor(0.5);
    EXPECT_TRUE(service->SpeakingAudio->IsPlaying()) << "0.6 s of the line had been left";
    runner.RunFor(0.2);
    EXPECT_FALSE(service->SpeakingAudio->IsPlaying());
}

// The bundled clip on the real decoder: the pause holds its picture, clock and sound.
TEST_F(PauseMenuTest, APlayingVideoHoldsWhilePausedAndGoesOnWhereItWasAfterResume) {
    engine::VideoClip clip;
    clip.SetIdentity("video/handwashing.webm", "VideoClip", "video/handwashing.webm");
    clip.SetFullPath(std::filesystem::path(CROSSWAY_CONTENT_DIR) / "video/handwashing.webm");
    engine::AudioSource& sound = runner.CreateWith<engine::AudioSource>("VideoSound");
    engine::VideoPlayer& player = runner.CreateWith<engine::VideoPlayer>("Video");
    player.SetClip(&clip);
    player.SetAudioSource(&sound);
    player.Play();
    runner.RunFor(1.0);
    ASSERT_TRUE(player.IsPlaying());
    ASSERT_TRUE(sound.IsPlaying());

    Press("PauseButton");
    EXPECT_TRUE(player.IsPaused());
    EXPECT_TRUE(sound.IsPaused());
    const double heldAt = player.Time();
    runner.RunFor(3);
    EXPECT_EQ(player.Time(), heldAt);
    EXPECT_TRUE(player.IsPlaying());

    Press("Menu/Card/Resume");
    EXPECT_FALSE(player.IsPaused());
    EXPECT_FALSE(sound.IsPaused());
    runner.RunFor(0.5);
    // Press steps one frame after the resume and the video runs in it too, so the expected time is
    // the held time plus 0.5 s plus one frame.
    EXPECT_NEAR(player.Time(), heldAt + 0.5 + runner.FrameDelta(), 0.05) << "on from where it was";
    // A video paused by its own screen stays paused through the menu's pause and resume.
    player.Pause();
    Press("PauseButton");
    Press("Menu/Card/Resume");
    // Resume must wake just the videos that this pause stopped, so the menu has to tell them from
    // those that were already paused.
    EXPECT_TRUE(player.IsPaused());
    player.Stop();
}

TEST_F(PauseMenuTest, ResumingOverTheHelpWindowKeepsItsPauseAndTheScaleItSetsMeanwhileIsPutBack) {
    help->EnterVisitationWindow();
    runner.RunFor(1);
    ASSERT_TRUE(UIHelpWindow::isOpened);
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 0);

    // The scale is already 0 when the menu opens, so 0 is what it keeps and puts back. A Resume
    // that always wrote 1 would start the game under the open help window.
    Press("PauseButton");
    Press("Menu/Card/Resume");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0) << "the help panel still holds the game";
    EXPECT_TRUE(UIHelpWindow::isOpened);

    // The panel closes while the menu is up (its slide runs on real time): the game stays still
    // under the menu and runs again once the menu closes.
    Press("PauseButton");
    help->ExitWindow();
    runner.RunFor(1);
    EXPECT_FALSE(UIHelpWindow::isOpened);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    // The window's return to scale 1 lands in the value to restore while the real scale stays 0.
    // Had the menu kept the 0 from when it opened, Resume would leave the game standing still with
    // no window open.
    EXPECT_FLOAT_EQ(menu->TimeScaleToRestore(), 1);
    Press("Menu/Card/Resume");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(PauseMenuTest, EscapeStepsBackOneLevelAndClosesAnOpenChildScreenFirst) {
    // The walk is: running, menu, settings, menu, quit question, menu, running. Escape in a panel
    // leads to the menu and not straight back to the game; Escape in the menu resumes.
    PressBack();
    EXPECT_TRUE(menu->IsPaused());
    Press("Menu/Card/Settings");
    EXPECT_TRUE(Shown("Settings"));
    EXPECT_FALSE(Shown("Menu"));
    PressBack();
    EXPECT_FALSE(Shown("Settings"));
    EXPECT_TRUE(Shown("Menu"));
    Press("Menu/Card/Quit");
    EXPECT_TRUE(Shown("QuitQuestion"));
    PressBack();
    EXPECT_FALSE(Shown("QuitQuestion"));
    EXPECT_TRUE(Shown("Menu"));
    PressBack();
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);

    quiz->Open();
    runner.Step();
    ASSERT_TRUE(quiz->IsOpen());
    // The count is read first and compared with one more, so earlier closes do not matter. If the
    // screen manager and the menu both acted on the same key press, the count would rise by two or
    // the menu would open as well.
    const int closed = Closes("Quiz");
    PressBack();
    EXPECT_FALSE(quiz->IsOpen()) << "the back key closes the child screen, as without a menu";
    EXPECT_EQ(Closes("Quiz"), closed + 1) << "closed once: the screen manager leaves Escape to the menu";
    EXPECT_FALSE(menu->IsPaused());
    PressBack();
    EXPECT_TRUE(menu->IsPaused());
}

TEST_F(PauseMenuTest, QuitAsksFirstAndEndsTheProgramOnlyWhenConfirmed) {
    Press("PauseButton");
    Press("Menu/Card/Quit");
    EXPECT_TRUE(Shown("QuitQuestion"));
    // The test platform keeps the wish to quit as a flag, so the test goes on and can read it
    // after each press.
    EXPECT_FALSE(runner.Platform().QuitRequested());
    Press("QuitQuestion/Card/No");
    EXPECT_TRUE(Shown("Menu"));
    EXPECT_FALSE(runner.Platform().QuitRequested());
    Press("Menu/Card/Quit");
    Press("QuitQuestion/Card/Yes");
    EXPECT_TRUE(runner.Platform().QuitRequested());
}

TEST_F(PauseMenuTest, BeforeTheGameQuitEndsTheProgramAtOnce) {
    Crossway::UI::PauseMenuAccess::ConfirmQuit(*menu) = false;
    Press("PauseButton");
    Press("Menu/Card/Quit");
    EXPECT_FALSE(Shown("QuitQuestion"));
    EXPECT_TRUE(runner.Platform().QuitRequested());
}

TEST_F(PauseMenuTest, TheSettingsPanelShowsStoresAndAppliesEachChange) {
    const std::string S = "Settings/Card/";
    Press("PauseButton");
    Press("Menu/Card/Settings");
    EXPECT_EQ(TextOf(S + "MasterValue"), "100%");
    EXPECT_EQ(TextOf(S + "Title"), "Sɛtin dɛn") << "Krio words at start";
    EXPECT_TRUE(At(S + "TextKrio").GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FALSE(At(S + "TextEnglish").GetComponent<engine::Toggle>()->IsOn());

    // Each press moves a level by ten points, so two presses take 100% to 80%, and the device gets
    // 0.8.
    Press(S + "MasterDown");
    Press(S + "MasterDown");
    EXPECT_EQ(TextOf(S + "MasterValue"), "80%");
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.8f);
    // Ten presses reach 0 from 100%; the last two must change nothing, neither going below 0 nor
    // wrapping round.
    for (int i = 0; i < 12; ++i) Press(S + "MusicDown");
    EXPECT_EQ(TextOf(S + "MusicValue"), "0%") << "stops at 0";
    EXPECT_FLOAT_EQ(service->BackgroundAudio->MixVolume(), 0);
    Press(S + "SpeechDown");
    Press(S + "SpeechUp");
    Press(S + "SpeechUp");
    EXPECT_EQ(TextOf(S + "SpeechValue"), "100%") << "stops at 100";

    // SetIsOn is enough to set off the panel's handler. The device goes to 0 while the stored
    // master level stays 0.8, as the checks on the store show.
    At(S + "Mute").GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);
    At(S + "Fullscreen").GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(runner.Platform().Fullscreen());
    At(S + "TextEnglish").GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_FALSE(At(S + "TextKrio").GetComponent<engine::Toggle>()->IsOn()) << "one language at a time";
    EXPECT_EQ(Localization::TextLanguage, Language::English);
    // The language changes at once, but labels already on screen take up the new words on the next
    // frame, so the step has to come before the texts are read.
    runner.Step();
    EXPECT_EQ(TextOf(S + "Title"), "Settings") << "the open panel shows the new language's words";
    EXPECT_EQ(TextOf(S + "Back/Label"), "Back");
    At(S + "VoiceEnglish").GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_EQ(Localization::VoiceOverLanguage, Language::English);
    EXPECT_TRUE(Localization::VoiceOverLanguageChosen);

    // A second settings object on the same store sees what the panel wrote. The panel is still
    // open here, so the changes are stored when made and not when it closes.
    const PlayerSettings stored(runner.Platform().Prefs());
    EXPECT_FLOAT_EQ(stored.MasterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(stored.MusicVolume(), 0);
    EXPECT_TRUE(stored.Muted());
    EXPECT_TRUE(stored.Fullscreen());
    EXPECT_EQ(stored.TextLanguage(), Language::English);
    EXPECT_EQ(stored.VoiceLanguage(), Language::English);

    // Shown again, the panel reads the store afresh.
    Press(S + "Back");
    // Writes past the panel while it is closed; a panel that kept its toggles from last time would
    // still show Mute on.
    PlayerSettings(runner.Platform().Prefs()).SetMuted(false);
    Press("Menu/Card/Settings");
    EXPECT_FALSE(At(S + "Mute").GetComponent<engine::Toggle>()->IsOn());
    EXPECT_EQ(TextOf(S + "MasterValue"), "80%");
}

TEST_F(PauseMenuTest, EveryControlFitsAFingerOnTheScreenAndTheButtonKeepsClearOfTheHelpButtons) {
    for (const engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{800, 480}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        engine::Canvas::SetScreenSize(screen);
        runner.Step();
        const std::vector<gametest::ScreenBox> helpButtons = [&] {
            std::vector<gametest::ScreenBox> boxes;
            for (engine::Button* b : help->Owner().Find("Buttons")->GetComponentsInChildren<engine::Button>(false)) {
                boxes.push_back(gametest::BoxOf(b->Owner()));
            }
            return boxes;
        }();
        ASSERT_FALSE(helpButtons.empty());
        const gametest::ScreenBox pause = gametest::BoxOf(At("PauseButton"));
        for (const gametest::ScreenBox& other : helpButtons) EXPECT_FALSE(gametest::Overlap(pause, other)) << other.name;

        auto check = [&](const std::string& panel) {
            // The panel is switched on directly, without pausing, so the pause button stays up and
            // is measured and compared along with the panel's own controls.
            At(panel).SetActive(true);
            runner.Step();
            std::vector<engine::Selectable*> controls;
            for (engine::Selectable* control : root->GetComponentsInChildren<engine::Selectable>(false)) {
                controls.push_back(control);
            }
            ASSERT_FALSE(controls.empty()) << panel;
            for (engine::Selectable* control : controls) {
                const gametest::ScreenBox box = gametest::BoxOf(control->Owner());
                // The shorter side counts: a control 200 wide and 40 high fails, since 40 is under
                // 48.
                EXPECT_GE(std::min(box.right - box.left, box.top - box.bottom), 48) << box.name;
                EXPECT_TRUE(box.left >= 0 && box.bottom >= 0 && box.right <= screen.x && box.top <= screen.y) << box.name;
                for (engine::Selectable* other : controls) {
                    if (other == control) continue;
                    EXPECT_FALSE(gametest::Overlap(box, gametest::BoxOf(other->Owner()))) << box.name;
                }
            }
            for (engine::Text* text : At(panel).GetComponentsInChildren<engine::Text>(false)) {
                // Font sizes are authored in canvas units; times the scale factor they are screen
                // pixels. A size of 36 at a scale of 0.5 just passes with 18.
                EXPECT_GE(text->FontSize() * root->GetComponent<engine::Canvas>()->ScaleFactor(), 18) << text->Owner().Path();
            }
            // Hidden again so that the next panel is measured without this one's controls in the
            // list.
            At(panel).SetActive(false);
        };
        check("Menu");
        check("Settings");
        check("QuitQuestion");
    }
}

TEST_F(PauseMenuTest, TheButtonStandsAtTheFirstPlacementWhoseObjectShowsAndWhereItWasAuthoredOtherwise) {
    auto& rect = dynamic_cast<engine::RectTransform&>(At("PauseButton").GetTransform());
    const engine::Vector2 authored = rect.AnchoredPosition();
    engine::SceneObject& words = runner.CreateObject("Words");
    engine::SceneObject& bar = runner.CreateObject("Bar");
    words.SetActive(false);
    auto& placements = Crossway::UI::PauseMenuAccess::Placements(*menu);
    // An entry is the object to look for, a corner and an offset from it. The corner {0, 1} serves
    // as anchor and pivot alike, so {20, -18} puts the button's top left corner 20 units right of
    // and 18 below the parent's top left.
    placements = {{engine::Ref<engine::SceneObject>(words), {0, 1}, {20, -18}},
                  {engine::Ref<engine::SceneObject>(bar), {1, 1}, {-146, -18}}};
    runner.Step();
    EXPECT_EQ(rect.AnchoredPosition(), engine::Vector2(-146, -18)) << "the bar shows";
    words.SetActive(true);
    runner.Step();
    EXPECT_EQ(rect.AnchoredPosition(), engine::Vector2(20, -18)) << "the first that shows wins";
    EXPECT_EQ(rect.AnchorMin(), engine::Vector2(0, 1));
    EXPECT_EQ(rect.Pivot(), engine::Vector2(0, 1));
    words.SetActive(false);
    bar.SetActive(false);
    // Neither object shows now, so the menu must still know the authored place. The anchor is
    // checked as well, since the right offset from a wrong corner would put the button elsewhere.
    runner.Step();
    EXPECT_EQ(rect.AnchoredPosition(), authored);
    EXPECT_EQ(rect.AnchorMax(), engine::Vector2(1, 1)) << "back in the authored corner";
}

TEST_F(PauseMenuTest, ATouchOnTheButtonOrDuringThePauseIsTheMenusNotTheGames) {
    if (!engine::EventSystem::CurrentOrNull()) runner.CreateWith<engine::EventSystem>("EventSystem");
    runner.Step();
    const gametest::ScreenBox box = gametest::BoxOf(At("PauseButton"));
    const engine::Vector2 onButton{(box.left + box.right) / 2, (box.bottom + box.top) / 2};
    // The centre of the 1280x720 screen: free for the game while it runs, but taken by the menu as
    // long as the game is paused.
    const engine::Vector2 elsewhere{640, 360};
    EXPECT_TRUE(PauseMenu::TakesTouch(onButton));
    EXPECT_FALSE(PauseMenu::TakesTouch(elsewhere));
    EXPECT_FALSE(PauseMenu::GamePaused());
    Press("PauseButton");
    EXPECT_TRUE(PauseMenu::GamePaused());
    EXPECT_TRUE(PauseMenu::TakesTouch(elsewhere));
    Press("Menu/Card/Resume");
    EXPECT_FALSE(PauseMenu::TakesTouch(elsewhere));
}

}  // namespace
