#pragma once
// References met while reading content, kept until everything they may point at has been built
// (the second pass of loading). Each remembers where it was written, for error messages.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "engine/data/TemplateRef.h"

namespace engine {

struct PendingAsset {
    std::unique_ptr<AssetSlot> slot;
    std::string name;  // asset name ("dilemmas/market_01") or media path ("art/map.png")
    std::string file;
    std::string path;
};

struct PendingObject {
    std::unique_ptr<ObjectSlot> slot;
    std::string objectPath;    // "Canvas/Map/Icon", from the scene's roots or the template's root
    SceneObject* root = nullptr;  // for template content: the instance root the path starts at
    std::string file;
    std::string path;
};

struct PendingTemplate {
    TemplateRef* field = nullptr;
    std::string name;  // "ui/question"
    std::string file;
    std::string path;
};

struct PendingReferences {
    std::vector<PendingAsset> assets;
    std::vector<PendingObject> objects;
    std::vector<PendingTemplate> templates;
};

}  // namespace engine
