/*
 * Writes the running game to one file and brings it back. Save captures the live state and writes
 * it. Continue reads the file, checks its names against the pack, parks the state in pending_ and
 * starts loading the chapter; ApplyPending then takes the parked state and Apply puts it into the
 * loaded scene. Content is stored by asset name and outfits and guides by list index, so both are
 * checked again before use. A file that cannot be continued is renamed, and the problem is logged.
 */
#include "game/core/SavedGame.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <vector>

#include <fcntl.h>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/JsonLimits.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PosixFile.h"
#include "game/character/MainCharacterController.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/core/LearningFlow.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/core/TutorialMessage.h"
#include "game/guide/GuidingCharacter.h"
#include "game/guide/UIInfoWindow.h"
#include "game/research/AtomicFile.h"
#include "game/research/CatelogQuestionnaireSet.h"
#include "game/research/UIQuestionnaireRandomized.h"
#include "game/screens/MapUI.h"
#include "game/screens/UITopBar.h"
#include "game/speech/AudioController.h"

namespace Crossway {

// Bridges the chapter load: filled by Continue, emptied by ApplyPending or by a load that throws.
std::optional<SavedGameState> SavedGame::pending_;

namespace {

namespace fs = std::filesystem;

constexpr const char* DAMAGED_SUFFIX = ".damaged";
// Preference keys that Capture copies into the saved game and Apply writes back, so the continued
// game keeps its session.
constexpr const char* SESSION_KEYS[] = {"userId", "sessionId", "timeStarted"};
// The order decides which slot of the saved values belongs to which value: slot 0 is Friends, 1
// Family, 2 Education. Capture and Apply both go by it, so a new order would swap the values of
// games already saved.
constexpr GameValueType VALUES[] = {GameValueType::Friends, GameValueType::Family, GameValueType::Education};

// Position of the entry in the list, or -1 when it is null or not listed; the third entry gives 2.
// Pick reads the -1 back as "keep the selection".
template <class T>
int IndexOf(const std::vector<T*>& list, const T* entry) {
    const auto found = std::find(list.begin(), list.end(), entry);
    return entry && found != list.end() ? static_cast<int>(found - list.begin()) : -1;
}

// Null becomes the empty name, which Apply takes as no learning flow or no sprite.
std::string NameOf(const engine::Asset* asset) { return asset ? asset->Name() : std::string(); }

// The content asset of that name and type in the pack that plays, or ArgumentError saying what the
// saved game names that the pack does not have.
template <class T>
T& Named(const std::string& name, const char* what) {
    const engine::ContentPack* pack = engine::SceneManager::Instance().Pack();
    engine::Asset* found = pack ? pack->Assets().Find(name) : nullptr;
    // A cast of null is null, so the one test below covers no pack, no asset of that name and an
    // asset of another type.
    auto* typed = dynamic_cast<T*>(found);
    if (!typed) {
        throw engine::ArgumentError("the saved game names the " + std::string(what) + " \"" + name +
                                    "\", which the content pack does not have (the content has changed since)");
    }
    return *typed;
}

// Keeps the order and length of the names; the first name that is not found throws and nothing is
// returned.
template <class T>
std::vector<T*> AllNamed(const std::vector<std::string>& names, const char* what) {
    std::vector<T*> found;
    for (const std::string& name : names) found.push_back(&Named<T>(name, what));
    return found;
}

UI::MapUI* Map() {
    CanvasController* canvas = CanvasController::Instance.Get();
    return canvas ? canvas->MapUI.Get() : nullptr;
}

// Looks through the active scene before the persistent one and returns the first match, or null
// when neither has the component.
template <class T>
T* FindInWorld(engine::World& world) {
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (engine::SceneObject* root : scene->Roots()) {
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        }
    }
    return nullptr;
}

// One outfit index: -1 keeps the selection, anything else must be in the list.
template <class T>
T* Pick(const std::vector<T*>& list, int index, const char* field) {
    if (index == -1) return nullptr;
    // The negative test must come before the cast, which would turn a negative index into a huge
    // one. A list of 4 accepts 0 to 3.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        throw engine::ArgumentError("the saved game's character has " + std::string(field) + " " + std::to_string(index) +
                                    ", but the chapter's character controller has " + std::to_string(list.size()));
    }
    return list[static_cast<size_t>(index)];
}

}  // namespace

