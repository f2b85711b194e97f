/*
 * Exercises the character selections and the puppets that display them: a controller holds the
 * current heads and outfit sets as process-wide state, its Next operations advance them and raise
 * events, and puppets change their pictures in response. The fixture makes the pictures, sets and
 * listeners first; a test then usually wakes a controller, adds puppets and steps the runner
 * before looking at what they show. Results are read from three places: the controller's statics,
 * the `raised` record and the images on a puppet's child objects. Because selections and events
 * outlive a single test, the fixture clears the selections afterwards. The parameterized suites
 * run one body over a table of labelled rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/MainCharacterController.h"
#include "game/character/SpriteSet.h"
#include "tests/game/GameStaticsReset.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Sprite;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Controller = MainCharacterController;

// Heads and outfit sets of both sexes, a controller woken with them, and puppets with a picture
// part per location they wear (a girl also has a unique torso part, "Necklace"). Every event the
// controller raises is written into `raised` ("GirlBody:girl/lower_b", "Unique:Torso:1").
class CharacterTest : public ::testing::Test {
public:
    // The listeners are attached before a controller exists, so the events raised while one wakes
    // are recorded as well.
    void SetUp() override {
        recorder = &runner.CreateObject("Recorder");
        // A null asset is written as "none" instead of being dereferenced, since a selection can
        // be unset.
        auto name = [](const engine::Asset* asset) { return asset ? asset->Name() : std::string("none"); };
        Controller::OnBoyHeadUpdate.AddListener(*recorder, [this, name](Sprite* s) { raised.push_back("BoyHead:" + name(s)); });
        Controller::OnGirlHeadUpdate.AddListener(*recorder, [this, name](Sprite* s) { raised.push_back("GirlHead:" + name(s)); });
        Controller::OnBoyBodyUpdate.AddListener(*recorder, [this, name](SpriteSet* s) { raised.push_back("BoyBody:" + name(s)); });
        Controller::OnGirlBodyUpdate.AddListener(*recorder, [this, name](SpriteSet* s) { raised.push_back("GirlBody:" + name(s)); });
        Controller::OnUniqueUpdate.AddListener(*recorder, [this](BodyLocation location, bool on) {
            raised.push_back("Unique:" + engine::EnumName(location) + ":" + (on ? "1" : "0"));
        });

        // The order matters: the first entry is the selection a controller starts with, and tests
        // address the rest by index. Lists have two or three entries, so Next wraps after a
        // different number of steps; "girl/lower_b" at index 1 is the set that turns the unique
        // part on.
        boyHeads = {&MakeSprite("boy/head_1"), &MakeSprite("boy/head_2"), &MakeSprite("boy/head_3")};
        girlHeads = {&MakeSprite("girl/head_1"), &MakeSprite("girl/head_2")};
        boyUppers = {&MakeSet("boy/upper_1", UPPER), &MakeSet("boy/upper_2", UPPER)};
        boyLowers = {&MakeSet("boy/lower_1", LOWER), &MakeSet("boy/lower_2", LOWER)};
        girlUppers = {&MakeSet("girl/upper_1", UPPER), &MakeSet("girl/upper_2", UPPER)};
        girlLowers = {&MakeSet("girl/lower_a", LOWER), &MakeSet("girl/lower_b", LOWER), &MakeSet("girl/lower_c", LOWER)};
    }
    // The selections are process-wide; they must not outlive the pictures this test made.
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the pictures and sets are
        // still alive while the static pointers to them are dropped.
        Controller::SetCurrentBoyHead(nullptr);
        Controller::SetCurrentGirlHead(nullptr);
        Controller::SetCurrentBoyUpperbody(nullptr);
        Controller::SetCurrentBoyLowerbody(nullptr);
        Controller::SetCurrentGirlUpperbody(nullptr);
        Controller::SetCurrentGirlLowerBody(nullptr);
        // Gender is static too. ThePuppetTemplateFollowsTheSex changes it to Female and also
        // expects Male at its start, so it has to be put back.
        Controller::Gender = Sex::Male;
    }

    // The array size is part of the type, which lets MakeSet deduce N. UPPER and LOWER share no
    // location, so a test can change one half of an outfit and check that the other half stays as
    // it was.
    static constexpr BodyLocation UPPER[] = {BodyLocation::Torso, BodyLocation::UpperRightArm};
    static constexpr BodyLocation LOWER[] = {BodyLocation::Waist, BodyLocation::LegLft};

    // Each sprite lives in its own allocation, so the returned reference stays valid when
    // `sprites` grows and moves its pointers.
    Sprite& MakeSprite(const std::string& name) {
        auto sprite = std::make_unique<Sprite>();
        sprite->SetIdentity(name, "Sprite");
        sprites.push_back(std::move(sprite));
        return *sprites.back();
    }
    // Gives the set one new picture per location, named after both: "boy/upper_1" with Torso
    // yields "boy/upper_1/Torso". The part pictures are owned by `sprites` and the set by `sets`,
    // so both last as long as the fixture.
    template <size_t N>
    SpriteSet& MakeSet(const std::string& name, const BodyLocation (&locations)[N]) {
        auto set = std::make_unique<SpriteSet>();
        set->SetIdentity(name, "SpriteSet");
        for (BodyLocation location : locations) set->Sprites.push_back({location, &MakeSprite(name + "/" + engine::EnumName(location))});
        sets.push_back(std::move(set));
        return *sets.back();
    }
    // The picture the set shows at a location.
    static Sprite* PictureOf(const SpriteSet* set, BodyLocation location) {
        for (const BodyLocationSprite& entry : set->Sprites) {
            if (entry.Location == location) return entry.Sprite;
        }
        // Null means the set does not cover the location. Puppet images start with `unworn`, not
        // null, so comparing Shown with this result is useful only for locations the set has.
        return nullptr;
    }

    // Built inactive so the lists are in place when it wakes.
    Controller& StartController(const std::string& objectName = "Character") {
        SceneObject& object = runner.CreateObject(objectName);
        object.SetActive(false);
        Controller& controller = object.AddComponent<Controller>();
        controller.BoyHeads = boyHeads;
        controller.BoyUpperbodies = boyUppers;
        controller.BoyLowerbodies = boyLowers;
        controller.GirlHeads = girlHeads;
        controller.GirlUpperbodies = girlUppers;
        controller.GirlLowerbodies = girlLowers;
        // The templates are told apart by name alone, which is what the template test compares; no
        // test creates a character from them.
        controller.GirlCharacterTemplate = engine::TemplateRef("characters/girl", nullptr);
        controller.BoyCharacterTemplate = engine::TemplateRef("characters/boy", nullptr);
        // Activation wakes the controller at once: callers read the selections and the `raised`
        // record without stepping the runner first.
        object.SetActive(true);
        return controller;
    }

    // Builds a root with one child per location, each child named by EnumName so that Shown can
    // find it again. Gender and parts are filled in after the component is added, so tests step
    // the runner before expecting the puppet to show the current selections.
    CharacterAnimation& MakePuppet(const std::string& name, Sex gender) {
        SceneObject& root = runner.CreateObject(name);
        CharacterAnimation& puppet = root.AddComponent<CharacterAnimation>();
        puppet.Gender = gender;
        for (BodyLocation location : {BodyLocation::Head, BodyLocation::Torso, BodyLocation::UpperRightArm,
                                      BodyLocation::Waist, BodyLocation::LegLft}) {
            engine::Image& image = runner.CreateObject(engine::EnumName(location), &root).AddComponent<engine::Image>();
            // `unworn` belongs to no list or set, so an image that still shows it has not been
            // dressed.
            image.SetSprite(&unworn);
            puppet.BodyLocationImages.push_back({location, image});
        }
        // Only a girl gets an entry here; the other sexes are expected to run without one and
        // without a warning.
        if (gender == Sex::Female) puppet.UniqueLocations.push_back({BodyLocation::Torso, runner.CreateObject("Necklace", &root)});
        return puppet;
    }
    // Looks the image up by child name, not through BodyLocationImages, so the puppet must come
    // from MakePuppet: the child and its Image are dereferenced unchecked.
    static Sprite* Shown(const CharacterAnimation& puppet, BodyLocation location) {
        return puppet.Owner().Find(engine::EnumName(location))->GetComponent<engine::Image>()->GetSprite();
    }
    // Needs a female puppet from MakePuppet, since no other has a "Necklace" child. It reads the
    // object's own active flag.
    static bool NecklaceShown(const CharacterAnimation& puppet) { return puppet.Owner().Find("Necklace")->ActiveSelf(); }

    // Declared first and therefore destroyed last, after the pictures and sets below.
    engine::HeadlessRunner runner;
    // Not owned here: the runner creates the object, and the pointer is set at the start of SetUp.
    SceneObject* recorder = nullptr;
    std::vector<std::string> raised;
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<std::unique_ptr<SpriteSet>> sets;
    Sprite unworn;
    // These lists only point at what `sprites` and `sets` own. A test that wants a shorter or
    // empty list changes it before StartController hands it to the controller.
    std::vector<Sprite*> boyHeads, girlHeads;
    std::vector<SpriteSet*> boyUppers, boyLowers, girlUppers, girlLowers;
};

// The expected list is exact, so it fixes the order (head, lower set, upper set, boy before girl)
// and also shows that waking raises no "Unique" event.
TEST_F(CharacterTest, StartSetsTheSixSelectionsThroughTheirSettersInOrder) {
    Controller& controller = StartController();
    EXPECT_THAT(raised, ElementsAre("BoyHead:boy/head_1", "BoyBody:boy/lower_1", "BoyBody:boy/upper_1",
                                    "GirlHead:girl/head_1", "GirlBody:girl/lower_a", "GirlBody:girl/upper_1"));
    EXPECT_EQ(Controller::CurrentBoyHead(), boyHeads[0]);
    EXPECT_EQ(Controller::CurrentBoyUpperbody(), boyUppers[0]);
    EXPECT_EQ(Controller::CurrentBoyLowerbody(), boyLowers[0]);
    EXPECT_EQ(Controller::CurrentGirlHead(), girlHeads[0]);
    EXPECT_EQ(Controller::CurrentGirlUpperbody(), girlUppers[0]);
    EXPECT_EQ(Controller::CurrentGirlLowerBody(), girlLowers[0]);
    EXPECT_FALSE(Controller::UniqueEnabled());
    EXPECT_EQ(Controller::Instance.Get(), &controller);
    EXPECT_EQ(&controller.Owner().GetScene(), &runner.GetWorld().PersistentScene());

    // A second controller removes itself and leaves the selections alone.
    controller.NextBoyHead();
    raised.clear();
    // The Ref turns false once its object is gone, and the step lets the removal happen. The boy's
    // head was moved to index 1 beforehand, so a second controller that chose its own starting
    // entries would be noticed as a return to index 0.
    engine::Ref<SceneObject> second(StartController("CharacterCopy").Owner());
    runner.Step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Controller::CurrentBoyHead(), boyHeads[1]);
    EXPECT_EQ(Controller::Instance.Get(), &controller);
}

TEST_F(CharacterTest, AnEmptyListIsNamedAndLeavesItsSelectionUnset) {
    girlHeads.clear();
    Controller& controller = StartController();
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "MainCharacterController on 'Character': GirlHeads is empty"), 1);
    EXPECT_EQ(Controller::CurrentGirlHead(), nullptr);
    EXPECT_EQ(Controller::CurrentGirlLowerBody(), girlLowers[0]) << "the other selections are made";
    // A try block is used here because the message has to be checked too: it must name the list
    // that is empty.
    try {
        controller.NextGirlHead();
        ADD_FAILURE() << "NextGirlHead chose from an empty list";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("GirlHeads is empty"));
    }
    // With the girl's head unset, a new puppet must keep the picture it already has and not be
    // given a null one.
    CharacterAnimation& girl = MakePuppet("Girl", Sex::Female);
    runner.Step();
    EXPECT_EQ(Shown(girl, BodyLocation::Head), &unworn) << "no head to apply";
}

TEST_F(CharacterTest, NextEntryWrapsAndNeedsAList) {
    const std::vector<Sprite*>& heads = boyHeads;
    struct Row {
        Sprite* current;
        std::vector<Sprite*> list;
        Sprite* next;
    };
    // The last two rows are the edge cases: a list of one is followed by itself, and a current
    // entry that is not in the list (a girl's head among boys' heads) leads to the first entry.
    for (const Row& row : {Row{heads[0], heads, heads[1]}, Row{heads[1], heads, heads[2]},
                           Row{heads[2], heads, heads[0]} /* the last is followed by the first */,
                           Row{heads[0], {heads[0]}, heads[0]}, Row{girlHeads[0], heads, heads[0]}}) {
        EXPECT_EQ(Controller::GetNextSprite(row.current, row.list), row.next) << row.current->Name();
    }
    EXPECT_EQ(Controller::GetNextSpriteInSet(boyUppers[1], boyUppers), boyUppers[0]);
    // An empty list has no next entry to give, so both functions throw instead of returning null.
    EXPECT_THROW(Controller::GetNextSprite(heads[0], {}), engine::ArgumentError);
    EXPECT_THROW(Controller::GetNextSpriteInSet(boyUppers[0], {}), engine::ArgumentError);
}

