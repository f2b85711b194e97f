// The bundled dilemma screen layout, loaded from a pack of its own with the bundled pictures: every
// reference the screen needs is set, each place and asker has a real picture, and an opened dilemma
// lays out on a 1280 x 720 canvas under the top bar with readable text, finger-sized targets and
// nothing on top of anything else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/widgets/WidgetTypes.h"
#include "game/GameTypes.h"
#include "game/core/TopicInformation.h"
#include "game/screens/DilemmaSelectionDrag.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/screens/DilemmaTestSupport.h"

namespace dilemmatest {
namespace {

namespace fs = std::filesystem;

// The bar is taken off the top of the 720-unit canvas, so the visible parts must end at 600 or
// lower.
constexpr float TOP_BAR_HEIGHT = 120;
constexpr float MIN_BODY_TEXT = 24;
constexpr float MIN_TARGET = 48;

struct Box {
    std::string name;
    float left, bottom, right, top;  // canvas units from the bottom-left corner
};

// Puts the bundled layout on a canvas of its own. SetUp stops at its first failed ASSERT and
// GoogleTest then skips the test body, so the tests can use screen without a null check.
class DilemmaTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterAudioTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RegisterWidgetTypes();
        RegisterGameTypes();
        engine::RegisterAnimationTypes();
        // The player's sex and name are static state. The opened-dilemma test depends on both:
        // Female leaves the boy's reference empty, and "Ama" replaces &ch in the question.
        MainCharacterController::Gender = Sex::Female;
        MainCharacterController::CharacterName = "Ama";
        // With the screen the same size as the reference resolution below, one canvas unit is one
        // pixel.
        engine::Canvas::SetScreenSize({1280, 720});

        const fs::path content = gametest::ContentSubset::BundledContent();
        ASSERT_TRUE(fs::exists(content / "templates/screens/dilemma_screen.json")) << content;
        ASSERT_TRUE(fs::exists(content / "art/locations/market.png")) << "run tools/make_art.sh";
        loaded = gametest::ContentSubset(runner.Platform().AppDataPath() / "pack", "Dilemma")
                     .Template("screens/dilemma_screen")
                     .Media("art/locations")
                     .Media("art/characters")
                     .Media("art/ui")
                     // The player's puppets come from their own templates, with their pictures and clips.
                     .Templates("characters")
                     .Media("art/puppets")
                     .Assets("anim/puppets")
                     .Load(report);
        // A pack alone is not enough: a single entry in the report also fails the setup, and its
        // text becomes the failure message.
        ASSERT_TRUE(loaded && report.Empty()) << report.Format();

        canvas = &runner.CreateObject("Canvas");
        canvas->ReplaceTransform<engine::RectTransform>();
        engine::Canvas& scaler = canvas->AddComponent<engine::Canvas>();
        scaler.SetReferenceResolution({1280, 720});
        screens = &canvas->AddComponent<CanvasController>();
        runner.CreateObject("Animation").AddComponent<AnimationSystem>();
        engine::SceneObject& root = engine::Instantiate(*loaded->FindTemplate("screens/dilemma_screen"), canvas);
        screen = root.GetComponent<DilemmaUI>();
        ASSERT_NE(screen, nullptr);
        // The screen manager gets the screen before the first frame, and that one step lets the
        // new components start before a test looks at them.
        screens->DilemmaUI = screen;
        runner.Step();
    }

    // Looks the part up by its path below the screen and turns its corners from pixels into canvas
    // units. The position is read at the moment of the call, so take boxes after the frames that
    // move things.
    Box BoxOf(const std::string& path) const {
        engine::SceneObject* object = screen->Owner().Find(path);
        EXPECT_NE(object, nullptr) << path;
        // ASSERT cannot be used in a function that returns a value, so the EXPECT reports a
        // missing part and an empty box is returned before the null pointer is used.
        if (!object) return {path, 0, 0, 0, 0};
        const auto corners = static_cast<engine::RectTransform&>(object->GetTransform()).ScreenCorners();
        // Pixels per canvas unit, taken from the height: 720 / 720 = 1 here, and a screen 1440
        // high would give 2.
        const float perUnit = engine::Canvas::ScreenSize().y / 720.0f;
        const engine::Vector2 first = corners[0] / perUnit;
        // Starts from a real corner, as starting from zero would stretch the box of a part in
        // mid-canvas to the origin. Taking the least and greatest over the corners works in
        // whatever order they come and also encloses a turned part.
        Box box{path, first.x, first.y, first.x, first.y};
        for (const engine::Vector2& pixels : corners) {
            const engine::Vector2 corner = pixels / perUnit;
            box.left = std::min(box.left, corner.x);
            box.right = std::max(box.right, corner.x);
            box.bottom = std::min(box.bottom, corner.y);
            box.top = std::max(box.top, corner.y);
        }
        return box;
    }

