#pragma once
// A content pack folder as the game plays it:
//   pack.json            {"name", "version", "firstScene", "scenes": [scene names]}
//   scenes/<Name>.json   {"objects": [object, ...]}
//   templates/<name>.json  one object, instanced by name ("ui/question")
//   assets/**.json       content assets (AssetDatabase)
// Load reads and checks all of it, building every scene and template in a scratch scene (roots
// inactive, so no behaviour code runs) and reports every problem of the pack at once. The pack
// owns its parsed scenes, templates and assets and must outlive the objects built from them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentReport.h"
#include "engine/data/SceneTemplate.h"
#include "engine/platform/Json.h"

namespace engine {

class ContentPack {
public:
    // Null when pack.json is missing or not valid JSON; otherwise the pack, with whatever it could
    // load. The pack is fit to play only when the report stays empty. Call it between frames.
    static std::unique_ptr<ContentPack> Load(const std::filesystem::path& folder, ContentReport& report);

    ContentPack(const ContentPack&) = delete;
    ContentPack& operator=(const ContentPack&) = delete;
    ~ContentPack();

    const std::string& Name() const { return name_; }
    const std::string& Version() const { return version_; }
    const std::string& FirstScene() const { return firstScene_; }
    // In the order pack.json lists them.
    const std::vector<std::string>& SceneNames() const { return sceneNames_; }
    const std::filesystem::path& Folder() const { return folder_; }
    AssetDatabase& Assets() const { return *assets_; }

    // The parsed scene file of a listed scene; null when it is not listed or could not be read.
    const nlohmann::json* FindScene(std::string_view name) const;
    // "scenes/Main.json"
    static std::string SceneFile(std::string_view name);
    const SceneTemplate* FindTemplate(std::string_view name) const;
    std::vector<std::string> TemplateNames() const;

private:
    explicit ContentPack(std::filesystem::path folder);
    void ReadManifest(const nlohmann::json& manifest, ContentReport& report);
    void LoadTemplates(ContentReport& report);
    // Template references in asset fields wait for the templates to be loaded.
    void ResolveAssetTemplates(ContentReport& report);
    void LoadScenes(ContentReport& report);
    void Validate(ContentReport& report);

    std::filesystem::path folder_;
    std::string name_;
    std::string version_;
    std::string firstScene_;
    std::vector<std::string> sceneNames_;
    std::map<std::string, nlohmann::json, std::less<>> scenes_;
    std::map<std::string, std::unique_ptr<SceneTemplate>, std::less<>> templates_;
    std::unique_ptr<AssetDatabase> assets_;
};

}  // namespace engine
