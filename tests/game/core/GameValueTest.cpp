// The three values and their change rule, UpdateGameValue's order of event, sound and change,
// start-up of the manager, the single instance, the guide choice and the start of a game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/base/Errors.h"
#include "engine/data/ContentPack.h"
#include "engine/data/PersistentCall.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeRegistry.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"
#include "tests/game/core/ManagerTestSupport.h"
#include "game/GameTypes.h"

namespace managertest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each case moves a fresh value to its start, listens, asks for the wanted number and compares
// what was raised with what was kept. For 95 to 105 the listener hears (10, 105), while the value
// itself stops at 100.
TEST(GameValueRule, ChangesAreReportedBeforeClampingAndABoundFreezesTheValue) {
    struct Case {
        int start;
        int wanted;
        // Empty means the listener must not be called at all, which is different from being called
        // with an amount of 0.
        std::optional<std::pair<int, int>> reported;  // (amount, new value) raised, if any
        int stored;
    };
    const Case cases[] = {
        {50, 100, {{50, 100}}, 100},  // 50 + 50
        {95, 105, {{10, 105}}, 100},  // 95 + 10: the listeners see 105
        {5, -5, {{-10, -5}}, 0},      // 5 - 10: the listeners see -5
        {50, 50, std::nullopt, 50},   // a change of 0
        {100, 90, std::nullopt, 100}, // frozen at the top
        {0, 10, std::nullopt, 0},     // frozen at the bottom
        {1, 0, {{-1, 0}}, 0},
        {99, 100, {{1, 100}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start) + " to " + std::to_string(c.wanted));
        GameValue value;
        // This happens before the listener is added, so the move to the start is not recorded. A
        // case that starts at 0 or 100 is therefore already frozen when the wanted value is asked
        // for.
        value.SetCurrentValue(c.start);
        ASSERT_EQ(value.CurrentValue(), c.start);
        std::vector<std::pair<int, int>> heard;
        value.OnValueChange.AddListener([&](int amount, int newValue) { heard.emplace_back(amount, newValue); });
        value.SetCurrentValue(c.wanted);
        if (c.reported) {
            // ElementsAre with one pair also fails on a second report, so a clamped change must
            // not be raised again with its clamped number.
            EXPECT_THAT(heard, ElementsAre(*c.reported));
        } else {
            EXPECT_THAT(heard, IsEmpty());
        }
        EXPECT_EQ(value.CurrentValue(), c.stored);
        // Once at a bound, no later change moves it.
        if (c.stored == 0 || c.stored == 100) {
            // 50 lies inside the range, so clamping alone would accept it; only the freeze keeps
            // the value at 0 or 100.
            value.SetCurrentValue(50);
            EXPECT_EQ(value.CurrentValue(), c.stored);
        }
    }
}

// Four dilemmas cover the two filters: "later" is not there from the start, so it drops out of
// both lists although it must happen, while "plain" stays in the pool but is not among those that
// have to happen.
TEST_F(ManagerTest, StartUpMakesTheThreeValuesAt50AndPreparesThePoolInPlace) {
    Dilemma& kept = AddDilemma({.name = "kept", .mustHappen = true});
    AddDilemma({.name = "later", .fromStart = false, .mustHappen = true});
    Dilemma& important = AddDilemma({.name = "important", .location = LocationType::School, .mustHappen = true});
    Dilemma& plain = AddDilemma({.name = "plain"});
    kept.HasBeenShown = true;  // left over from an earlier game in the process
    StartManager();

    EXPECT_EQ(GameManager::Instance.Get(), manager);
    // Start-up moves the manager's object into the persistent scene, which is what lets it outlast
    // the loading of another scene.
    EXPECT_EQ(&manager->Owner().GetScene(), &runner.GetWorld().PersistentScene());
    std::vector<std::pair<GameValueType, int>> values;
    for (const auto& [type, value] : manager->GameValues) values.emplace_back(type, value.CurrentValue());
    // ElementsAre checks order too, so walking GameValues must give Friends, Family, Education.
    EXPECT_THAT(values, ElementsAre(std::pair{GameValueType::Friends, 50}, std::pair{GameValueType::Family, 50},
                                    std::pair{GameValueType::Education, 50}));

    // Both sides are addresses. Because the pool is the same list and not a copy, filtering
    // shortens AllDilemmas itself, here from four entries to three.
    EXPECT_EQ(database.DilemmaPool, &database.AllDilemmas) << "the pool is the database's own list";
    EXPECT_THAT(database.AllDilemmas, ElementsAre(&kept, &important, &plain));
    EXPECT_FALSE(kept.HasBeenShown);
    EXPECT_THAT(manager->DilemmasThatHasToHappen, ElementsAre(&kept, &important));
    EXPECT_TRUE(runner.Platform().KeepScreenAwake());
}

