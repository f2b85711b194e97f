#include "game/guide/GuideTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/guide/GuidingCharacter.h"
#include "game/guide/InformationScreenUI.h"
#include "game/guide/UIInfoWindow.h"

void RegisterGuideTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterComponent<UIInfoWindow>();
    types.RegisterMethod<&UIInfoWindow::ExitWindow>();
    types.RegisterMethod<&UIInfoWindow::NextPage>();
    types.RegisterMethod<&UIInfoWindow::PrevPage>();

    types.RegisterComponent<InformationScreenUI>();

    types.RegisterComponent<GuidingCharacter>();
    types.RegisterMethod<&GuidingCharacter::Close>();
}
