// Which dilemmas may be offered, the map's offer of at most three, opening content after the wait
// and the walk, and the choice of another dilemma at the same location.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/core/LearningFlow.h"
#include "tests/game/core/ManagerTestSupport.h"

namespace managertest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Offers are drawn at random, so a single call proves little. If two candidates are equally
// likely, the chance that one of them is missing from thirty draws is 2 * (1/2)^30, about two in a
// billion.
constexpr int CALLS = 30;
// The start of the log line. The dilemma's name follows directly, so a test that wants one
// dilemma's warning appends the name to it.
constexpr const char* FORCE_WARNING = "<b>Force Showing Dilemma:</b> ";

// The offered locations and the dilemma at each, by name.
std::map<LocationType, std::string> Names(const std::map<LocationType, IOpenableContent*>& offer) {
    std::map<LocationType, std::string> names;
    for (const auto& [location, content] : offer) {
        // The offer holds the interface type, so the cast checks the kind as well. A wrong entry
        // is reported and skipped instead of ending the test, because the fatal ASSERT macros need
        // a function that returns void.
        auto* dilemma = dynamic_cast<Dilemma*>(content);
        EXPECT_NE(dilemma, nullptr) << "every offer is a dilemma";
        if (!dilemma) continue;
        EXPECT_EQ(dilemma->Location, location) << dilemma->Name() << " is offered at its own location";
        names[location] = dilemma->Name();
    }
    return names;
}

// The union of the names over CALLS offers from the same place. It tells what can be offered, not
// how often. Each call also draws random numbers and may log, which matters to tests that count
// log lines.
std::set<std::string> OfferedOverManyCalls(LocationType current) {
    std::set<std::string> offered;
    for (int call = 0; call < CALLS; ++call) {
        for (const auto& [location, name] : Names(GameManager::GetActiveDilemmas(current))) offered.insert(name);
    }
    return offered;
}

// The table follows one rule: a dilemma passes when it is recurring or not yet shown, and its flag
// for the player's sex is set, FemaleAppropiate for Female and MaleAppropiate for Male and Other.
// The check is called directly on a bare Dilemma, so location, force and ranking play no part
// here.
TEST_F(ManagerTest, ADilemmaMayBeOfferedWhenNotYetShownOrRecurringAndMeantForThePlayersSex) {
    struct Case {
        Sex player;
        bool male, female, recurring, shown;
        bool offered;
    };
    const Case cases[] = {
        {Sex::Male, true, true, false, false, true},
        {Sex::Male, true, true, false, true, false},    // shown, not recurring
        {Sex::Male, true, true, true, true, true},      // shown, recurring
        {Sex::Female, false, true, false, false, true},
        {Sex::Male, false, true, false, false, false},
        {Sex::Other, false, true, false, false, false},  // Other is treated as male
        {Sex::Other, true, false, false, false, true},
        {Sex::Female, true, false, false, false, false},
        {Sex::Female, true, false, true, true, false},  // recurring does not lift the sex filter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.player) + " male=" + std::to_string(c.male) + " female=" + std::to_string(c.female) +
                     " recurring=" + std::to_string(c.recurring) + " shown=" + std::to_string(c.shown));
        // The player's sex is a static field that the check reads by itself, so it has to be set
        // before the call and again for every row.
        MainCharacterController::Gender = c.player;
        Dilemma d;
        d.MaleAppropiate = c.male;
        d.FemaleAppropiate = c.female;
        d.RecurringDilemma = c.recurring;
        d.HasBeenShown = c.shown;
        EXPECT_EQ(GameManager::CheckDilemmaApplication(d), c.offered);
    }
}

