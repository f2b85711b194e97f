#pragma once
// Registers the classes of game/speech under their own names: texts with speech, the localization
// catalogue and lookup, the audio service and buttons that click.
void RegisterSpeechTypes();
