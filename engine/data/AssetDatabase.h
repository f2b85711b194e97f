#pragma once
// The content assets of a pack: every *.json under <pack>/assets/, each built by its "type" through
// the TypeRegistry and filled by JsonFieldReader, and the media files (pictures, sounds, fonts)
// the assets and scenes name. Names are paths without ".json": assets/dilemmas/market_01.json
// holds "dilemmas/market_01"; a file {"assets": [{"name": "a", "type": ...}, ...]} holds
// "<file name>/a". Media are named by their path in the pack ("art/map.png"), one object per file,
// made on first reference. The database owns every asset; pointers stay valid as long as it lives.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/data/Asset.h"
#include "engine/data/ContentReport.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/PackPath.h"
#include "engine/data/PendingReferences.h"
#include "engine/platform/Json.h"

namespace engine {

class AssetDatabase {
public:
    // A database of assets added in code; media names resolve against packFolder.
    explicit AssetDatabase(std::filesystem::path packFolder = {});
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // Builds every asset of <packFolder>/assets (files in sorted order), then resolves the asset
    // references between them. Every problem goes to report with the file relative to the pack;
    // the database is returned whatever was found, holding what could be built. A pack without
    // assets/ (or one that cannot be listed) gives an empty database.
    static std::unique_ptr<AssetDatabase> Load(const std::filesystem::path& packFolder, ContentReport& report);

    // A content asset or an already referenced media file by name; nullptr if there is none.
    Asset* Find(std::string_view name) const;
    // Throws KeyNotFoundError (naming close matches) when there is no such asset or it is not a T.
    template <class T>
    T* Get(std::string_view name) const {
        Asset* found = Find(name);
        if (T* typed = dynamic_cast<T*>(found)) return typed;
        if (found) throw KeyNotFoundError(WrongType(*found, typeid(T)));
        throw KeyNotFoundError(Missing(name, [](const Asset& asset) {
            if constexpr (std::is_same_v<T, Asset>) {
                (void)asset;
                return true;
            } else {
                return dynamic_cast<const T*>(&asset) != nullptr;
            }
        }));
    }

    // Content assets (not media) in load order: by file, then as listed in the file.
    const std::vector<Asset*>& All() const { return all_; }
    size_t CountOfType(std::string_view typeName) const;
    // Content assets per registered type name, for a summary ("12 Dilemma, 3 Quiz").
    std::map<std::string, size_t> CountsByType() const;
    // Names of the content assets, sorted.
    std::vector<std::string> Names() const;
    const std::filesystem::path& PackFolder() const { return packFolder_; }

    // Takes an asset made in code (its Name set; an empty TypeName is filled in from the registry).
    // Throws ArgumentError for a nameless asset or a name already in use.
    Asset& Add(std::unique_ptr<Asset> asset);

    // Points every queued asset reference at the asset or media file it names, reporting those
    // that name nothing, the wrong type or a missing file, and empties pending.assets. A reference
    // with an empty name is set to none. Called by Load and by the scene loader.
    void ResolveAssets(PendingReferences& pending, ContentReport& report);

    // Template references met in asset fields, left for the pack to resolve once its templates are
    // loaded; the fields live in assets of this database.
    std::vector<PendingTemplate> TakePendingTemplates();

private:
    struct Entry;  // one asset as found in a file, before it is taken in

    void LoadFile(const std::filesystem::path& fullPath, const std::string& file, const std::string& name,
                  PendingReferences& pending, ContentReport& report);
    void LoadEntry(const Entry& entry, PendingReferences& pending, ContentReport& report);
    void Resolve(PendingAsset& reference, ContentReport& report);
    void ResolveMedia(PendingAsset& reference, const std::string& typeName, const std::vector<std::string>& endings,
                      ContentReport& report);
    // The file endings of a registered media type, or nullptr when typeName is not one.
    const std::vector<std::string>* MediaEndings(const std::string& typeName);

    std::string WrongType(const Asset& asset, const std::type_info& expected) const;
    // "no asset named ..." with close matches among the assets accepts takes.
    std::string Missing(std::string_view name, const std::function<bool(const Asset&)>& accepts) const;

    std::filesystem::path packFolder_;
    PackPath packPath_;  // of packFolder_
    std::vector<std::unique_ptr<Asset>> owned_;
    std::vector<Asset*> all_;
    std::map<std::string, Asset*, std::less<>> byName_;
    std::map<std::string, std::unique_ptr<MediaAsset>, std::less<>> media_;
    std::map<std::string, std::vector<std::string>, std::less<>> mediaEndings_;  // by type name; empty: not media
    std::vector<PendingTemplate> pendingTemplates_;
};

}  // namespace engine
