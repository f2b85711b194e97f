/*
 * Gives content checks access to a pack and files their findings under a source file and a JSON
 * pointer. The pointer is worked out backwards from the built object: AssetPath looks for the
 * asset's entry by name, and ComponentPath follows the owner's ancestors down through the scene or
 * template JSON, matching each by position and name. When a match fails, the path found so far is
 * used, so the problem is still reported, only less precisely.
 */
#include "engine/data/PackCheck.h"

#include <algorithm>
#include <optional>

#include "engine/data/ContentPack.h"
#include "engine/data/JsonText.h"
#include "engine/data/SceneTemplate.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

// The object's name as the builder gives it: its "name", or its template's root name.
std::string EntryName(const json& entry, const ContentPack& pack) {
    if (!entry.is_object()) return {};
    if (auto name = entry.find("name"); name != entry.end() && name->is_string()) return name->get<std::string>();
    auto source = entry.find("template");
    if (source == entry.end() || !source->is_string()) return {};
    const SceneTemplate* found = pack.FindTemplate(source->get<std::string>());
    if (!found || !found->Content().is_object()) return {};
    // Only the template's own "name" is read; a template that its root refers to is not followed.
    auto rootName = found->Content().find("name");
    return rootName != found->Content().end() && rootName->is_string() ? rootName->get<std::string>() : std::string();
}

// The entry of a list that made the object: the one at its sibling index when that one has its
// name, else the first one that has.
std::optional<size_t> EntryOf(const json& list, const SceneObject& object, const ContentPack& pack) {
    if (!list.is_array()) return std::nullopt;
    // A root has no parent to give it a sibling index, so its place among the scene's roots is
    // used.
    const size_t index = object.Parent() ? object.SiblingIndex() : [&] {
        const std::vector<SceneObject*> roots = object.GetScene().Roots();
        return static_cast<size_t>(std::find(roots.begin(), roots.end(), &object) - roots.begin());
    }();
    // Position and name are tested together because names can repeat: with two entries called
    // "Door", the object at index 1 gets entry 1, where a search by name alone would give 0.
    if (index < list.size() && EntryName(list[index], pack) == object.Name()) return index;
    for (size_t i = 0; i < list.size(); ++i) {
        if (EntryName(list[i], pack) == object.Name()) return i;
    }
    return std::nullopt;
}

}  // namespace

PackCheckContext::PackCheckContext(const ContentPack& pack, std::vector<BuiltContent> built, ContentReport& report)
    : pack_(pack), built_(std::move(built)), report_(report) {}

AssetDatabase& PackCheckContext::Assets() const { return pack_.Assets(); }

const std::vector<std::string>& PackCheckContext::SceneNames() const { return pack_.SceneNames(); }

