/*
 * Keeps strings and ints in one sorted map and mirrors that map to a JSON file when the store has
 * a path. Construction fixes the path, loads the file, then clears old temp files. Reads use the
 * map alone; a change updates the map first and then calls Save, which writes the whole map out
 * again. Load sorts failures into two kinds: damaged content goes to MoveAside and later saves go
 * ahead, while a file that cannot be read sets unreadable_, which makes Save refuse for the life
 * of the store.
 */
#include "engine/platform/KeyValueStore.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/PosixFile.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/JsonLimits.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Shared by TempPathFor, which builds the names, and RemoveLeftoverTemps, which recognises them;
// the two must agree or leftovers stay behind.
constexpr const char* TEMP_INFIX = ".tmp.";
constexpr const char* DAMAGED_SUFFIX = ".damaged";

// One hook for the whole process, shared by all stores, created on first use.
KeyValueStore::WriteHook& Hook() {
    static KeyValueStore::WriteHook hook;
    return hook;
}

// The test matters because calling an empty std::function throws.
void RunHook(KeyValueStore::WriteStep step) {
    if (Hook()) Hook()(step);
}

std::string OsErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// nlohmann messages start with "[json.exception.parse_error.101] "; the reader needs only the rest.
std::string JsonReason(const json::exception& error) {
    std::string text = error.what();
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

// Escapes quotes and control characters for messages. dump throws on invalid UTF-8, so a key must
// have passed CheckKey or come from parsed JSON.
std::string Quoted(std::string_view key) { return json(std::string(key)).dump(); }

void CheckKey(std::string_view key) {
    if (!Utf8::IsValid(key)) {
        // Gives the size instead of the key, because Quoted would throw on these bytes.
        throw ArgumentError("a key given to the key-value store (" + std::to_string(key.size()) +
                            " bytes) is not UTF-8 text; keys must be UTF-8");
    }
}

using StoredMap = std::map<std::string, std::variant<std::string, int>, std::less<>>;

// Fills values from a parsed file, or returns what is wrong with its shape.
std::optional<std::string> ReadShape(const json& document, StoredMap& values) {
    if (!document.is_object()) return std::string("the top level is ") + document.type_name() + ", not an object";
    const auto version = document.find("version");
    if (version == document.end()) return std::string("it has no \"version\"");
    // Only an integer counts, so 1.0 is refused although it equals 1.
    if (!version->is_number_integer() || version->get<std::int64_t>() != KeyValueStore::FILE_VERSION) {
        return "\"version\" is " + version->dump() + "; this game reads version " +
               std::to_string(KeyValueStore::FILE_VERSION);
    }
    const auto strings = document.find("strings");
    const auto ints = document.find("ints");
    if (strings == document.end() || !strings->is_object()) return std::string("\"strings\" is missing or not an object");
    if (ints == document.end() || !ints->is_object()) return std::string("\"ints\" is missing or not an object");

    for (const auto& [key, value] : strings->items()) {
        if (!value.is_string()) {
            return "strings." + Quoted(key) + " holds " + JsonLimits::Excerpt(value) + " where a string should be";
        }
        values.emplace(key, value.get<std::string>());
    }
    for (const auto& [key, value] : ints->items()) {
        // The unsigned case must come first, since is_number_integer is also true for unsigned
        // values: 18446744073709551615 read as int64 would turn into -1 and pass. Here 2147483648
        // fails against INT_MAX, and -5 takes the signed branch.
        const bool inRange = value.is_number_unsigned()  ? value.get<std::uint64_t>() <= INT_MAX
                             : value.is_number_integer() ? value.get<std::int64_t>() >= INT_MIN &&
                                                               value.get<std::int64_t>() <= INT_MAX
                                                         : false;
        if (!inRange) {
            return "ints." + Quoted(key) + " holds " + JsonLimits::Excerpt(value) + " where a whole number in the int range should be";
        }
        // The cast cannot lose anything after the range check. Keys within one parsed object are
        // unique, so a failed emplace means the key was already added from "strings".
        if (!values.emplace(key, static_cast<int>(value.get<std::int64_t>())).second) {
            return "the key " + Quoted(key) + " is in both \"strings\" and \"ints\"";
        }
    }
    return std::nullopt;
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(fs::path file) {
    if (file.empty()) {
        throw ArgumentError("a file-backed key-value store needs a file path; a store in memory takes none");
    }
    // Absolute, so a later change of the working folder does not move the store.
    std::error_code error;
    fs::path absolute = fs::absolute(file, error);
    // When no absolute path can be worked out, the path is used as given. An absolute path also
    // gives Save a parent folder to sync and RemoveLeftoverTemps one to scan, which a bare file
    // name would not.
    file_ = error ? std::move(file) : std::move(absolute);
    Load();
    RemoveLeftoverTemps();
}

fs::path KeyValueStore::DamagedPathFor(const fs::path& file, int copy) {
    fs::path damaged = file;
    // Path += appends to the file name itself, where / would add a folder level.
    damaged += DAMAGED_SUFFIX;
    if (copy > 0) damaged += "." + std::to_string(copy);
    return damaged;
}

fs::path KeyValueStore::TempPathFor(const fs::path& file, long pid) {
    fs::path temp = file;
    // For pid 4321, "prefs.json" gives "prefs.json.tmp.4321". Staying in the same folder keeps the
    // later rename within one file system, where it can replace the file atomically.
    temp += TEMP_INFIX + std::to_string(pid);
    return temp;
}

void KeyValueStore::SetWriteHookForTesting(WriteHook hook) { Hook() = std::move(hook); }

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        // get_if gives null when the key holds an int, so that case falls through to the default.
        if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    }
    return std::string(defaultValue);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        if (const auto* number = std::get_if<int>(&found->second)) return *number;
    }
    return defaultValue;
}