// The 70 and the shown mark are set between the two start-ups as markers: a second full start-up
// would bring the value back to 50 and clear the mark.
TEST_F(ManagerTest, ASecondManagerInALoadedSceneDestroysItselfAndTheFirstOneStands) {
    // The scene file names its component only by the text "GameManager", so the type has to be
    // registered for the loader to build it.
    RegisterGameTypes();
    engine::testsupport::PackFolder folder;
    folder.WriteManifest(R"("Chapter")", "Chapter");
    folder.Write("scenes/Chapter.json", R"({"objects": [{"name": "Managers", "components": [{"type": "GameManager"}]}]})");
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> pack = folder.Load(report);
    ASSERT_TRUE(pack && report.Empty()) << report.Format();
    engine::SceneManager::SetPack(pack.get());

    Dilemma& answered = AddDilemma({.name = "answered"});
    StartManager();
    SetValue(GameValueType::Friends, 70);
    answered.HasBeenShown = true;

    engine::SceneManager::Instance().LoadScene("Chapter");
    runner.Step(2);
    // The scene manager was given a plain pointer to a pack that this test owns. It is cleared
    // before the assertion below, which can leave the test early and destroy the pack.
    engine::SceneManager::SetPack(nullptr);

    ASSERT_EQ(engine::SceneManager::Instance().ActiveSceneName(), "Chapter");
    EXPECT_EQ(runner.GetWorld().ActiveScene().Find("Managers"), nullptr) << "the copy destroyed its own object";
    EXPECT_EQ(GameManager::Instance.Get(), manager);
    EXPECT_EQ(GameManager::GetValue(GameValueType::Friends).CurrentValue(), 70);
    EXPECT_TRUE(answered.HasBeenShown) << "the pool was not prepared again";
}

// Prepares sound first and the manager second, so that the cases below can journal events, sounds
// and value changes together.
class UpdateGameValueTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        StartAudio();
        // A fatal failure here leaves SetUp before the manager is started, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(audio->HasDevice()) << "the dummy audio driver opens a device";
        StartManager();
        runner.Step();
    }
};

// All three kinds of entry go into one journal, so comparing it whole checks their order as well
// as their presence. From 50 by -5 the event comes first, then the decrease sound, then the
// value's own report (-5, 45).
TEST_F(UpdateGameValueTest, RaisesValueChangeThenPlaysTheSoundThenChangesTheValue) {
    struct Case {
        int start;
        int change;
        GameValueType type;
        Journal expected;
        int stored;
    };
    const Case cases[] = {
        {50, -5, GameValueType::Friends, {"event:ValueChange", "sound:ValueDecrease", "value:Friends(-5,45)"}, 45},
        {50, 5, GameValueType::Education, {"event:ValueChange", "sound:ValueIncrease", "value:Education(5,55)"}, 55},
        // A change of 0 sounds like a rise but changes nothing.
        {50, 0, GameValueType::Family, {"event:ValueChange", "sound:ValueIncrease"}, 50},
        // At a bound the event and the sound still come; the value stays.
        {100, -10, GameValueType::Family, {"event:ValueChange", "sound:ValueDecrease"}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type) + " " + std::to_string(c.start) + " by " + std::to_string(c.change));
        // A fresh value of the type, brought to its start without the journal.
        manager->GameValues.erase(c.type);
        // Replacing the entry matters for two reasons: a value left at a bound could not be moved
        // to the next start, and Family is used twice, so its earlier listener would otherwise
        // write to the journal again.
        manager->GameValues.try_emplace(c.type);
        SetValue(c.type, c.start);
        // The type is copied into the listener, and the listener is added only after SetValue, so
        // reaching the start leaves no "value:" entry.
        GameManager::GetValue(c.type).OnValueChange.AddListener([this, type = c.type](int amount, int newValue) {
            Note("value:" + engine::EnumName(type) + "(" + std::to_string(amount) + "," + std::to_string(newValue) + ")");
        });
        // Take hands over the entries and empties the journal, so only what UpdateGameValue causes
        // is compared.
        Take();
        GameManager::UpdateGameValue(c.change, c.type);
        EXPECT_EQ(Take(), c.expected);
        EXPECT_EQ(GameManager::GetValue(c.type).CurrentValue(), c.stored);
    }
    EXPECT_TRUE(audioController->SfxAudio->IsPlaying()) << "the value sounds are effects";
    EXPECT_FALSE(audioController->UIAudio->IsPlaying());
    // MIX_MAX_VOLUME is SDL_mixer's full volume, which a volume of 1 has to map to without being
    // scaled down.
    EXPECT_EQ(SoundWatcher::VolumeOf(increaseClip), MIX_MAX_VOLUME) << "played at volume 1";
}

