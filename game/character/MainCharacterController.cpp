/*
 * Holds the player's character as static state: the selected head and body sets for each sex, the
 * torso flag and the events that announce changes. The first controller to awake becomes Instance,
 * is kept across scene loads and selects the first entry of each list. The Next methods step a
 * selection onward and hand it to a setter, which stores the value and then raises its event.
 * Puppets listen to those events, and one that starts late reads the stored values instead.
 */
#include "game/character/MainCharacterController.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"

// These statics outlive scenes and the controller itself; ResetStatics puts them back to their
// starting values.
engine::Ref<MainCharacterController> MainCharacterController::Instance;
std::string MainCharacterController::CharacterName;
Sex MainCharacterController::Gender = Sex::Male;
engine::Sprite* MainCharacterController::CharacterSprite = nullptr;
std::map<Crossway::GameValueType, Crossway::GameValue*> MainCharacterController::GameValues;
const std::string MainCharacterController::MainCharacterEscapeWord = "&ch";

engine::Event<BodyLocation, bool> MainCharacterController::OnUniqueUpdate;
// One event per sex carries both upper and lower sets, so a listener has to go by the locations
// inside the set.
engine::Event<SpriteSet*> MainCharacterController::OnGirlBodyUpdate;
engine::Event<SpriteSet*> MainCharacterController::OnBoyBodyUpdate;
engine::Event<engine::Sprite*> MainCharacterController::OnGirlHeadUpdate;
engine::Event<engine::Sprite*> MainCharacterController::OnBoyHeadUpdate;
engine::Event<engine::Sprite*> MainCharacterController::OnGirlUnique;

// Null means nothing is selected yet, and a starting puppet skips it.
engine::Sprite* MainCharacterController::currentGirlHead = nullptr;
engine::Sprite* MainCharacterController::currentBoyHead = nullptr;
SpriteSet* MainCharacterController::currentGirlUpperbody = nullptr;
SpriteSet* MainCharacterController::currentBoyUpperbody = nullptr;
SpriteSet* MainCharacterController::currentGirlLowerBody = nullptr;
SpriteSet* MainCharacterController::currentBoyLowerbody = nullptr;
bool MainCharacterController::uniqueEnabled = false;

namespace {

// The position after the current entry, wrapping to 0; a current entry that is not in the list
// counts as standing before the first one.
template <class T>
size_t NextIndex(const T* current, const std::vector<T*>& list, int& currentIndex) {
    // In a list of three, a current entry at 2 gives 3, which wraps to 0; one that is not found
    // gives -1 and so also 0. The search stops at the first match, so the entries must be
    // distinct: in A, B, A, C the step after the second A is B again, and C is not reached. The
    // caller also gets the current index, which GetNextSpriteInSet needs.
    auto found = std::find(list.begin(), list.end(), current);
    currentIndex = found == list.end() ? -1 : static_cast<int>(found - list.begin());
    const size_t next = static_cast<size_t>(currentIndex + 1);
    return next >= list.size() ? 0 : next;
}

}  // namespace

// Assigns the fields directly instead of using the setters, so the clearing raises no event. A
// puppet still alive hears no more changes, because it subscribes just once, in its Start.
// GameValues drops its pointers without deleting what they point to.
void MainCharacterController::ResetStatics() {
    Instance = nullptr;
    CharacterName.clear();
    Gender = Sex::Male;
    CharacterSprite = nullptr;
    GameValues.clear();
    OnUniqueUpdate.RemoveAllListeners();
    OnGirlBodyUpdate.RemoveAllListeners();
    OnBoyBodyUpdate.RemoveAllListeners();
    OnGirlHeadUpdate.RemoveAllListeners();
    OnBoyHeadUpdate.RemoveAllListeners();
    OnGirlUnique.RemoveAllListeners();
    currentGirlHead = nullptr;
    currentBoyHead = nullptr;
    currentGirlUpperbody = nullptr;
    currentBoyUpperbody = nullptr;
    currentGirlLowerBody = nullptr;
    currentBoyLowerbody = nullptr;
    uniqueEnabled = false;
}

