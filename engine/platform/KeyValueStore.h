#pragma once
// The persistent store of strings and ints the game keeps session and progress keys in.
//
// A key holds one kind at a time: setting the other kind replaces it, and a Get of the other kind
// returns the default. Keys and string values are UTF-8 text.
//
// Memory only (default constructor) or backed by one JSON file (constructed with its path, loaded at
// once). A file-backed store rewrites the whole file on every change, atomically: a temp file beside
// it is written and synced, renamed over it and the folder synced, so a kill at any moment leaves the
// old or the new state. A write that fails logs an error and keeps the change in memory.
//
// Loading never throws and removes temp files killed writers left ("<name>.tmp.<pid>" only):
// - a missing file is an empty store;
// - a damaged one (not a store file, or too large) is an empty store, one warning, and the file moved
//   aside to the first free name of "<name>.damaged", "<name>.damaged.1" ... up to DAMAGED_COPIES
//   copies; once all are taken it stays in place and the next change replaces it;
// - one that cannot be opened or read (no permission, an I/O error, a folder in its place) is an empty
//   store for this run and one error naming the file and the OS reason; it is left as it is, and
//   every change is kept in memory only, refused with a logged error, so a file that could not be
//   read is never saved over.
//
// Used from one thread; one process writes a given file at a time.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    static constexpr int FILE_VERSION = 1;
    // How many damaged files are kept aside before the next one is left to be replaced.
    static constexpr int DAMAGED_COPIES = 10;

    // The points in a file write where the test seam is called.
    enum class WriteStep {
        TempWritten,  // the temp file holds the new state; not yet synced, the target still holds the old
        Renamed,      // the target holds the new state; the folder is not yet synced
    };
    using WriteHook = std::function<void(WriteStep)>;

    KeyValueStore();
    explicit KeyValueStore(std::filesystem::path file);
    KeyValueStore(KeyValueStore&&) noexcept = default;
    KeyValueStore& operator=(KeyValueStore&&) noexcept = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Throws ArgumentError when the key or the value is not UTF-8; the store is then unchanged.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);
    // Deletes the keys that are there in one change, so a file-backed store saves once.
    void DeleteKeys(std::initializer_list<std::string_view> keys);
    void DeleteAll();
    // All keys of both kinds, sorted by their bytes.
    std::vector<std::string> Keys() const;

    bool IsFileBacked() const { return !file_.empty(); }
    // The absolute path of the backing file; empty for a memory-only store.
    const std::filesystem::path& FilePath() const { return file_; }
    // Where a damaged file is kept: copy 0 is "<name>.damaged", copy n is "<name>.damaged.n".
    static std::filesystem::path DamagedPathFor(const std::filesystem::path& file, int copy = 0);
    // The temp file a writer with the given pid uses before renaming it over the file.
    static std::filesystem::path TempPathFor(const std::filesystem::path& file, long pid);

    // Test seam: the hook runs inside every file write at each WriteStep, so a test can stop the
    // writer there (e.g. raise SIGKILL in a forked child). An empty function removes it. Not for
    // game code.
    static void SetWriteHookForTesting(WriteHook hook);

private:
    using Value = std::variant<std::string, int>;
    using Map = std::map<std::string, Value, std::less<>>;

    void Load();
    void MoveAside(const std::string& problem);
    void Save();
    void RemoveLeftoverTemps();

    std::filesystem::path file_;
    Map values_;
    // Why the file could not be read when it was loaded; empty when it could (or was not there).
    std::string unreadable_;
};

}  // namespace engine
