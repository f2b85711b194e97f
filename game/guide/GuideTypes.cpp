/*
 * Enters the guide's classes in the one shared type registry, each as a component or an asset, and
 * after a class those of its methods that are registered by pointer. A class or method added to
 * the guide needs its own line here to be entered with them.
 */
#include "game/guide/GuideTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/guide/DictionaryData.h"
#include "game/guide/DictionaryUIFactory.h"
#include "game/guide/GuidingCharacter.h"
#include "game/guide/InformationScreenUI.h"
#include "game/guide/LinkOpener.h"
#include "game/guide/UIHelpWindow.h"
#include "game/guide/UIInfoWindow.h"

void RegisterGuideTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterComponent<UIInfoWindow>();
    types.RegisterMethod<&UIInfoWindow::ExitWindow>();
    types.RegisterMethod<&UIInfoWindow::NextPage>();
    types.RegisterMethod<&UIInfoWindow::PrevPage>();

    types.RegisterComponent<InformationScreenUI>();

    types.RegisterComponent<UIHelpWindow>();
    types.RegisterMethod<&UIHelpWindow::EnterWordDescriptionWindow>();
    types.RegisterMethod<&UIHelpWindow::EnterVisitationWindow>();
    types.RegisterMethod<&UIHelpWindow::EnterLogoutConfirmationWindow>();
    types.RegisterMethod<&UIHelpWindow::ExitWindow>();

    // An asset and not a component, since DictionaryData derives from engine::Asset.
    types.RegisterAsset<DictionaryData>();
    types.RegisterComponent<DictionaryUIFactory>();

    types.RegisterComponent<LinkOpener>();

    types.RegisterComponent<GuidingCharacter>();
    types.RegisterMethod<&GuidingCharacter::Close>();
}