TEST_F(CharacterTest, EachNextOperationStepsItsOwnListAndRaisesItsEvent) {
    Controller& controller = StartController();
    struct Row {
        const char* label;
        void (Controller::*next)();
        std::function<const engine::Asset*()> current;
        std::vector<const engine::Asset*> list;
        const char* event;
    };
    // Copies either kind of list into pointers to the shared Asset base, so one table can hold
    // heads and sets alike.
    auto assets = [](const auto& list) { return std::vector<const engine::Asset*>(list.begin(), list.end()); };
    const std::vector<Row> rows = {
        {"NextBoyHead", &Controller::NextBoyHead, [] { return Controller::CurrentBoyHead(); }, assets(boyHeads), "BoyHead:"},
        {"NextGirlHead", &Controller::NextGirlHead, [] { return Controller::CurrentGirlHead(); }, assets(girlHeads), "GirlHead:"},
        {"NextBoyUpperBody", &Controller::NextBoyUpperBody, [] { return Controller::CurrentBoyUpperbody(); },
         assets(boyUppers), "BoyBody:"},
        {"NextBoyLowerBody", &Controller::NextBoyLowerBody, [] { return Controller::CurrentBoyLowerbody(); },
         assets(boyLowers), "BoyBody:"},
        {"NextGirlUpperBody", &Controller::NextGirlUpperBody, [] { return Controller::CurrentGirlUpperbody(); },
         assets(girlUppers), "GirlBody:"},
        {"NextGirlLowerBody", &Controller::NextGirlLowerBody, [] { return Controller::CurrentGirlLowerBody(); },
         assets(girlLowers), "GirlBody:"},
    };
    for (const Row& row : rows) {
        // Starts at index 0 and takes as many steps as the list has entries. For three entries,
        // step % 3 expects indices 1, 2, 0, so every row covers the wrap and ends where it began.
        for (size_t step = 1; step <= row.list.size(); ++step) {
            raised.clear();
            (controller.*row.next)();
            const engine::Asset* expected = row.list[step % row.list.size()];
            EXPECT_EQ(row.current(), expected) << row.label << " step " << step;
            // Must stop the test when nothing was raised, because calling back() on an empty
            // vector is undefined.
            ASSERT_FALSE(raised.empty()) << row.label;
            // Only the last event is compared, since NextGirlLowerBody raises a "Unique" event
            // before its body event.
            EXPECT_EQ(raised.back(), row.event + expected->Name()) << row.label << " step " << step;
        }
    }
}