// The value is looked up last, so a type without an entry throws only after the event and the
// sound have gone out; a caller that catches the error cannot take them back.
TEST_F(UpdateGameValueTest, CountIsNoValueButTheEventAndTheSoundComeFirst) {
    Take();
    EXPECT_THROW(GameManager::UpdateGameValue(5, GameValueType::COUNT), engine::KeyNotFoundError);
    EXPECT_EQ(Take(), (Journal{"event:ValueChange", "sound:ValueIncrease"}));
    // The numbers -1 and 7 are cast to show that values outside the enumeration also throw,
    // instead of getting a new entry at 50.
    for (GameValueType missing : {GameValueType::COUNT, static_cast<GameValueType>(-1), static_cast<GameValueType>(7)}) {
        EXPECT_THROW(GameManager::GetValue(missing), engine::KeyNotFoundError);
    }
}

// Index 1 picks the second of the three entries, stores it and raises the event. The calls after
// it must leave both that choice and the journal untouched.
TEST_F(ManagerTest, SelectingAGuideStoresItAndRaisesSelectGuardianUnlessTheIndexIsMinusOneOrOutside) {
    StartManager([](GameManager& m) {
        m.GuidingCharacterImages = {{GameManager::GuidingCharacter::Mom, nullptr, Sex::Female, "Mama"},
                                    {GameManager::GuidingCharacter::Teacher_Male, nullptr, Sex::Male, "Mr Kamara"},
                                    {GameManager::GuidingCharacter::Nurse_Female, nullptr, Sex::Female, "Nurse Fatu"}};
    });
    Take();
    const GameManager::GuidingCharacterImage chosen = GameManager::SelectGuidingCharacter(1);
    EXPECT_EQ(chosen.name, "Mr Kamara");
    EXPECT_EQ(GameManager::GuidingCharacterChosen.GuidingCharacter, GameManager::GuidingCharacter::Teacher_Male);
    EXPECT_EQ(Take(), Journal{"event:SelectGuardian"});

    // Minus one gives a default record without throwing. Its Mom is not the list's first entry,
    // which is Female and named "Mama"; the Male gender and the empty name tell them apart.
    const GameManager::GuidingCharacterImage none = GameManager::SelectGuidingCharacter(-1);
    EXPECT_EQ(none.GuidingCharacter, GameManager::GuidingCharacter::Mom);
    EXPECT_EQ(none.Gender, Sex::Male);
    EXPECT_EQ(none.Sprite, nullptr);
    EXPECT_EQ(none.name, "");
    // 3 is the first index past the three entries, and -2 shows that only -1 is excused among the
    // negative ones.
    for (int outside : {3, -2, 100}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(GameManager::SelectGuidingCharacter(outside), engine::IndexOutOfRangeError);
    }
    // The journal was last emptied after the valid choice, so this covers the call with -1 and all
    // three that threw.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(GameManager::GuidingCharacterChosen.name, "Mr Kamara") << "the choice stands";
}

