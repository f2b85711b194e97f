// Opening a dilemma: what the screen shows for its location and asker, the music, the texts with the
// player's name, the events it raises in order, the puppet it keeps, demonstration characters, the
// information button and closing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/data/SceneTemplate.h"
#include "engine/data/TemplateRef.h"
#include "engine/ui/UiTypes.h"
#include "game/core/TopicInformation.h"
#include "tests/game/screens/DilemmaTestSupport.h"

namespace dilemmatest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(DilemmaScreenTest, EachOpeningShowsTheLocationTheAskerAndPlaysTheLocationsMusic) {
    // The sprites carry no picture data; the checks compare only their addresses.
    engine::Sprite hospitalPicture, marketPicture, nursePicture, laterNursePicture, stalePicture;
    engine::AudioClip& clinicMusic = Clip("clinic.wav", 5);
    engine::AudioClip& mapMusic = Clip("map.wav", 5);
    engine::AudioClip& marketMusic = Clip("market.wav", 5);
    engine::AudioClip& homeMusic = Clip("home.wav", 5);
    engine::AudioClip& communityMusic = Clip("community.wav", 5);
    sound->BackgroundMusicRefs = {{BackgroundMusic::Location_HealthClinic, &clinicMusic},
                                  {BackgroundMusic::Map, &mapMusic},
                                  {BackgroundMusic::Location_Market, &marketMusic},
                                  {BackgroundMusic::Location_Home, &homeMusic},
                                  {BackgroundMusic::Location_CommunityCenter, &communityMusic}};
    const engine::Color tint(0.2f, 0.3f, 0.4f, 1);
    screen->BackgroundColor = tint;
    // Only two of the locations have a picture. The others must show no sprite and the screen's
    // tint, whereas a location with a picture is drawn in white so that its colours are not
    // altered.
    screen->BackgroundImages = {{LocationType::Hospital, &hospitalPicture}, {LocationType::Market, &marketPicture}};
    // The nurse is listed twice to fix what a duplicate does: the clinic rows expect the first
    // entry's picture.
    screen->AskingCharacterImages = {{AskingCharacter::Nurse, &nursePicture}, {AskingCharacter::Nurse, &laterNursePicture}};

    struct Case {
        const char* name;
        LocationType location;
        AskingCharacter who;
        engine::AudioClip* music;
        engine::Sprite* backgroundPicture;
        engine::Color backgroundColor;
        bool askerShown;
        engine::Sprite* askerPicture;
    };
    // Self and custom hide the asker. Dad has no entry in the picture list, yet his image stays
    // enabled with a null sprite, so being shown does not depend on having a picture. The clinic
    // comes back at the end to show that its picture, white colour and asker return after rows
    // that took them away.
    const Case cases[] = {
        {"clinic", LocationType::Hospital, AskingCharacter::Nurse, &clinicMusic, &hospitalPicture, engine::Color::white, true,
         &nursePicture},
        {"community", LocationType::CommunityCenter, AskingCharacter::Self, &communityMusic, nullptr, tint, false, nullptr},
        {"without a track", LocationType::Map, AskingCharacter::Self, &mapMusic, nullptr, tint, false, nullptr},
        {"market", LocationType::Market, AskingCharacter::Dad, &marketMusic, &marketPicture, engine::Color::white, true,
         nullptr},
        {"home", LocationType::Home, AskingCharacter::custom, &homeMusic, nullptr, tint, false, nullptr},
        {"clinic again", LocationType::Hospital, AskingCharacter::Nurse, &clinicMusic, &hospitalPicture,
         engine::Color::white, true, &nursePicture},
    };
    std::vector<Dilemma*> made;
    for (const Case& c : cases) made.push_back(&AddDilemma(c.name, c.location, c.who));
    Begin();

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Puts the screen into a wrong state before each opening, so a check cannot pass on
        // leftovers. The community row, for example, expects a null background and would find the
        // stale picture if opening left the image alone.
        background->SetSprite(&stalePicture);
        asking->SetSprite(&stalePicture);
        reaction->SetActive(true);
        underlay->SetActive(true);

