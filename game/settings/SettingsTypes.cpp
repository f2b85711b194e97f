/*
 * Makes the settings components known to the type registry, along with the methods that are
 * reached through it. A component has to be listed here, and so does each method that is to be
 * found by way of the registry.
 */
#include "game/settings/SettingsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/settings/PauseMenu.h"
#include "game/settings/SettingsPanel.h"
#include "game/settings/SpokenText.h"

void RegisterSettingsTypes() {
    using namespace Crossway::UI;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterComponent<PauseMenu>();
    types.RegisterMethod<&PauseMenu::Pause>();
    types.RegisterMethod<&PauseMenu::Resume>();
    types.RegisterMethod<&PauseMenu::OpenSettings>();
    types.RegisterMethod<&PauseMenu::CloseSettings>();
    types.RegisterMethod<&PauseMenu::Quit>();
    types.RegisterMethod<&PauseMenu::ConfirmQuit>();
    types.RegisterMethod<&PauseMenu::CancelQuit>();

    // The toggle handlers are private and absent here, because Awake connects them in code.
    types.RegisterComponent<SettingsPanel>();
    types.RegisterMethod<&SettingsPanel::MasterDown>();
    types.RegisterMethod<&SettingsPanel::MasterUp>();
    types.RegisterMethod<&SettingsPanel::MusicDown>();
    types.RegisterMethod<&SettingsPanel::MusicUp>();
    types.RegisterMethod<&SettingsPanel::SpeechDown>();
    types.RegisterMethod<&SettingsPanel::SpeechUp>();

    // No methods to register: OnEnable and Update drive it.
    types.RegisterComponent<SpokenText>();
}
