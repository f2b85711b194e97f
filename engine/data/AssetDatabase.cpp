/*
 * Reads the JSON under assets/ into typed assets and links the references between them by name.
 * Load walks the files, LoadFile splits a file into entries, and LoadEntry builds one asset and
 * queues the references it met. Slots are filled after the last file has been read, so an asset
 * can refer to one that is loaded later. Add records a content asset in the name map, the
 * load-order list and the owning list together, while media objects live in a map of their own and
 * are made when a reference first needs them. Problems in the content go to the report and loading
 * carries on with the next entry or file.
 */
#include "engine/data/AssetDatabase.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/data/CloseMatches.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonText.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

// Carries one entry from LoadFile to LoadEntry. The node is borrowed from the document LoadFile
// has parsed, so an Entry must not outlive that call.
struct AssetDatabase::Entry {
    const json* node = nullptr;
    std::string file;                  // "assets/quizzes/set.json"
    std::string path;                  // its JSON pointer: "" or "/assets/3"
    std::string name;                  // "quizzes/set/a"
    std::vector<std::string> ignored;  // keys that are not fields
};

namespace {

// The files beside a missing one, as pack paths, for "did you mean".
std::vector<std::string> Siblings(const fs::path& packFolder, const fs::path& relative) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing: the loop then ends
    // and there are simply no suggestions.
    for (fs::directory_iterator it(packFolder / relative.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        // The folder is put back in front so that candidates compare with the whole key: for a
        // missing "art/mpa.png" the entry map.png becomes "art/map.png".
        names.push_back((relative.parent_path() / it->path().filename()).generic_string());
    }
    return names;
}

}  // namespace

// packPath_ is built from the member, because the parameter has been moved from by then. This
// relies on packFolder_ being declared before packPath_ in the class.
AssetDatabase::AssetDatabase(std::filesystem::path packFolder)
    : packFolder_(std::move(packFolder)), packPath_(packFolder_) {}

std::unique_ptr<AssetDatabase> AssetDatabase::Load(const std::filesystem::path& packFolder, ContentReport& report) {
    auto database = std::make_unique<AssetDatabase>(packFolder);
    const std::string_view folder = "assets/";
    PendingReferences pending;
    for (const std::string& file : database->packPath_.Walk("assets", ".json", report)) {
        // Cuts the folder and the ending off: "assets/quizzes/set.json" has 23 characters, less 7
        // and 5 leaves the 11 of "quizzes/set".
        const std::string name = file.substr(folder.size(), file.size() - folder.size() - std::string_view(".json").size());
        database->LoadFile(packFolder / file, file, name, pending, report);
    }
    // Must wait until all files are loaded, or a reference to an asset in a later file would be
    // reported as missing.
    database->ResolveAssets(pending, report);
    // Comes after ResolveAssets, since that is what fills the asset slots.
    pending.ReportUnsetRequired(report);
    for (const PendingObject& object : pending.objects) {
        // An empty path names no object, so there is nothing to refuse.
        if (object.objectPath.empty()) continue;
        report.Add(object.file, object.path,
                   "a content asset cannot refer to a scene object, found \"" + object.objectPath + "\"");
    }
    // Templates are not loaded at this point. ContentPack collects these through
    // TakePendingTemplates once they are.
    database->pendingTemplates_ = std::move(pending.templates);
    return database;
}