TEST_F(ManagerTest, FiveFreshDilemmasGiveThreeLocationsADifferentThreeEachTimeAndAFixedSeedRepeatsTheOffer) {
    // The first pair spells out its type because the element type of the list is deduced from it;
    // the bare braces after it are then converted to that type.
    for (auto [name, location] : {std::pair{"school", LocationType::School}, {"hospital", LocationType::Hospital},
                                  {"street", LocationType::Neighbourhood}, {"market", LocationType::Market},
                                  {"church", LocationType::Church}, {"home", LocationType::Home}}) {
        AddDilemma({.name = name, .location = location});
    }
    StartManager();

    // A set of sets, so the same three locations count once in whatever order they were drawn.
    // Five candidates allow ten different sets of three, and thirty even draws show more than
    // three of them all but surely.
    std::set<std::set<LocationType>> offers;
    for (int call = 0; call < CALLS; ++call) {
        std::set<LocationType> locations;
        for (const auto& [location, name] : Names(GameManager::GetActiveDilemmas(LocationType::Home))) locations.insert(location);
        EXPECT_EQ(locations.size(), 3u);
        EXPECT_THAT(locations, Not(Contains(LocationType::Home))) << "the player stands at home";
        offers.insert(locations);
    }
    EXPECT_GT(offers.size(), 3u) << "the three are drawn at random";

    // The same seed repeats the offers, whatever decoration drew and however many frames ran.
    engine::Random::InitState(99);
    // Two offers in a row are kept, so the loop below checks that the sequence goes on the same
    // way and not just that the first draw after seeding repeats.
    const auto first = Names(GameManager::GetActiveDilemmas(LocationType::Home));
    const auto second = Names(GameManager::GetActiveDilemmas(LocationType::Home));
    for (int decoration : {0, 1, 250}) {
        SCOPED_TRACE(decoration);
        engine::Random::InitState(99);
        // These draws come between the seeding and the offer. The offer must still equal the first
        // one, so the selection may not share its sequence with Range or InsideUnitCircle,
        // although InitState has to reset it.
        for (int i = 0; i < decoration; ++i) engine::Random::Range(-1.0f, 1.0f);
        // Gives 0, 1 and 5 frames for the three rounds (250 % 7 is 5), so frames that pass between
        // seeding and offer are covered too.
        runner.Step(decoration % 7);
        EXPECT_EQ(Names(GameManager::GetActiveDilemmas(LocationType::Home)), first);
        for (int i = 0; i < decoration; ++i) engine::Random::InsideUnitCircle();
        EXPECT_EQ(Names(GameManager::GetActiveDilemmas(LocationType::Home)), second);
    }
}

TEST_F(ManagerTest, ADilemmaAtTheCurrentLocationIsNeverOfferedHoweverItRanks) {
    // Forced is the highest rank a dilemma can have, so if the location were filtered after
    // ranking, this one would be picked and its warning logged.
    AddDilemma({.name = "forced at home", .location = LocationType::Home, .forced = true});
    AddDilemma({.name = "school", .location = LocationType::School});
    StartManager();
    EXPECT_THAT(OfferedOverManyCalls(LocationType::Home), ElementsAre("school"));
    EXPECT_FALSE(runner.Log().Contains(engine::LogLevel::Warning, FORCE_WARNING)) << "it was never considered";
}

// Recurring dilemmas already shown are a reserve: they fill places that fresh ones leave open. The
// cases go to both sides of the limit, with three fresh ones and with two.
TEST_F(ManagerTest, AShownRecurringDilemmaComesOnlyWhenFewerThanThreeFreshOnesExist) {
    struct Case {
        const char* what;
        int fresh;        // fresh dilemmas at School, Hospital, Market, ...
        bool recurring;   // of the shown dilemma at the church
        bool offered;
    };
    const Case cases[] = {
        {"three fresh push out a shown recurring one", 3, true, false},
        {"two fresh leave room for it", 2, true, true},
        {"a shown one that does not recur never comes", 2, false, false},
        {"not even alone", 0, false, false},
    };
    const LocationType freshAt[] = {LocationType::School, LocationType::Hospital, LocationType::Market};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The four cases share one fixture, so the pool of the case before is emptied first.
        // Otherwise the second case would start with 3 + 2 = 5 fresh dilemmas and leave no room
        // for the recurring one.
        dilemmas.clear();
        shownAfterStart.clear();
        database.AllDilemmas.clear();
        // freshAt has three entries, so a case may ask for at most three fresh dilemmas. Each gets
        // a location of its own, because an offer holds one dilemma per location.
        for (int i = 0; i < c.fresh; ++i) AddDilemma({.name = "fresh", .location = freshAt[i]});
        AddDilemma({.name = "shown", .location = LocationType::Church, .shown = true, .recurring = c.recurring});
        // Lets go of the manager of the case before, so that StartManager can bring up a new one
        // on the new pool.
        GameManager::Instance = nullptr;
        StartManager();
        const std::set<std::string> offered = OfferedOverManyCalls(LocationType::Home);
        if (c.offered) {
            // With fewer than three fresh ones all candidates are kept: it is on every offer.
            for (int call = 0; call < CALLS; ++call) {
                // Indexing the returned map gives an empty name when the church is missing, so the
                // check fails with a readable difference instead of an exception.
                EXPECT_EQ(Names(GameManager::GetActiveDilemmas(LocationType::Home))[LocationType::Church], "shown");
            }
        } else {
            EXPECT_THAT(offered, Not(Contains("shown")));
        }
    }
}