fs::path SavedGame::FilePath() { return engine::Platform::Current().AppDataPath() / FILE_NAME; }

// Has three outcomes: a state, a problem, or neither when there is no file. Callers tell "nothing
// saved" from "damaged" by the problem text.
SavedGame::ReadResult SavedGame::Read(const fs::path& file) {
    ReadResult result;
    engine::PosixFile in = engine::PosixFile::Open(file, O_RDONLY);
    if (!in.IsOpen()) {
        // A file or folder that does not exist just means no saved game, so no problem is set and
        // ReadForContinue moves nothing aside.
        if (in.Error() != ENOENT && in.Error() != ENOTDIR) result.problem = "it cannot be opened: " + in.ErrorText();
        return result;
    }
    // Checked before ReadAll, so an oversized file is refused without being loaded into memory.
    if (const std::optional<std::string> large = engine::JsonLimits::TooLarge(file)) {
        result.problem = "it " + *large;
        return result;
    }
    std::string text;
    if (!in.ReadAll(text)) {
        result.problem = "it cannot be read: " + in.ErrorText();
        return result;
    }
    try {
        result.state = SavedGameState::FromJson(text);
    } catch (const engine::Error& error) {
        result.problem = error.what();
    }
    return result;
}

// Reads the file and checks that the pack still has the names the game cannot do without. A file
// with a problem is moved aside here, so the caller just sees a result without a state.
SavedGame::ReadResult SavedGame::ReadForContinue() {
    const fs::path file = FilePath();
    ReadResult result = Read(file);
    if (result.state) {
        // The names are checked now, so a game the pack cannot continue is never half restored.
        try {
            const SavedGameState& state = *result.state;
            if (state.chapter.empty()) throw engine::ArgumentError("the saved game names no chapter");
            const engine::ContentPack* pack = engine::SceneManager::Instance().Pack();
            // Without a pack this test is skipped, but any name looked up below still throws.
            if (pack && !pack->FindScene(state.chapter)) {
                throw engine::ArgumentError("the saved game's chapter \"" + state.chapter + "\" is not a scene of the pack");
            }
            // The lookups are made for their errors alone and the results dropped; Apply looks the
            // names up again once the chapter is there.
            AllNamed<Dilemma>(state.pool, "dilemma");
            AllNamed<Dilemma>(state.shown, "dilemma");
            AllNamed<Dilemma>(state.mustHappen, "dilemma");
            for (const SavedGameState::Offer& offer : state.offers) Named<Dilemma>(offer.dilemma, "dilemma");
            AllNamed<QuestionnaireRequirement>(state.requirementsCompleted, "requirement");
            AllNamed<TutorialMessage>(state.tutorialsLeft, "tutorial message");
            AllNamed<TutorialMessage>(state.infoTutorialsShown, "tutorial message");
            if (!state.learningFlow.empty()) Named<LearningFlow>(state.learningFlow, "learning flow");
        } catch (const engine::Error& error) {
            // The state was parsed, but callers test for its presence, so it has to go for the
            // game to count as not continuable.
            result.state.reset();
            result.problem = error.what();
        }
    }
    if (!result.problem.empty()) MoveAside(file, result.problem);
    return result;
}

// Gets the file out of the way of the next save and logs why. The suffix goes after the whole
// name, so "a.json" would become "a.json.damaged"; an earlier file of that name is replaced. The
// rename reports through the error code instead of throwing, and the log message says which of the
// two happened.
void SavedGame::MoveAside(const fs::path& file, const std::string& problem) {
    fs::path aside = file;
    aside += DAMAGED_SUFFIX;
    std::error_code error;
    fs::rename(file, aside, error);
    engine::Log::Error("The saved game " + file.string() + " cannot be continued (" + problem + "); a new game starts. " +
                       (error ? "It could not be moved aside (" + error.message() + ") and the next save replaces it."
                              : "The file is kept as " + aside.string() + " so it can be looked at."));
}

// Returns the failure as text, or nothing when the file was written; Save relies on that.
std::optional<std::string> SavedGame::Write(const fs::path& file, const SavedGameState& state) {
    return Pellaro::SQLite::AtomicFile::Write(file, state.ToJson());
}

