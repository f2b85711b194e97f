#include "app/common/AllTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/widgets/WidgetTypes.h"

void RegisterAllTypes() {
    static const bool registered = [] {
        engine::RegisterAudioTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RegisterInputTypes();
        engine::RegisterWidgetTypes();
        return true;
    }();
    (void)registered;
}