// Both checks run before the map is touched. They also keep invalid UTF-8 out of values_, which
// Save's dump would throw on.
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    CheckKey(key);
    if (!Utf8::IsValid(value)) {
        throw ArgumentError("the value for the key " + Quoted(key) + " is not UTF-8 text; string values must be UTF-8");
    }
    // Assigns the whole variant, so an int stored under this key is replaced and the key never
    // ends up in both sections of the file.
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
    Save();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    CheckKey(key);
    values_.insert_or_assign(std::string(key), Value(value));
    Save();
}

void KeyValueStore::DeleteKey(std::string_view key) { DeleteKeys({key}); }

void KeyValueStore::DeleteKeys(std::initializer_list<std::string_view> keys) {
    // Absent keys, and a key listed twice on its second turn, are skipped; if nothing was erased
    // the file is not rewritten.
    bool changed = false;
    for (const std::string_view key : keys) {
        const auto found = values_.find(key);
        if (found == values_.end()) continue;
        values_.erase(found);
        changed = true;
    }
    if (changed) Save();
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    Save();
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

// Leaves values_ empty unless the whole file passes. The size is checked before reading, and the
// nesting depth before parsing.
void KeyValueStore::Load() {
    PosixFile in = PosixFile::Open(file_, O_RDONLY);
    std::string text;
    if (!in.IsOpen()) {
        // No file there (or a parent that is not a folder, so none can be): a new, empty store.
        if (in.Error() == ENOENT || in.Error() == ENOTDIR) return;
        // A non-empty unreadable_ is what later stops Save from replacing the file.
        unreadable_ = in.ErrorText();
    } else if (const std::optional<std::string> large = JsonLimits::TooLarge(file_)) {
        return MoveAside("it " + *large);
    } else if (!in.ReadAll(text)) {
        unreadable_ = in.ErrorText();
    }
    if (!unreadable_.empty()) {
        Log::Error("The key-value store " + file_.string() + " cannot be read (" + unreadable_ +
                   "); starting with an empty store for this run. The file is left as it is and no change is "
                   "saved over it until a later start can read it.");
        return;
    }
    in.Close();

    // Save writes the version and both sections even for an empty store, so a file of zero bytes
    // counts as damage and not as a new store.
    if (text.empty()) return MoveAside("the file is empty");
    if (const std::optional<std::string> deep = JsonLimits::TooDeep(text)) return MoveAside("not valid JSON: " + *deep);
    try {
        // Filled separately, so a shape error found halfway through leaves no partial entries in
        // values_.
        Map loaded;
        if (auto shape = ReadShape(json::parse(text), loaded)) return MoveAside("wrong shape: " + *shape);
        values_ = std::move(loaded);
    } catch (const json::exception& error) {
        MoveAside("not valid JSON: " + JsonReason(error));
    }
}

// Gives the damaged file a free name and logs the single warning. It leaves unreadable_ empty, so
// the next Save goes ahead even if the file could not be moved.
void KeyValueStore::MoveAside(const std::string& problem) {
    std::string aside;
    // Only a taken name moves on to the next copy; a successful move or a failure fills aside and
    // ends the loop.
    for (int copy = 0; copy < DAMAGED_COPIES && aside.empty(); ++copy) {
        const fs::path damaged = DamagedPathFor(file_, copy);
        std::error_code error;
        // rename would silently replace an existing file, so the name is checked first.
        // symlink_status does not follow links, so even a dangling link counts as taken.
        const fs::file_type type = fs::symlink_status(damaged, error).type();
        if (type == fs::file_type::none) {
            aside = "it could not be moved to " + damaged.string() + " (" + error.message() + ") and the next change replaces it";
        } else if (type != fs::file_type::not_found) {
            continue;
        } else if (::rename(file_.c_str(), damaged.c_str()) == 0) {
            aside = "the file is kept as " + damaged.string() + " so it can be looked at";
        } else {
            aside = "it could not be moved to " + damaged.string() + " (" + OsErrorText(errno) +
                    ") and the next change replaces it";
        }
    }
    if (aside.empty()) {
        // With 10 copies the names run from ".damaged" to ".damaged.9", hence the minus one.
        aside = "it is left in place and the next change replaces it, as " + std::to_string(DAMAGED_COPIES) +
                " damaged copies are kept already (" + DamagedPathFor(file_).filename().string() + " to " +
                DamagedPathFor(file_, DAMAGED_COPIES - 1).filename().string() + "; remove them to keep more)";
    }
    Log::Warning("The key-value store " + file_.string() + " could not be loaded (" + problem +
                 "); starting with an empty store, " + aside + ".");
}

// The order carries the guarantee: write the temp file, sync it, rename it over the target, sync
// the folder. Errors are logged, not returned, and the map keeps the change either way.
void KeyValueStore::Save() {
    if (file_.empty()) return;
    if (!unreadable_.empty()) {
        Log::Error("The key-value store " + file_.string() + " is not saved: it could not be read at start (" +
                   unreadable_ + ") and saving would replace what it holds; the change is kept in memory for "
                   "this session only.");
        return;
    }

    // ordered_json keeps insertion order, so the version comes first; plain json would sort the
    // names. Both sections are created up front because ReadShape refuses a file that lacks one.
    nlohmann::ordered_json document;
    document["version"] = FILE_VERSION;
    document["strings"] = nlohmann::ordered_json::object();
    document["ints"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            document["strings"][key] = *text;
        } else {
            document["ints"][key] = std::get<int>(value);
        }
    }
    const std::string text = document.dump(2) + "\n";

    const fs::path temp = TempPathFor(file_, static_cast<long>(::getpid()));
    std::string failure;
    {
        // O_TRUNC clears a leftover with the same pid. A newly created temp file is limited to its
        // owner by 0600, and the rename carries that mode over to the store file.
        PosixFile out = PosixFile::Open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!out.IsOpen()) {
            failure = "creating " + temp.string() + ": " + out.ErrorText();
        } else if (!out.WriteAll(text)) {
            failure = "writing " + temp.string() + ": " + out.ErrorText();
        } else {
            RunHook(WriteStep::TempWritten);
            // The sync must come before the rename; otherwise a power loss could leave the new
            // name pointing at incomplete content.
            if (!out.Sync() || !out.Close()) failure = "flushing " + temp.string() + " to disk: " + out.ErrorText();
        }
    }
    if (failure.empty() && ::rename(temp.c_str(), file_.c_str()) != 0) {
        failure = "renaming " + temp.string() + " over it: " + OsErrorText(errno);
    }
    // Up to here the target has not been replaced, so dropping the temp file leaves the previous
    // state on disk.
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        Log::Error("The key-value store " + file_.string() + " could not be saved (" + failure +
                   "); the change is kept in memory for this session only.");
        return;
    }
    RunHook(WriteStep::Renamed);

    // The rename is durable only once the folder entry is on disk.
    const fs::path folder = file_.parent_path();
    PosixFile directory = PosixFile::Open(folder, O_RDONLY | O_DIRECTORY);
    // EINVAL from the sync means the file system cannot sync folders, so it is not reported.
    if (!directory.IsOpen() || (!directory.Sync() && directory.Error() != EINVAL)) {
        Log::Error("The key-value store " + file_.string() + " was saved but its folder " + folder.string() +
                   " could not be synced (" + directory.ErrorText() + "); a power loss may undo the change.");
    }
}

// Relies on there being one writing process per file: the temp file of another live writer would
// match too.
void KeyValueStore::RemoveLeftoverTemps() {
    // Temp files of writers that were killed before their rename. Only at load: later ones are only
    // left when a write fails, and that write removes its own.
    const std::string prefix = file_.filename().string() + TEMP_INFIX;
    std::error_code error;
    // A folder that cannot be listed just ends the loop; the cleanup neither throws nor logs.
    for (fs::directory_iterator entry(file_.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Requires at least one character after the prefix, and the next check requires digits
        // only: "prefs.json.tmp.4321" is removed, "prefs.json.tmp.old" stays.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
        std::error_code ignored;
        fs::remove(entry->path(), ignored);
    }
}

}  // namespace engine