// Builds the state from the live objects without changing them. Only the GameManager is required;
// the character controller, database, map, questionnaire and guide are each skipped when absent,
// which leaves their part of the state at its defaults.
SavedGameState SavedGame::Capture() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) throw engine::InvalidOperationError("a game can only be saved while a GameManager runs");
    SavedGameState state;
    state.chapter = ApplicationController::mainSceneName;

    SavedGameState::Character& character = state.character;
    character.sex = MainCharacterController::Gender;
    character.name = MainCharacterController::CharacterName;
    if (const MainCharacterController* controller = MainCharacterController::Instance.Get()) {
        // Outfits are saved as positions in the controller's lists, so reordering those lists in
        // the content changes what an older saved game wears.
        character.boyHead = IndexOf(controller->BoyHeads, MainCharacterController::CurrentBoyHead());
        character.boyUpperbody = IndexOf(controller->BoyUpperbodies, MainCharacterController::CurrentBoyUpperbody());
        character.boyLowerbody = IndexOf(controller->BoyLowerbodies, MainCharacterController::CurrentBoyLowerbody());
        character.girlHead = IndexOf(controller->GirlHeads, MainCharacterController::CurrentGirlHead());
        character.girlUpperbody = IndexOf(controller->GirlUpperbodies, MainCharacterController::CurrentGirlUpperbody());
        character.girlLowerbody = IndexOf(controller->GirlLowerbodies, MainCharacterController::CurrentGirlLowerBody());
    }
    character.uniqueEnabled = MainCharacterController::UniqueEnabled();
    character.sprite = NameOf(MainCharacterController::CharacterSprite);

    const GameManager::GuidingCharacterImage& chosen = GameManager::GuidingCharacterChosen;
    for (size_t i = 0; i < manager->GuidingCharacterImages.size(); ++i) {
        const GameManager::GuidingCharacterImage& image = manager->GuidingCharacterImages[i];
        // The chosen guide is held apart from the list, so it is matched by its contents, all
        // three fields; the first match wins. Without a match the guide index keeps its default.
        if (image.GuidingCharacter == chosen.GuidingCharacter && image.Sprite == chosen.Sprite && image.name == chosen.name) {
            state.guide = static_cast<int>(i);
            break;
        }
    }
    for (size_t i = 0; i < 3; ++i) state.values[i] = GameManager::GetValue(VALUES[i]).CurrentValue();

    // A set, because several dilemmas and the questionnaire set can name the same requirement,
    // which should be saved once.
    std::set<const QuestionnaireRequirement*> requirements;
    if (manager->Database && manager->Database->DilemmaPool) {
        for (const Dilemma* dilemma : *manager->Database->DilemmaPool) {
            if (!dilemma) continue;
            state.pool.push_back(dilemma->Name());
            // Shown dilemmas are saved as well as the pool, so each name here is also in the pool
            // list.
            if (dilemma->HasBeenShown) state.shown.push_back(dilemma->Name());
            if (dilemma->completesRequirement) requirements.insert(dilemma->completesRequirement);
        }
    }
    for (const Dilemma* dilemma : manager->DilemmasThatHasToHappen) {
        if (dilemma) state.mustHappen.push_back(dilemma->Name());
    }

    if (const UI::MapUI* map = Map()) {
        state.learningFlow = NameOf(map->OfferedFlow());
        state.location = map->CurrentLocation();
        // Single offers are saved only when no learning flow is offered; Apply follows the same
        // split and opens the map with the flow instead.
        if (!map->OfferedFlow()) {
            for (const auto& [location, content] : map->Offers()) {
                // Offers that are not dilemmas fail the cast and are left out.
                if (const Dilemma* dilemma = dynamic_cast<const Dilemma*>(content)) state.offers.push_back({location, dilemma->Name()});
            }
        }
        state.mapDragged = map->firstDrag;
    }

    if (const UIQuestionnaireRandomized* questionnaire = UIQuestionnaireRandomized::Instance.Get()) {
        for (const QuestionSet& question : questionnaire->SelectedQuestionSet()) {
            state.questionnaire.questions.push_back(question.identifier);
        }
        state.questionnaire.preAnswered = questionnaire->preAnswered;
        for (const QuestionDAO* record : questionnaire->QuestionData()) state.questionnaire.records.push_back(*record);
        if (const CatelogQuestionnaireSet* set = questionnaire->QuestionnaireSet()) {
            requirements.insert(set->requirements.begin(), set->requirements.end());
        }
    }
    for (const QuestionnaireRequirement* requirement : requirements) {
        // Entries from the questionnaire set may be null, hence the test. Requirements not yet
        // completed are not written.
        if (requirement && requirement->hasBeenCompleted) state.requirementsCompleted.push_back(requirement->Name());
    }
    // The set is ordered by address, which varies from run to run; sorting by name gives the same
    // game the same list each time.
    std::sort(state.requirementsCompleted.begin(), state.requirementsCompleted.end());

    if (const GuidingCharacter* guide = GuidingCharacter::Instance.Get()) {
        // These are the messages still in the guide's list, not the ones already seen; Apply
        // removes whatever is not named here.
        for (const TutorialMessage* message : guide->TutorialMessages) {
            if (message) state.tutorialsLeft.push_back(message->Name());
        }
    }

    for (const TutorialMessage* message : UIInfoWindow::PreviousTutorials()) {
        if (message) state.infoTutorialsShown.push_back(message->Name());
    }

    const engine::KeyValueStore& prefs = engine::Platform::Current().Prefs();
    for (const char* key : SESSION_KEYS) {
        // A key that is not set is left out instead of saved as empty, so Apply will not create
        // it.
        if (prefs.HasKey(key)) state.session[key] = prefs.GetString(key);
    }
    return state;
}