    engine::HeadlessRunner runner;
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> loaded;
    engine::SceneObject* canvas = nullptr;
    CanvasController* screens = nullptr;
    DilemmaUI* screen = nullptr;
};

TEST_F(DilemmaTemplateTest, TheScreenHasEveryPartAndAPictureForEachPlaceAndAsker) {
    EXPECT_EQ(screen->Holder.Get(), &screen->Owner().Child(0)) << "demonstrations go under the first child";
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(screen->DescriptionText && screen->Background && screen->AskingCharacterImage && screen->BoyMain &&
                screen->GirlMain && screen->ReactionText && screen->ReactionUnderlay);
    ASSERT_TRUE(screen->LeftOption && screen->RightOption);
    EXPECT_TRUE(screen->LeftOption->LeftAnswer);
    EXPECT_FALSE(screen->RightOption->LeftAnswer);
    EXPECT_TRUE(screen->LeftOption->ScalesOnDilemmaDrag && screen->RightOption->ScalesOnDilemmaDrag);
    EXPECT_GT(screen->ChanceForAnotherDilemma, 0.0f);
    EXPECT_LT(screen->ChanceForAnotherDilemma, 1.0f);

    // A set drops repeats, so several pictures for one place are fine, while a missing place or an
    // extra one fails the comparison.
    std::set<LocationType> places;
    for (const DilemmaUI::BackgroundImage& entry : screen->BackgroundImages) {
        ASSERT_NE(entry.Sprite, nullptr);
        EXPECT_TRUE(fs::exists(entry.Sprite->FullPath())) << entry.Sprite->Name();
        places.insert(entry.Location);
    }
    EXPECT_EQ(places, (std::set<LocationType>{LocationType::Home, LocationType::School, LocationType::Hospital,
                                              LocationType::Neighbourhood, LocationType::Market, LocationType::Church,
                                              LocationType::Mosque}));
    std::set<AskingCharacter> askers;
    for (const DilemmaUI::AskingImage& entry : screen->AskingCharacterImages) {
        ASSERT_NE(entry.Sprite, nullptr);
        EXPECT_TRUE(fs::exists(entry.Sprite->FullPath())) << entry.Sprite->Name();
        askers.insert(entry.AskingCharacter);
    }
    // Self and a custom asker show no picture.
    EXPECT_EQ(askers, (std::set<AskingCharacter>{AskingCharacter::Mother, AskingCharacter::Nurse,
                                                 AskingCharacter::TeacherMale, AskingCharacter::FriendGirl,
                                                 AskingCharacter::FriendBoy, AskingCharacter::Dad,
                                                 AskingCharacter::PoliceOfficer, AskingCharacter::TeacherFemale}));
    engine::SceneObject* card = screen->Owner().Find("Holder/Card");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->GetComponent<UI::DilemmaSelectionDrag>(), nullptr);
    EXPECT_TRUE(card->GetComponent<UI::DilemmaSelectionDrag>()->ParentRect);
}

