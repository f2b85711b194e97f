/*
 * Turns a picture file into an SDL surface through a chain of checks, each of which refuses the
 * file with an exception: the name's ending, the header, the side limit, the decoder, and last a
 * comparison of the decoded size with the header's. The surface travels in a unique_ptr that frees
 * it with SDL, so a throw after decoding leaks nothing.
 */
#include "engine/render/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/base/Errors.h"
#include "engine/render/PictureHeader.h"

namespace engine {

void PictureFile::SurfaceFreer::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

PictureFile::Surface PictureFile::Load(const std::filesystem::path& file) {
    const PictureHeader::Format format = PictureHeader::FormatForName(file);
    const PictureHeader header = PictureHeader::Read(file, format);
    if (header.Width() > MAX_SIDE || header.Height() > MAX_SIDE) {
        throw InvalidOperationError("is " + std::to_string(header.Width()) + " x " + std::to_string(header.Height()) +
                                    " pixels; the game draws pictures of at most " + std::to_string(MAX_SIDE) +
                                    " pixels a side, so scale it down");
    }
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (!stream) throw InvalidOperationError(std::string("cannot be opened (SDL: ") + SDL_GetError() + ")");
    Surface surface(format == PictureHeader::Format::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream));
    // The loaders leave the stream open, so it is closed here, before the throws below could skip
    // it.
    SDL_RWclose(stream);
    const char* name = PictureHeader::NameOf(format);
    if (!surface) {
        throw InvalidOperationError(std::string("cannot be decoded as a ") + name + " picture (" + IMG_GetError() +
                                    "); export it again");
    }
    // The side limit was tested on the header's numbers, so it holds for the decoded picture only
    // if both sizes agree.
    if (surface->w != header.Width() || surface->h != header.Height()) {
        throw InvalidOperationError(std::string("is a damaged ") + name + " file (its header says " +
                                    std::to_string(header.Width()) + " x " + std::to_string(header.Height()) +
                                    " pixels, its picture is " + std::to_string(surface->w) + " x " +
                                    std::to_string(surface->h) + "); export it again");
    }
    return surface;
}

}  // namespace engine
