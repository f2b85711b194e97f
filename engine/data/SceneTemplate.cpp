/*
 * Stores a template's name, file, JSON content and pack pointer, moving the first three in.
 */
#include "engine/data/SceneTemplate.h"

namespace engine {

SceneTemplate::SceneTemplate(std::string name, std::string file, nlohmann::json content, ContentPack* pack)
    : name_(std::move(name)), file_(std::move(file)), content_(std::move(content)), pack_(pack) {}

}  // namespace engine