// Takes in one file, as a single asset or as a list. The parsed document is local, so whatever an
// asset needs from it has to be read before this returns.
void AssetDatabase::LoadFile(const fs::path& fullPath, const std::string& file, const std::string& name,
                             PendingReferences& pending, ContentReport& report) {
    const std::optional<json> content = JsonText::ReadFile(fullPath, file, report);
    if (!content) return;
    if (!content->is_object()) {
        report.Add(file, "", "an asset file holds one asset {\"type\": ...} or several {\"assets\": [...]}, found " +
                                 JsonText::Show(*content));
        return;
    }
    // With a "type" the file is one asset, even one whose type has a field named "assets".
    if (content->contains("type") || !content->contains("assets")) {
        // An object with neither "type" nor "assets" comes here too, and LoadEntry reports the
        // missing "type". The path is empty because the entry is the whole document.
        LoadEntry(Entry{&*content, file, "", name, {"type"}}, pending, report);
        return;
    }

    // Stray keys are reported, but the list is still loaded.
    for (const auto& [key, value] : content->items()) {
        if (key != "assets") {
            report.Add(file, JsonText::Pointer("", key),
                       "unknown key \"" + key + "\" (a file of several assets holds only \"assets\")");
        }
    }
    const json& list = content->at("assets");
    if (!list.is_array()) {
        report.Add(file, "/assets", "expected a list, found " + JsonText::Show(list));
        return;
    }
    // A bad entry is reported and skipped without costing the others in the list.
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string path = JsonText::Pointer("/assets", i);
        if (!entry.is_object()) {
            report.Add(file, path, "expected an asset {\"name\": ..., \"type\": ...}, found " + JsonText::Show(entry));
            continue;
        }
        const auto own = entry.find("name");
        if (own == entry.end()) {
            report.Add(file, path, "missing field \"name\"");
            continue;
        }
        // The string test has to come first, because get_ref throws on a value of another type.
        if (!own->is_string() || own->get_ref<const std::string&>().empty()) {
            report.Add(file, JsonText::Pointer(path, "name"), "expected a name, found " + JsonText::Show(*own));
            continue;
        }
        // In assets/quizzes/set.json an entry named "a" becomes "quizzes/set/a". "name" and "type"
        // are listed as ignored because they are read here and in LoadEntry, not by the asset's
        // fields.
        LoadEntry(Entry{&entry, file, path, name + "/" + own->get<std::string>(), {"name", "type"}}, pending, report);
    }
}

// Builds one asset and adds it to the database. Each early return leaves the database and the
// shared pending lists untouched, so a rejected asset leaves no trace but its report.
void AssetDatabase::LoadEntry(const Entry& entry, PendingReferences& pending, ContentReport& report) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    const std::string typePath = JsonText::Pointer(entry.path, "type");
    const auto type = entry.node->find("type");
    if (type == entry.node->end()) {
        report.Add(entry.file, entry.path, "missing field \"type\"");
        return;
    }
    if (!type->is_string()) {
        report.Add(entry.file, typePath, "expected an asset type name, found " + JsonText::Show(*type));
        return;
    }
    const std::string typeName = type->get<std::string>();
    if (!registry.HasAsset(typeName)) {
        report.Add(entry.file, typePath,
                   "unknown asset type \"" + typeName + "\"" + DidYouMean(typeName, registry.AssetNames()));
        return;
    }
    // Media types are registered like other assets and pass the check above, but their objects are
    // made in ResolveMedia from the file a reference names.
    if (MediaEndings(typeName)) {
        report.Add(entry.file, typePath,
                   "\"" + typeName + "\" is a media type: name the file itself where it is used (\"art/map.png\")");
        return;
    }

    std::unique_ptr<Asset> asset = registry.CreateAsset(typeName);
    asset->SetIdentity(entry.name, typeName, entry.file);
    // The asset's references point into it: they are kept only if the asset is.
    PendingReferences own;
    // An exception while reading costs this one asset: the half-filled object and its queued
    // references are dropped together, and loading goes on.
    try {
        JsonFieldReader reader(*entry.node, entry.file, entry.path, report, own);
        reader.IgnoreKeys(entry.ignored);
        reader.SetTypeName(typeName);
        asset->Fields(reader);
        reader.Finish();
    } catch (const std::exception& error) {
        report.Add(entry.file, entry.path, "cannot read this " + typeName + ": " + DescribeException(error));
        return;
    }
    // Tested here because Add throws on a name in use. The asset loaded first wins. A clash can
    // cross files: quizzes/set/a.json and entry "a" of quizzes/set.json are both "quizzes/set/a".
    if (const auto existing = byName_.find(entry.name); existing != byName_.end()) {
        // A single-asset file takes its name from its path and has no "name" key to point at, so
        // the problem is reported on the whole file.
        report.Add(entry.file, entry.path.empty() ? "" : JsonText::Pointer(entry.path, "name"),
                   "duplicate asset name \"" + entry.name + "\" (also defined in " + existing->second->SourceFile() + ")");
        return;
    }
    // Moving the pointer leaves the asset at its address, so the slots queued in own stay valid
    // when they are appended to the shared lists below.
    Add(std::move(asset));
    for (auto& item : own.assets) pending.assets.push_back(std::move(item));
    for (auto& item : own.objects) pending.objects.push_back(std::move(item));
    for (auto& item : own.templates) pending.templates.push_back(std::move(item));
    for (auto& item : own.required) pending.required.push_back(std::move(item));
}