TEST_F(DilemmaTemplateTest, AnOpenedDilemmaFitsUnderTheTopBarWithReadableTextAndNothingOverlapping) {
    Dilemma d;
    d.SetIdentity("market", "Dilemma");
    d.Location = LocationType::Market;
    d.WhoIsAsking = AskingCharacter::Nurse;
    d.DilemmaDescription = "&ch, your friend asks you to keep a secret from the nurse. What do you do?";
    d.FirstChoice.ChoiceText = "Keep the secret and say nothing to anyone";
    d.SecondChoice.ChoiceText = "Tell the nurse, because your friend may need help";
    screen->OpenDilemma(&d);
    // The options wait 4 s and take at most 1.2 s to grow, so they are at full size from 5.2 s on
    // and the layout measured after 6 s is the final one.
    runner.RunFor(6.0);
    ASSERT_TRUE(screen->IsOpen());
    ASSERT_EQ(screen->Background->GetSprite()->Name(), "art/locations/market.png");
    EXPECT_EQ(screen->DescriptionText->GetText(),
              "Ama, your friend asks you to keep a secret from the nurse. What do you do?");
    // The first choice belongs to the right option, the second to the left.
    EXPECT_EQ(screen->RightOption->ChoiceText->GetText(), "Keep the secret and say nothing to anyone");
    // Both puppet references are set in the layout; after the opening the one that does not match
    // the player's sex is empty.
    EXPECT_FALSE(screen->BoyMain) << "the girl plays";
    ASSERT_TRUE(UI::DilemmaSelectionDrag::Instance) << "the answer card starts with the screen";
    EXPECT_EQ(UI::DilemmaSelectionDrag::GetDragPosition(), 0.0f) << "at rest between the answers";

    // Everything the player sees at once, after the options have popped in.
    const std::vector<Box> parts = {
        BoxOf("Holder/AskingCharacter"), BoxOf("Holder/Question"),     BoxOf("Holder/InfoButton"),
        BoxOf("Holder/LeftOption"),      BoxOf("Holder/RightOption"),  BoxOf("Holder/LeftOption/Confirm"),
        BoxOf("Holder/RightOption/Confirm"), BoxOf("Holder/Card"),     BoxOf("Holder/Player"),
    };
    for (const Box& part : parts) {
        SCOPED_TRACE(part.name);
        EXPECT_GE(part.left, 0.0f);
        EXPECT_LE(part.right, 1280.0f);
        EXPECT_GE(part.bottom, 0.0f);
        // 720 - 120 = 600: a part may touch the lower edge of the bar but not pass it.
        EXPECT_LE(part.top, 720.0f - TOP_BAR_HEIGHT);
    }
    // Starting j at i + 1 compares each pair once and no part with itself: nine parts give 36
    // pairs.
    for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const Box& a = parts[i];
            const Box& b = parts[j];
            // Two boxes are apart if one ends before the other begins on either axis. The <= lets
            // neighbours share an edge: a part ending at x 400 and one starting at 400 do not
            // overlap.
            const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }

    for (engine::Text* label : screen->Owner().GetComponentsInChildren<engine::Text>(true)) {
        EXPECT_GE(label->FontSize(), MIN_BODY_TEXT) << label->Path();
    }
    for (const char* target : {"Holder/InfoButton", "Holder/LeftOption/Select", "Holder/RightOption/Select",
                               "Holder/LeftOption/Confirm", "Holder/RightOption/Confirm", "Holder/Card"}) {
        // Width and height are tested separately, so a long thin strip fails. A target that is not
        // found yields an empty box and fails the size checks as well.
        const Box box = BoxOf(target);
        EXPECT_GE(box.right - box.left, MIN_TARGET) << target;
        EXPECT_GE(box.top - box.bottom, MIN_TARGET) << target;
    }
}

// The "i" opens the dilemma's topic, so it is there only while the open dilemma has one.
TEST_F(DilemmaTemplateTest, TheInfoButtonShowsOnlyOnADilemmaWithATopic) {
    ::TopicInformation topic;
    topic.SetIdentity("topics/handwashing", "TopicInformation");
    Dilemma withTopic;
    withTopic.SetIdentity("with_topic", "Dilemma");
    // topic is declared ahead of the dilemmas, so it outlives the one that points to it.
    withTopic.TopicInformation = &topic;
    Dilemma without;
    without.SetIdentity("without_topic", "Dilemma");
    engine::SceneObject* info = screen->Owner().Find("Holder/InfoButton");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(screen->InfoButton.Get(), info);

    // Going without, with, without shows the button being switched on and then off again; each
    // dilemma opens over the previous one with no close between.
    for (Dilemma* d : {&without, &withTopic, &without}) {
        screen->OpenDilemma(d);
        runner.Step();
        EXPECT_EQ(info->ActiveInHierarchy(), d == &withTopic) << d->Name();
    }
}

}  // namespace
}  // namespace dilemmatest
