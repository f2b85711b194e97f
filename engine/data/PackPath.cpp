/*
 * Decides whether a path named by pack content may be opened, and lists a folder's files under the
 * same rule. The tests run from text to disk: FormRefusal looks at the characters, CheckName
 * normalises the path and tests its start and ending, and Check resolves links and compares the
 * result with root_. Walk puts the folders and matching files it meets through Check as well.
 * Paths to open are built on folder_ as it was given, while containment is judged against root_,
 * which the constructor resolves once.
 */
#include "engine/data/PackPath.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Compares ASCII ranges by hand so that the answer does not change with the C locale, as
// std::isalpha can.
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Keeps empty segments, which FormRefusal relies on: "a//b" gives "a", "", "b", and "art/" ends in
// "". The views point into name's text and must not outlive it.
std::vector<std::string_view> Segments(std::string_view name) {
    std::vector<std::string_view> segments;
    for (size_t start = 0;;) {
        const size_t slash = name.find('/', start);
        segments.push_back(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return segments;
        start = slash + 1;
    }
}

// What makes the name something other than a relative path, or empty.
std::string FormRefusal(std::string_view name) {
    if (name.empty()) return "is empty";
    // The cast matters because std::iscntrl is undefined for a negative char, which a UTF-8 byte
    // can be.
    if (std::any_of(name.begin(), name.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); })) {
        return "has a control character";
    }
    if (name.find('\\') != std::string_view::npos) return "has a backslash";
    if (name.front() == '/') return "is an absolute path";
    if (name.size() >= 2 && IsLetter(static_cast<unsigned char>(name[0])) && name[1] == ':') return "names a drive";
    const std::vector<std::string_view> segments = Segments(name);
    if (std::any_of(segments.begin(), segments.end(), [](std::string_view segment) { return segment.empty(); })) {
        return "has an empty segment";
    }
    return {};
}

// Three items read ".png, .jpg or .webp": the last one is joined with " or ", those between with a
// comma.
std::string Alternatives(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    }
    return text;
}

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The path with every link resolved; a part that does not exist is kept as written.
fs::path Resolved(const fs::path& path, std::error_code& error) {
    // Made absolute first because weakly_canonical can leave a path relative when its first part
    // does not exist, and Inside compares with an absolute root_.
    const fs::path absolute = fs::absolute(path, error);
    if (error) return {};
    fs::path resolved = fs::weakly_canonical(absolute, error);
    // "/pack/art/" has an empty last element that Inside would count as one more component, so it
    // is dropped. The has_relative_path test leaves a bare "/" alone, whose filename is empty too.
    if (!error && resolved.has_relative_path() && resolved.filename().empty()) resolved = resolved.parent_path();
    return resolved;
}

// The whole character at text[at], however many bytes of UTF-8 it takes.
std::string_view CharacterAt(std::string_view text, size_t at) {
    // The lead byte gives the length: 0xC3 means 2 bytes, 0xE2 means 3. substr stops at the end of
    // the text if the character is cut short.
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.substr(at, length);
}

}  // namespace

PackPath::PackPath(fs::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    root_ = Resolved(folder_.empty() ? fs::path(".") : folder_, error);
    // When the links cannot be resolved, root_ falls back to the absolute path with "." and ".."
    // removed textually.
    if (error) root_ = fs::absolute(folder_, error).lexically_normal();
}

PackPath::Checked PackPath::CheckName(std::string_view name, const std::vector<std::string>& endings) const {
    Checked checked;
    checked.refusal = FormRefusal(name);
    if (!checked.refusal.empty()) return checked;
    // Normalising folds inner ".." away and moves those left over to the front: "art/../map.png"
    // becomes "map.png", but "art/../../x" becomes "../x". Testing the first element is therefore
    // enough to see a path that climbs out.
    const fs::path relative = fs::path(name).lexically_normal();
    checked.name = relative.generic_string();
    if (*relative.begin() == "..") {
        checked.refusal = "leaves the pack";
        return checked;
    }
    const std::string lower = Lowercase(checked.name);
    // The lowered copy lets "Map.PNG" pass for ".png" while checked.name keeps its case. The size
    // must be strictly greater, so a name that is nothing but ".png" is refused.
    if (!endings.empty() && std::none_of(endings.begin(), endings.end(), [&](const std::string& ending) {
            return lower.size() > ending.size() && lower.ends_with(ending);
        })) {
        checked.refusal = "does not end in " + Alternatives(endings);
        return checked;
    }
    checked.full = folder_ / relative;
    return checked;
}