// Content assets are searched before media, so a content asset hides a media file of the same
// name.
Asset* AssetDatabase::Find(std::string_view name) const {
    if (const auto found = byName_.find(name); found != byName_.end()) return found->second;
    if (const auto found = media_.find(name); found != media_.end()) return found->second.get();
    return nullptr;
}

size_t AssetDatabase::CountOfType(std::string_view typeName) const {
    return static_cast<size_t>(
        std::count_if(all_.begin(), all_.end(), [&](const Asset* asset) { return asset->TypeName() == typeName; }));
}

// Types without any asset are absent from the result, not listed with 0.
std::map<std::string, size_t> AssetDatabase::CountsByType() const {
    std::map<std::string, size_t> counts;
    for (const Asset* asset : all_) ++counts[asset->TypeName()];
    return counts;
}

std::vector<std::string> AssetDatabase::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, asset] : byName_) names.push_back(name);
    return names;
}

Asset& AssetDatabase::Add(std::unique_ptr<Asset> asset) {
    if (!asset || asset->Name().empty()) throw ArgumentError("an asset added to the database needs a name");
    // A second asset under a used name is refused outright: emplace would keep the old map entry,
    // and the list and the map would then disagree.
    if (byName_.count(asset->Name()) > 0) {
        throw ArgumentError("an asset named \"" + asset->Name() + "\" is already in the database");
    }
    if (asset->TypeName().empty()) {
        // typeid on the object gives its actual class, not Asset. SetIdentity takes its arguments
        // by value, so the asset's own name and source file are copied before they are
        // overwritten.
        asset->SetIdentity(asset->Name(), TypeRegistry::Instance().NameOf(typeid(*asset)), asset->SourceFile());
    }
    // Taken before the pointer is moved away. The raw pointers kept below stay valid when owned_
    // grows, since growing moves the owners and not the assets.
    Asset& added = *asset;
    byName_.emplace(added.Name(), &added);
    all_.push_back(&added);
    owned_.push_back(std::move(asset));
    return added;
}

void AssetDatabase::ResolveAssets(PendingReferences& pending, ContentReport& report) {
    for (PendingAsset& reference : pending.assets) Resolve(reference, report);
    pending.assets.clear();
}

// Leaves an empty list behind, so a second call returns nothing.
std::vector<PendingTemplate> AssetDatabase::TakePendingTemplates() { return std::exchange(pendingTemplates_, {}); }

// Settles one reference: an empty name clears the slot, a known name is tried on it, and an
// unknown one is either a media file to be made now or an error.
void AssetDatabase::Resolve(PendingAsset& reference, ContentReport& report) {
    if (reference.name.empty()) {
        reference.slot->Set(nullptr);
        return;
    }
    if (Asset* asset = Find(reference.name)) {
        // Set answers false when the asset does not fit the slot's type.
        if (!reference.slot->Set(asset)) {
            report.Add(reference.file, reference.path, WrongType(*asset, reference.slot->TargetType()));
        }
        return;
    }
    // Nothing has this name yet. The type the slot wants decides whether that is a media file not
    // referenced before or a missing content asset.
    const std::string typeName = TypeRegistry::Instance().NameOf(reference.slot->TargetType());
    if (const std::vector<std::string>* endings = MediaEndings(typeName)) {
        ResolveMedia(reference, typeName, *endings, report);
        return;
    }
    const AssetSlot& slot = *reference.slot;
    // Suggestions are limited to assets the slot would accept, so the message never proposes one
    // of the wrong type.
    report.Add(reference.file, reference.path,
               Missing(reference.name, [&slot](const Asset& asset) { return slot.Accepts(asset); }));
}

