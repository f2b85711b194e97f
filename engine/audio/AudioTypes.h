#pragma once
// Registers the audio components under the names content files use in "type": "AudioSource".
namespace engine {
void RegisterAudioTypes();
}  // namespace engine
