/*
 * Holds the state of a running game and carries it from one dilemma to the next. Awake makes the
 * first manager the Instance and fills the values and the dilemma pool; methods that need this
 * state reach it through Checked. GetActiveDilemmas picks what can be offered, OpenContent records
 * the opened dilemma as CurrentDilemma, and HandleDilemmaChoice applies the answer to it, grows
 * the pool, starts a minigame and updates the save. Screens are opened through CanvasController,
 * and other code hears of progress through OnGameEvent.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/math/Random.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AnalyticsResult.h"
#include "engine/platform/Platform.h"
#include "game/character/MainCharacterController.h"
#include "game/core/ApplicationController.h"
#include "game/core/GameAnalytics.h"
#include "game/core/CanvasController.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaChoice.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/Quiz.h"
#include "game/core/SavedGame.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MapUI.h"
#include "game/speech/AudioController.h"

namespace Crossway {

engine::Ref<GameManager> GameManager::Instance;
// StartGame sets this as its last step. HandleDilemmaChoice reads it once an answer is applied, to
// choose between saving the game and removing the save.
bool GameManager::GameStarted = false;
bool GameManager::MiniGameRunning = false;
GameManager::GameEventTrigger GameManager::OnGameEvent;
GameManager::GuidingCharacterImage GameManager::GuidingCharacterChosen;
int GameManager::WinValue = 100;
int GameManager::LossValue = 0;

namespace {

// The order settles ties in CheckAndAddWinDilemmas: with Friends 70, Family 70 and Education 60,
// Friends counts as the highest. Win dilemmas also join the pool in this order.
constexpr GameValueType VALUE_ORDER[] = {GameValueType::Friends, GameValueType::Family, GameValueType::Education};
// Caps the candidates GetActiveDilemmas keeps. CheckAndAddWinDilemmas also uses it: with this many
// unshown dilemmas or fewer, it adds one for the highest value.
constexpr size_t OFFERED_DILEMMAS = 3;
// A value has to be above this to earn its win dilemma: 80 does not, 81 does.
constexpr int WIN_DILEMMA_THRESHOLD = 80;

GameEvent UnhappyDecisionOf(GameValueType type) {
    switch (type) {
        case GameValueType::Friends: return GameEvent::FriUnhappyDecision;
        case GameValueType::Family: return GameEvent::FamUnhappyDecision;
        default: return GameEvent::EduUnhappyDecision;
    }
}


// "'market_01' (content/assets/dilemmas/market_01.json)" for content that is an asset.
std::string DescribeContent(const IOpenableContent* content) {
    // content must not be null: the cast would then give null too, and the fallback reads the
    // location through content.
    const auto* asset = dynamic_cast<const engine::Asset*>(content);
    if (!asset) return "content at " + engine::EnumName(content->GetLocation());
    std::string text = "'" + asset->Name() + "'";
    if (!asset->SourceFile().empty()) text += " (" + asset->SourceFile() + ")";
    return text;
}

}  // namespace

void GameManager::WinDilemma::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Value", Value);
    visitor.Field("WinningDilemma", WinningDilemma);
}

void GameManager::Location::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("LocationName", LocationName);
    visitor.Field("Type", Type);
}

void GameManager::GuidingCharacterImage::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("GuidingCharacter", GuidingCharacter);
    visitor.Field("Sprite", Sprite);
    visitor.Field("Gender", Gender);
    visitor.Field("name", name);
}

// Only these authored fields are visited. Run state such as GameValues, CurrentDilemma,
// ChosenActions and DilemmasThatHasToHappen is built in code.
void GameManager::Fields(engine::FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("Database", Database);
    visitor.Field("Locations", Locations);
    visitor.Field("MiniGameScene", MiniGameScene);
    visitor.Field("UterusGameScene", UterusGameScene);
    visitor.Field("STIGameScene", STIGameScene);
    visitor.Field("TouchingGameScreen", TouchingGameScreen);
    visitor.Field("WinDilemmas", WinDilemmas);
    visitor.Field("GuidingCharacterImages", GuidingCharacterImages);
}

// Turns a call made before any manager has woken into an error that names the calling method;
// operation serves only that message.
GameManager& GameManager::Checked(const char* operation) {
    GameManager* manager = Instance.Get();
    if (!manager) {
        throw engine::InvalidOperationError(std::string("GameManager.") + operation +
                                            " needs a GameManager, but none has started (add one to the main scene)");
    }
    return *manager;
}

// Hands out the list itself, so a caller's push_back or erase changes the database's AllDilemmas.
// Adding to it can move its elements, so no iterator or element reference may be held across an
// addition.
std::vector<Dilemma*>& GameManager::Pool(const char* operation) const {
    if (!Database) {
        throw engine::InvalidOperationError(std::string("GameManager.") + operation + ": the GameManager on '" + Path() +
                                            "' has no Database; set its Database field to the dilemma database asset");
    }
    // The pool is the database's own list; a database set after start-up has not been filtered.
    if (!Database->DilemmaPool) Database->DilemmaPool = &Database->AllDilemmas;
    return *Database->DilemmaPool;
}

// --- Start-up ---

void GameManager::Awake() {
    if (engine::Platform::HasCurrent()) engine::Platform::Current().SetKeepScreenAwake(true);
    // A second manager leaves before it touches the values, the pool or the listeners. Otherwise
    // it would reset the running game and each save would be made twice.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    Instance = this;
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());
    GameValues.clear();
    for (GameValueType type : VALUE_ORDER) GameValues.try_emplace(type);  // each starts at 50
    // Throws when no Database is set, in which case the save listener and the restore below are
    // not set up.
    LoadDilemmas();
    OnGameEvent.AddListener(*this, [](GameEvent gameEvent) {
        // These two cover the questionnaires; saves during play come from HandleDilemmaChoice
        // after each answer.
        if (gameEvent == GameEvent::ClosedPreQuestionnaire) SavedGame::Save();
        if (gameEvent == GameEvent::ClosedPostQuestionnaire) SavedGame::Remove();
    });
    if (SavedGame::HasPending()) StartRoutine(RestoreSavedGame());
}

engine::Routine GameManager::RestoreSavedGame() {
    // Every behaviour of the chapter has started by the next frame, so the state goes in after
    // what each of them sets up at its start (the values, the questions drawn, the first screen).
    co_await engine::NextFrame();
    SavedGame::ApplyPending();
}

void GameManager::LoadDilemmas() {
    if (Database) Database->DilemmaPool = &Database->AllDilemmas;
    std::vector<Dilemma*>& pool = Pool("LoadDilemmas");
    // Nulls go first because the loops below read through each pointer unchecked.
    if (std::erase(pool, nullptr) > 0) {
        engine::Log::Warning("The dilemma database '" + Database->Name() + "' (" + Database->SourceFile() +
                             ") has empty entries in AllDilemmas; they are left out");
    }
    // The flag lives in the dilemma objects and would carry over from an earlier game. It is
    // cleared before the filter below so that dilemmas not available from the start are reset too:
    // a win dilemma that joins the pool later keeps the flag it gets here.
    for (Dilemma* dilemma : pool) dilemma->HasBeenShown = false;
    std::erase_if(pool, [](const Dilemma* dilemma) { return !dilemma->AvailableFromStart; });
    DilemmasThatHasToHappen.clear();
    // Built after the filter, so it holds only must-happen dilemmas available from the start. One
    // that an answer triggers later joins the pool but not this list.
    for (Dilemma* dilemma : pool) {
        if (dilemma->DilemmaHasToHappen) DilemmasThatHasToHappen.push_back(dilemma);
    }
}

// --- Values ---

GameValue& GameManager::GetValue(GameValueType type) {
    // The result refers into the manager's GameValues, which is how UpdateGameValue writes the new
    // value back.
    GameManager& manager = Checked("GetValue");
    auto found = manager.GameValues.find(type);
    if (found == manager.GameValues.end()) {
        throw engine::KeyNotFoundError("GameManager.GetValue: there is no game value " + engine::EnumName(type) +
                                       "; the values are Friends, Family and Education");
    }
    return found->second;
}

void GameManager::UpdateGameValue(int change, GameValueType value) {
    Checked("UpdateGameValue");
    // Sent before the new value is stored: with a value of 50 and a change of -10, a listener that
    // reads the value at once still gets 50, and 40 is set afterwards.
    OnGameEvent.Invoke(GameEvent::ValueChange);
    // A change of 0 plays the increase sound.
    AudioController::PlaySound(change < 0 ? SfxSound::ValueDecrease : SfxSound::ValueIncrease, 1.0f);
    GameValue& gameValue = GetValue(value);
    // Authored changes are small; the sum is kept inside int so a wild one clamps instead of wrapping.
    const long long wanted = static_cast<long long>(gameValue.CurrentValue()) + change;
    gameValue.SetCurrentValue(static_cast<int>(std::clamp<long long>(wanted, INT_MIN, INT_MAX)));
}

// --- Game start, quitting, the guide ---

void GameManager::StartGame() {
    CanvasController::OpenMap(true);
    OnGameEvent.Invoke(GameEvent::PreQuestionnaire);
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Map);
    // Set after the map is opened and PreQuestionnaire is sent, so code run by those steps does
    // not yet see the game as started.
    GameStarted = true;
}

void GameManager::CloseApp() {
    engine::Platform::Current().Quit();
}

const std::vector<GameManager::GuidingCharacterImage>& GameManager::GetGuidingCharacters() {
    return Checked("GetGuidingCharacters").GuidingCharacterImages;
}

GameManager::GuidingCharacterImage GameManager::SelectGuidingCharacter(int i) {
    // -1 stands for no guide: the caller gets a default image, the guide chosen earlier stays, and
    // no event is sent. This path works without a manager.
    if (i == -1) return GuidingCharacterImage{};
    const std::vector<GuidingCharacterImage>& images = Checked("SelectGuidingCharacter").GuidingCharacterImages;
    // With 3 images, 0 to 2 are accepted and 3 throws. The sign is tested first because a negative
    // number cast to size_t would become a huge one.
    if (i < 0 || static_cast<size_t>(i) >= images.size()) {
        throw engine::IndexOutOfRangeError("GameManager.SelectGuidingCharacter: there is no guide " + std::to_string(i) +
                                           "; the GameManager on '" + Instance->Path() + "' has " +
                                           std::to_string(images.size()) + " GuidingCharacterImages");
    }
    // Stored before the event goes out, so SelectGuardian listeners can already read the new
    // guide.
    GuidingCharacterChosen = images[static_cast<size_t>(i)];
    OnGameEvent.Invoke(GameEvent::SelectGuardian);
    return GuidingCharacterChosen;
}

// --- Dilemma selection ---

bool GameManager::CheckDilemmaApplication(const Dilemma& d) {
    // A dilemma that was shown can return only if it is recurring; one that was not shown still
    // has to suit the character's sex below.
    if (!d.RecurringDilemma && d.HasBeenShown) return false;
    return MainCharacterController::Gender == Sex::Female ? d.FemaleAppropiate : d.MaleAppropiate;
}

// Filters the pool, ranks what is left, keeps the best three and gives each place its best-ranked
// dilemma. The cut comes before the grouping, so fewer than three places may be offered: if the
// top three are at Home, Home and CommunityCenter, the result has two entries.
std::map<LocationType, IOpenableContent*> GameManager::GetActiveDilemmas(LocationType currentLocation) {
    const std::vector<Dilemma*>& pool = Checked("GetActiveDilemmas").Pool("GetActiveDilemmas");
    struct Candidate {
        Dilemma* dilemma;
        bool forced;
        bool shown;
        float random;
    };
    std::vector<Candidate> candidates;
    for (Dilemma* dilemma : pool) {
        // Forced dilemmas have to pass this filter too; the force flag only moves them up the
        // ranking.
        if (!dilemma || dilemma->Location == currentLocation || !CheckDilemmaApplication(*dilemma)) continue;
        candidates.push_back({dilemma, false, false, 0});
    }
    // Each key once per candidate, before sorting: the force flag logs its warning when read.
    for (Candidate& candidate : candidates) {
        candidate.forced = candidate.dilemma->debugForceShow();
        candidate.shown = candidate.dilemma->HasBeenShown;
        // Drawn once and kept: a comparison that drew anew each time would contradict itself,
        // which the sort does not allow.
        candidate.random = engine::Random::Decisions().Value();
    }
    // Forced dilemmas keep their pool order among themselves (an author forcing two at one place
    // gets the first); the random key orders the others.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Ranks forced before the rest, then unshown before shown, then by the lower random key.
        // An unshown dilemma with key 0.9 therefore beats a shown recurring one with 0.1.
        if (a.forced != b.forced) return a.forced;
        if (a.forced) return false;
        if (a.shown != b.shown) return !a.shown;
        return a.random < b.random;
    });
    if (candidates.size() > OFFERED_DILEMMAS) candidates.resize(OFFERED_DILEMMAS);

    std::map<LocationType, IOpenableContent*> offer;
    for (int location = static_cast<int>(LocationType::Home); location <= static_cast<int>(LocationType::CommunityCenter);
         ++location) {
        // The candidates are in rank order, so the first match is the best for this place. A place
        // without a match gets no entry.
        for (const Candidate& candidate : candidates) {
            if (static_cast<int>(candidate.dilemma->Location) == location) {
                offer.emplace(static_cast<LocationType>(location), candidate.dilemma);
                break;
            }
        }
    }
    if (offer.empty()) engine::Log::Error("No openable dilemmas found");
    return offer;
}

void GameManager::OpenContent(IOpenableContent* d, float wait) {
    GameManager& manager = Checked("OpenContent");
    if (!d) return;
    // The call returns before anything opens, so d has to stay alive until the routine has opened
    // it.
    manager.StartRoutine(manager.OpenContentRoutine(d, wait));
}

engine::Routine GameManager::OpenContentRoutine(IOpenableContent* d, float wait) {
    co_await engine::WaitForSeconds(wait);
    // Tested after the delay, so a walk that began in the meantime is waited for as well.
    if (UI::MapUI::isWalking) co_await engine::WaitWhile([] { return UI::MapUI::isWalking; });
    // Set before Open, so the dilemma is already current when its screen comes up. Content of
    // another kind leaves the last dilemma current.
    if (auto* dilemma = dynamic_cast<Dilemma*>(d)) CurrentDilemma = dilemma;
    CanvasController::OpenOrShowMap("opening " + DescribeContent(d), [d] { d->Open(); });
}

void GameManager::OpenAnotherDilemmaAtLocation() {
    GameManager& manager = Checked("OpenAnotherDilemmaAtLocation");
    Dilemma* current = manager.CurrentDilemma;
    if (!current) {
        throw engine::InvalidOperationError(
            "GameManager.OpenAnotherDilemmaAtLocation needs a current dilemma to find another at its location; "
            "open a dilemma first");
    }
    std::vector<std::pair<float, Dilemma*>> candidates;
    for (Dilemma* dilemma : manager.Pool("OpenAnotherDilemmaAtLocation")) {
        if (!dilemma || dilemma == current || dilemma->Location != current->Location) continue;
        if (!CheckDilemmaApplication(*dilemma)) continue;
        // One random key each, sorted below, makes the front entry a random pick. Unlike in
        // GetActiveDilemmas, neither the force flag nor HasBeenShown affects the order.
        candidates.emplace_back(engine::Random::Decisions().Value(), dilemma);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (candidates.empty()) {
        // The typed null selects the overload that takes a LearningFlow instead of the bool one
        // StartGame uses. CurrentDilemma stays as it was.
        CanvasController::OpenMap(static_cast<LearningFlow*>(nullptr));
        return;
    }
    Dilemma* next = candidates.front().second;
    manager.CurrentDilemma = next;
    CanvasController::OpenOrShowMap("opening " + DescribeContent(next), [next] { next->Open(); });
}

// --- Choices, minigames, quizzes ---

void GameManager::HandleDilemmaChoice(DilemmaChoice* dilemmaChoice) {
    GameManager& manager = Checked("HandleDilemmaChoice");
    Dilemma* current = manager.CurrentDilemma;
    // With no dilemma current, the answer is ignored: nothing is sent, changed or saved. This
    // comes before the null check, so a null answer throws only while a dilemma is current.
    if (!current) return;
    if (!dilemmaChoice) throw engine::ArgumentError("GameManager.HandleDilemmaChoice needs the chosen answer, not null");
    const bool goodChoice = dilemmaChoice->IsGoodChoice();

    GameAnalytics::Send("dilemma_answered", {{"dilemma_question", current->DilemmaDescription},
                                       {"dilemma_answer", dilemmaChoice->ChoiceText},
                                       {"dilemma_answer_good_choice", goodChoice}});

    // erase returns how many entries it removed, so the win check below runs only when this answer
    // takes a dilemma off the must-happen list. Answering a recurring one again does not repeat
    // it.
    const bool wasMustHappen = std::erase(manager.DilemmasThatHasToHappen, current) > 0;
    // Set before CheckAndAddWinDilemmas counts the unshown dilemmas, so the one just answered is
    // not among them.
    current->HasBeenShown = true;
    manager.ChosenActions[current] = dilemmaChoice;
    // Runs ahead of the value changes below, so it judges the values as they stood before this
    // answer.
    if (wasMustHappen) manager.CheckAndAddWinDilemmas();

    if (Dilemma* triggered = dilemmaChoice->TriggersDilemma) {
        // This is how a dilemma that is not available from the start enters the pool. Clearing its
        // flag lets one that was already shown, and is not recurring, be offered again.
        manager.Pool("HandleDilemmaChoice").push_back(triggered);
        triggered->HasBeenShown = false;
    }

    // A copy: value listeners run inside the loop and must not disturb it.
    const std::vector<DilemmaChoice::AffectedValue> changes = dilemmaChoice->AffectedValues;
    for (const DilemmaChoice::AffectedValue& entry : changes) {
        UpdateGameValue(entry.Value, entry.ValueType);
        // A change of 0 is no unhappy decision, though it also keeps the answer from counting as a
        // good choice.
        if (entry.Value < 0) OnGameEvent.Invoke(UnhappyDecisionOf(entry.ValueType));
        // Read back after the update, so the test sees the value as stored. Reaching LossValue
        // exactly already loses.
        if (GetValue(entry.ValueType).CurrentValue() <= LossValue) {
            CanvasController::OpenOrShowMap("showing the game-over screen for " + engine::EnumName(entry.ValueType),
                                            [&entry] { CanvasController::ShowGameOver(entry.ValueType, false); });
        }
    }
    if (goodChoice) OnGameEvent.Invoke(GameEvent::GoodChoice);
    if (dilemmaChoice->StartMinigame != MiniGame::None) {
        // The hand-over below still runs: with no minigame running it goes on to the map.
        try {
            // StartMiniGame clears MiniGameRunning before its exception arrives here, which the
            // hand-over below relies on.
            manager.StartMiniGame(dilemmaChoice->StartMinigame);
        } catch (const std::exception& error) {
            engine::Log::Error("the answer \"" + dilemmaChoice->ChoiceText + "\" of " + DescribeContent(current) +
                               " cannot start its minigame (" + engine::DescribeException(error) +
                               "); the game goes on to the map");
        }
    }
    CanvasController::DilemmaChoice(dilemmaChoice);
    // An answer that ended the game (the game-over screen) leaves nothing to continue.
    if (GameStarted) {
        SavedGame::Save();
    } else {
        SavedGame::Remove();
    }
}

// Pairs a minigame's scene name with the name of the field that holds it, for error messages. The
// first pointer leads into this manager; both are null for Touching, which opens a screen, and for
// None.
std::pair<const std::string*, const char*> GameManager::MinigameScene(MiniGame type) const {
    switch (type) {
        case MiniGame::RunningGame: return {&MiniGameScene, "MiniGameScene"};
        case MiniGame::UterusGame: return {&UterusGameScene, "UterusGameScene"};
        case MiniGame::STIGame: return {&STIGameScene, "STIGameScene"};
        default: return {nullptr, nullptr};
    }
}

void GameManager::StartMiniGame(MiniGame startMinigame) {
    const auto [scene, field] = MinigameScene(startMinigame);
    // Touching is tested first because it has no scene either and would otherwise be refused as no
    // minigame. These checks come before MiniGameRunning is set, so a missing setting leaves the
    // flag alone.
    if (startMinigame == MiniGame::Touching) {
        if (!TouchingGameScreen) {
            throw engine::InvalidOperationError("GameManager.StartMiniGame(Touching): the GameManager on '" + Path() +
                                                "' has no TouchingGameScreen; set it to the touching quiz screen");
        }
    } else if (!scene) {
        throw engine::ArgumentError("GameManager.StartMiniGame needs a minigame to start, not " +
                                    engine::EnumName(startMinigame));
    } else if (scene->empty()) {
        throw engine::InvalidOperationError("GameManager.StartMiniGame(" + engine::EnumName(startMinigame) +
                                            "): the GameManager on '" + Path() + "' has no " + field +
                                            "; set it to the name of the minigame's scene");
    }

    // Set before the start, so code that runs while the scene or screen opens already sees a
    // running minigame. It stays true when this method returns normally.
    MiniGameRunning = true;
    try {
        switch (startMinigame) {
            case MiniGame::RunningGame:
                ApplicationController::StartGame(*scene);
                // Sent only after the start call has returned, so a failed start announces
                // nothing. The uterus and STI games send no event here.
                OnGameEvent.Invoke(GameEvent::RunningGameStart);
                break;
            case MiniGame::UterusGame:
            case MiniGame::STIGame: ApplicationController::StartGame(*scene); break;
            case MiniGame::Touching:
                TouchingGameScreen->Open();
                OnGameEvent.Invoke(GameEvent::TouchingQuizStarted);
                break;
            // Not reached: None has no scene and was refused above.
            case MiniGame::None: break;
        }
    } catch (...) {
        // A failed start must not leave the game marked as inside a minigame. The error is passed
        // on for the caller to report.
        MiniGameRunning = false;
        throw;
    }
}

Quiz* GameManager::GetQuiz(GameValueType gameValue) {
    (void)gameValue;  // one quiz serves every value; the quiz screen scores into the value it opens for
    GameManager& manager = Checked("GetQuiz");
    if (!manager.Database) {
        throw engine::InvalidOperationError("GameManager.GetQuiz: the GameManager on '" + manager.Path() +
                                            "' has no Database; set its Database field to the dilemma database asset");
    }
    if (manager.Database->AllQuizzes.empty()) {
        throw engine::IndexOutOfRangeError("GameManager.GetQuiz: the dilemma database '" + manager.Database->Name() +
                                           "' has no quiz; add one to its AllQuizzes");
    }
    // Only the first quiz in the list is handed out, so its position in AllQuizzes decides which
    // one is played.
    return manager.Database->AllQuizzes.front();
}

void GameManager::StartQuiz(Quiz* quiz, GameValueType gameValueType) { CanvasController::OpenQuiz(quiz, gameValueType); }

// Does nothing while a must-happen dilemma can still come up for this player. After that it adds
// the win dilemma of each value above the threshold and, if few unshown dilemmas remain, that of
// the highest value.
void GameManager::CheckAndAddWinDilemmas() {
    for (const Dilemma* dilemma : DilemmasThatHasToHappen) {
        // Entries meant only for the other sex do not hold up the ending, since this player can
        // never be offered them.
        if (dilemma && CheckDilemmaApplication(*dilemma)) return;
    }
    engine::Log::Info("all important dilemmas have happened");
    std::vector<Dilemma*>& pool = Pool("CheckAndAddWinDilemmas");
    auto winDilemmaOf = [this](GameValueType type) -> Dilemma* {
        for (const WinDilemma& entry : WinDilemmas) {
            if (entry.Value != type) continue;
            // The first entry for a value decides: if its dilemma is empty, the search ends with
            // the warning, even if a later entry for the same value has one.
            if (!entry.WinningDilemma) break;
            return entry.WinningDilemma;
        }
        engine::Log::Warning("The GameManager on '" + Path() + "' has no WinningDilemma for " + engine::EnumName(type) +
                             " in WinDilemmas; no win dilemma is added for it");
        return nullptr;
    };

    for (GameValueType type : VALUE_ORDER) {
        if (GetValue(type).CurrentValue() <= WIN_DILEMMA_THRESHOLD) continue;
        engine::Log::Info("Adding win dilemma for " + engine::EnumName(type));
        if (Dilemma* win = winDilemmaOf(type)) pool.push_back(win);
    }

    // Counted after the additions above, so unshown win dilemmas are included. With 4 unshown the
    // method ends here; with 3 it goes on to the highest value. The count takes no account of sex
    // or place.
    const auto unshown = std::count_if(pool.begin(), pool.end(), [](const Dilemma* d) { return d && !d->HasBeenShown; });
    if (unshown > static_cast<long>(OFFERED_DILEMMAS)) return;

    GameValueType highest = VALUE_ORDER[0];
    for (GameValueType type : VALUE_ORDER) {
        // The strict comparison keeps the earlier value of VALUE_ORDER on a tie.
        if (GetValue(type).CurrentValue() > GetValue(highest).CurrentValue()) highest = type;
    }
    engine::Log::Info("Adding win dilemma for highest value : " + engine::EnumName(highest));
    // Added whatever the value's level, so a player with no value above 80 can still get a win
    // dilemma.
    if (Dilemma* win = winDilemmaOf(highest)) pool.push_back(win);
}

}  // namespace Crossway