        Open(*made[i]);

        EXPECT_TRUE(screen->IsOpen());
        EXPECT_EQ(screen->Current, made[i]);
        EXPECT_EQ(background->GetSprite(), c.backgroundPicture);
        EXPECT_EQ(background->Color(), c.backgroundColor);
        EXPECT_EQ(asking->Enabled(), c.askerShown);
        // A hidden asker's sprite is left unchecked, because it cannot be seen and may still be
        // the stale one.
        if (c.askerShown) {
            EXPECT_EQ(asking->GetSprite(), c.askerPicture);
        }
        EXPECT_EQ(music->Clip(), c.music);
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_FALSE(reaction->ActiveSelf());
        EXPECT_FALSE(underlay->ActiveSelf());
        runner.RunFor(0.5);
    }
}

TEST_F(DilemmaScreenTest, TheQuestionAndTheAnswersShowThePlayersNameAndTheFirstChoiceIsOnTheRight) {
    Dilemma& d = AddDilemma("name");
    d.DilemmaDescription = "&ch, will you help?";
    d.FirstChoice.ChoiceText = "Yes, &ch will";
    d.SecondChoice.ChoiceText = "No";
    TextWithSpeech& firstSpeech = Speech("first", nullptr, nullptr);
    TextWithSpeech& secondSpeech = Speech("second", nullptr, nullptr);
    TextWithSpeech& question = Speech("question", nullptr, nullptr);
    // Each speech has to land on the same side as the text of its choice, so the first choice's
    // speech is expected on the right option.
    d.FirstChoice.SetChoiceTextWithSpeech(&firstSpeech);
    d.SecondChoice.SetChoiceTextWithSpeech(&secondSpeech);
    d.SetDilemmaDescriptionText(&question);
    Begin();

    struct Case {
        const char* playerName;
        const char* question;
        const char* right;
    };
    // An empty name reads as "you".
    for (const Case& c : {Case{"Ama", "Ama, will you help?", "Yes, Ama will"}, Case{"", "you, will you help?", "Yes, you will"}}) {
        SCOPED_TRACE(c.playerName);
        // The name is set before opening because the texts are filled in then. Opening the same
        // dilemma twice also shows that its own strings keep the &ch marker: had the first pass
        // written Ama into them, the empty name could not produce "you, will you help?".
        MainCharacterController::CharacterName = c.playerName;
        Open(d);
        EXPECT_EQ(description->GetText(), c.question);
        EXPECT_EQ(right->ChoiceText->GetText(), c.right);
        EXPECT_EQ(left->ChoiceText->GetText(), "No");
        EXPECT_EQ(right->DilemmaChoice(), &d.FirstChoice);
        EXPECT_EQ(left->DilemmaChoice(), &d.SecondChoice);
        EXPECT_EQ(right->Text, &firstSpeech);
        EXPECT_EQ(left->Text, &secondSpeech);
        EXPECT_EQ(screen->Description, &question);
    }
}