// CheckName runs first, so a name refused for its form or ending never reaches the file system.
// After a refusal for links, full is still filled in, so callers must test the result and not
// full.
PackPath::Checked PackPath::Check(std::string_view name, const std::vector<std::string>& endings) const {
    Checked checked = CheckName(name, endings);
    if (!checked) return checked;
    std::error_code error;
    const fs::path resolved = Resolved(checked.full, error);
    if (error) {
        checked.refusal = "cannot be followed (" + error.message() + ")";
    } else if (!Inside(resolved)) {
        // Only the last component is asked whether it is a link; if it is not, a folder above it
        // led outside, and the phrase says "goes through".
        const bool link = fs::is_symlink(checked.full, error);
        checked.refusal = std::string(link ? "is a link to \"" : "goes through a link to \"") + resolved.string() +
                          "\", outside the pack";
    }
    return checked;
}

std::string PackPath::SceneNameRefusal(std::string_view name) {
    if (std::string refusal = FormRefusal(name); !refusal.empty()) return refusal;
    const std::vector<std::string_view> segments = Segments(name);
    // A scene name is not normalised, so "a/../b" is refused as well. The loop below would refuse
    // the dots anyway; testing here gives the clearer phrase.
    if (std::find(segments.begin(), segments.end(), "..") != segments.end()) return "leaves the pack";
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (std::isalnum(c) || c == '_' || c == '-' || c == '/') continue;
        // Quotes the whole UTF-8 character, since a single byte of an "é" would make the message
        // invalid text.
        return "has \"" + std::string(CharacterAt(name, i)) + "\", which a scene name cannot hold";
    }
    return {};
}

std::vector<std::string> PackPath::Walk(std::string_view folder, std::string_view ending, ContentReport& report) const {
    std::vector<std::string> files;
    const std::string top(folder);
    const fs::path start = folder_ / top;
    std::error_code error;
    if (!fs::is_directory(start, error)) return files;
    if (const Checked checked = Check(top, {}); !checked) {
        report.Add(top, "", "the folder " + checked.refusal);
        return files;
    }
    // The resolved folders from the walked one down to the one being listed, to stop a loop of links.
    std::vector<fs::path> holding{Resolved(start, error)};
    const auto options = fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied;
    // The error_code forms do not throw; an error while listing ends the loop and keeps the files
    // found so far.
    for (fs::recursive_directory_iterator it(start, options, error), end; !error && it != end; it.increment(error)) {
        // Built from the path as walked, not as resolved, so a file reached through a link is
        // named by its place in the pack.
        const std::string name = top + "/" + it->path().lexically_relative(start).generic_string();
        std::error_code ignored;
        if (it->is_directory(ignored)) {
            const Checked checked = Check(name, {});
            const fs::path resolved = checked ? Resolved(checked.full, ignored) : fs::path();
            // Cuts the chain back to the parents of this entry. With "ui/a" just listed, holding
            // has the start, "ui" and "a"; the next entry at depth 0 cuts it to the start alone,
            // so a sibling is not taken for a holder.
            holding.resize(static_cast<size_t>(it.depth()) + 1);
            if (!checked) {
                report.Add(name, "", "the folder " + checked.refusal);
                // Without this the iterator would still descend into the refused folder.
                it.disable_recursion_pending();
            } else if (std::find(holding.begin(), holding.end(), resolved) != holding.end()) {
                report.Add(name, "", "the folder is a link to \"" + resolved.string() + "\", a folder that holds it");
                it.disable_recursion_pending();
            } else {
                holding.push_back(resolved);
            }
        } else if (it->path().extension() == ending && it->is_regular_file(ignored)) {
            if (const Checked checked = Check(name, {std::string(ending)}); !checked) {
                report.Add(name, "", "the file " + checked.refusal);
            } else {
                files.push_back(name);
            }
        }
    }
    // Directory order is unspecified, so sorting makes the result the same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Compares element by element, so "/packs/a" is not inside "/pack", as a plain string prefix would
// have it. The root itself counts as inside.
bool PackPath::Inside(const fs::path& resolved) const {
    return std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end()).first == root_.end();
}

}  // namespace engine
