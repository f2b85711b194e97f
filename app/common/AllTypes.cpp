/*
 * Gathers the registration calls of the engine's modules and the game in one function, so a new
 * module's types are added there.
 */
#include "app/common/AllTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoTypes.h"
#include "engine/widgets/WidgetTypes.h"
#include "game/GameTypes.h"

void RegisterAllTypes() {
    // A local static is initialised once, even with several threads, so a repeated call registers
    // nothing a second time.
    static const bool registered = [] {
        engine::RegisterAudioTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RegisterInputTypes();
        engine::RegisterWidgetTypes();
        engine::RegisterVideoTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterParticleTypes();
        engine::RegisterPhysicsTypes();
        RegisterGameTypes();
        return true;
    }();
    (void)registered;
}