TEST_F(DilemmaScreenTest, OpeningRaisesItsEventsInOrderAndClosingRaisesCloseDilemmaOnlyWhenAnotherScreenOpens) {
    Dilemma& first = AddDilemma("first");
    Dilemma& second = AddDilemma("second");
    TopicInformation topic;
    topic.SetIdentity("hygiene", "TopicInformation");
    // Only the first dilemma has a topic, which is why the guiding character's help event is
    // expected for it and not for the second.
    first.TopicInformation = &topic;
    UI::GameScreen* other = &runner.CreateObject("Other", canvas).AddComponent<UI::GameScreen>();
    other->Holder = &runner.CreateObject("Holder", &other->Owner());
    Begin();

    // The first opening of all, and the only one expected to raise FirstDilemmaOpen. The help
    // event is different: it is raised again below when this dilemma is reopened.
    Open(first);
    EXPECT_THAT(Take(), ElementsAre("event:DilemmaOpen", "event:FirstDilemmaOpen", "event:GuidingCharacterHelp",
                                    "opened:first (shown)"));

    // Another dilemma at the same place opens over the screen: no first-dilemma event, no close.
    Open(second);
    EXPECT_THAT(Take(), ElementsAre("event:DilemmaOpen", "opened:second (shown)"));
    Open(first);
    EXPECT_THAT(Take(), ElementsAre("event:DilemmaOpen", "event:GuidingCharacterHelp", "opened:first (shown)"));

    // The dilemma screen is not closed directly here; the other screen's opening has to close it
    // and raise the event.
    other->Open();
    EXPECT_THAT(Take(), ElementsAre("event:CloseDilemma"));
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_EQ(screen->Current, &first) << "the last dilemma stays current after the screen closes";

    // Closing a screen that is already closed says so again, as long as it is not the open one.
    screen->Close();
    EXPECT_THAT(Take(), ElementsAre("event:CloseDilemma"));
}

// One player's sex and whether the boy puppet survives it. The girl is always expected to have the
// opposite fate, so one flag covers both.
struct PuppetCase {
    Sex player;
    bool boyKept;
};
// GoogleTest finds this by argument lookup and prints the sex's name for a case instead of its raw
// bytes.
void PrintTo(const PuppetCase& c, std::ostream* os) { *os << engine::EnumName(c.player); }

class PuppetTest : public DilemmaScreenTest, public ::testing::WithParamInterface<PuppetCase> {};

TEST_P(PuppetTest, TheFirstOpeningRemovesThePuppetThatIsNotThePlayersForGood) {
    const PuppetCase& c = GetParam();
    Dilemma& d = AddDilemma("puppets");
    Begin();
    // Taken while both puppets still exist. A ref turns false once its target is destroyed, so it
    // can be tested after the removal, when a plain pointer would dangle.
    engine::Ref<CharacterAnimation> boyRef(boy), girlRef(girl);
    engine::Ref<engine::SceneObject> boyObject(&boy->Owner()), girlObject(&girl->Owner());

    MainCharacterController::Gender = c.player;
    Open(d);
    EXPECT_TRUE(screen->CharacterSetup);
    // The refs are read a frame later, so the removal need not be complete when opening returns.
    runner.Step();
    EXPECT_EQ(static_cast<bool>(boyObject), c.boyKept);
    EXPECT_EQ(static_cast<bool>(girlObject), !c.boyKept);

    // A later opening for another sex changes nothing: the removed puppet does not come back.
    MainCharacterController::Gender = c.player == Sex::Female ? Sex::Male : Sex::Female;
    // The Male and Other cases reopen as Female and the Female case as Male, so the puppet now
    // asked for is the one already removed.
    Open(d);
    runner.Step();
    EXPECT_EQ(static_cast<bool>(boyRef), c.boyKept);
    EXPECT_EQ(static_cast<bool>(girlRef), !c.boyKept);
}

// Other sees the boy.
INSTANTIATE_TEST_SUITE_P(Sexes, PuppetTest,
                         ::testing::Values(PuppetCase{Sex::Male, true}, PuppetCase{Sex::Female, false},
                                           PuppetCase{Sex::Other, true}));