TEST_F(ManagerTest, OnlyDilemmasMeantForThePlayersSexAreOffered) {
    AddDilemma({.name = "both", .location = LocationType::School});
    AddDilemma({.name = "girls", .location = LocationType::Market, .male = false});
    AddDilemma({.name = "boys", .location = LocationType::Church, .female = false});
    StartManager();
    // Whoever plays has two candidates, fewer than the three places, so both are on every offer
    // and the comparison does not depend on luck.
    const std::pair<Sex, std::set<std::string>> cases[] = {
        {Sex::Female, {"both", "girls"}}, {Sex::Male, {"both", "boys"}}, {Sex::Other, {"both", "boys"}}};
    for (const auto& [player, expected] : cases) {
        SCOPED_TRACE(engine::EnumName(player));
        MainCharacterController::Gender = player;
        EXPECT_EQ(OfferedOverManyCalls(LocationType::Home), expected);
    }
}

TEST_F(ManagerTest, AForcedDilemmaIsAlwaysOfferedAndWarnedAboutOnEveryCall) {
    // Five fresh dilemmas at five locations could fill the three places by themselves. The forced
    // one stands at a sixth location, so it can get in just by taking a place from one of them.
    for (auto [name, location] : {std::pair{"school", LocationType::School}, {"hospital", LocationType::Hospital},
                                  {"street", LocationType::Neighbourhood}, {"market", LocationType::Market},
                                  {"church", LocationType::Church}}) {
        AddDilemma({.name = name, .location = location});
    }
    // Shown and recurring, so without the force it would come last.
    AddDilemma({.name = "forced", .location = LocationType::Mosque, .shown = true, .recurring = true, .forced = true});
    StartManager();
    for (int call = 1; call <= CALLS; ++call) {
        const auto offer = Names(GameManager::GetActiveDilemmas(LocationType::Home));
        EXPECT_EQ(offer.size(), 3u);
        EXPECT_EQ(offer.count(LocationType::Mosque), 1u) << "call " << call;
        // The log is not cleared between calls, so the count has to equal the call number: one
        // line per offer, neither skipped after the first nor written twice.
        EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning, std::string(FORCE_WARNING) + "forced"), call);
    }
}

// The places go to the two forced dilemmas and to one of school and hospital. The offer is keyed
// by location, so the two at the market share one entry and three places give 3 - 1 = 2 locations.
// The entry must keep the first one and not be overwritten by the second.
TEST_F(ManagerTest, OfTwoForcedDilemmasAtOneLocationOnlyTheFirstInPoolOrderIsOffered) {
    AddDilemma({.name = "school", .location = LocationType::School});
    AddDilemma({.name = "hospital", .location = LocationType::Hospital});
    AddDilemma({.name = "first forced", .location = LocationType::Market, .forced = true});
    AddDilemma({.name = "second forced", .location = LocationType::Market, .forced = true});
    StartManager();
    for (int call = 0; call < CALLS; ++call) {
        const auto offer = Names(GameManager::GetActiveDilemmas(LocationType::Home));
        EXPECT_EQ(offer.size(), 2u) << "both forced ones take two of the three places";
        EXPECT_EQ(offer.at(LocationType::Market), "first forced");
    }
}

