#pragma once
// Rules a content type checks across the whole pack once it is built (a follow-up that can be
// opened, a scene a field names that pack.json lists). A type registers its check next to its
// other registrations: TypeRegistry::RegisterPackCheck<T>() runs the static
// T::CheckPack(const PackCheckContext&). ContentPack runs every registered check, in type-name
// order, after the pack's assets, templates and scenes are built and their references resolved;
// the context and everything it hands out live only for that call.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentReport.h"
#include "engine/platform/Json.h"

namespace engine {

class ContentPack;

// A listed scene or a template, built in a scratch scene whose roots never activate.
struct BuiltContent {
    std::string name;                      // "Main", "screens/map"
    std::string file;                      // "scenes/Main.json", "templates/screens/map.json"
    const nlohmann::json* json = nullptr;  // the parsed file
    Scene* scene = nullptr;
    bool isTemplate = false;
};

// A component of type T as built from one scene or template.
template <class T>
struct FoundComponent {
    T* component = nullptr;
    const BuiltContent* source = nullptr;
};

class PackCheckContext {
public:
    PackCheckContext(const ContentPack& pack, std::vector<BuiltContent> built, ContentReport& report);

    const ContentPack& Pack() const { return pack_; }
    AssetDatabase& Assets() const;
    // In the order pack.json lists them.
    const std::vector<std::string>& SceneNames() const;
    bool HasScene(std::string_view name) const;
    std::vector<std::string> TemplateNames() const;

    // The content assets that are a T, in load order.
    template <class T>
    std::vector<T*> AssetsOf() const {
        std::vector<T*> found;
        for (Asset* asset : Assets().All()) {
            if (T* typed = dynamic_cast<T*>(asset)) found.push_back(typed);
        }
        return found;
    }
    // Components that are a T in the listed scenes (template instances in them included), scenes
    // in pack.json order.
    template <class T>
    std::vector<FoundComponent<T>> SceneComponents() const {
        return Components<T>(false);
    }
    // As SceneComponents, in each template built on its own.
    template <class T>
    std::vector<FoundComponent<T>> TemplateComponents() const {
        return Components<T>(true);
    }
    // The scenes that hold a T somewhere.
    template <class T>
    std::vector<const BuiltContent*> ScenesWith() const {
        std::vector<const BuiltContent*> scenes;
        for (const FoundComponent<T>& found : SceneComponents<T>()) {
            if (scenes.empty() || scenes.back() != found.source) scenes.push_back(found.source);
        }
        return scenes;
    }

    // The JSON pointer of an asset in its file ("" for a file of one asset, "/assets/3" in a file
    // of several), followed by path ("/FirstChoice/StartMinigame").
    std::string AssetPath(const Asset& asset, std::string_view path = {}) const;
    // Where the component was authored in its scene or template file: its entry under
    // "components" when the object is written in that file, else the template instance it was
    // built from ("/objects/2/children/0"); "" when the object cannot be found in the file.
    std::string ComponentPath(const Component& component, const BuiltContent& source) const;

    void Report(std::string file, std::string path, std::string message) const;
    // A problem of an asset, at path inside it.
    void Report(const Asset& asset, std::string_view path, std::string message) const;
    // A problem of a component, where it was authored.
    void Report(const Component& component, const BuiltContent& source, std::string message) const;
    // Something an asset still lacks that does not stop the pack from playing (ContentReport's
    // warnings), at path inside it.
    void Warn(const Asset& asset, std::string_view path, std::string message) const;

private:
    template <class T>
    std::vector<FoundComponent<T>> Components(bool inTemplates) const {
        std::vector<FoundComponent<T>> found;
        for (const BuiltContent& content : built_) {
            if (content.isTemplate != inTemplates || !content.scene) continue;
            for (SceneObject* root : content.scene->Roots()) {
                for (T* component : root->GetComponentsInChildren<T>(true)) found.push_back({component, &content});
            }
        }
        return found;
    }

    const ContentPack& pack_;
    std::vector<BuiltContent> built_;
    ContentReport& report_;
    mutable std::map<std::string, nlohmann::json, std::less<>> assetFiles_;  // read again for AssetPath
};

using PackCheck = std::function<void(const PackCheckContext&)>;

}  // namespace engine
