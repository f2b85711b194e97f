// The bundled guide, loaded from a pack of its own: the template wired to its parts, a message for
// every event the demo has the guide speak at (none of them the info window's), each line written
// in English and Krio and fitting the bubble, and the guide inside the screen at its anchors on the
// 1280 x 720 canvas and on an 800 x 480 window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/common/AllTypes.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "game/core/TutorialMessage.h"
#include "game/guide/GuidingCharacter.h"
#include "game/speech/TextWithSpeech.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/guide/InfoWindowRig.h"

namespace {

namespace fs = std::filesystem;
using Crossway::GameEvent;
using Crossway::TutorialMessage;

// The screen rectangle of an object in screen pixels.
engine::UiRect Bounds(const engine::SceneObject& object) {
    // Throws std::bad_cast for an object without a RectTransform. The corners are in screen
    // pixels, so the results can be compared with the window size directly.
    const auto corners = dynamic_cast<const engine::RectTransform&>(object.GetTransform()).ScreenCorners();
    // Starts from the first corner, so the loop only has to widen the bounds and the corner order
    // does not matter.
    float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
    for (const engine::Vector2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return {left, bottom, right - left, top - bottom};
}

struct Screen {
    float width, height;
};

TEST(GuidingCharacterContent, TheDemoGuideHasAMessageForEveryEventItSpeaksAtAndFitsTheScreen) {
    // The whole check runs once per window size with a new runner and a newly loaded pack, so
    // changes made to the messages in the first round do not reach the second.
    for (const Screen screen : {Screen{1280, 720}, Screen{800, 480}}) {
        const std::string size = std::to_string(static_cast<int>(screen.width)) + "x" + std::to_string(static_cast<int>(screen.height));
        RegisterAllTypes();
        engine::HeadlessRunner runner;
        // The screen size is set before the canvas is created and the templates are placed, so the
        // first frame already lays out for this window.
        engine::Canvas::SetScreenSize({screen.width, screen.height});
        ASSERT_TRUE(fs::exists(gametest::ContentSubset::BundledContent() / "art/guide/bubble.png")) << "run tools/make_art.sh";
        engine::ContentReport report;
        const std::unique_ptr<engine::ContentPack> loaded = gametest::ContentSubset(runner.Platform().AppDataPath() / "pack", "Guide")
                                                                .Assets("tutorials")
                                                                .Assets("texts/tutorials")
                                                                .Assets("anim/guide")
                                                                .Templates("ui")
                                                                .Template("screens/guide")
                                                                .Template("screens/info_window")
                                                                .Media("art")
                                                                .Load(report);
        ASSERT_TRUE(loaded && report.Empty()) << report.Format();

        engine::SceneObject& canvas = runner.CreateObject("Canvas");
        canvas.ReplaceTransform<engine::RectTransform>();
        engine::Canvas& scaler = canvas.AddComponent<engine::Canvas>();
        scaler.SetReferenceResolution({1280, 720});
        // The setting lies halfway between following the width and the height. At 800 x 480 the
        // two ratios to the reference differ, 800 / 1280 = 0.625 and 480 / 720 = 0.667. At 1280 x
        // 720 both are 1.
        scaler.SetMatchWidthOrHeight(0.5f);
        // The info window is created as well, so that the messages it owns can be compared with
        // the guide's further down.
        engine::SceneObject& window = engine::Instantiate(*loaded->FindTemplate("screens/info_window"), &canvas);
        engine::SceneObject& root = engine::Instantiate(*loaded->FindTemplate("screens/guide"), &canvas);
        runner.Step();
        GuidingCharacter* guide = root.GetComponent<GuidingCharacter>();
        ASSERT_NE(guide, nullptr);
        ASSERT_EQ(GuidingCharacter::Instance.Get(), guide);
        EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning), 0) << size << ": every part is wired";
        // These are assertions and not expectations because the code below uses several of these
        // parts without checking them.
        ASSERT_TRUE(guide->Button && guide->Animation && guide->Animation->Clip() && guide->BackgroundTintImage &&
                    guide->PuffParticles && guide->LeftAnchorPos && guide->MiddleAnchorPos && guide->RightAnchorPos);
        // Walks from the puff's own object up to the root. Holder must not be met anywhere on the
        // way, so nesting the puff several levels below Holder fails too.
        for (const engine::SceneObject* up = &guide->PuffParticles->Owner(); up; up = up->Parent()) {
            EXPECT_NE(up, guide->Holder.Get()) << "the puff plays as the guide closes, so it is not inside Holder";
        }

        // CharacterCreated, raised by the guide as it started, took its message.
        std::map<GameEvent, TutorialMessage*> byEvent;
        // Keyed by the triggering event, so if two messages share an event the later one in the
        // list is the one checked.
        for (TutorialMessage* message : guide->TutorialMessages) byEvent[message->EventTrigger] = message;
        ASSERT_TRUE(guide->Holder->ActiveSelf());
        EXPECT_EQ(guide->CurrentEvent, GameEvent::CharacterCreated);
        // CharacterCreated is left out because the guide has already taken that message, as
        // checked just above. The fourteen events here are checked through their content.
        const std::vector<GameEvent> spoken = {
            GameEvent::SelectGuardian,     GameEvent::NotClickedTerms,    GameEvent::MapOpened,
            GameEvent::FirstMapDrag,       GameEvent::FirstDilemmaOpen,   GameEvent::FamUnhappyDecision,
            GameEvent::FriUnhappyDecision, GameEvent::EduUnhappyDecision, GameEvent::GoodChoice,
            GameEvent::QuizFam,            GameEvent::QuizFriends,        GameEvent::QuizEducation,
            GameEvent::GuidingCharacterHelp, GameEvent::PreQuestionnaireDone};
        for (GameEvent event : spoken) {
            // Looked up with count, because the index operator would add a null message for an
            // event that has none. After this assertion the index is sure to find a real entry.
            ASSERT_TRUE(byEvent.count(event)) << engine::EnumName(event) << " has a message";
            const TutorialMessage& message = *byEvent[event];
            ASSERT_FALSE(message.Lines.empty()) << message.Name();
            EXPECT_FALSE(message.AnchorPositions.empty()) << message.Name();
            for (const TutorialMessage::TutorialLine& line : message.Lines) {
                ASSERT_NE(line.Line, nullptr) << message.Name();
                const std::string english = line.Line->GetText(Language::English);
                const std::string krio = line.Line->GetText(Language::Krio);
                // The plain Text field must equal the English line. Together with the checks
                // below, this means an empty Krio text or a copy of the English one fails.
                EXPECT_EQ(line.Line->Text, english) << message.Name();
                EXPECT_FALSE(krio.empty()) << message.Name();
                EXPECT_NE(english, krio) << message.Name();
            }
            // Comparing the flag with a condition checks both directions. Of these events
            // NotClickedTerms must lock other interaction and the rest must not. The next line
            // does the same for recurring, with GuidingCharacterHelp.
            EXPECT_EQ(message.LockOtherInteraction, event == GameEvent::NotClickedTerms) << message.Name();
            EXPECT_EQ(message.Recurring, event == GameEvent::GuidingCharacterHelp) << message.Name();
        }
        for (TutorialMessage* theWindows : UIInfoWindowAccess::Messages(*window.GetComponent<UIInfoWindow>())) {
            // Compares pointers, so a message object listed by both is found, while two separate
            // messages for the same event are allowed.
            EXPECT_EQ(std::count(guide->TutorialMessages.begin(), guide->TutorialMessages.end(), theWindows), 0)
                << theWindows->Name() << " is the info window's";
        }

        // The picture and bubble stay inside the screen at each anchor, the text large enough to read.
        for (TutorialMessage* message : {byEvent[GameEvent::FirstDilemmaOpen], byEvent[GameEvent::SelectGuardian]}) {
            // Closes whatever the guide is showing, which is the CharacterCreated message in the
            // first round and the previous message in the second, so that the next event opens on
            // a closed guide.
            guide->Close();
            // Made recurring so that having been shown before cannot keep the message from
            // opening. This has to come after the check of the Recurring flags above, which it
            // would otherwise upset.
            message->Recurring = true;
            guide->HandleGameEvent(message->EventTrigger);
            for (const char* part : {"Holder/Character/Picture", "Holder/Character/Bubble"}) {
                const engine::UiRect r = Bounds(*root.Find(part));
                // Half a pixel of slack on each side allows for rounding when the canvas is scaled
                // to the window.
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.width + 0.5f &&
                            r.y + r.height <= screen.height + 0.5f)
                    << size << ": " << part << " at " << engine::EnumName(message->AnchorPositions[0]);
            }
            const engine::UiRect picture = Bounds(*root.Find("Holder/Character/Picture"));
            const engine::UiRect bubble = Bounds(*root.Find("Holder/Character/Bubble"));
            // The right edge of the picture may pass the left edge of the bubble by at most one
            // pixel.
            EXPECT_LE(picture.x + picture.width, bubble.x + 1) << size << ": the picture stands beside the bubble";
            // The font size is in canvas units, so it is multiplied by the scale to get the height
            // on the screen. A size of 24 at a scale of 0.625 gives exactly the required 15.
            EXPECT_GE(guide->Text->FontSize() * scaler.ScaleFactor(), 15) << size;
        }
        // Every line, in either language, fits the bubble.
        const engine::Vector2 room = dynamic_cast<const engine::RectTransform&>(guide->Text->Owner().GetTransform()).Size();
        // Goes through each line in both languages and not just the messages opened above, since a
        // translation can need more room than the English text.
        for (GameEvent event : spoken) {
            for (const TutorialMessage::TutorialLine& line : byEvent[event]->Lines) {
                for (Language language : {Language::English, Language::Krio}) {
                    // The text is put straight into the guide's own label, so it is measured with
                    // the real font and size without raising an event for each line.
                    guide->Text->SetText(line.Line->GetText(language));
                    const engine::Vector2 needed = guide->Text->PreferredSize();
                    // Height and width are checked apart, so a failure shows which way the text
                    // runs over, along with the window size, line and language.
                    EXPECT_LE(needed.y, room.y) << size << ": " << line.Line->Name() << " in " << engine::EnumName(language);
                    EXPECT_LE(needed.x, room.x) << size << ": " << line.Line->Name() << " in " << engine::EnumName(language);
                }
            }
        }
    }
}

}  // namespace
