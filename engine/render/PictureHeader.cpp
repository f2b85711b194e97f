/*
 * Finds a picture's format and size from its leading bytes and throws a message a content author
 * can act on when they do not fit. Read loads the first 64 bytes: for a PNG they hold the whole
 * answer, while for a JPEG they only confirm the start, and JpegSize then walks the segments from
 * the same stream. The helpers NotThe and Damaged end in a throw, so the code after a failed check
 * can rely on what was checked.
 */
#include "engine/render/PictureHeader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base/Errors.h"

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Bytes shown when a file is not what its name says.
constexpr size_t SHOWN_BYTES = 8;

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// What kind of file bytes like these usually start; empty when they look like nothing known.
std::string KindOf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= PNG_SIGNATURE.size() && std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin())) {
        return "a PNG picture";
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return "a JPEG picture";
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return "a GIF picture";
    if (StartsWith(bytes, "BM")) return "a BMP picture";
    // RIFF is a container shared by several formats; the four bytes at offset 8 name the one
    // inside, after the four bytes of the chunk's size.
    if (StartsWith(bytes, "RIFF") && bytes.size() >= 12 && StartsWith(bytes.subspan(8), "WEBP")) return "a WebP picture";
    if (StartsWith(bytes, "II*") || StartsWith(bytes, "MM\0*")) return "a TIFF picture";
    if (StartsWith(bytes, "<svg") || StartsWith(bytes, "<?xml")) return "an SVG drawing or other XML text";
    if (StartsWith(bytes, "OggS")) return "an OGG sound";
    if (StartsWith(bytes, "\x1A\x45\xDF\xA3")) return "a WebM video";
    // Bytes from 0x80 up count as text so that UTF-8 letters pass; one other control byte, such as
    // a zero, rules text out.
    const bool text = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
        return (b >= 0x20 && b < 0x7F) || b == '\n' || b == '\r' || b == '\t' || b >= 0x80;
    });
    if (text) return "text";
    return {};
}

// Puts the first byte highest: 00 00 05 00 gives 5 * 256 = 1280. A count above 4 would shift the
// leading bytes out of the result.
std::uint32_t BigEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Returns fewer bytes than asked for when the file is shorter, shrunk to what was really read.
// Such a short read leaves the stream in a failed state, which the caller must clear before
// reading on.
std::vector<std::uint8_t> ReadStart(std::ifstream& in, size_t count) {
    std::vector<std::uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

[[noreturn]] void NotThe(PictureHeader::Format format, std::span<const std::uint8_t> bytes) {
    const char* name = PictureHeader::NameOf(format);
    throw InvalidOperationError(std::string("is not a ") + name + " file (its first bytes are " +
                                PictureHeader::DescribeStart(bytes) + "); save it as " + name +
                                " or give it the ending of what it is");
}

[[noreturn]] void Damaged(PictureHeader::Format format, const std::string& what) {
    throw InvalidOperationError(std::string("is a damaged ") + PictureHeader::NameOf(format) + " file (" + what +
                                "); export it again");
}

// A PNG stores its sides in 32 bits, so a large one would turn negative as an int and slip under
// the upper limit that PictureFile::Load tests. Zero is refused here as well.
int Side(std::uint32_t pixels, PictureHeader::Format format) {
    if (pixels == 0 || pixels > static_cast<std::uint32_t>(INT_MAX)) {
        Damaged(format, "its header gives a side of " + std::to_string(pixels) + " pixels");
    }
    return static_cast<int>(pixels);
}

// Walks the segments up to the first start-of-frame, which holds the size.
std::pair<int, int> JpegSize(std::ifstream& in) {
    const auto format = PictureHeader::Format::Jpeg;
    // Throwing at the end of the file is what ends the loop below for a file without a frame
    // header, including one where a skipped segment reaches past the end.
    auto next = [&]() -> int {
        const int byte = in.get();
        if (byte == std::char_traits<char>::eof()) Damaged(format, "it ends before its frame header");
        return byte;
    };
    while (true) {
        if (next() != 0xFF) Damaged(format, "a segment marker is missing");
        // A marker may be preceded by extra FF fill bytes, so FF FF C0 is read as marker C0.
        int marker = next();
        while (marker == 0xFF) marker = next();
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
        // D9 ends the image and DA starts the compressed data; after either, the bytes can no
        // longer be walked as segments.
        if (marker == 0xD9 || marker == 0xDA) Damaged(format, "its picture data starts before its frame header");
        const int length = (next() << 8) | next();
        if (length < 2) Damaged(format, "a segment has a length of " + std::to_string(length));
        // C0 to CF are start-of-frame markers except for C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditions).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            // The length counts its own two bytes, already read: a length of 16 leaves 14 to skip.
            // This is also why a length below 2 is refused above.
            in.seekg(length - 2, std::ios::cur);
            continue;
        }
        std::uint8_t fields[5];
        // The frame starts with one byte of sample precision, then the height, then the width: 08
        // 02 D0 05 00 is 1280 wide and 720 high.
        for (std::uint8_t& field : fields) field = static_cast<std::uint8_t>(next());
        const std::uint32_t height = BigEndian(fields + 1, 2);
        const std::uint32_t width = BigEndian(fields + 3, 2);
        if (height == 0) Damaged(format, "its frame header leaves the height to later data, which is not supported");
        return {Side(width, format), Side(height, format)};
    }
}

}  // namespace