// Does nothing before the game has started, without a GameManager, or once the questionnaire has
// been submitted. Failures are logged and not passed on, so callers cannot tell whether the file
// was written.
void SavedGame::Save() {
    if (!GameManager::GameStarted || !GameManager::Instance) return;
    if (const UIQuestionnaireRandomized* questionnaire = UIQuestionnaireRandomized::Instance.Get();
        questionnaire && questionnaire->submitted) {
        return;
    }
    try {
        // Capture runs inside the try as well, so an error while collecting the state is handled
        // like one while writing it.
        if (const std::optional<std::string> failure = Write(FilePath(), Capture())) {
            engine::Log::Error("the game could not be saved (" + *failure + "); it goes on, and the next answer tries again");
        }
    } catch (const std::exception& error) {
        engine::Log::Error("the game could not be saved (" + engine::DescribeException(error) +
                           "); it goes on, and the next answer tries again");
    }
}

void SavedGame::Remove() {
    // The file's path comes from the current platform, so there is nothing to look up without one.
    if (!engine::Platform::HasCurrent()) return;
    std::error_code error;
    const fs::path file = FilePath();
    // Removing a file that does not exist returns false without an error, so that case stays
    // silent and only a real failure is logged.
    if (!fs::remove(file, error) && error) {
        engine::Log::Error("the saved game " + file.string() + " could not be removed: " + error.message());
    }
}

// True means the chapter load has been started or is already under way, not that the game is
// restored: that happens in ApplyPending. False means there was no game to continue.
bool SavedGame::Continue() {
    if (pending_) return true;  // a second press while the chapter loads
    ReadResult read = ReadForContinue();
    if (!read.state) return false;
    // The chapter is copied before the state is moved away in the next step, and set before the
    // load that follows.
    ApplicationController::mainSceneName = read.state->chapter;
    // Parked before the load starts, so the state is already there whenever the chapter asks for
    // it.
    pending_ = std::move(read.state);
    try {
        ApplicationController::LoadMainScene();
    } catch (...) {
        // A state left here would make the next press return true at the top without loading
        // anything.
        pending_.reset();
        throw;
    }
    return true;
}

// Does nothing unless Continue has parked a state, so a chapter started as a new game is left
// alone.
void SavedGame::ApplyPending() {
    if (!pending_) return;
    const SavedGameState state = std::move(*pending_);
    // Cleared before Apply runs, so a state is tried once: if Apply throws, the next chapter load
    // does not meet it again.
    pending_.reset();
    try {
        Apply(state);
    } catch (const std::exception& error) {
        MoveAside(FilePath(), engine::DescribeException(error));
    }
}

