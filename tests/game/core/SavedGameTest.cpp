// The interrupted game kept on the device: a game saved after an answer comes back whole in a fresh
// world on the bundled chapter; a damaged or newer file is refused with a clear message and a new
// game; a write killed at any moment leaves the old file or the new one; the intro offers Continue
// only with a save; a new game and the post questionnaire's end remove it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "game/character/MainCharacterController.h"
#include "game/core/ApplicationController.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/core/Intro.h"
#include "game/core/SavedGame.h"
#include "game/research/UIQuestionnaireRandomized.h"
#include "game/screens/MapUI.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/GameRig.h"

namespace {

namespace fs = std::filesystem;
using Crossway::Dilemma;
using Crossway::GameManager;
using Crossway::GameValueType;
using Crossway::LocationType;
using Crossway::SavedGame;
using Crossway::SavedGameState;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string LogText(const engine::LogCapture& log) {
    std::string text;
    for (const engine::LogLine& line : log.Lines()) text += line.message + "\n";
    return text;
}

// One run of the game on the bundled content: a world of its own, the pack loaded afresh (its
// assets carry run state, as a new process would have them) and the study's login done.
struct BundledGame {
    explicit BundledGame(const std::string& sessionId) {
        engine::ContentReport report;
        pack = engine::ContentPack::Load(gametest::ContentSubset::BundledContent(), report);
        EXPECT_TRUE(pack && report.Empty()) << report.Format();
        engine::SceneManager::SetPack(pack.get());
        rig.runner.Platform().SetAssetsPath(gametest::ContentSubset::BundledContent());
        engine::KeyValueStore& prefs = rig.runner.Platform().Prefs();
        prefs.SetString("userId", "pellarofriend");
        prefs.SetString("sessionId", sessionId);
        prefs.SetString("timeStarted", "2026-01-01 09:00:00");
    }
    ~BundledGame() { engine::SceneManager::SetPack(nullptr); }

    void Load(const std::string& scene) {
        engine::SceneManager::Instance().LoadScene(scene);
        rig.runner.Step(2);
    }
    fs::path SaveFile() { return rig.runner.Platform().AppDataPath() / SavedGame::FILE_NAME; }
    Dilemma& Named(const std::string& name) { return *pack->Assets().Get<Dilemma>(name); }

