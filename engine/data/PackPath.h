#pragma once
// The one rule for every path a content pack names or its loader walks, checked before the path is
// opened: it is relative ("art/map.png": no root, drive, backslash, empty segment or control
// character), it stays inside the pack once ".." and links are resolved, and it has an ending its
// kind expects. A link that stays inside the pack is followed. A refusal is a phrase about the path
// ("leaves the pack") that the caller puts after the name it shows.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/ContentReport.h"

namespace engine {

class PackPath {
public:
    struct Checked {
        std::string name;            // the path in the pack, normalised: "art/map.png"
        std::filesystem::path full;  // the pack folder joined with name: what may be opened
        std::string refusal;         // empty when the path passes: "leaves the pack"
        explicit operator bool() const { return refusal.empty(); }
    };

    // folder: the pack folder as given (empty for the working folder); its own links are resolved
    // here, once.
    explicit PackPath(std::filesystem::path folder);

    // The whole rule for a path named by content or found in the pack. endings: lowercase with the
    // dot (".png"), any of them; empty accepts any ending (a folder).
    Checked Check(std::string_view name, const std::vector<std::string>& endings) const;
    // The part of the rule that needs no file system: the path's form and its ending.
    Checked CheckName(std::string_view name, const std::vector<std::string>& endings) const;

    // Why a scene name is not a plain name (letters, digits, "_", "-", and "/" between subfolders),
    // or empty when it is one.
    static std::string SceneNameRefusal(std::string_view name);

    // The files ending in `ending` under a folder of the pack ("templates"), as sorted pack paths
    // ("templates/ui/question.json"). Linked folders and files are followed while they stay inside
    // the pack; one that leads out of it, a folder that links back to one holding it, or a name the
    // rule refuses is reported against its own pack path and skipped. A missing folder gives none.
    std::vector<std::string> Walk(std::string_view folder, std::string_view ending, ContentReport& report) const;

private:
    bool Inside(const std::filesystem::path& resolved) const;

    std::filesystem::path folder_;
    std::filesystem::path root_;  // folder_ with its links resolved, absolute
};

}  // namespace engine