// Works in two halves: first the lookups and range checks, which throw, then the changes to the
// game. A new check belongs in the first half, or a failure would leave the game half restored.
void SavedGame::Apply(const SavedGameState& state) {
    // Everything is looked up first: a state that does not fit changes nothing.
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) throw engine::ArgumentError("the chapter has no GameManager to continue the game in");
    if (!manager->Database) throw engine::ArgumentError("the chapter's GameManager has no Database");
    const std::vector<Dilemma*> pool = AllNamed<Dilemma>(state.pool, "dilemma");
    const std::vector<Dilemma*> shown = AllNamed<Dilemma>(state.shown, "dilemma");
    const std::vector<Dilemma*> mustHappen = AllNamed<Dilemma>(state.mustHappen, "dilemma");
    const std::vector<QuestionnaireRequirement*> completed =
        AllNamed<QuestionnaireRequirement>(state.requirementsCompleted, "requirement");
    const std::vector<TutorialMessage*> tutorialsLeft = AllNamed<TutorialMessage>(state.tutorialsLeft, "tutorial message");
    std::vector<TutorialMessage*> infoTutorialsShown = AllNamed<TutorialMessage>(state.infoTutorialsShown, "tutorial message");
    LearningFlow* flow = state.learningFlow.empty() ? nullptr : &Named<LearningFlow>(state.learningFlow, "learning flow");
    // Kept only when every dilemma can still be offered where it was; when one has moved to another
    // place or was seen, the whole offer is drawn afresh.
    std::vector<std::pair<LocationType, IOpenableContent*>> offers;
    for (const SavedGameState::Offer& offer : state.offers) {
        Dilemma& dilemma = Named<Dilemma>(offer.dilemma, "dilemma");
        const bool seen = std::find(shown.begin(), shown.end(), &dilemma) != shown.end();
        if (dilemma.Location == offer.location && !seen) offers.emplace_back(offer.location, &dilemma);
    }
    // All or nothing: with three saved offers of which one dilemma has moved, two are collected, 2
    // differs from 3, and the list is emptied.
    if (offers.size() != state.offers.size()) offers.clear();

    MainCharacterController* controller = MainCharacterController::Instance.Get();
    if (!controller) throw engine::ArgumentError("the chapter has no MainCharacterController for the saved character");
    const SavedGameState::Character& character = state.character;
    // Null from Pick means no saved choice; the setters further down are skipped for it.
    engine::Sprite* const boyHead = Pick(controller->BoyHeads, character.boyHead, "boy head");
    SpriteSet* const boyUpper = Pick(controller->BoyUpperbodies, character.boyUpperbody, "boy upper body");
    SpriteSet* const boyLower = Pick(controller->BoyLowerbodies, character.boyLowerbody, "boy lower body");
    engine::Sprite* const girlHead = Pick(controller->GirlHeads, character.girlHead, "girl head");
    SpriteSet* const girlUpper = Pick(controller->GirlUpperbodies, character.girlUpperbody, "girl upper body");
    SpriteSet* const girlLower = Pick(controller->GirlLowerbodies, character.girlLowerbody, "girl lower body");
    // Unlike the other names, a sprite the pack does not have is no error: it stays null and the
    // game continues.
    engine::Sprite* sprite = nullptr;
    if (!character.sprite.empty()) {
        const engine::ContentPack* pack = engine::SceneManager::Instance().Pack();
        sprite = pack ? dynamic_cast<engine::Sprite*>(pack->Assets().Find(character.sprite)) : nullptr;
    }
    const std::vector<GameManager::GuidingCharacterImage>& guides = manager->GuidingCharacterImages;
    // -1 stands for no guide, so two guides allow -1, 0 and 1. The size is cast to int because
    // comparing -1 with an unsigned size would make it the larger one.
    if (state.guide < -1 || state.guide >= static_cast<int>(guides.size())) {
        throw engine::ArgumentError("the saved game's guide is " + std::to_string(state.guide) +
                                    ", but the chapter's GameManager has " + std::to_string(guides.size()) + " guides");
    }
    UI::MapUI* map = Map();
    if (!map) throw engine::ArgumentError("the chapter has no map (a CanvasController with its MapUI) to continue on");
    UIQuestionnaireRandomized* questionnaire = UIQuestionnaireRandomized::Instance.Get();
    if (questionnaire) {
        // The first change to a live object; the lookups and range checks that can refuse the
        // state are all above.
        questionnaire->Restore(state.questionnaire.questions, state.questionnaire.preAnswered, state.questionnaire.records);
    }

    engine::KeyValueStore& prefs = engine::Platform::Current().Prefs();
    // Writes just the keys that were saved; other preferences stay as they are.
    for (const auto& [key, value] : state.session) prefs.SetString(key, value);

    MainCharacterController::Gender = character.sex;
    MainCharacterController::CharacterName = character.name;
    MainCharacterController::CharacterSprite = sprite;
    if (boyHead) MainCharacterController::SetCurrentBoyHead(boyHead);
    if (boyUpper) MainCharacterController::SetCurrentBoyUpperbody(boyUpper);
    if (boyLower) MainCharacterController::SetCurrentBoyLowerbody(boyLower);
    if (girlHead) MainCharacterController::SetCurrentGirlHead(girlHead);
    if (girlUpper) MainCharacterController::SetCurrentGirlUpperbody(girlUpper);
    if (girlLower) MainCharacterController::SetCurrentGirlLowerBody(girlLower);
    MainCharacterController::SetUniqueEnabled(character.uniqueEnabled);

    // Without a saved guide the choice is reset to an empty image, so one made earlier in the same
    // run does not carry over.
    GameManager::GuidingCharacterChosen = state.guide >= 0 ? guides[static_cast<size_t>(state.guide)]
                                                           : GameManager::GuidingCharacterImage{};
    if (GuidingCharacter* guide = GuidingCharacter::Instance.Get()) {
        // Filters the guide's own list, which keeps its order; a saved message the guide does not
        // have is not added.
        std::erase_if(guide->TutorialMessages, [&](TutorialMessage* message) {
            return std::find(tutorialsLeft.begin(), tutorialsLeft.end(), message) == tutorialsLeft.end();
        });
    }

    UIInfoWindow::RestorePreviousTutorials(std::move(infoTutorialsShown));

    // Values and guide are set before the top bar is told to show them below.
    for (size_t i = 0; i < 3; ++i) GameManager::GetValue(VALUES[i]).Restore(state.values[i]);
    if (UITopBar* topBar = FindInWorld<UITopBar>(manager->Owner().GetWorld())) {
        topBar->ShowCurrentValues();
        topBar->OnGameEvent(GameEvent::SelectGuardian);  // the chosen guide's picture, without the guide's greeting
    }

    // The pool is the database's own list (see DilemmaDatabase).
    manager->Database->AllDilemmas = pool;
    // Points at the list inside the database, not at a copy, so changes made through the pool
    // pointer change AllDilemmas itself.
    manager->Database->DilemmaPool = &manager->Database->AllDilemmas;
    // The flags sit on the content assets, which may still carry marks from a game played earlier
    // in the run. The whole pool is cleared first and the saved ones marked after; the other way
    // round would wipe them.
    for (Dilemma* dilemma : pool) dilemma->HasBeenShown = false;
    for (Dilemma* dilemma : shown) dilemma->HasBeenShown = true;
    manager->DilemmasThatHasToHappen = mustHappen;
    for (QuestionnaireRequirement* requirement : completed) requirement->hasBeenCompleted = true;

    // Position, offers and the drag flag are set before OpenMap is called at the end.
    map->PlaceAt(state.location);
    if (!flow) map->RestoreOffers(std::move(offers));
    // An answered pre questionnaire counts as a first drag too: not dragged but answered still
    // gives true.
    map->firstDrag = state.mapDragged || state.questionnaire.preAnswered;

    engine::Log::Info("Continuing the saved game of " + character.name + " in " + state.chapter + ": Friends " +
                      std::to_string(state.values[0]) + ", Family " + std::to_string(state.values[1]) +
                      ", Education " + std::to_string(state.values[2]) + ", at " + engine::EnumName(state.location) +
                      ", " + std::to_string(shown.size()) + " dilemmas seen, session " +
                      prefs.GetString("sessionId"));

    // Switched on after the state is in place, since Save does nothing while it is off.
    GameManager::GameStarted = true;
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Map);
    // The two calls take different arguments: a learning flow here, a yes or no below that is true
    // when the pre questionnaire is still unanswered.
    if (flow) {
        CanvasController::OpenMap(flow);
    } else {
        // Without the pre questionnaire answered the map opens as a new game's does and asks it.
        CanvasController::OpenMap(!state.questionnaire.preAnswered);
    }
}

}  // namespace Crossway