engine::Sprite* MainCharacterController::CurrentBoyHead() { return currentBoyHead; }
void MainCharacterController::SetCurrentBoyHead(engine::Sprite* sprite) {
    // Stored before the event, so a listener that asks for the current head gets the new one. The
    // other setters keep this order, and setting the same value again still raises the event.
    currentBoyHead = sprite;
    OnBoyHeadUpdate.Invoke(sprite);
}
engine::Sprite* MainCharacterController::CurrentGirlHead() { return currentGirlHead; }
void MainCharacterController::SetCurrentGirlHead(engine::Sprite* sprite) {
    currentGirlHead = sprite;
    OnGirlHeadUpdate.Invoke(sprite);
}
SpriteSet* MainCharacterController::CurrentGirlUpperbody() { return currentGirlUpperbody; }
void MainCharacterController::SetCurrentGirlUpperbody(SpriteSet* set) {
    currentGirlUpperbody = set;
    OnGirlBodyUpdate.Invoke(set);
}
SpriteSet* MainCharacterController::CurrentBoyUpperbody() { return currentBoyUpperbody; }
void MainCharacterController::SetCurrentBoyUpperbody(SpriteSet* set) {
    currentBoyUpperbody = set;
    OnBoyBodyUpdate.Invoke(set);
}
SpriteSet* MainCharacterController::CurrentGirlLowerBody() { return currentGirlLowerBody; }
void MainCharacterController::SetCurrentGirlLowerBody(SpriteSet* set) {
    currentGirlLowerBody = set;
    OnGirlBodyUpdate.Invoke(set);
}
SpriteSet* MainCharacterController::CurrentBoyLowerbody() { return currentBoyLowerbody; }
void MainCharacterController::SetCurrentBoyLowerbody(SpriteSet* set) {
    currentBoyLowerbody = set;
    OnBoyBodyUpdate.Invoke(set);
}
bool MainCharacterController::UniqueEnabled() { return uniqueEnabled; }

// Sets the flag outright, while GetNextSpriteInSet works it out from the step being made; both
// announce the torso.
void MainCharacterController::SetUniqueEnabled(bool enabled) {
    uniqueEnabled = enabled;
    OnUniqueUpdate.Invoke(BodyLocation::Torso, enabled);
}

// Gender is Male until it is set, as the creation screen does on confirming.
const engine::TemplateRef& MainCharacterController::GetCharacterAnimationTemplate() {
    return GetCharacterAnimationTemplate(Gender);
}

// The result refers to a field of the controller, so it is valid only while that controller lives.
const engine::TemplateRef& MainCharacterController::GetCharacterAnimationTemplate(Sex gender) {
    MainCharacterController* controller = Instance.Get();
    if (!controller) {
        throw engine::InvalidOperationError(
            "No MainCharacterController has started, so there is no puppet template to place; put one in the first "
            "scene");
    }
    return gender == Sex::Female ? controller->GirlCharacterTemplate : controller->BoyCharacterTemplate;
}

void MainCharacterController::Awake() {
    // A further controller removes its whole object before it touches the selections, so loading a
    // scene that has one does not put the player's choices back to the first entries.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    Instance = this;
    // The lists and templates belong to this object, so it has to stay for the Next methods and
    // template lookups to work in later scenes.
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());

    // An empty list leaves its selection as it was; the warning tells the author which one.
    auto first = [this](const auto& list, const char* field, auto set) {
        if (list.empty()) {
            engine::Log::Warning("MainCharacterController on '" + Path() + "': " + field +
                                 " is empty; add at least one entry so the puppets have something to show");
            return;
        }
        set(list.front());
    };
    // Going through the setters dresses puppets that are already listening.
    first(BoyHeads, "BoyHeads", SetCurrentBoyHead);
    first(BoyLowerbodies, "BoyLowerbodies", SetCurrentBoyLowerbody);
    first(BoyUpperbodies, "BoyUpperbodies", SetCurrentBoyUpperbody);
    first(GirlHeads, "GirlHeads", SetCurrentGirlHead);
    first(GirlLowerbodies, "GirlLowerbodies", SetCurrentGirlLowerBody);
    first(GirlUpperbodies, "GirlUpperbodies", SetCurrentGirlUpperbody);
}

// Only picks the entry; the caller stores it through a setter. A null or unknown sprite gives the
// first entry.
engine::Sprite* MainCharacterController::GetNextSprite(engine::Sprite* sprite, const std::vector<engine::Sprite*>& sprites) {
    if (sprites.empty()) throw engine::ArgumentError("GetNextSprite needs a list with at least one picture");
    int current = -1;
    return sprites[NextIndex(sprite, sprites, current)];
}

