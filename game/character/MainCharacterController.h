#pragma once
// The player's character for the whole run: name, sex, the current head and outfit of both puppets,
// and the events that tell every puppet on screen to update. One instance, kept across scene loads;
// the selections are process-wide statics.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/TemplateRef.h"
#include "game/character/BodyLocation.h"
#include "game/character/Sex.h"
#include "game/character/SpriteSet.h"
#include "game/core/GameValueType.h"

namespace Crossway {
class GameValue;
}

class MainCharacterController : public engine::Behaviour {
public:
    using Sex = ::Sex;

    static engine::Ref<MainCharacterController> Instance;
    engine::TemplateRef GirlCharacterTemplate;
    engine::TemplateRef BoyCharacterTemplate;
    static std::string CharacterName;
    static Sex Gender;
    static engine::Sprite* CharacterSprite;
    // Declared for the character; the values in use are the game manager's.
    static std::map<Crossway::GameValueType, Crossway::GameValue*> GameValues;
    static const std::string MainCharacterEscapeWord;
    std::vector<engine::Sprite*> BoyHeads;
    std::vector<SpriteSet*> BoyUpperbodies;
    std::vector<SpriteSet*> BoyLowerbodies;
    std::vector<engine::Sprite*> GirlHeads;
    std::vector<SpriteSet*> GirlUpperbodies;
    std::vector<SpriteSet*> GirlLowerbodies;

    static engine::Event<BodyLocation, bool> OnUniqueUpdate;
    static engine::Event<SpriteSet*> OnGirlBodyUpdate;
    static engine::Event<SpriteSet*> OnBoyBodyUpdate;
    static engine::Event<engine::Sprite*> OnGirlHeadUpdate;
    static engine::Event<engine::Sprite*> OnBoyHeadUpdate;
    static engine::Event<engine::Sprite*> OnGirlUnique;  // declared with the others; not raised

    // Each setter stores the value, then raises its head or body event.
    static engine::Sprite* CurrentBoyHead();
    static void SetCurrentBoyHead(engine::Sprite* sprite);
    static engine::Sprite* CurrentGirlHead();
    static void SetCurrentGirlHead(engine::Sprite* sprite);
    static SpriteSet* CurrentGirlUpperbody();
    static void SetCurrentGirlUpperbody(SpriteSet* set);
    static SpriteSet* CurrentBoyUpperbody();
    static void SetCurrentBoyUpperbody(SpriteSet* set);
    static SpriteSet* CurrentGirlLowerBody();
    static void SetCurrentGirlLowerBody(SpriteSet* set);
    static SpriteSet* CurrentBoyLowerbody();
    static void SetCurrentBoyLowerbody(SpriteSet* set);
    static bool UniqueEnabled();
    // Shows or hides the girl's unique torso part as a saved game had it (raises OnUniqueUpdate).
    static void SetUniqueEnabled(bool enabled);
    // Puts the process-wide statics (name, sex, selections, the update events' listeners) back to
    // their values at process start; for tests that share a process (see GameStatics).
    static void ResetStatics();

    // The puppet template for the player's sex (Female: the girl; Male and Other: the boy).
    // Throws InvalidOperationError while no controller has started.
    static const engine::TemplateRef& GetCharacterAnimationTemplate();
    static const engine::TemplateRef& GetCharacterAnimationTemplate(Sex gender);

    // Each throws InvalidOperationError naming the list when it is empty.
    void NextBoyHead();
    void NextGirlHead();
    void NextBoyUpperBody();
    void NextBoyLowerBody();
    void NextGirlUpperBody();
    void NextGirlLowerBody();

    // The entry after the current one, wrapping (one not in the list is followed by the first).
    // Throws ArgumentError for an empty list.
    static engine::Sprite* GetNextSprite(engine::Sprite* sprite, const std::vector<engine::Sprite*>& sprites);
    // As above for sets; cycling the girl's lower body also decides her unique torso part.
    static SpriteSet* GetNextSpriteInSet(SpriteSet* spriteSetInstance, const std::vector<SpriteSet*>& spriteSets);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    // Registers the first controller and selects the first entry of each list (an empty list is
    // warned about and leaves its selection as it was); a later copy destroys its own object.
    void Awake() override;

private:
    static engine::Sprite* currentGirlHead;
    static engine::Sprite* currentBoyHead;
    static SpriteSet* currentGirlUpperbody;
    static SpriteSet* currentBoyUpperbody;
    static SpriteSet* currentGirlLowerBody;
    static SpriteSet* currentBoyLowerbody;
    static bool uniqueEnabled;
};