// The two dilemmas are ruled out for different reasons, one as already shown and the other by its
// location. An empty offer is a normal return value here, reported by one error line and not by an
// exception.
TEST_F(ManagerTest, NothingToOfferGivesAnEmptyOfferAndTheErrorLine) {
    AddDilemma({.name = "answered", .location = LocationType::School, .shown = true});
    AddDilemma({.name = "here", .location = LocationType::Home});
    StartManager();
    EXPECT_THAT(GameManager::GetActiveDilemmas(LocationType::Home), IsEmpty());
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error, "No openable dilemmas found"), 1);
}

// The wait and the walk run side by side, and the later of the two decides. With a wait of 2 s at
// 60 frames a second the earliest frame is 120; a walk of 60 frames changes nothing, since the two
// are not added up.
TEST_F(ManagerTest, ContentOpensAfterItsWaitInGameTimeAndOnlyOnceTheWalkHasEnded) {
    struct Case {
        float wait;
        int walkFrames;  // the puppet walks for this many frames of 1/60 s
        long long openedOnFrame;
    };
    const Case cases[] = {
        {2.0f, 0, 120},    // 2 s
        {2.0f, 300, 301},  // a 5 s walk: when it ends, not after 2 s
        {2.0f, 60, 120},   // a short walk ends before the wait
        {0.0f, 0, 1},      // no earlier than the next frame
    };
    Dilemma& dilemma = AddDilemma({.name = "market", .location = LocationType::Market});
    StartManager();
    for (const Case& c : cases) {
        SCOPED_TRACE("wait " + std::to_string(c.wait) + " s, walk " + std::to_string(c.walkFrames) + " frames");
        // Cleared so that the check inside the listener proves that this round's opening set the
        // dilemma; otherwise the value left from the round before would satisfy it.
        manager->CurrentDilemma = nullptr;
        long long openedOn = -1;
        const long long start = engine::Time::FrameCount();
        engine::SceneObject& listener = runner.CreateObject("Listener");
        GameManager::OnGameEvent.AddListener(listener, [&](GameEvent event) {
            if (event == GameEvent::DilemmaOpen) {
                openedOn = engine::Time::FrameCount() - start;
                EXPECT_EQ(manager->CurrentDilemma, &dilemma) << "it is current as it opens";
            }
        });
        // The test plays the part of the map here: this static flag is how the opening learns of a
        // walk, and the loop below clears it.
        UI::MapUI::isWalking = c.walkFrames > 0;
        GameManager::OpenContent(&dilemma, c.wait);
        EXPECT_EQ(openedOn, -1) << "OpenContent returns at once";
        // The latest expected opening is on frame 301, so 400 frames leave some slack. If nothing
        // opens, the loop ends with openedOn still -1 and the comparison below fails.
        for (int frame = 1; frame <= 400 && openedOn < 0; ++frame) {
            runner.Step();
            // Cleared after the step, so the opening can first notice it one frame later. That is
            // why a walk of 300 frames opens on frame 301.
            if (frame == c.walkFrames) UI::MapUI::isWalking = false;
        }
        EXPECT_EQ(openedOn, c.openedOnFrame);
        // The callback refers to locals of this round, so its listener object is destroyed and a
        // frame is run before the next round starts.
        engine::Destroy(listener);
        runner.Step();
    }
}

