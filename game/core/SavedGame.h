#pragma once
// The interrupted game kept on the device: one file, FILE_NAME in the app data folder, written
// whole (temp file, sync, rename) after every dilemma and quiz answer, when the pre questionnaire
// closes and whenever the map opens during a game, and removed by a new game, a game over and the
// end of the post questionnaire. The intro offers to continue it; continuing loads its chapter and, one frame
// after the chapter's game manager has woken (every screen of the scene has started by then),
// puts the state back in place of character creation.
//
// A file that cannot be read back -- not JSON, the wrong shape, a newer version, content the pack
// no longer has -- is moved aside to "<file>.damaged" with one error in the log, and the game
// starts fresh; nothing of it is applied. All on the main thread.
#include <filesystem>
#include <optional>
#include <string>

#include "game/core/SavedGameState.h"

namespace Crossway {

class SavedGame {
public:
    static constexpr const char* FILE_NAME = "saved_game.json";

    struct ReadResult {
        std::optional<SavedGameState> state;
        // Why there is no state: empty when there simply is no file.
        std::string problem;
    };

    static std::filesystem::path FilePath();
    // The file as it is: a state, no file, or a problem (the file is then left where it is).
    static ReadResult Read(const std::filesystem::path& file);
    // Read, and the state's content names checked against the loaded pack; a file with a problem
    // is moved aside and the problem logged as an error.
    static ReadResult ReadForContinue();
    // Writes the state whole; the error text when the file could not be written (it is then as it was).
    static std::optional<std::string> Write(const std::filesystem::path& file, const SavedGameState& state);

    // The running game as a state. Throws InvalidOperationError when no game manager runs.
    static SavedGameState Capture();
    // Captures and writes while a game is under way (GameStarted, the post questionnaire not yet
    // stored); a failure is logged and the game goes on.
    static void Save();
    // Removes the file (nothing when there is none).
    static void Remove();

    // The intro's Continue: reads the file and, when it holds a game, loads its chapter to be
    // restored there. False (the problem logged, the file moved aside) when there is nothing to
    // continue.
    static bool Continue();
    // Whether a continued game waits to be restored in the chapter now loading.
    static bool HasPending() { return pending_.has_value(); }
    // Puts the pending state into the running chapter and opens the map; called by the game
    // manager. When the chapter cannot take it (an outfit or guide index its scene does not have)
    // nothing is applied, the file is moved aside and the player stays on character creation.
    static void ApplyPending();
    // Checks every name and index of the state against the running chapter (throws ArgumentError
    // naming the first that does not fit), then applies it all.
    static void Apply(const SavedGameState& state);

    // For tests that share a process.
    static void ResetStatics() { pending_.reset(); }

private:
    static void MoveAside(const std::filesystem::path& file, const std::string& problem);
    static std::optional<SavedGameState> pending_;
};

}  // namespace Crossway
