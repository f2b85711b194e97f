/*
 * Turns type names from content into objects by looking up a stored factory and calling it on the
 * spot. Components, assets and transforms have separate maps, so a name is only looked for among
 * its own kind, and an unknown one throws with suggestions from that same kind. NameOf goes the
 * other way, from a C++ type to its name.
 */
#include "engine/data/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/base/Errors.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/MediaAsset.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    // The lambda runs once, on the first call, so the media types and the plain Transform are
    // registered before any caller sees the registry.
    static TypeRegistry registry = [] {
        TypeRegistry made;
        made.RegisterAsset<Sprite>("Sprite");
        made.RegisterAsset<AudioClip>("AudioClip");
        made.RegisterAsset<VideoClip>("VideoClip");
        made.RegisterAsset<Font>("Font");
        made.RegisterTransform<Transform>("Transform");
        return made;
    }();
    return registry;
}

Component& TypeRegistry::AddComponent(SceneObject& object, std::string_view name) const {
    // The map's transparent comparison (std::less<>) finds a string_view without building a
    // std::string.
    auto it = components_.find(name);
    if (it == components_.end()) {
        throw KeyNotFoundError("unknown component type \"" + std::string(name) + "\"" + DidYouMean(name, ComponentNames()));
    }
    return it->second(object);
}

std::unique_ptr<Asset> TypeRegistry::CreateAsset(std::string_view name) const {
    auto it = assets_.find(name);
    if (it == assets_.end()) {
        throw KeyNotFoundError("unknown asset type \"" + std::string(name) + "\"" + DidYouMean(name, AssetNames()));
    }
    return it->second();
}

Transform& TypeRegistry::ReplaceTransform(SceneObject& object, std::string_view name) const {
    auto it = transforms_.find(name);
    if (it == transforms_.end()) {
        throw KeyNotFoundError("unknown transform type \"" + std::string(name) + "\"" + DidYouMean(name, TransformNames()));
    }
    return it->second(object);
}

// The map is ordered, so the names come out sorted whatever the order of registration.
std::vector<std::string> TypeRegistry::TransformNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : transforms_) names.push_back(name);
    return names;
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : components_) names.push_back(name);
    return names;
}

std::vector<std::string> TypeRegistry::AssetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : assets_) names.push_back(name);
    return names;
}

// A type registered under two names reports the later one, as each registration overwrites its
// entry here, though both names still create it.
std::string TypeRegistry::NameOf(const std::type_info& type) const {
    auto it = names_.find(std::type_index(type));
    if (it != names_.end()) return it->second;
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer that the caller must release with free. On failure
    // it returns null, which free accepts, and the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace engine