TEST_F(ManagerTest, OpeningNoContentDoesNothingAndOtherContentLeavesTheCurrentDilemma) {
    Dilemma& current = AddDilemma({.name = "current"});
    StartManager();
    Screens screens = StartScreens();
    manager->CurrentDilemma = &current;
    // Opening content starts a routine that waits, so an unchanged count after the null call shows
    // that nothing was left running in the background.
    const size_t routines = runner.GetWorld().Routines().RunningCount();
    GameManager::OpenContent(nullptr, 0);
    EXPECT_EQ(runner.GetWorld().Routines().RunningCount(), routines);

    LearningFlow flow;
    flow.SetIdentity("flows/first", "LearningFlow");
    GameManager::OpenContent(&flow, 0);
    // Drops what was journalled so far. Even a wait of 0 opens no earlier than the next frame, so
    // the events that matter come from the step after this.
    Take();
    runner.Step();
    // A flow opens the map on its own options, which this one has none of.
    EXPECT_EQ(Take(), (Journal{"event:MapOpened", "event:PreQuestionnaire", "event:PostQuestionnaire"}));
    EXPECT_TRUE(screens.map->IsOpen());
    EXPECT_EQ(manager->CurrentDilemma, &current);
    EXPECT_FALSE(runner.Log().Contains(engine::LogLevel::Error, ""));
}

TEST_F(ManagerTest, AnotherDilemmaComesFromTheCurrentLocationAndIsNeverTheCurrentOne) {
    EXPECT_THROW(GameManager::OpenAnotherDilemmaAtLocation(), engine::InvalidOperationError) << "no manager";
    // Recurring, so having been shown could not keep it out; what keeps it from being picked is
    // that it is the current one.
    Dilemma& asked = AddDilemma({.name = "asked", .location = LocationType::Market, .recurring = true});
    AddDilemma({.name = "next a", .location = LocationType::Market});
    AddDilemma({.name = "next b", .location = LocationType::Market});
    // This dilemma and the two after it each miss one condition: this one is already shown, the
    // next is at another location, and the last is not meant for a male player. That leaves the
    // two named next.
    AddDilemma({.name = "answered", .location = LocationType::Market, .shown = true});
    AddDilemma({.name = "elsewhere", .location = LocationType::School});
    AddDilemma({.name = "not for boys", .location = LocationType::Market, .male = false});
    StartManager();
    // The call without a manager throws the same type, so the text has to be checked as well to
    // tell a missing dilemma from a missing manager.
    try {
        GameManager::OpenAnotherDilemmaAtLocation();
        FAIL() << "opened another dilemma without a current one";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("needs a current dilemma"));
    }

    std::set<std::string> picked;
    for (int call = 0; call < CALLS; ++call) {
        // Set back in every round, because the dilemma picked in the round before has become the
        // current one and would be left out of the choice in its turn.
        manager->CurrentDilemma = &asked;
        Take();
        // This test has no screen manager: the picked dilemma announces itself, then finds no
        // screen to show it on, and no map either; both are logged.
        runner.Log().Clear();
        GameManager::OpenAnotherDilemmaAtLocation();
        EXPECT_EQ(Take(), Journal{"event:DilemmaOpen"});
        EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error, "no screen manager is running"), 2);
        ASSERT_NE(manager->CurrentDilemma, nullptr);
        picked.insert(manager->CurrentDilemma->Name());
    }
    // The sets must be equal, so both candidates have to turn up over the thirty calls and none of
    // the others may.
    EXPECT_EQ(picked, (std::set<std::string>{"next a", "next b"}));
}

TEST_F(ManagerTest, WithoutAnotherDilemmaAtTheLocationTheMapOpens) {
    // It is the market's one dilemma, and it recurs, so the choice there comes out empty just
    // because the current dilemma is left out.
    Dilemma& asked = AddDilemma({.name = "asked", .location = LocationType::Market, .recurring = true});
    AddDilemma({.name = "elsewhere", .location = LocationType::School});
    StartManager();
    Screens screens = StartScreens();
    manager->CurrentDilemma = &asked;
    Take();
    GameManager::OpenAnotherDilemmaAtLocation();
    // The map has the manager's dilemmas to offer, so no PostQuestionnaire; PreQuestionnaire is
    // the map's own until its first drag.
    EXPECT_EQ(Take(), (Journal{"event:MapOpened", "event:PreQuestionnaire"}));
    EXPECT_TRUE(screens.map->IsOpen());
    EXPECT_EQ(manager->CurrentDilemma, &asked);
}

}  // namespace
}  // namespace managertest