// The girl's lower-body sets, cycled with Next: which set she wears and whether her unique torso
// part shows after each step.
struct UniqueCase {
    const char* label;
    // How many of the fixture's three sets are kept, from 1 to 3; a larger number would make
    // resize append null pointers.
    size_t sets;
    // One entry per Next call: the index of the set worn afterwards, and whether the unique part
    // shows.
    std::vector<std::pair<size_t, bool>> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in messages instead of
// the row's raw bytes.
void PrintTo(const UniqueCase& row, std::ostream* out) { *out << row.label; }

class UniquePartTest : public CharacterTest, public ::testing::WithParamInterface<UniqueCase> {};

// Both rows fit one rule: the part shows after a step that leaves the first set. With three sets
// that is the step 0 to 1, while 1 to 2 and 2 to 0 hide it. With a single set each step goes from
// index 0 back to index 0, so the part shows even though no second set exists.
TEST_P(UniquePartTest, ShowsExactlyWhileTheSecondLowerBodyIsWorn) {
    const UniqueCase& row = GetParam();
    girlLowers.resize(row.sets);
    Controller& controller = StartController();
    CharacterAnimation& girl = MakePuppet("Girl", Sex::Female);
    runner.Step();
    EXPECT_FALSE(NecklaceShown(girl)) << "hidden at start";

    for (const auto& [index, shown] : row.steps) {
        raised.clear();
        // The runner is not stepped inside this loop, so the puppet must have changed its picture
        // and its unique part by the time the call returns.
        controller.NextGirlLowerBody();
        SpriteSet* worn = girlLowers[index];
        EXPECT_EQ(Controller::CurrentGirlLowerBody(), worn);
        EXPECT_EQ(Controller::UniqueEnabled(), shown) << worn->Name();
        EXPECT_EQ(NecklaceShown(girl), shown) << worn->Name();
        EXPECT_EQ(Shown(girl, BodyLocation::Waist), PictureOf(worn, BodyLocation::Waist));
        EXPECT_THAT(raised, ElementsAre(std::string("Unique:Torso:") + (shown ? "1" : "0"), "GirlBody:" + worn->Name()))
            << "the unique part is decided before the new set is raised";
    }
}

// The last argument turns the label into part of the test's name, so labels must be unique within
// the suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sets, UniquePartTest,
                         ::testing::Values(UniqueCase{"ThreeSets", 3, {{1, true}, {2, false}, {0, false}, {1, true}}},
                                           UniqueCase{"OneSet", 1, {{0, true}, {0, true}}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CharacterTest, OnlyTheGirlsLowerBodyDecidesTheUniquePart) {
    Controller& controller = StartController();
    // Turns the part on first, so that another operation switching it off would be noticed.
    controller.NextGirlLowerBody();
    ASSERT_TRUE(Controller::UniqueEnabled());
    raised.clear();
    controller.NextGirlUpperBody();
    controller.NextBoyLowerBody();
    controller.NextBoyUpperBody();
    controller.NextGirlHead();
    EXPECT_TRUE(Controller::UniqueEnabled());
    // The exact list also proves that none of the four calls raised a "Unique" event, not even one
    // repeating the same value.
    EXPECT_THAT(raised, ElementsAre("GirlBody:girl/upper_2", "BoyBody:boy/lower_2", "BoyBody:boy/upper_2",
                                    "GirlHead:girl/head_2"));
}

// Tells which selections a puppet of each sex should follow. Sex::Other goes with the boy's, so
// only Female follows the girl's.
struct PuppetCase {
    const char* label;
    Sex gender;
    bool followsGirl;
};

void PrintTo(const PuppetCase& row, std::ostream* out) { *out << row.label; }

class PuppetSexTest : public CharacterTest, public ::testing::WithParamInterface<PuppetCase> {};

TEST_P(PuppetSexTest, FollowsTheSelectionsOfItsSex) {
    const PuppetCase& row = GetParam();
    Controller& controller = StartController();
    CharacterAnimation& puppet = MakePuppet("Puppet", row.gender);
    runner.Step();
    const auto& heads = row.followsGirl ? girlHeads : boyHeads;
    SpriteSet* upper = row.followsGirl ? girlUppers[0] : boyUppers[0];
    EXPECT_EQ(Shown(puppet, BodyLocation::Head), heads[0]);
    EXPECT_EQ(Shown(puppet, BodyLocation::Torso), PictureOf(upper, BodyLocation::Torso));
    EXPECT_EQ(Shown(puppet, BodyLocation::LegLft), PictureOf(row.followsGirl ? girlLowers[0] : boyLowers[0], BodyLocation::LegLft));

    // Both sexes' selections move, so a puppet that listened to the wrong one, or to both, would
    // end up with a picture from the other list.
    controller.NextBoyHead();
    controller.NextGirlHead();
    controller.NextBoyLowerBody();
    controller.NextGirlLowerBody();
    EXPECT_EQ(Shown(puppet, BodyLocation::Head), heads[1]);
    EXPECT_EQ(Shown(puppet, BodyLocation::Waist), PictureOf(row.followsGirl ? girlLowers[1] : boyLowers[1], BodyLocation::Waist));
    EXPECT_EQ(Shown(puppet, BodyLocation::Torso), PictureOf(upper, BodyLocation::Torso)) << "a lower set leaves the torso alone";
}

INSTANTIATE_TEST_SUITE_P(Sexes, PuppetSexTest,
                         ::testing::Values(PuppetCase{"Male", Sex::Male, false}, PuppetCase{"Other", Sex::Other, false},
                                           PuppetCase{"Female", Sex::Female, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CharacterTest, APuppetCreatedLaterShowsTheCurrentSelections) {
    Controller& controller = StartController();
    controller.NextGirlHead();
    controller.NextGirlLowerBody();  // the second set: the unique part shows
    controller.NextGirlUpperBody();
    // Two steps take the boy's head to index 2, which neither the starting entry nor a single step
    // would give.
    controller.NextBoyHead();
    controller.NextBoyHead();
    // No puppet exists while these events are raised, so the ones made below can show the right
    // pictures only by reading the current selections when they start.
    runner.Step();

    CharacterAnimation& girl = MakePuppet("Girl", Sex::Female);
    CharacterAnimation& boy = MakePuppet("Boy", Sex::Male);
    runner.Step();
    EXPECT_EQ(Shown(girl, BodyLocation::Head), girlHeads[1]);
    EXPECT_EQ(Shown(girl, BodyLocation::UpperRightArm), PictureOf(girlUppers[1], BodyLocation::UpperRightArm));
    EXPECT_EQ(Shown(girl, BodyLocation::Waist), PictureOf(girlLowers[1], BodyLocation::Waist));
    EXPECT_TRUE(NecklaceShown(girl));
    EXPECT_EQ(Shown(boy, BodyLocation::Head), boyHeads[2]);
    EXPECT_EQ(Shown(boy, BodyLocation::Torso), PictureOf(boyUppers[0], BodyLocation::Torso));
    // Counts warnings whatever their text, so a complaint from either puppet fails here.
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning), 0) << "a boy puppet has no unique part to ask for";
}

TEST_F(CharacterTest, ADestroyedPuppetStopsListening) {
    Controller& controller = StartController();
    // Other listeners are already attached, the fixture's recorder among them, so the test
    // compares against these counts instead of zero.
    const size_t boyHeadListeners = Controller::OnBoyHeadUpdate.ListenerCount();
    const size_t girlBodyListeners = Controller::OnGirlBodyUpdate.ListenerCount();
    const size_t uniqueListeners = Controller::OnUniqueUpdate.ListenerCount();
    CharacterAnimation& boy = MakePuppet("Boy", Sex::Other);
    CharacterAnimation& girl = MakePuppet("Girl", Sex::Female);
    runner.Step();
    // Two puppets were added, yet each event gained a single listener: a puppet subscribes to the
    // events of the sex it follows, and the unique event gains only the girl.
    EXPECT_EQ(Controller::OnBoyHeadUpdate.ListenerCount(), boyHeadListeners + 1);
    EXPECT_EQ(Controller::OnGirlBodyUpdate.ListenerCount(), girlBodyListeners + 1);
    EXPECT_EQ(Controller::OnUniqueUpdate.ListenerCount(), uniqueListeners + 1);

    engine::Destroy(boy.Owner());
    engine::Destroy(girl.Owner());
    // The listener counts are read after this step, which gives the destruction time to take
    // effect.
    runner.Step();
    EXPECT_EQ(Controller::OnBoyHeadUpdate.ListenerCount(), boyHeadListeners);
    EXPECT_EQ(Controller::OnGirlBodyUpdate.ListenerCount(), girlBodyListeners);
    EXPECT_EQ(Controller::OnUniqueUpdate.ListenerCount(), uniqueListeners);
    // Raises the events again with the puppets gone, to show that the selections still advance
    // when no puppet is there to receive them.
    controller.NextBoyHead();
    controller.NextGirlLowerBody();
    EXPECT_EQ(Controller::CurrentBoyHead(), boyHeads[1]);
}

// No controller is started: the two Select methods act on the puppet directly and need no current
// selection.
TEST_F(CharacterTest, ASetChangesOnlyTheFirstPartAtEachOfItsLocations) {
    CharacterAnimation& puppet = MakePuppet("Puppet", Sex::Male);
    // Added after MakePuppet's own Torso entry, so it is second in the list. Its different name
    // keeps Shown(Torso) looking at the first one.
    engine::Image& spareTorso = runner.CreateObject("SpareTorso", &puppet.Owner()).AddComponent<engine::Image>();
    spareTorso.SetSprite(&unworn);
    puppet.BodyLocationImages.push_back({BodyLocation::Torso, spareTorso});

    puppet.SelectCharacterSpriteSet(boyUppers[1]);
    EXPECT_EQ(Shown(puppet, BodyLocation::Torso), PictureOf(boyUppers[1], BodyLocation::Torso));
    EXPECT_EQ(Shown(puppet, BodyLocation::UpperRightArm), PictureOf(boyUppers[1], BodyLocation::UpperRightArm));
    EXPECT_EQ(spareTorso.GetSprite(), &unworn);
    EXPECT_EQ(Shown(puppet, BodyLocation::Waist), &unworn) << "not covered by an upper set";
    EXPECT_EQ(Shown(puppet, BodyLocation::Head), &unworn);
    // A girl's head on a male puppet is applied as given, so the method itself does not check the
    // sex.
    puppet.SelectCharacterHead(girlHeads[1]);
    EXPECT_EQ(Shown(puppet, BodyLocation::Head), girlHeads[1]);
}

TEST_F(CharacterTest, MissingPartsAreNamedAndChangeNothing) {
    StartController();
    // This puppet has no picture parts, no unique parts and no Animation. The step makes it apply
    // the current selections, and Walk then asks for the player; each missing piece must be
    // reported exactly once.
    CharacterAnimation& girl = runner.CreateWith<CharacterAnimation>("BareGirl");
    girl.Gender = Sex::Female;
    runner.Step();
    girl.Walk();
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "CharacterAnimation on 'BareGirl': no picture part for Head"), 1);
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "CharacterAnimation on 'BareGirl': no unique part for Torso"), 1);
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "CharacterAnimation on 'BareGirl': Animation is not set"), 1);
}

