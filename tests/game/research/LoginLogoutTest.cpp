// The login screen's session keys and button, and the logout control's two presses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/core/ApplicationController.h"
#include "game/research/LoginController.h"
#include "game/research/LogoutController.h"
#include "tests/game/GameRig.h"

// The tests' view of the login screen's authored fields (a friend of LoginController).
struct LoginControllerAccess {
    // Sets the private fields by hand, since no scene file builds this screen; Login() calls it
    // while the tree is still inactive, before the controller's first frame.
    static void Author(LoginController& login, engine::InputField& field, engine::Button& button, engine::Text& message) {
        login._databaseName = "pellaro.sqlite";
        login._nextSceneName = "Chapter";
        login._loginInputField.Reset(&field);
        login._loginButton.Reset(&button);
        login._loginMessageText.Reset(&message);
    }
};

namespace researchtest {
namespace {

using Crossway::GameEvent;
using Crossway::GameManager;

// GameRig is the first base, so the runner it supplies exists before the fixture's own members and
// outlives them.
class LoginLogoutTest : public gametest::GameRig, public ::testing::Test {
protected:
    // Settings go to the rig first, then pack is made, and the body loads it. A failed or
    // incomplete load shows the report's text.
    LoginLogoutTest() : GameRig(Quiet()), pack(Pack("pack", "Research", {"Login", "Intro", "Chapter"})) {
        runner.Platform().SetAssetsPath(CROSSWAY_CONTENT_DIR);
        engine::ContentReport report;
        loaded = pack.Load(report);
        EXPECT_TRUE(loaded && report.Empty()) << report.Format();
        // The scene manager gets a bare pointer, while loaded keeps ownership and must outlive
        // every use of it.
        engine::SceneManager::SetPack(loaded.get());
        engine::SceneManager::Instance().LoadScene("Login");
        runner.Step();
    }
    // A destructor's body runs before the members are destroyed, so the manager lets go of the
    // pack before loaded frees it.
    ~LoginLogoutTest() override { engine::SceneManager::SetPack(nullptr); }
    // Static because the base initialiser calls it, when the fixture's own members do not exist
    // yet.
    static Settings Quiet() {
        Settings settings;
        settings.sound = false;
        return settings;
    }

    engine::KeyValueStore& Prefs() { return engine::Platform::Current().Prefs(); }

    // Each call builds a new screen and points field, button and message at it, so pointers saved
    // from an earlier call refer to the earlier screen.
    LoginController& Login() {
        engine::SceneObject& root = runner.CreateObject("Login");
        // The tree stays inactive until its fields are set; switching it on sooner would start the
        // controller with nothing to refer to.
        root.SetActive(false);
        LoginController& login = root.AddComponent<LoginController>();
        field = &runner.CreateObject("Field", &root).AddComponent<engine::InputField>();
        button = &runner.CreateObject("Button", &root).AddComponent<engine::Button>();
        // Starting locked means that an unlocked button later is the controller's doing.
        button->SetInteractable(false);
        message = &runner.CreateObject("Message", &root).AddComponent<engine::Text>();
        LoginControllerAccess::Author(login, *field, *button, *message);
        root.SetActive(true);
        runner.Step();
        return login;
    }

    // The application controller that loads scenes, kept across loads as the intro scene has it.
    void AddApplicationController() {
        // Loading is a child of App and Bar a child of Loading, so the whole group belongs to one
        // root object.
        engine::SceneObject& app = runner.CreateObject("App");
        ApplicationController& controller = app.AddComponent<ApplicationController>();
        engine::SceneObject& loading = runner.CreateObject("Loading", &app);
        controller.loadingScreen.Reset(&loading);
        controller.LoadingSlider.Reset(&runner.CreateObject("Bar", &loading).AddComponent<engine::Image>());
        runner.Step();
    }

    std::string ActiveScene() { return engine::SceneManager::Instance().ActiveSceneName(); }

