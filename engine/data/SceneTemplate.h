#pragma once
// A scene fragment authored once under the pack's templates/ ("ui/question" is
// templates/ui/question.json): one object with its components and children, built anew by every
// instance. Owned by its ContentPack and alive as long as the pack. Object references inside it
// are paths from its own root ("Panel/Button"; "." is the root), so each instance's references
// stay inside that instance.
#include <string>

#include "engine/platform/Json.h"

namespace engine {

class ContentPack;

class SceneTemplate {
public:
    // pack supplies the assets and templates the content names; null for a template made in code
    // (its asset and template references are then reported as unresolved).
    SceneTemplate(std::string name, std::string file, nlohmann::json content, ContentPack* pack = nullptr);
    SceneTemplate(const SceneTemplate&) = delete;
    SceneTemplate& operator=(const SceneTemplate&) = delete;

    const std::string& Name() const { return name_; }
    // Relative to the pack: "templates/ui/question.json".
    const std::string& File() const { return file_; }
    // The authored object: {"name": ..., "components": [...], "children": [...]}.
    const nlohmann::json& Content() const { return content_; }
    ContentPack* Pack() const { return pack_; }

private:
    std::string name_;
    std::string file_;
    nlohmann::json content_;
    ContentPack* pack_;
};

}  // namespace engine