TEST_F(ManagerTest, StartGameOpensTheMapRaisesPreQuestionnaireThenPlaysTheMapMusicThenMarksTheGameStarted) {
    StartAudio();
    StartManager();
    Screens screens = StartScreens();
    engine::AudioSource& music = *audioController->BackgroundAudio;
    // The journal gives the order of events but not the state around them, so this listener notes
    // map, music and start flag at the moment of each PreQuestionnaire. Two events make six
    // entries.
    std::vector<std::string> atPreQuestionnaire;
    GameManager::OnGameEvent.AddListener(screens.canvas->Owner(), [&](GameEvent event) {
        if (event != GameEvent::PreQuestionnaire) return;
        atPreQuestionnaire.push_back(screens.map->IsOpen() ? "map open" : "map closed");
        atPreQuestionnaire.push_back(music.Clip() == &mapMusic ? "map music" : "no map music");
        atPreQuestionnaire.push_back(GameManager::GameStarted ? "started" : "not started");
    });
    Take();

    GameManager::StartGame();
    // PreQuestionnaire comes twice: the map raises it on every opening before its first drag, and
    // StartGame raises it once more after the map has opened.
    EXPECT_EQ(Take(), (Journal{"event:ClosedPreQuestionnaire", "event:MapOpened", "event:PreQuestionnaire",
                               "event:PreQuestionnaire"}));
    // The map's own, while it is still opening, and the manager's, once it is open.
    EXPECT_THAT(atPreQuestionnaire, ElementsAre("map closed", "map music", "not started",  //
                                                "map open", "map music", "not started"));
    EXPECT_TRUE(screens.map->IsOpen());
    EXPECT_EQ(music.Clip(), &mapMusic);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(GameManager::GameStarted);

    // The pre questionnaire closes only once per process.
    GameManager::StartGame();
    // GameStarted is already true here, yet the second call still opens the map and raises both
    // PreQuestionnaire events; only ClosedPreQuestionnaire is left out.
    EXPECT_EQ(Take(), (Journal{"event:MapOpened", "event:PreQuestionnaire", "event:PreQuestionnaire"}));
}

// The call names its method as text, so this checks that the registered names "StartGame" and
// "CloseApp" reach the manager's code.
TEST_F(ManagerTest, ContentStartsTheGameThroughTheRegisteredMethod) {
    RegisterGameTypes();
    StartManager();
    Screens screens = StartScreens();
    ASSERT_TRUE(engine::TypeRegistry::Instance().HasComponent("GameManager"));
    engine::PersistentCall call;
    // The target is the object that carries the manager, not the component, so the method has to
    // be found among the object's components.
    call.target = &manager->Owner();
    call.method = "StartGame";
    call.Invoke();
    EXPECT_TRUE(GameManager::GameStarted);
    EXPECT_TRUE(screens.map->IsOpen());
    // Checked before CloseApp, so that the quit request seen at the end can come only from that
    // call.
    EXPECT_FALSE(runner.Platform().QuitRequested());
    call.method = "CloseApp";
    call.Invoke();
    EXPECT_TRUE(runner.Platform().QuitRequested()) << "the game loop ends the program after this frame";
}

// Two stages are covered: first no manager at all, then a manager without a database, where the
// values work but the dilemmas do not.
TEST_F(ManagerTest, OperationsWithoutAManagerOrDatabaseSayWhatIsMissing) {
    EXPECT_THROW(GameManager::GetValue(GameValueType::Friends), engine::InvalidOperationError);
    EXPECT_THROW(GameManager::GetActiveDilemmas(LocationType::Home), engine::InvalidOperationError);

    // Start-up logs the missing database and still makes the values.
    engine::SceneObject& object = runner.CreateObject("Managers");
    // The object is active, so start-up runs inside AddComponent and the log and the values can be
    // checked without stepping the runner.
    object.AddComponent<GameManager>();
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Error, "has no Database"));
    EXPECT_EQ(GameManager::GetValue(GameValueType::Family).CurrentValue(), 50);
    // A missing database raises the same error type as a missing manager, so the type alone does
    // not tell a caller which of them is absent.
    EXPECT_THROW(GameManager::GetActiveDilemmas(LocationType::Home), engine::InvalidOperationError);
}

}  // namespace
}  // namespace managertest