struct ClipCase {
    const char* label;
    // Holds a pointer to a member function; std::function passes the puppet as the object to call
    // it on.
    std::function<void(CharacterAnimation&)> call;
    const char* clip;
    // The expected length of the cross-fade. The test looks 0.04 seconds before and after it.
    double fadeSeconds;
};

void PrintTo(const ClipCase& row, std::ostream* out) { *out << row.label; }

class PuppetClipTest : public CharacterTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(PuppetClipTest, CrossFadesToTheNamedClip) {
    const ClipCase& row = GetParam();
    CharacterAnimation& puppet = MakePuppet("Puppet", Sex::Male);
    // The idle clip's name is a setting of the puppet, so a name of the test's own shows that Idle
    // reads it.
    puppet.IdleAnimationName = "Stand";
    engine::Animation& player = puppet.Owner().AddComponent<engine::Animation>();
    // Leaves "Before" as the only clip started by hand, so nothing else is playing when the call
    // under test is made.
    player.SetPlayAutomatically(false);
    std::vector<std::unique_ptr<engine::AnimationClip>> clips;
    // Both spellings of the walk clip are present, so playing the other one would be seen and not
    // hidden behind a missing clip.
    for (const char* name : {"Before", "Stand", "Runnning", "Running", "Jumping", "Cheer"}) {
        auto clip = std::make_unique<engine::AnimationClip>();
        clip->SetIdentity(std::string("anim/puppet/") + name, "AnimationClip");
        // A looping clip does not end by itself, so "Before" can stop only because it was faded
        // out.
        clip->SetWrapMode(engine::ClipWrapMode::Loop);
        clip->SetLength(1);
        player.AddClip(clip.get());
        // Moving the unique_ptr leaves the clip at the same address, so the pointer given to the
        // player stays valid.
        clips.push_back(std::move(clip));
    }
    puppet.Animation = player;
    player.Play("Before");
    runner.Step();

