/*
 * Registers the creation screen, its bindable methods and the video screen's Stop, giving each
 * name as a string beside its method pointer.
 */
#include "game/character/CreationTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/character/CharacterCreationUI.h"
#include "game/screens/VideoManager.h"

void RegisterCreationTypes() {
    // The static's initialiser runs on the first call only, so later calls register nothing again.
    // If a registration throws, the static stays unset and the next call starts over.
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        registry.RegisterComponent<CharacterCreationUI>("CharacterCreationUI");
        registry.RegisterMethod<CharacterCreationUI>("SelectGender", &CharacterCreationUI::SelectGender);
        registry.RegisterMethod<CharacterCreationUI>("AgreeToGdpr", &CharacterCreationUI::AgreeToGdpr);
        registry.RegisterMethod<CharacterCreationUI>("CheckName", &CharacterCreationUI::CheckName);
        registry.RegisterMethod<CharacterCreationUI>("CheckAndSetPlayReady", &CharacterCreationUI::CheckAndSetPlayReady);
        // The video screen's skip button; the component itself is registered with the screens.
        registry.RegisterMethod<VideoManager>("Stop", &VideoManager::Stop);
        return true;
    }();
    (void)registered;
}
