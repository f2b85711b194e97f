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
#include "game/anim/AnimToolkitTypes.h"
#include "game/character/CharacterTypes.h"
#include "game/character/CreationTypes.h"
#include "game/core/ContentTypes.h"
#include "game/core/ManagerTypes.h"
#include "game/guide/GuideTypes.h"
#include "game/screens/ChoosingTypes.h"
#include "game/screens/DilemmaScreenTypes.h"
#include "game/screens/EndTypes.h"
#include "game/screens/MapTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/screens/TopBarTypes.h"
#include "game/speech/SoundTypes.h"

void RegisterAllTypes() {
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
        RegisterContentTypes();
        RegisterSoundTypes();
        RegisterCharacterTypes();
        RegisterManagerTypes();
        RegisterScreenTypes();
        RegisterAnimToolkitTypes();
        RegisterGuideTypes();
        RegisterDilemmaScreenTypes();
        RegisterChoosingTypes();
        RegisterTopBarTypes();
        RegisterMapTypes();
        RegisterEndTypes();
        RegisterCreationTypes();
        return true;
    }();
    (void)registered;
}
