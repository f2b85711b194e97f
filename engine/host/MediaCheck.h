#pragma once
// Opens media files the way the game will and says why one would fail, in the game's own words:
// pictures through PictureFile (header, size bound, the decoder their ending names), sounds decoded
// by the audio system (on SDL's dummy driver when no audio system runs), fonts opened and a letter
// drawn through FontCache, videos opened through the video module, read to their end (a file cut
// short is refused) and their first picture decoded.
// The content checker runs it over every media file a pack refers to; the game loads through the
// same calls, so what passes here opens there.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AudioSystem;
class ContentPack;
class ContentReport;
class MediaAsset;
class SdlContext;

class MediaCheck {
public:
    // Starts what the checks need and is not running yet: SDL_image's loaders and, when no audio
    // system exists, one of its own on the dummy audio driver (it then keeps the only audio
    // system slot while it lives).
    MediaCheck();
    ~MediaCheck();
    MediaCheck(const MediaCheck&) = delete;
    MediaCheck& operator=(const MediaCheck&) = delete;

    // Nothing when the game can use the file; otherwise what is wrong with it.
    std::optional<std::string> Check(const MediaAsset& media) const;
    // Checks every media file of the pack that its assets and scenes refer to, in path order, and
    // adds a problem for each that fails, filed under the file's path in the pack.
    void CheckPack(const ContentPack& pack, ContentReport& report) const;

private:
    std::unique_ptr<SdlContext> sdl_;
    std::unique_ptr<AudioSystem> audio_;  // null when the program runs its own
};

}  // namespace engine