// Finds or makes the media object for a reference. The name is checked first, then the objects
// already made are searched, and only a new name goes on to the full check and the disk.
void AssetDatabase::ResolveMedia(PendingAsset& reference, const std::string& typeName,
                                 const std::vector<std::string>& endings, ContentReport& report) {
    const std::string& name = reference.name;
    // endings.front() is valid because MediaEndings returns nullptr instead of an empty list.
    auto refuse = [&](const std::string& refusal) {
        report.Add(reference.file, reference.path,
                   JsonText::Show(name) + " " + refusal + " (" + JsonText::WithArticle(typeName) +
                       " is named by its path in the pack, like \"folder/name" + endings.front() + "\")");
    };
    PackPath::Checked checked = packPath_.CheckName(name, endings);
    if (!checked) {
        refuse(checked.refusal);
        return;
    }
    // Resolve searched for the name as written; this searches under the name the check returned,
    // which is also the key for storing, so one key has one object.
    const std::string key = checked.name;
    if (const auto existing = media_.find(key); existing != media_.end()) {
        if (!reference.slot->Set(existing->second.get())) {
            report.Add(reference.file, reference.path, WrongType(*existing->second, reference.slot->TargetType()));
        }
        return;
    }
    checked = packPath_.Check(name, endings);
    if (!checked) {
        refuse(checked.refusal);
        return;
    }
    const fs::path& fullPath = checked.full;
    std::error_code error;
    // With an error_code, a path that cannot be examined counts as missing and does not throw.
    if (!fs::is_regular_file(fullPath, error)) {
        report.Add(reference.file, reference.path,
                   "missing file \"" + name + "\"" + DidYouMean(key, Siblings(packFolder_, fs::path(key))));
        return;
    }
    std::unique_ptr<Asset> made = TypeRegistry::Instance().CreateAsset(typeName);
    if (!dynamic_cast<MediaAsset*>(made.get())) return;  // MediaEndings made the same type: cannot happen
    // Ownership changes hands only after the cast above has succeeded, so the early return there
    // still frees the object.
    std::unique_ptr<MediaAsset> media(static_cast<MediaAsset*>(made.release()));
    media->SetIdentity(key, typeName, key);
    media->SetFullPath(fullPath);
    // The slot is set before the move below, which leaves media null. The object stays at the same
    // address in the map.
    reference.slot->Set(media.get());
    media_.emplace(key, std::move(media));
}

// Answers from a cache, since finding out means creating a sample asset and asking it.
// Unregistered and non-media types are cached as an empty list, so they are not tried again. The
// returned pointer survives later insertions because a std::map does not move its elements.
const std::vector<std::string>* AssetDatabase::MediaEndings(const std::string& typeName) {
    auto cached = mediaEndings_.find(typeName);
    if (cached == mediaEndings_.end()) {
        std::vector<std::string> endings;
        const TypeRegistry& registry = TypeRegistry::Instance();
        if (registry.HasAsset(typeName)) {
            const std::unique_ptr<Asset> sample = registry.CreateAsset(typeName);
            if (const auto* media = dynamic_cast<const MediaAsset*>(sample.get())) {
                // Copied into strings so that the cached list does not depend on the sample, which
                // is destroyed at the end of this block.
                for (std::string_view ending : media->Extensions()) endings.emplace_back(ending);
            }
        }
        cached = mediaEndings_.emplace(typeName, std::move(endings)).first;
    }
    return cached->second.empty() ? nullptr : &cached->second;
}

// The found type is taken from the object itself, so the message names its actual class even when
// the caller holds a plain Asset.
std::string AssetDatabase::WrongType(const Asset& asset, const std::type_info& expected) const {
    const TypeRegistry& registry = TypeRegistry::Instance();
    return "\"" + asset.Name() + "\" is " + JsonText::WithArticle(registry.NameOf(typeid(asset))) + ", expected " +
           JsonText::WithArticle(registry.NameOf(expected));
}

// Looks for suggestions among content assets only; media files get theirs from Siblings.
std::string AssetDatabase::Missing(std::string_view name, const std::function<bool(const Asset&)>& accepts) const {
    std::vector<std::string> candidates;
    for (const auto& [candidate, asset] : byName_) {
        if (accepts(*asset)) candidates.push_back(candidate);
    }
    return "no asset named \"" + std::string(name) + "\"" + DidYouMean(name, candidates);
}

}  // namespace engine