// Unlike GetNextSprite this can also change shared state: stepping on from the girl's current
// lower set updates the torso flag.
SpriteSet* MainCharacterController::GetNextSpriteInSet(SpriteSet* spriteSetInstance, const std::vector<SpriteSet*>& spriteSets) {
    if (spriteSets.empty()) throw engine::ArgumentError("GetNextSpriteInSet needs a list with at least one SpriteSet");
    int current = -1;
    const size_t next = NextIndex(spriteSetInstance, spriteSets, current);
    // The girl's unique torso part belongs to her second lower-body set: it shows when the set
    // being left is the first one.
    if (spriteSetInstance && spriteSetInstance == currentGirlLowerBody) {
        // With sets A, B and C, leaving A (index 0) turns the part on as B is chosen, while
        // leaving B (1) or C (2) turns it off.
        uniqueEnabled = current == 0;
        // Raised before the caller stores the new set, so listeners get the torso change first,
        // and CurrentGirlLowerBody still returns the set being left.
        OnUniqueUpdate.Invoke(BodyLocation::Torso, uniqueEnabled);
    }
    return spriteSets[next];
}

namespace {
// Makes an empty list fail with the field and the action in the message; the error from the
// GetNext methods cannot say which list was empty.
void RequireEntries(const MainCharacterController& controller, bool empty, const char* field, const char* operation) {
    if (empty) {
        throw engine::InvalidOperationError("MainCharacterController on '" + controller.Path() + "': " + field +
                                            " is empty, so " + operation + " has nothing to choose; add entries to it");
    }
}
}  // namespace

// The Next methods share this pattern: check the list, take the entry after the current one and
// store it through the setter, which updates the puppets. With a single entry the same one is
// selected again and its event is still raised.
void MainCharacterController::NextBoyHead() {
    RequireEntries(*this, BoyHeads.empty(), "BoyHeads", "NextBoyHead");
    SetCurrentBoyHead(GetNextSprite(CurrentBoyHead(), BoyHeads));
}
void MainCharacterController::NextGirlHead() {
    RequireEntries(*this, GirlHeads.empty(), "GirlHeads", "NextGirlHead");
    SetCurrentGirlHead(GetNextSprite(CurrentGirlHead(), GirlHeads));
}
void MainCharacterController::NextBoyUpperBody() {
    RequireEntries(*this, BoyUpperbodies.empty(), "BoyUpperbodies", "NextBoyUpperBody");
    SetCurrentBoyUpperbody(GetNextSpriteInSet(CurrentBoyUpperbody(), BoyUpperbodies));
}
void MainCharacterController::NextBoyLowerBody() {
    RequireEntries(*this, BoyLowerbodies.empty(), "BoyLowerbodies", "NextBoyLowerBody");
    SetCurrentBoyLowerbody(GetNextSpriteInSet(CurrentBoyLowerbody(), BoyLowerbodies));
}
void MainCharacterController::NextGirlUpperBody() {
    RequireEntries(*this, GirlUpperbodies.empty(), "GirlUpperbodies", "NextGirlUpperBody");
    SetCurrentGirlUpperbody(GetNextSpriteInSet(CurrentGirlUpperbody(), GirlUpperbodies));
}
// Once a lower set is selected, this step also updates the torso part, before the new set is
// stored.
void MainCharacterController::NextGirlLowerBody() {
    RequireEntries(*this, GirlLowerbodies.empty(), "GirlLowerbodies", "NextGirlLowerBody");
    SetCurrentGirlLowerBody(GetNextSpriteInSet(CurrentGirlLowerBody(), GirlLowerbodies));
}

// Only the templates and lists are visited; the selections are static and do not belong to one
// controller.
void MainCharacterController::Fields(engine::FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("GirlCharacterTemplate", GirlCharacterTemplate);
    visitor.Field("BoyCharacterTemplate", BoyCharacterTemplate);
    visitor.Field("BoyHeads", BoyHeads);
    visitor.Field("BoyUpperbodies", BoyUpperbodies);
    visitor.Field("BoyLowerbodies", BoyLowerbodies);
    visitor.Field("GirlHeads", GirlHeads);
    visitor.Field("GirlUpperbodies", GirlUpperbodies);
    visitor.Field("GirlLowerbodies", GirlLowerbodies);
}