bool PackCheckContext::HasScene(std::string_view name) const {
    const std::vector<std::string>& names = pack_.SceneNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> PackCheckContext::TemplateNames() const { return pack_.TemplateNames(); }

// Returns path, which is relative to the asset's own JSON, prefixed with the asset's place in its
// file. For the third entry of an "assets" list, "/speed" becomes "/assets/2/speed"; without a
// matching entry it stays "/speed".
std::string PackCheckContext::AssetPath(const Asset& asset, std::string_view path) const {
    const std::string& file = asset.SourceFile();
    auto cached = assetFiles_.find(file);
    if (cached == assetFiles_.end()) {
        ContentReport ignored;  // the file was read clean once already
        std::optional<json> content = JsonText::ReadFile(pack_.Folder() / file, file, ignored);
        // The content is kept per file, so several problems in one file read it once. A failed
        // read is kept as null, which finds no list below and is not tried again.
        cached = assetFiles_.emplace(file, content ? std::move(*content) : json()).first;
    }
    std::string base;
    const json& content = cached->second;
    // A top-level "type" marks a file that is one asset itself, so "assets" is searched only when
    // there is none.
    if (auto list = content.is_object() && !content.contains("type") ? content.find("assets") : content.end();
        list != content.end() && list->is_array()) {
        const std::string& name = asset.Name();
        // Keeps what follows the last slash: "props/desk" gives "desk". Without a slash, npos + 1
        // wraps to 0 and the whole name is kept.
        const std::string own = name.substr(name.rfind('/') + 1);
        for (size_t i = 0; i < list->size(); ++i) {
            const json& entry = (*list)[i];
            // The json() default lets a missing or non-string name compare unequal instead of
            // throwing.
            if (entry.is_object() && entry.value("name", json()) == own) {
                base = JsonText::Pointer("/assets", i);
                break;
            }
        }
    }
    return base + std::string(path);
}

std::string PackCheckContext::ComponentPath(const Component& component, const BuiltContent& source) const {
    if (!source.json) return "";
    std::vector<const SceneObject*> chain;
    // Collected from the owner upwards, then reversed so that the walk can start at the root.
    for (const SceneObject* object = &component.Owner(); object; object = object->Parent()) chain.push_back(object);
    std::reverse(chain.begin(), chain.end());

    const json* node = nullptr;
    std::string path;
    size_t depth = 0;
    if (source.isTemplate) {
        // A template's JSON is its root object, so chain[0] needs no search and its path is empty,
        // while a scene has to find it in "objects".
        node = source.json;  // the template's root object
        depth = 1;
    } else {
        const auto objects = source.json->find("objects");
        if (objects == source.json->end()) return "";
        const std::optional<size_t> index = EntryOf(*objects, *chain.front(), pack_);
        if (!index) return "";
        node = &(*objects)[*index];
        path = JsonText::Pointer("/objects", *index);
        depth = 1;
    }
    // On entry to each round, node and path belong to chain[depth - 1], and the round looks for
    // chain[depth] among its children.
    for (; depth < chain.size(); ++depth) {
        if (node->contains("template")) return path;  // built from a template: the instance is where it was placed
        const auto children = node->find("children");
        if (children == node->end()) return path;
        const std::optional<size_t> index = EntryOf(*children, *chain[depth], pack_);
        if (!index) return path;
        node = &(*children)[*index];
        path = JsonText::Pointer(JsonText::Pointer(path, "children"), *index);
    }
    // The loop tests only the ancestors, so the owner itself is tested here.
    if (node->contains("template")) return path;

    // The same-typed entry at the component's place among the object's components of its type.
    const std::string typeName = TypeRegistry::Instance().NameOf(typeid(component));
    // Counts the earlier components of exactly this type. For the second A in A, B, A the rank is
    // 1; the scan below uses it up at entry 0, skips B and returns the path ending in
    // "/components/2".
    size_t rank = 0;
    for (const auto& other : component.Owner().Components()) {
        if (other.get() == &component) break;
        if (typeid(*other) == typeid(component)) ++rank;
    }
    const auto components = node->find("components");
    if (components == node->end() || !components->is_array()) return path;
    for (size_t i = 0; i < components->size(); ++i) {
        const json& entry = (*components)[i];
        if (!entry.is_object() || entry.value("type", json()) != typeName) continue;
        // Reached only by entries of the right type, so other entries do not use up the rank.
        if (rank-- == 0) return JsonText::Pointer(JsonText::Pointer(path, "components"), i);
    }
    // No entry matches the component, so the problem is placed at its object.
    return path;
}

void PackCheckContext::Report(std::string file, std::string path, std::string message) const {
    report_.Add(std::move(file), std::move(path), std::move(message));
}

void PackCheckContext::Report(const Asset& asset, std::string_view path, std::string message) const {
    report_.Add(asset.SourceFile(), AssetPath(asset, path), std::move(message));
}

// For a component inside a placed template, the entry points at the placement in source's file,
// since ComponentPath stops there.
void PackCheckContext::Report(const Component& component, const BuiltContent& source, std::string message) const {
    report_.Add(source.file, ComponentPath(component, source), std::move(message));
}

// Finds the place just as Report does for an asset, but files the entry as a warning.
void PackCheckContext::Warn(const Asset& asset, std::string_view path, std::string message) const {
    report_.AddWarning(asset.SourceFile(), AssetPath(asset, path), std::move(message));
}

}  // namespace engine
