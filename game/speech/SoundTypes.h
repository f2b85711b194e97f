#pragma once
// Registers the audio service's components under the names content uses: "AudioController" and
// "ButtonWithAudio". Safe to call more than once.
void RegisterSoundTypes();