TEST_F(DilemmaScreenTest, ADemonstrationIsPlacedAtTheOriginUnderTheScreensRootAndReplacesTheEarlierOne) {
    // The template names its transform by type, so the UI types are registered before it is used.
    engine::RegisterUiTypes();
    // The anchored position of 300, 200 is deliberately not zero: the position check below then
    // proves that opening overrides the template's own placement.
    const engine::SceneTemplate demo(
        "demo/hands", "templates/demo/hands.json",
        nlohmann::json::parse(R"({"name": "Hands", "transform": {"type": "RectTransform", "anchoredPosition": [300, 200]},
                                  "children": [{"name": "Mom"}, {"name": "Girl"}]})"));
    Dilemma& washing = AddDilemma("washing");
    Dilemma& coughing = AddDilemma("coughing");
    Dilemma& plain = AddDilemma("plain");
    // Both dilemmas use the same template, so the replacement below must make a new instance even
    // when the old one would look identical.
    washing.customCharacter = engine::TemplateRef("demo/hands", &demo);
    coughing.customCharacter = engine::TemplateRef("demo/hands", &demo);
    // Moves the screen's root away from the world origin. A demonstration placed at its parent's
    // origin would then read 640, 360 instead of zero, so the check can tell the two apart.
    screen->Owner().GetTransform().SetPosition({640, 360, 0});
    Begin();
    EXPECT_FALSE(screen->useCustomCharacterAnimation);

    Open(washing);
    // Held as a ref because the next opening destroys this object, and the test has to see it go.
    engine::Ref<engine::SceneObject> first = screen->customCharacter;
    ASSERT_TRUE(first);
    EXPECT_TRUE(screen->useCustomCharacterAnimation);
    EXPECT_EQ(first->Parent(), &screen->Owner().Child(0)) << "under the screen's first child, so it hides with it";
    EXPECT_EQ(first->GetTransform().Position(), engine::Vector3::zero);
    EXPECT_EQ(first->GetTransform().Rotation(), 0.0f);
    EXPECT_EQ(first->ChildCount(), 2u);

    // The new demonstration exists as soon as opening returns, while the old one is given a frame
    // to disappear.
    Open(coughing);
    runner.Step();
    EXPECT_FALSE(first) << "one demonstration at a time";
    ASSERT_TRUE(screen->customCharacter);

    engine::Ref<engine::SceneObject> second = screen->customCharacter;
    Open(plain);
    runner.Step();
    EXPECT_TRUE(second) << "a dilemma without a demonstration leaves the last one to end by itself";
}

TEST_F(DilemmaScreenTest, TheInformationButtonOpensTheTopicOfTheOpenDilemma) {
    Dilemma& withTopic = AddDilemma("with topic");
    Dilemma& without = AddDilemma("without");
    TopicInformation topic;
    topic.SetIdentity("hygiene", "TopicInformation");
    topic.InformationText = "Wash your hands with soap.";
    withTopic.TopicInformation = &topic;
    Begin();

    // Opened first, while the information screen is still closed, so the check after the click
    // shows that a dilemma without a topic opens nothing. The click is answered with a warning,
    // not an exception.
    Open(without);
    screen->InfoClick();
    EXPECT_FALSE(info->IsOpen());
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Warning, "has no TopicInformation"));

    Open(withTopic);
    screen->InfoClick();
    EXPECT_TRUE(info->IsOpen());
    EXPECT_EQ(info->InfoText->GetText(), "Wash your hands with soap.");
    EXPECT_TRUE(screen->IsOpen()) << "the information opens over the dilemma";
}

TEST_F(DilemmaScreenTest, ABrokenLayoutOrANullDilemmaIsRefusedBeforeAnythingChanges) {
    Dilemma& d = AddDilemma("refused");
    Begin();
    EXPECT_THROW(screen->OpenDilemma(nullptr), engine::ArgumentError);

    // Cleared after the screens have started, so the opening itself has to notice the gap; a check
    // made only at start would miss it.
    screen->Background = nullptr;
    try {
        screen->OpenDilemma(&d);
        FAIL() << "opened without a background";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("has no Background"));
    }
    // These checks cover both refused calls. They hold only if the argument and the layout are
    // checked before the opening event is raised and before Current is assigned, an order to keep
    // when adding steps to the opening.
    EXPECT_THAT(Take(), IsEmpty()) << "no event for a refused opening";
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_EQ(screen->Current, nullptr);
}

}  // namespace
}  // namespace dilemmatest
