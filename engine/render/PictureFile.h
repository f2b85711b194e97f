#pragma once
// Decodes a picture file the one way the game does, for drawing and for the content checker alike:
// the header first (the format its ending names, at most MAX_SIDE pixels a side), then only the
// decoder of that format, so no file costs more memory than its stated bound before it is refused.
#include <filesystem>
#include <memory>

struct SDL_Surface;

namespace engine {

class PictureFile {
public:
    // The largest side in pixels of a picture the game draws (a 8192 x 8192 picture takes 256 MiB).
    static constexpr int MAX_SIDE = 8192;

    struct SurfaceFreer {
        void operator()(SDL_Surface* surface) const;
    };
    using Surface = std::unique_ptr<SDL_Surface, SurfaceFreer>;

    // The decoded picture. Needs SDL_image's loaders started (a live SdlContext). Throws
    // InvalidOperationError with what is wrong, for a content author, without the file's name (the
    // caller puts the name it knows in front): the header's complaints (PictureHeader::Read), a
    // picture larger than MAX_SIDE, or the decoder's reason.
    static Surface Load(const std::filesystem::path& file);
};

}  // namespace engine