    // Declared before loaded because members are built in this order and destroyed in reverse, and
    // loaded comes from pack.
    gametest::ContentSubset pack;
    std::unique_ptr<engine::ContentPack> loaded;
    engine::InputField* field = nullptr;
    engine::Button* button = nullptr;
    engine::Text* message = nullptr;
};

TEST_F(LoginLogoutTest, StartingTheLoginScreenMakesTheDatabaseAndClearsTheSession) {
    Prefs().SetString("userId", "someone");
    Prefs().SetString("sessionId", "old");
    Prefs().SetString("timeStarted", "yesterday");
    // A key outside the session shows that the start removes chosen keys and does not empty the
    // store.
    Prefs().SetString("lastSync", "kept");
    Login();
    EXPECT_TRUE(std::filesystem::exists(runner.Platform().AppDataPath() / "pellaro.sqlite"));
    for (const char* key : {"userId", "sessionId", "timeStarted"}) EXPECT_FALSE(Prefs().HasKey(key)) << key;
    EXPECT_EQ(Prefs().GetString("lastSync"), "kept");
}

TEST_F(LoginLogoutTest, TheLoginButtonUnlocksAtSevenCharacters) {
    Login();
    // The steps run in order on one field, so the second "abcdef" checks that the button locks
    // again. The six letters ɛɔŋɛɔŋ take twelve UTF-8 bytes: a byte count would unlock the button
    // there, a character count does not until the x makes seven.
    const struct {
        const char* typed;
        bool on;
    } steps[] = {{"abcdef", false}, {"abcdefg", true}, {"abcdef", false}, {"ɛɔŋɛɔŋ", false}, {"ɛɔŋɛɔŋx", true}, {"", false}};
    for (const auto& step : steps) {
        field->SetText(step.typed);
        EXPECT_EQ(button->Interactable(), step.on) << step.typed;
    }
    // The four bytes encode U+1F600, which UTF-16 writes as D83D DE00, so neither the byte count 4
    // nor the code point count 1 would pass.
    EXPECT_EQ(LoginController::Utf16Length("\xF0\x9F\x98\x80"), 2u) << "a character past U+FFFF is two units";
}

TEST_F(LoginLogoutTest, EveryLoginIsThePellaroFriendInANewSession) {
    // regex_match must cover the whole string, so upper-case digits, braces or trailing text fail.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    std::string sessions[2];
    for (std::string& session : sessions) {
        LoginController& login = Login();
        // Fourteen characters, well past the seven that unlock the button.
        field->SetText("participant-42");
        login.LoginButton();
        EXPECT_EQ(message->GetText(), "Login Succeeded");
        EXPECT_EQ(Prefs().GetString("userId"), "pellarofriend") << "the typed ID is not stored";
        session = Prefs().GetString("sessionId");
        EXPECT_TRUE(std::regex_match(session, guid)) << session;
        EXPECT_FALSE(Prefs().GetString("timeStarted").empty());
        runner.Step();
        EXPECT_EQ(ActiveScene(), "Chapter");
        // Without the return to Login, the second pass would begin in Chapter and its scene check
        // would pass with no load at all.
        engine::SceneManager::Instance().LoadScene("Login");
        runner.Step();
    }
    EXPECT_NE(sessions[0], sessions[1]);
    // The log is not cleared between passes, so the count covers both logins.
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Info, "Logged in as pellarofriend"), 2);
}

TEST_F(LoginLogoutTest, TheFirstLogoutRunsThePostQuestionnaireAndItsCloseStartsANewGame) {
    AddApplicationController();
    LogoutController& logout = runner.CreateWith<LogoutController>("Logout");
    Prefs().SetString("userId", "pellarofriend");
    runner.Step();

    logout.LogoutButton();
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), 1);
    // Running on before the check gives a premature scene change the time to show itself.
    runner.RunFor(1);
    EXPECT_EQ(ActiveScene(), "Login") << "still in the game";
    EXPECT_TRUE(Prefs().HasKey("userId"));

    // The test raises the closing event itself, in place of a player who finishes the
    // questionnaire.
    GameManager::OnGameEvent.Invoke(GameEvent::ClosedPostQuestionnaire);
    runner.RunFor(1);
    EXPECT_EQ(ActiveScene(), "Intro");
    EXPECT_FALSE(Prefs().HasKey("userId"));
}

TEST_F(LoginLogoutTest, ALogoutOnceThePostQuestionnaireHasStartedLeavesAtOnce) {
    for (const bool byTheGame : {false, true}) {
        SCOPED_TRACE(byTheGame ? "started by the game" : "started by a first press");
        // The first pass ends in Intro, so the second has to go back before its own scene check
        // can mean anything.
        engine::SceneManager::Instance().LoadScene("Login");
        runner.Step();
        // The controller can survive a scene load, so another is added just when none is
        // registered.
        if (!ApplicationController::instance) AddApplicationController();
        LogoutController& logout = runner.CreateWith<LogoutController>("Logout");
        runner.Step();
        // The rig's journal went with the first new game.
        int raised = 0;
        // The comparison adds 1 for the questionnaire event and 0 for others. In both passes the
        // one expected count comes from the start of the questionnaire, not from the press that
        // follows.
        GameManager::OnGameEvent.AddListener(logout, [&raised](GameEvent e) { raised += e == GameEvent::PostQuestionnaire; });
        if (byTheGame) {
            GameManager::OnGameEvent.Invoke(GameEvent::PostQuestionnaire);
        } else {
            logout.LogoutButton();
        }
        // No closing event is raised in this test, so it is this press that must lead to Intro.
        logout.LogoutButton();
        EXPECT_EQ(raised, 1) << "the second press raises nothing";
        runner.RunFor(1);
        EXPECT_EQ(ActiveScene(), "Intro");
    }
}

}  // namespace
}  // namespace researchtest
