/*
 * Registers two components in the shared type registry.
 */
#include "game/speech/SoundTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/speech/AudioController.h"
#include "game/speech/ButtonWithAudio.h"

void RegisterSoundTypes() {
    // The initializer of a static local runs once, even under concurrent first calls, so later
    // calls skip the registrations.
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        registry.RegisterComponent<AudioController>("AudioController");
        registry.RegisterComponent<ButtonWithAudio>("ButtonWithAudio");
        return true;
    }();
    (void)registered;
}