    gametest::GameRig rig;
    std::unique_ptr<engine::ContentPack> pack;
};

TEST(SavedGame, AGameSavedAfterAnAnswerComesBackInAFreshWorld) {
    std::string saved;
    int values[3] = {};
    std::vector<std::string> questions;
    size_t preRecords = 0;
    // The places the map had lit, with what each offered.
    std::vector<std::pair<LocationType, std::string>> lit;
    const auto litNow = [] {
        std::vector<std::pair<LocationType, std::string>> offers;
        for (const auto& [location, content] : Crossway::CanvasController::Instance->MapUI->Offers()) {
            if (const auto* dilemma = dynamic_cast<const Dilemma*>(content)) offers.emplace_back(location, dilemma->Name());
        }
        return offers;
    };
    {
        BundledGame first("11111111-2222-3333-4444-555555555555");
        ApplicationController::mainSceneName = "Chapter1";
        first.Load("Chapter1");
        ASSERT_TRUE(GameManager::Instance);
        // What character creation does on confirm: a girl named Ama in her second outfit, the third guide.
        MainCharacterController::Gender = Sex::Female;
        MainCharacterController::CharacterName = "Ama";
        MainCharacterController::Instance->NextGirlHead();
        MainCharacterController::Instance->NextGirlLowerBody();
        GameManager::SelectGuidingCharacter(2);
        GameManager::StartGame();
        UIQuestionnaireRandomized& questionnaire = *UIQuestionnaireRandomized::Instance;
        ASSERT_TRUE(first.rig.runner.RunUntil([&] { return !questionnaire.RoutineRunning(); }, 5));
        questionnaire.Finish();
        ASSERT_TRUE(first.rig.runner.RunUntil([&] { return questionnaire.CurrentGroup() == QuestionnaireGroup::None; }, 10));
        for (const QuestionSet& question : questionnaire.SelectedQuestionSet()) questions.push_back(question.identifier);

        preRecords = questionnaire.QuestionData().size();
        ASSERT_GT(preRecords, 0u);
        Crossway::UI::MapUI& map = *Crossway::CanvasController::Instance->MapUI;
        map.ChooseCharacterDestination(LocationType::Hospital);
        ASSERT_TRUE(first.rig.runner.RunUntil([] { return !Crossway::UI::MapUI::isWalking; }, 30));
        ASSERT_EQ(map.CurrentLocation(), LocationType::Hospital);
        Dilemma& hospital = first.Named("dilemmas/hospital_01");
        GameManager::Instance->CurrentDilemma = &hospital;
        GameManager::HandleDilemmaChoice(&hospital.FirstChoice);
        ASSERT_TRUE(fs::exists(first.SaveFile())) << "saved after the answer";
        ASSERT_TRUE(first.rig.runner.RunUntil([] { return Crossway::CanvasController::Instance->MapUI->IsOpen(); }, 10));
        for (int i = 0; i < 3; ++i) values[i] = GameManager::GetValue(static_cast<GameValueType>(i)).CurrentValue();
        EXPECT_NE(values[0] * 10000 + values[1] * 100 + values[2], 505050) << "the answer moved a value";
        // Back on the map after the answer, as the dilemma screen's close brings the player: it
        // lights a new offer and saves it.
        // Draws taken along the way (earlier map openings, answers) leave the random stream where a
        // fresh run would not be.
        for (int i = 0; i < 7; ++i) engine::Random::Decisions().Value();
        Crossway::CanvasController::OpenMap(static_cast<Crossway::LearningFlow*>(nullptr));
        saved = ReadText(first.SaveFile());
        lit = litNow();
        ASSERT_GE(lit.size(), 2u);
    }

    BundledGame second("99999999-8888-7777-6666-555555555555");
    WriteText(second.SaveFile(), saved);
    second.Load("Intro");
    Intro* intro = nullptr;
    for (engine::SceneObject* root : second.rig.runner.GetWorld().ActiveScene().Roots()) {
        if (!intro) intro = root->GetComponentInChildren<Intro>(true);
    }
    ASSERT_TRUE(intro);
    intro->ContinueGame();
    ASSERT_TRUE(second.rig.runner.RunUntil([] {
        return Crossway::CanvasController::Instance && Crossway::CanvasController::Instance->MapUI &&
               Crossway::CanvasController::Instance->MapUI->IsOpen();
    }, 10));

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GameManager::GetValue(static_cast<GameValueType>(i)).CurrentValue(), values[i]) << "value " << i;
    }
    EXPECT_TRUE(GameManager::GameStarted);
    EXPECT_TRUE(second.Named("dilemmas/hospital_01").HasBeenShown);
    EXPECT_EQ(Crossway::CanvasController::Instance->MapUI->CurrentLocation(), LocationType::Hospital);
    EXPECT_EQ(litNow(), lit) << "the map lights the places it was left with, not a fresh draw";
    EXPECT_EQ(GameManager::GuidingCharacterChosen.GuidingCharacter, GameManager::Instance->GuidingCharacterImages[2].GuidingCharacter);
    EXPECT_EQ(MainCharacterController::Gender, Sex::Female);
    EXPECT_EQ(MainCharacterController::CharacterName, "Ama");
    EXPECT_EQ(MainCharacterController::CurrentGirlHead(), MainCharacterController::Instance->GirlHeads.at(1));
    EXPECT_EQ(MainCharacterController::CurrentGirlLowerBody(), MainCharacterController::Instance->GirlLowerbodies.at(1));
    EXPECT_TRUE(MainCharacterController::UniqueEnabled());
    EXPECT_EQ(second.rig.runner.Platform().Prefs().GetString("sessionId"), "11111111-2222-3333-4444-555555555555")
        << "the continued game keeps the first login's session";
    // The questionnaire asks the same questions and holds the pre answers for the post to pair with.
    const UIQuestionnaireRandomized& questionnaire = *UIQuestionnaireRandomized::Instance;
    std::vector<std::string> asked;
    for (const QuestionSet& question : questionnaire.SelectedQuestionSet()) asked.push_back(question.identifier);
    EXPECT_EQ(asked, questions);
    EXPECT_TRUE(questionnaire.preAnswered);
    ASSERT_EQ(questionnaire.QuestionData().size(), preRecords);
    for (const QuestionDAO* record : questionnaire.QuestionData()) {
        EXPECT_EQ(record->sessionId, "11111111-2222-3333-4444-555555555555") << record->questionIdentifier;
    }
    EXPECT_EQ(second.rig.Count(Crossway::GameEvent::PreQuestionnaire), 0) << "the pre questionnaire is not asked again";
    // The answered dilemma is not offered again.
    for (const auto& [location, content] : GameManager::GetActiveDilemmas(LocationType::Home)) {
        EXPECT_NE(content, &second.Named("dilemmas/hospital_01"));
    }

    // A file written before the offers were kept still reads, and draws the offer afresh.
    std::string withoutOffers = saved;
    const size_t offersAt = withoutOffers.find("  \"offers\"");
    ASSERT_NE(offersAt, std::string::npos);
    withoutOffers.erase(offersAt, withoutOffers.find("\n  \"mapDragged\"") + 1 - offersAt);
    EXPECT_TRUE(SavedGameState::FromJson(withoutOffers).offers.empty());

    EXPECT_TRUE(fs::exists(second.SaveFile())) << "the continued game is saved as it goes on";
    GameManager::OnGameEvent.Invoke(Crossway::GameEvent::ClosedPostQuestionnaire);
    EXPECT_FALSE(fs::exists(second.SaveFile())) << "the post questionnaire's end removes it";
}

