#pragma once
// What a picture file's first bytes say about it: its format and its size in pixels, read from the
// PNG IHDR chunk or the JPEG start-of-frame segment without decoding a pixel. Used to refuse a
// file before its decoder allocates what the header claims.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

class PictureHeader {
public:
    enum class Format { Png, Jpeg };

    // Reads the header of a file that must be of the format; throws InvalidOperationError with a
    // message for a content author (no file name: the caller puts it in front) when the file
    // cannot be read, is empty, is of another format ("is not a PNG file (its first bytes are
    // ...)") or its header is cut short or damaged.
    static PictureHeader Read(const std::filesystem::path& file, Format format);
    // The format a file name asks for: .png is PNG, .jpg and .jpeg are JPEG (in any case);
    // InvalidOperationError for any other ending.
    static Format FormatForName(const std::filesystem::path& file);
    static const char* NameOf(Format format);
    // "FF D8 FF E0 ..., the start of a JPEG picture" or the text they spell: what a content author
    // needs to tell what the file really is.
    static std::string DescribeStart(std::span<const std::uint8_t> bytes);

    Format GetFormat() const { return format_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    PictureHeader(Format format, int width, int height) : format_(format), width_(width), height_(height) {}

    Format format_;
    int width_;
    int height_;
};

}  // namespace engine
