/*
 * Enters the STI scene's behaviour in the type registry, along with its play and stop methods, so
 * that content can bind them by itself.
 */
#include "game/minigames/sti/STITypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/minigames/sti/STIVoiceOver.h"

void RegisterSTITypes() {
    using namespace Crossway::Minigame::STI;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterComponent<STIVoiceOver>();
    types.RegisterMethod<&STIVoiceOver::PlayClip>();
    types.RegisterMethod<&STIVoiceOver::StopClip>();
    types.RegisterMethod<&STIVoiceOver::PlayClipAudio>();
    types.RegisterMethod<&STIVoiceOver::PlayClipVisuals>();
}
