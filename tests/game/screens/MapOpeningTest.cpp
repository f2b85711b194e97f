/*
 * Checks what opening the map does: which icons light and what they offer, which events are raised
 * in what order, and how the player's puppet is placed. One parameterised test runs the same steps
 * over a table of offers, while the TEST_F cases cover the first drag, a learning flow and the
 * puppet. Each test adds its icons first, since AddCharacter looks up the icon of the start
 * location, and then calls Begin, which wakes the game manager on the dilemmas added so far and
 * empties the event journal. What OpenMap does is then read from the icons, the prompt and that
 * journal.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/data/Instantiate.h"
#include "engine/data/SceneTemplate.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/character/CharacterAnimation.h"
#include "game/core/GenericGameScreen.h"
#include "game/core/LearningFlow.h"
#include "tests/game/screens/MapRig.h"

namespace maptest {
namespace {

// Which icons one opening lights, from a map whose icons were all lit before (so an opening that
// fails to turn them off first shows up).
struct OpeningCase {
    const char* name;
    std::vector<LocationType> dilemmaAt;
    // Passed on as OpenMap's second argument. True keeps the whole map dark, even in the
    // NoLocations row, which has a dilemma at the school and a community centre with something to
    // open.
    bool noLocations;
    bool communityOpensSomething;
    std::set<LocationType> lit;
    // Expected count of PostQuestionnaire events: 1 when places are asked for but no dilemma is on
    // offer, even if the community centre lights, and 0 when noLocations is set.
    int postQuestionnaire;
};

class MapOpeningTest : public MapTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(MapOpeningTest, LightsExactlyTheOffersAndTheCommunityCentre) {
    const OpeningCase& row = GetParam();
    // Spelling out std::pair once fixes the element type of the list; the other braces are
    // converted to it.
    for (auto [type, x] : {std::pair{LocationType::Home, 200.f}, {LocationType::School, 500.f},
                           {LocationType::Market, 800.f}, {LocationType::CommunityCenter, 1100.f}}) {
        AddIcon(type, {x, 300});
    }
    AddCharacter(LocationType::Home);
    GenericGameScreen communityScreen;
    communityScreen._gameScreenToOpen = "community";
    communityScreen._location = LocationType::CommunityCenter;
    // The community centre needs no dilemma: it lights when its ForceOpens is set. Left null, it
    // stays dark like a place without an offer.
    if (row.communityOpensSomething) icons.at(LocationType::CommunityCenter).icon->ForceOpens = &communityScreen;
    for (LocationType at : row.dilemmaAt) AddDilemma("at " + engine::EnumName(at), at);
    engine::Camera& camera = runner.CreateWith<engine::Camera>("Camera");
    Begin();

    TestContent stale(LocationType::Home, "stale");
    // The stale content reports Home as its location, so another icon that stayed lit with it
    // would also fail the location check below.
    for (auto& [type, parts] : icons) parts.icon->SetActive(&stale, map);
    tile->SetText("an earlier prompt");
    // Stopped here so that the time scale of 1 checked at the end can only come from the opening.
    engine::Time::SetTimeScale(0);

    map->OpenMap(nullptr, row.noLocations);

    std::set<LocationType> lit;
    for (auto& [type, parts] : icons) {
        // Lit and Dark each need the button, picture, marker and name to agree. If one of the four
        // differs from the rest, both are false and this fails.
        EXPECT_TRUE(parts.Lit() || parts.Dark()) << engine::EnumName(type) << " is half lit";
        EXPECT_FALSE(parts.DescriptionShown()) << engine::EnumName(type);
        if (parts.Lit()) {
            lit.insert(type);
            ASSERT_NE(parts.icon->Opens, nullptr);
            EXPECT_EQ(parts.icon->Opens->GetLocation(), type) << "an icon offers what is at its own location";
        } else {
            EXPECT_EQ(parts.icon->Opens, nullptr) << engine::EnumName(type);
        }
    }
    EXPECT_EQ(lit, row.lit);
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), row.postQuestionnaire);
    EXPECT_EQ(tile->GetText(), "");
    EXPECT_TRUE(map->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(camera.OrthographicSize(), 10);
    // Guards the two indexed reads. The first two events are fixed in order; a PostQuestionnaire
    // can only come after them.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], GameEvent::MapOpened);
    EXPECT_EQ(events[1], GameEvent::PreQuestionnaire);
}

// The player stands at home in each row, so in DilemmasElsewhere the dilemma at home lights
// nothing: three dilemmas give two lit places, and the community centre makes the third. The row
// names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Offers, MapOpeningTest,
    ::testing::Values(
        OpeningCase{"NoLocations", {LocationType::School}, true, true, {}, 0},
        OpeningCase{"EmptyOfferStillLightsTheCommunityCentre", {}, false, true, {LocationType::CommunityCenter}, 1},
        OpeningCase{"EmptyOfferAndACommunityCentreWithNothing", {}, false, false, {}, 1},
        OpeningCase{"DilemmasElsewhere",
                    {LocationType::School, LocationType::Market, LocationType::Home},
                    false,
                    true,
                    {LocationType::School, LocationType::Market, LocationType::CommunityCenter},
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapTest, PreQuestionnaireIsRaisedOnlyUntilTheFirstDrag) {
    AddIcon(LocationType::Home, {200, 300});
    AddCharacter(LocationType::Home);
    Begin();
    map->OpenMap(nullptr, true);
    // Reports the drag directly, and no frame runs afterwards. The FirstMapDrag event, which waits
    // 2 s of game time, therefore cannot enter the exact list below.
    map->OnMapDragged();
    map->OpenMap(nullptr, true);
    EXPECT_EQ(events, (std::vector<GameEvent>{GameEvent::MapOpened, GameEvent::PreQuestionnaire, GameEvent::MapOpened}));
}

// A learning flow offers its own options, each at its location, with its own text.
TEST_F(MapTest, LearningFlowLightsItsOptionsWithTheirTexts) {
    for (auto [type, x] : {std::pair{LocationType::Home, 200.f}, {LocationType::School, 500.f},
                           {LocationType::Hospital, 800.f}, {LocationType::CommunityCenter, 1100.f}}) {
        AddIcon(type, {x, 300});
    }
    AddCharacter(LocationType::Home);
    // With no points in between, the road is a single leg to the school's icon: 500 - 200 = 300
    // units, half a second at the speed of 600 set next. The walk is over long before the content
    // is due.
    AddRoad(LocationType::Home, LocationType::School, {});
    map->SetWalkSpeed(600);
    // Without the flow this would be the hospital's offer, so the check that the hospital opens
    // the flow's option shows that the flow takes precedence.
    AddDilemma("a dilemma the flow replaces", LocationType::Hospital);
    GenericGameScreen communityScreen;
    communityScreen._gameScreenToOpen = "community";
    communityScreen._location = LocationType::CommunityCenter;
    LearningFlow flow;
    flow.SetIdentity("flows/learn", "LearningFlow");
    flow.MapChoiceText = "Where do you want to learn?";
    // Sized once, before the opening: the icons hold pointers to these elements, and growing the
    // vector later could move them.
    flow.LearningLocationOptions.resize(3);
    flow.LearningLocationOptions[0].Location = LocationType::School;
    // "&ch" is replaced by the player's name when the text is shown. SetUp names the player Ama,
    // hence the expected "Ama, the teacher waits for you".
    flow.LearningLocationOptions[0].LocationChoiceText = "&ch, the teacher waits for you";
    flow.LearningLocationOptions[0].LocationOpen = &communityScreen;
    flow.LearningLocationOptions[1].Location = LocationType::Hospital;
    flow.LearningLocationOptions[1].LocationChoiceText = "Ask the nurse";
    flow.LearningLocationOptions[2].Location = LocationType::Home;
    flow.LearningLocationOptions[2].LocationChoiceText = "Stay at home";
    Begin();

    map->OpenMap(&flow, false);

    EXPECT_EQ(tile->GetText(), "Where do you want to learn?");
    EXPECT_EQ(LitIcons(), (std::vector<LocationType>{LocationType::School, LocationType::Hospital}))
        << "the option at the current location stays dark; the community centre has nothing to open";
    EXPECT_EQ(icons.at(LocationType::School).icon->Opens, &flow.LearningLocationOptions[0]);
    EXPECT_EQ(icons.at(LocationType::Hospital).icon->Opens, &flow.LearningLocationOptions[1]);
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), 0);

    // The tapped option names the player and, 2 s after the tap, opens its content 2 s later.
    icons.at(LocationType::School).button->Press();
    EXPECT_TRUE(icons.at(LocationType::School).DescriptionShown());
    EXPECT_EQ(icons.at(LocationType::School).description->GetText(), "Ama, the teacher waits for you");
    // The two waits bracket the 4 s total: still closed after 3.9 s, open by 4.1 s. The margin
    // keeps the test from depending on the exact frame.
    runner.RunFor(3.9);
    EXPECT_FALSE(community->IsOpen());
    runner.RunFor(0.2);
    EXPECT_TRUE(community->IsOpen());
}

// The puppet comes from the template for the player's sex, once, under the player's marker.
TEST_F(MapTest, PlacesThePuppetForThePlayersSexOnce) {
    // The templates below name their component by type, so the game's types must be registered
    // before a puppet is made from them.
    RegisterGameTypes();
    auto puppet = [](const char* name) {
        return nlohmann::json{{"name", name},
                              {"transform", {{"type", "RectTransform"}}},
                              {"components", nlohmann::json::array({{{"type", "CharacterAnimation"}}})}};
    };
    engine::SceneTemplate boy("characters/boy", "templates/characters/boy.json", puppet("Boy"));
    engine::SceneTemplate girl("characters/girl", "templates/characters/girl.json", puppet("Girl"));
    engine::SceneObject& controllerObject = runner.CreateObject("MainCharacter");
    // Kept inactive until both templates are set, so that the controller does not wake without
    // them.
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<MainCharacterController>();
    controller.BoyCharacterTemplate = engine::TemplateRef("characters/boy", &boy);
    controller.GirlCharacterTemplate = engine::TemplateRef("characters/girl", &girl);
    controllerObject.SetActive(true);
    AddIcon(LocationType::Home, {200, 300});
    engine::RectTransform& marker = AddCharacter(LocationType::Home);
    MainCharacterController::Gender = Sex::Female;
    Begin();

    map->OpenMap(nullptr, true);
    map->OpenMap(nullptr, true);

    ASSERT_EQ(marker.Owner().ChildCount(), 1u);
    EXPECT_EQ(marker.Owner().Child(0).Name(), "Girl");
    ASSERT_NE(map->MainCharacterAnimation.Get(), nullptr);
    // The map must hold the animation of the very puppet under the marker, not one from elsewhere.
    EXPECT_EQ(&map->MainCharacterAnimation->Owner(), &marker.Owner().Child(0));
}

// No controller with puppet templates is set up here, so there is nothing to place. The map must
// open all the same, with a null animation reference and a warning in the log.
TEST_F(MapTest, OpensWithoutAPuppetWhenNoneCanBePlaced) {
    AddIcon(LocationType::Home, {200, 300});
    AddCharacter(LocationType::Home);
    Begin();
    map->OpenMap(nullptr, true);
    EXPECT_TRUE(map->IsOpen());
    EXPECT_EQ(map->MainCharacterAnimation.Get(), nullptr);
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Warning, "opens without the player's puppet"));
}

}  // namespace
}  // namespace maptest