// A file the game cannot continue: each is refused with a message naming what is wrong, moved
// aside, and the intro offers no Continue but says why.
TEST(SavedGame, ADamagedOrNewerFileIsRefusedClearlyAndANewGameStarts) {
    SavedGameState good;
    good.chapter = "Chapter1";
    good.pool = {"dilemmas/home_01"};
    const std::string valid = good.ToJson();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"cut short", valid.substr(0, valid.size() / 2), "is not valid JSON"},
        {"empty", "", "is not valid JSON"},
        {"a newer version", replaced("\"version\": 1", "\"version\": 7"), "written by a newer version of the game"},
        {"a field missing", replaced("\"values\"", "\"worth\""), "has no \"values\""},
        {"a value out of range", replaced("\"Family\": 50", "\"Family\": 150"), "must be 0 to 100, not 150"},
        {"a name the pack lacks", replaced("dilemmas/home_01", "dilemmas/home_99"), "\"dilemmas/home_99\", which the content pack does not have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BundledGame game("s");
        WriteText(game.SaveFile(), c.text);
        game.Load("Intro");
        EXPECT_TRUE(game.rig.runner.Log().Contains(engine::LogLevel::Error, c.message)) << LogText(game.rig.runner.Log());
        EXPECT_TRUE(game.rig.runner.Log().Contains(engine::LogLevel::Error, "a new game starts"));
        EXPECT_FALSE(fs::exists(game.SaveFile()));
        EXPECT_EQ(ReadText(fs::path(game.SaveFile()) += ".damaged"), c.text) << "kept aside to be looked at";
        engine::World& world = game.rig.runner.GetWorld();
        EXPECT_FALSE(world.ActiveScene().Find("Canvas/ContinueButton")->ActiveSelf());
        EXPECT_TRUE(world.ActiveScene().Find("Canvas/ChapterButton")->ActiveSelf());
        EXPECT_EQ(world.ActiveScene().Find("Canvas/SavedGameMessage")->GetComponent<engine::Text>()->GetText(), Intro::DAMAGED_MESSAGE);
    }
}

TEST(SavedGame, TheIntroOffersContinueOnlyWithASaveAndANewGameRemovesIt) {
    SavedGameState state;
    state.chapter = "Chapter1";
    BundledGame game("s");
    game.Load("Intro");
    engine::World& world = game.rig.runner.GetWorld();
    EXPECT_FALSE(world.ActiveScene().Find("Canvas/ContinueButton")->ActiveSelf()) << "no save";
    EXPECT_FALSE(world.ActiveScene().Find("Canvas/SavedGameMessage")->ActiveSelf());

    ASSERT_FALSE(SavedGame::Write(game.SaveFile(), state));
    game.Load("Intro");
    EXPECT_TRUE(world.ActiveScene().Find("Canvas/ContinueButton")->ActiveSelf()) << "a save";
    EXPECT_FALSE(world.ActiveScene().Find("Canvas/SavedGameMessage")->ActiveSelf());

    ApplicationController::StartNewGame();
    EXPECT_FALSE(fs::exists(game.SaveFile())) << "a new game removes it";
    game.rig.runner.Step(3);
    EXPECT_FALSE(world.ActiveScene().Find("Canvas/ContinueButton")->ActiveSelf());

}

// A write killed at any moment leaves the old saved game or the new one, never a mix or nothing:
// a child process writes a large save over a small one and is killed at timed moments.
TEST(SavedGame, AKilledWriteLeavesTheOldFileOrTheNew) {
    engine::HeadlessRunner runner;
    const fs::path file = runner.Platform().AppDataPath() / SavedGame::FILE_NAME;
    SavedGameState old;
    old.chapter = "old";
    SavedGameState large;
    large.chapter = "new";
    for (int i = 0; i < 50000; ++i) large.shown.push_back("dilemmas/some_long_dilemma_name_" + std::to_string(i));

    std::set<std::string> seen;
    int whole = 0;
    for (int micros = 0; micros <= 60000 || (whole < 3 && micros <= 5000000); micros += micros < 60000 ? 1000 : 50000) {
        SCOPED_TRACE("killed after " + std::to_string(micros) + " us");
        ASSERT_FALSE(SavedGame::Write(file, old));
        const pid_t child = fork();
        if (child == 0) {
            SavedGame::Write(file, large);
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const SavedGame::ReadResult read = SavedGame::Read(file);
        ASSERT_TRUE(read.state) << read.problem;
        seen.insert(read.state->chapter);
        if (read.state->chapter == "new") {
            ++whole;
            EXPECT_EQ(read.state->shown.size(), large.shown.size());
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"old", "new"})) << "the kills fell inside the write";
}

}  // namespace
