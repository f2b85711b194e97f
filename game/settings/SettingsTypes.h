#pragma once
// Registers the classes of game/settings under their own names: the pause menu (with its buttons'
// methods), the settings panel (with its volume buttons' methods) and the label of a text with speech.
void RegisterSettingsTypes();
