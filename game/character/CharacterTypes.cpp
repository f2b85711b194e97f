/*
 * Enters the character classes in the one shared TypeRegistry: the model, the puppet, the sprite
 * set and the creation screen, with the methods of a component following its own registration.
 */
#include "game/character/CharacterTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterCreationUI.h"
#include "game/character/MainCharacterController.h"
#include "game/character/SpriteSet.h"

void RegisterCharacterTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterComponent<MainCharacterController>();
    types.RegisterMethod<&MainCharacterController::NextBoyHead>();
    types.RegisterMethod<&MainCharacterController::NextGirlHead>();
    types.RegisterMethod<&MainCharacterController::NextBoyUpperBody>();
    types.RegisterMethod<&MainCharacterController::NextBoyLowerBody>();
    types.RegisterMethod<&MainCharacterController::NextGirlUpperBody>();
    types.RegisterMethod<&MainCharacterController::NextGirlLowerBody>();

    types.RegisterComponent<CharacterAnimation>();

    // A SpriteSet is data that the controller's lists point to, so it is registered as an asset,
    // not a component.
    types.RegisterAsset<SpriteSet>();

    types.RegisterComponent<CharacterCreationUI>();
    // Confirm is not listed here: it is a routine, and the screen's Start binds it through
    // StartRoutine.
    types.RegisterMethod<&CharacterCreationUI::SelectGender>();
    types.RegisterMethod<&CharacterCreationUI::AgreeToGdpr>();
    types.RegisterMethod<&CharacterCreationUI::CheckName>();
    types.RegisterMethod<&CharacterCreationUI::CheckAndSetPlayReady>();
}
