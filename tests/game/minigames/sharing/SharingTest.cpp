/*
 * Checks the sharing service against a fake platform, and the share buttons that the running game
 * builds from it. A test adds the service with its packages, tells the platform which packages are
 * installed, asks for a share and steps a frame, after which the request can be read from the
 * platform. A share under way blocks others until focus has been lost and regained. The game's
 * buttons use the same path, so service and packages must be ready before MakeGame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/ShareRequest.h"
#include "engine/ui/Image.h"
#include "engine/widgets/Button.h"
#include "game/minigames/running/Minigame.h"
#include "game/minigames/sharing/AppSharing.h"
#include "tests/game/GameRig.h"

namespace sharingtest {
namespace {

using App = AppSharing::SocialMediaApp;

class SharingTest : public ::testing::Test {
protected:
    // The service with its packages (app, package name) and the share link.
    AppSharing& AddSharing(const std::vector<std::pair<App, std::string>>& packages) {
        // The object stays inactive while the fields are filled, so that the service wakes with
        // its packages and link in place. The reference stays usable after the service moves to
        // the persistent scene.
        engine::SceneObject& object = rig.runner.CreateObject("Sharing");
        object.SetActive(false);
        AppSharing& sharing = object.AddComponent<AppSharing>();
        for (const auto& [app, name] : packages) sharing.SocialMediaPackages.push_back({app, name, nullptr, ""});
        sharing.ShareLink = "https://example.org/crossway";
        object.SetActive(true);
        return sharing;
    }
    engine::FakePlatform& Platform() { return rig.runner.Platform(); }
    // Plays the player leaving for the other app and returning. The loss has to come first, as a
    // gain alone does not end a share, and each change gets a frame to take effect.
    void ComeBack() {
        Platform().NotifyFocusChanged(false);
        rig.runner.Step();
        Platform().NotifyFocusChanged(true);
        rig.runner.Step();
    }

    gametest::GameRig rig{[] {
        gametest::GameRigSettings settings;
        settings.sound = false;
        // The game sets itself up only while the minigame counts as running, and the share area
        // tests need that setup.
        settings.miniGameRunning = true;
        return settings;
    }()};
};

// The packages the service knows, those on the device, and whether WhatsApp then counts as
// installed. The order of the authored entries matters.
struct InstalledCase {
    const char* label;
    std::vector<std::pair<App, std::string>> authored;
    std::vector<std::string> installed;
    bool whatsAppInstalled;
};

void PrintTo(const InstalledCase& row, std::ostream* out) { *out << row.label; }

class InstalledTest : public SharingTest, public ::testing::WithParamInterface<InstalledCase> {};

TEST_P(InstalledTest, AnAppIsInstalledWhenItsFirstEntrysPackageIsListedExactly) {
    const InstalledCase& row = GetParam();
    AddSharing(row.authored);
    // Set after the service has woken and with no frame in between, so the answer has to come from
    // the platform's list at the time of the call.
    Platform().SetInstalledPackages(row.installed);
    EXPECT_EQ(AppSharing::IsInstalled(App::WhatsApp), row.whatsAppInstalled);
}

// The package name must match in full and in letter case, and it must belong to the app asked for.
// With two entries for WhatsApp only the first is looked at, so an installed second package does
// not help.
INSTANTIATE_TEST_SUITE_P(
    Packages, InstalledTest,
    ::testing::Values(
        InstalledCase{"Listed", {{App::WhatsApp, "com.whatsapp"}}, {"com.example.radio", "com.whatsapp"}, true},
        InstalledCase{"LetterCaseDiffers", {{App::WhatsApp, "com.whatsapp"}}, {"com.WhatsApp", "COM.WHATSAPP"}, false},
        InstalledCase{"AnotherAppsPackage", {{App::Facebook, "com.whatsapp"}}, {"com.whatsapp"}, false},
        InstalledCase{"OnlyTheFirstEntryCounts",
                      {{App::WhatsApp, "com.whatsapp.old"}, {App::WhatsApp, "com.whatsapp"}}, {"com.whatsapp"}, false},
        InstalledCase{"NothingInstalled", {{App::WhatsApp, "com.whatsapp"}}, {}, false},
        InstalledCase{"APrefixIsNotTheName", {{App::WhatsApp, "com.whatsapp"}}, {"com.whatsapp.w4b"}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SharingTest, WithoutTheServiceNothingIsInstalledAndNothingIsShared) {
    Platform().SetInstalledPackages({"com.whatsapp"});
    EXPECT_FALSE(AppSharing::IsInstalled(App::WhatsApp));
    EXPECT_TRUE(AppSharing::InstalledMedias().empty());
    AppSharing::ShareMessageOnApp(App::WhatsApp, "hi");
    // A share is handed over on the frame after the call, so the check has to wait past that frame
    // to mean anything.
    rig.runner.Step(2);
    EXPECT_TRUE(Platform().Shares().empty());
}

TEST_F(SharingTest, InstalledMediasKeepsTheAuthoredOrderAndAnAppListedTwice) {
    AddSharing({{App::Instagram, "com.instagram.android"},
                {App::WhatsApp, "com.whatsapp"},
                {App::Facebook, "com.facebook.katana"},
                {App::WhatsApp, "com.whatsapp"}});
    Platform().SetInstalledPackages({"com.whatsapp", "com.instagram.android"});
    std::vector<App> apps;
    // Only the app is compared, which is enough to show that Facebook is left out, that the order
    // is the authored one and not the platform's, and that the repeated entry stays.
    for (const AppSharing::SoMePackage& entry : AppSharing::InstalledMedias()) apps.push_back(entry.App);
    EXPECT_EQ(apps, (std::vector<App>{App::Instagram, App::WhatsApp, App::WhatsApp}));
}

TEST_F(SharingTest, AShareSendsTheMessageWithTheLinkAndRefusesOthersUntilTheGameHasTheFocusAgain) {
    AppSharing& sharing = AddSharing({{App::WhatsApp, "com.whatsapp"}, {App::Facebook, "com.facebook.katana"}});
    Platform().SetInstalledPackages({"com.whatsapp", "com.facebook.katana"});

    AppSharing::ShareMessageOnApp(App::WhatsApp, "I got 12 points");
    // The mark is set within the call itself, before the platform has received anything, so a
    // second tap in the same frame is already refused.
    EXPECT_TRUE(sharing.isProcessing);
    EXPECT_TRUE(Platform().Shares().empty()) << "handed over on the next frame";
    rig.runner.Step();
    ASSERT_EQ(Platform().Shares().size(), 1u);
    const engine::ShareRequest& sent = Platform().Shares().front();
    EXPECT_EQ(sent.action, "android.intent.action.SEND");
    EXPECT_EQ(sent.mimeType, "text/plain");
    EXPECT_EQ(sent.subject, "I got 12 points");
    // The message is used twice, alone as the subject and here with the invitation and the
    // service's link after it.
    EXPECT_EQ(sent.text, "I got 12 points\nGet the Game from the link below. \n\nhttps://example.org/crossway");
    EXPECT_EQ(sent.packageName, "com.whatsapp");
    EXPECT_EQ(sent.chooserTitle, "Share your high score");

    // A second tap, on this app or another, while the player is still away.
    AppSharing::ShareMessageOnApp(App::WhatsApp, "again");
    AppSharing::ShareMessageOnApp(App::Facebook, "again");
    // Time alone must not release the service: a full second passes without a change of focus and
    // it is still busy.
    rig.runner.RunFor(1.0);
    EXPECT_EQ(Platform().Shares().size(), 1u);
    EXPECT_TRUE(sharing.isProcessing);

    ComeBack();
    EXPECT_FALSE(sharing.isProcessing);
    AppSharing::ShareMessageOnApp(App::Facebook, "once more");
    rig.runner.Step();
    // The first share and this one make 2, so the two refused calls were dropped and not kept for
    // later.
    ASSERT_EQ(Platform().Shares().size(), 2u);
    EXPECT_EQ(Platform().Shares().back().packageName, "com.facebook.katana");
}

TEST_F(SharingTest, FocusThatWasNeverLostDoesNotEndAShare) {
    AppSharing& sharing = AddSharing({{App::WhatsApp, "com.whatsapp"}});
    Platform().SetInstalledPackages({"com.whatsapp"});
    AppSharing::ShareMessageOnApp(App::WhatsApp, "hi");
    rig.runner.Step();
    // A gain with no loss before it, as could arrive while the other app is still opening.
    Platform().NotifyFocusChanged(true);
    rig.runner.RunFor(0.5);
    EXPECT_TRUE(sharing.isProcessing);
}

TEST_F(SharingTest, AnAppThatIsNotInstalledIsNotSharedTo) {
    AppSharing& sharing = AddSharing({{App::WhatsApp, "com.whatsapp"}});
    Platform().SetInstalledPackages({"com.facebook.katana"});
    AppSharing::ShareMessageOnApp(App::WhatsApp, "hi");
    rig.runner.Step(2);
    // A refused share must not leave the service busy, or it would block the next one with no
    // change of focus to release it.
    EXPECT_FALSE(sharing.isProcessing);
    EXPECT_TRUE(Platform().Shares().empty());
}

TEST_F(SharingTest, ASecondServiceRemovesItselfAndTheFirstSurvivesSceneLoads) {
    AppSharing& first = AddSharing({{App::WhatsApp, "com.whatsapp"}});
    engine::SceneObject& secondObject = rig.runner.CreateObject("Sharing 2");
    secondObject.AddComponent<AppSharing>();
    // The second object is looked for only after a frame, which gives its removal time to happen.
    rig.runner.Step();
    EXPECT_EQ(AppSharing::Instance.Get(), &first);
    EXPECT_EQ(rig.runner.GetWorld().ActiveScene().Find("Sharing 2"), nullptr);
    EXPECT_EQ(&first.Owner().GetScene(), &rig.runner.GetWorld().PersistentScene());
}

// The running game's share area: one button per installed app from the template, under its holder.
class ShareAreaTest : public SharingTest {
protected:
    // Builds a game with a template button under a holder. The buttons are made during the step at
    // the end, so the service, the installed packages and the icons have to be set before this
    // call.
    void MakeGame() {
        engine::SceneObject& object = rig.runner.CreateObject("Game");
        object.SetActive(false);
        game = &object.AddComponent<Crossway::Minigame::Minigame>();
        holder = &rig.runner.CreateObject("Shares");
        engine::SceneObject& button = rig.runner.CreateObject("Template", holder);
        button.AddComponent<engine::Image>();
        game->ShareOnSoMeTemplate = &button.AddComponent<engine::Button>();
        // With nothing stored, the authored best stands and is the number that the share message
        // carries.
        game->HighScore = 12;
        object.SetActive(true);
        rig.runner.Step();
    }
    // Looks at each child's own active flag, so the hidden template is left out, and hiding the
    // holder does not by itself empty the list.
    std::vector<engine::SceneObject*> Buttons() {
        std::vector<engine::SceneObject*> buttons;
        for (engine::SceneObject* child : holder->Children()) {
            if (child->ActiveSelf()) buttons.push_back(child);
        }
        return buttons;
    }

    Crossway::Minigame::Minigame* game = nullptr;
    engine::SceneObject* holder = nullptr;
};

TEST_F(ShareAreaTest, NoAppInstalledHidesTheShareArea) {
    AddSharing({{App::WhatsApp, "com.whatsapp"}});
    MakeGame();
    // The service knows WhatsApp but the platform has no packages, so knowing an app is not enough
    // to show the area.
    EXPECT_FALSE(holder->ActiveSelf());
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(ShareAreaTest, EachInstalledEntryGetsAButtonWithItsIconAndSharesTheBestScore) {
    AppSharing& sharing = AddSharing({{App::WhatsApp, "com.whatsapp"}, {App::Facebook, "com.facebook.katana"},
                                      {App::WhatsApp, "com.whatsapp"}});
    engine::Sprite icon;
    // Entry 1 is Facebook. Its icon is expected on button 1 below, which also shows that the
    // buttons follow the order of the entries.
    sharing.SocialMediaPackages[1].Icon = &icon;
    Platform().SetInstalledPackages({"com.whatsapp", "com.facebook.katana"});
    MakeGame();

    EXPECT_TRUE(holder->ActiveSelf());
    const std::vector<engine::SceneObject*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u) << "the template hidden, WhatsApp listed twice gets two";
    EXPECT_EQ(buttons[1]->GetComponent<engine::Image>()->GetSprite(), &icon);

    // The press goes through the service like a direct call, so the request again appears only
    // after a step.
    buttons[1]->GetComponent<engine::Button>()->Press();
    rig.runner.Step();
    ASSERT_EQ(Platform().Shares().size(), 1u);
    EXPECT_EQ(Platform().Shares()[0].packageName, "com.facebook.katana");
    EXPECT_EQ(Platform().Shares()[0].subject, "I got 12 points on the Running Mini Game! Can you beat me?");
}

}  // namespace
}  // namespace sharingtest