const char* PictureHeader::NameOf(Format format) { return format == Format::Png ? "PNG" : "JPEG"; }

PictureHeader::Format PictureHeader::FormatForName(const std::filesystem::path& file) {
    std::string ending = file.extension().string();
    // Going through unsigned char matters: std::tolower is undefined for the negative values a
    // plain char may hold.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == ".png") return Format::Png;
    if (ending == ".jpg" || ending == ".jpeg") return Format::Jpeg;
    throw InvalidOperationError("is named \"" + file.filename().string() +
                                "\"; pictures are PNG (.png) or JPEG (.jpg, .jpeg) files");
}

std::string PictureHeader::DescribeStart(std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> shown = bytes.first(std::min(bytes.size(), SHOWN_BYTES));
    std::string text;
    for (std::uint8_t byte : shown) {
        // Two hex digits, a space and the terminating zero fill the four chars exactly; the last
        // space is removed after the loop.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", byte);
        text += hex;
    }
    if (!text.empty()) text.pop_back();
    if (bytes.size() > shown.size()) text += " ...";
    // The kind is judged from up to 64 bytes, more than the 8 shown, so a binary file with a short
    // readable start is less easily taken for text.
    const std::string kind = KindOf(bytes.first(std::min<size_t>(bytes.size(), 64)));
    if (kind == "text") {
        std::string spelt;
        for (std::uint8_t byte : shown) spelt += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
        return text + ", the text \"" + spelt + "\"";
    }
    return kind.empty() ? text : text + ", the start of " + kind;
}

PictureHeader PictureHeader::Read(const std::filesystem::path& file, Format format) {
    std::error_code error;
    // The error_code overload keeps a failed lookup from throwing a filesystem_error, so it ends
    // in the message below instead.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw InvalidOperationError("is missing or not a file (" + file.string() + ")");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InvalidOperationError("cannot be read (" + file.string() + "); check its permissions");
    const std::vector<std::uint8_t> start = ReadStart(in, 64);
    if (start.empty()) throw InvalidOperationError(std::string("is empty; it should be a ") + NameOf(format) + " picture");

    if (format == Format::Png) {
        if (start.size() < PNG_SIGNATURE.size() || !std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), start.begin())) {
            NotThe(format, start);
        }
        // The signature is followed by the IHDR chunk: length 13, "IHDR", width, height, ...
        if (start.size() < 33) Damaged(format, "it ends inside its header");
        // Offsets count from the file's start: 8 signature bytes, the chunk length at 8, its type
        // at 12, the width at 16 and the height at 20. With 13 data bytes and a 4-byte checksum
        // the chunk ends at 33, the least size accepted above.
        if (BigEndian(start.data() + 8, 4) != 13 || !StartsWith(std::span(start).subspan(12), "IHDR")) {
            Damaged(format, "it does not start with its IHDR header");
        }
        return {format, Side(BigEndian(start.data() + 16, 4), format), Side(BigEndian(start.data() + 20, 4), format)};
    }
    if (start.size() < 3 || start[0] != 0xFF || start[1] != 0xD8 || start[2] != 0xFF) NotThe(format, start);
    // A file shorter than 64 bytes has left the stream failed, and seekg does nothing on a failed
    // stream. Position 2 is just past the FF D8 start marker, where the first segment's FF stands.
    in.clear();
    in.seekg(2);
    const auto [width, height] = JpegSize(in);
    return {format, width, height};
}

}  // namespace engine