    row.call(puppet);
    EXPECT_TRUE(player.IsPlaying(row.clip));
    EXPECT_FALSE(player.IsPlaying("Running")) << "the walk clip is spelt with three n's";
    // For a fade of 0.1 this stops at 0.06 seconds and the next run reaches 0.14; for Cheer's 0.3
    // the two points are 0.26 and 0.34.
    runner.RunFor(row.fadeSeconds - 0.04);
    EXPECT_TRUE(player.IsPlaying("Before")) << "still fading out";
    runner.RunFor(0.08);
    EXPECT_FALSE(player.IsPlaying("Before")) << "the fade is over";
    EXPECT_TRUE(player.IsPlaying(row.clip));
    // Fails on any warning and prints its text, which tells more than a bare count would.
    for (const engine::LogLine& line : runner.Log().Lines()) {
        if (line.level == LogLevel::Warning) ADD_FAILURE() << "warned: " << line.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, PuppetClipTest,
                         ::testing::Values(ClipCase{"Idle", &CharacterAnimation::Idle, "Stand", 0.1},
                                           ClipCase{"Walk", &CharacterAnimation::Walk, "Runnning", 0.1},
                                           ClipCase{"Jump", &CharacterAnimation::Jump, "Jumping", 0.1},
                                           ClipCase{"Cheer", &CharacterAnimation::Cheer, "Cheer", 0.3}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CharacterTest, ThePuppetTemplateFollowsTheSex) {
    // Without a controller there are no templates to choose from, so the call throws. This has to
    // come before StartController.
    EXPECT_THROW(Controller::GetCharacterAnimationTemplate(Sex::Male), engine::InvalidOperationError);
    StartController();
    EXPECT_EQ(Controller::GetCharacterAnimationTemplate(Sex::Female).Name(), "characters/girl");
    EXPECT_EQ(Controller::GetCharacterAnimationTemplate(Sex::Male).Name(), "characters/boy");
    EXPECT_EQ(Controller::GetCharacterAnimationTemplate(Sex::Other).Name(), "characters/boy");
    EXPECT_EQ(Controller::Gender, Sex::Male) << "until the character is created";
    // Without an argument the choice follows the static Gender, as the change to Female below
    // shows.
    EXPECT_EQ(Controller::GetCharacterAnimationTemplate().Name(), "characters/boy");
    Controller::Gender = Sex::Female;
    EXPECT_EQ(Controller::GetCharacterAnimationTemplate().Name(), "characters/girl");
    EXPECT_EQ(Controller::MainCharacterEscapeWord, "&ch");
    EXPECT_EQ(Controller::CharacterName, "");
}

TEST_F(CharacterTest, ContentReachesTheTypesAndTheCustomiseMethodsByName) {
    RegisterGameTypes();
    RegisterGameTypes();  // a second call adds nothing twice
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    EXPECT_TRUE(registry.HasComponent("MainCharacterController"));
    EXPECT_TRUE(registry.HasComponent("CharacterAnimation"));
    EXPECT_TRUE(registry.HasAsset("SpriteSet"));
    Controller& controller = StartController();
    for (const char* method : {"NextBoyHead", "NextGirlHead", "NextBoyUpperBody", "NextBoyLowerBody", "NextGirlUpperBody",
                               "NextGirlLowerBody"}) {
        // Invoke takes the method by its name as text, so a renamed method that is not registered
        // to match fails here under its label.
        EXPECT_TRUE(registry.Methods().Invoke(controller, method, {})) << method;
    }
    // Both lists checked here have three entries, so one run gives index 1 and a second run would
    // give index 2. With a two-entry list, two runs would land back on index 0.
    EXPECT_EQ(Controller::CurrentBoyHead(), boyHeads[1]) << "each method ran once";
    EXPECT_EQ(Controller::CurrentGirlLowerBody(), girlLowers[1]);
}

}  // namespace
