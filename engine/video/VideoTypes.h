#pragma once
// Registers the video components under the names content files use in "type": "VideoPlayer".
namespace engine {
void RegisterVideoTypes();
}  // namespace engine
