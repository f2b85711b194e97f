#include "game/character/CharacterTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/MainCharacterController.h"
#include "game/character/SpriteSet.h"

void RegisterCharacterTypes() {
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        registry.RegisterComponent<MainCharacterController>("MainCharacterController");
        registry.RegisterComponent<CharacterAnimation>("CharacterAnimation");
        registry.RegisterAsset<SpriteSet>("SpriteSet");
        registry.RegisterMethod<MainCharacterController>("NextBoyHead", &MainCharacterController::NextBoyHead);
        registry.RegisterMethod<MainCharacterController>("NextGirlHead", &MainCharacterController::NextGirlHead);
        registry.RegisterMethod<MainCharacterController>("NextBoyUpperBody", &MainCharacterController::NextBoyUpperBody);
        registry.RegisterMethod<MainCharacterController>("NextBoyLowerBody", &MainCharacterController::NextBoyLowerBody);
        registry.RegisterMethod<MainCharacterController>("NextGirlUpperBody", &MainCharacterController::NextGirlUpperBody);
        registry.RegisterMethod<MainCharacterController>("NextGirlLowerBody", &MainCharacterController::NextGirlLowerBody);
        return true;
    }();
    (void)registered;
}
