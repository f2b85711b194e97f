// Pictures are read the one way the game reads them: the header first, refused above the size
// bound before any decode, and decoded only by the decoder their ending names.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "engine/render/PictureFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlContext.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::TempDir;
using Bytes = std::vector<std::uint8_t>;
using ::testing::AllOf;
using ::testing::HasSubstr;

// PNG's CRC-32, worked out bit by bit without a table. The sum covers bytes from index from to the
// end of the vector, so a caller can leave out what comes before it. The start value of all ones
// and the final inversion are both part of the standard; without either, a PNG reader would call
// the chunk damaged.
std::uint32_t Crc32(const Bytes& bytes, size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers high byte first, whatever the machine's own order: 60000 is 0xEA60 and
// goes out as 00 00 EA 60.
void Append32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Writes length, type, data and checksum in PNG's order. The type needs at least four characters,
// since four are copied without looking for an end.
void AppendChunk(Bytes& bytes, const char* type, const Bytes& data) {
    Append32(bytes, static_cast<std::uint32_t>(data.size()));
    // Taken after the length has been written, because the length counts the data alone and the
    // checksum covers type and data but not the length.
    const size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    Append32(bytes, Crc32(bytes, start));
}

// A well-formed PNG of under 100 bytes whose header claims the size (its one IDAT holds a few
// compressed zero rows): a decoder that trusts the header allocates the whole claimed picture.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Append32(header, width);
    Append32(header, height);
    // The three zeros are the compression, filter and interlace methods, which brings the header
    // to the 13 bytes PNG requires.
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    AppendChunk(png, "IHDR", header);
    // The same compressed data goes in for each claimed size, and AppendChunk gives it a correct
    // checksum, so a refusal can't be put down to a broken CRC.
    AppendChunk(png, "IDAT", {0x78, 0xDA, 0xED, 0xC1, 0x01, 0x0D, 0x00, 0x00, 0x00, 0xC2, 0xA0, 0xF7, 0x4F, 0x6D,
                              0x0F, 0x07, 0x14, 0x00, 0x00, 0x00, 0xF0, 0x6E, 0x10, 0x00, 0x00, 0x01});  // 4096 zeros
    AppendChunk(png, "IEND", {});
    return png;
}

// The start of a baseline JPEG up to a frame header of the size, with an APP0 segment before it.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // A frame header holds the height before the width, high bytes first. Its length 0x0011 is 17:
    // the two length bytes themselves plus the 15 that follow.
    jpeg.insert(jpeg.end(), {0xFF, 0xC0, 0x00, 0x11, 8, static_cast<std::uint8_t>(height >> 8),
                             static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                             static_cast<std::uint8_t>(width), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// Stream buffer iterators copy raw bytes without skipping white space. A file that can't be opened
// gives an empty vector, not an error.
Bytes ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// RealPicture is public because the case lambdas, which are not members, call it through a
// PictureFileTest reference. Each test gets its own SDL context and folder, and the folder is
// removed before the context goes, in reverse order of declaration.
class PictureFileTest : public ::testing::Test {
public:
    // A real picture of the size written by SDL_image, as PNG or JPEG.
    Bytes RealPicture(int width, int height, bool jpeg) {
        SDL_Surface* surface = rendertest::MakeSurface(width, height, rendertest::Solid(rendertest::RED));
        const std::filesystem::path file = dir / (jpeg ? "real.jpg" : "real.png");
        const int saved = jpeg ? IMG_SaveJPG(surface, file.c_str(), 90) : IMG_SavePNG(surface, file.c_str());
        // Freed before the result is looked at, so the throw below doesn't leak the surface.
        SDL_FreeSurface(surface);
        if (saved != 0) throw std::runtime_error(std::string("saving a test picture: ") + IMG_GetError());
        // Handing back bytes and not the path lets a case store a JPEG under a .png name or cut
        // the picture short.
        return ReadAll(file);
    }

protected:
    SdlContext sdl{false};
    TempDir dir;
};

// One refused file: what goes in it, the name it is stored under, and what the error has to say.
// The file name is part of the case because its ending picks the decoder.
struct RefusedCase {
    const char* name;
    const char* fileName;
    // Called inside the running test, since a real picture needs the fixture's folder, which
    // doesn't exist yet when the cases are listed.
    std::function<Bytes(PictureFileTest&)> bytes;
    // Each fragment must occur somewhere in the message; their order isn't checked.
    std::vector<std::string> saying;
};

class PictureFileRefusesTest : public PictureFileTest, public ::testing::WithParamInterface<RefusedCase> {};
// GoogleTest finds this by argument type and prints the case's name in place of a dump of its raw
// bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Group: bombs and impostors. Each is refused with what it is and what to do.
TEST_P(PictureFileRefusesTest, IsRefusedWithWhatItIs) {
    const RefusedCase& c = GetParam();
    const std::filesystem::path file = dir / c.fileName;
    WriteAll(file, c.bytes(*this));
    try {
        // FAIL is reached if Load returns. An exception of another type isn't caught here and
        // fails the test too, so the error type is part of what is checked.
        PictureFile::Load(file);
        FAIL() << c.name << " was decoded";
    } catch (const InvalidOperationError& error) {
        for (const std::string& fragment : c.saying) EXPECT_THAT(error.what(), HasSubstr(fragment));
    }
}

// At four bytes a pixel, 60000 x 60000 would take 14.4 GB. The 8193 x 1 case shows the bound holds
// for each side and not for the area, as it has fewer pixels than a 91 x 91 picture. 0x80000000 is
// 2147483648, one more than a 32-bit int can hold, and is reported as damage, not as too large.
INSTANTIATE_TEST_SUITE_P(
    Bombs, PictureFileRefusesTest,
    ::testing::Values(
        RefusedCase{"png_60000_square", "bomb.png", [](auto&) { return PngClaiming(60000, 60000); },
                    {"60000 x 60000 pixels", "at most 8192 pixels a side"}},
        RefusedCase{"png_one_past_the_bound", "wide.png", [](auto&) { return PngClaiming(8193, 1); },
                    {"8193 x 1 pixels", "8192"}},
        RefusedCase{"png_tall", "tall.png", [](auto&) { return PngClaiming(16, 40000); }, {"16 x 40000", "8192"}},
        RefusedCase{"jpeg_60000_square", "bomb.jpg", [](auto&) { return JpegClaiming(60000, 60000); },
                    {"60000 x 60000 pixels", "8192"}},
        RefusedCase{"png_side_past_int", "huge.png", [](auto&) { return PngClaiming(0x80000000u, 1); },
                    {"damaged PNG", "2147483648"}},
        RefusedCase{"png_zero_width", "zero.png", [](auto&) { return PngClaiming(0, 10); }, {"damaged PNG"}}));

// The ending decides which format is expected, and the message names what the first bytes look
// like instead. The last case turns this round: a sound PNG is refused because its ending isn't on
// the list.
INSTANTIATE_TEST_SUITE_P(
    Impostors, PictureFileRefusesTest,
    ::testing::Values(
        RefusedCase{"jpeg_named_png", "photo.png", [](auto& t) { return t.RealPicture(8, 8, true); },
                    {"is not a PNG file (its first bytes are FF D8 FF", "JPEG picture"}},
        RefusedCase{"png_named_jpg", "photo.jpg", [](auto& t) { return t.RealPicture(8, 8, false); },
                    {"is not a JPEG file (its first bytes are 89 50 4E 47", "PNG picture"}},
        RefusedCase{"text_named_png", "notes.png", [](auto&) { return Text("just some words\n"); },
                    {"is not a PNG file", "the text \"just som\""}},
        RefusedCase{"gif_named_png", "anim.png", [](auto&) { return Text("GIF89a\x01\x00\x01\x00"); },
                    {"is not a PNG file", "GIF picture"}},
        RefusedCase{"bmp_named_png", "old.png", [](auto&) { return Text("BM\x3A\x00\x00\x00\x00\x00"); },
                    {"BMP picture"}},
        RefusedCase{"empty_png", "empty.png", [](auto&) { return Bytes{}; }, {"is empty"}},
        RefusedCase{"png_cut_in_its_header", "cut.png",
                    [](auto& t) {
                        Bytes png = t.RealPicture(4, 4, false);
                        // Signature 8, chunk length 4, type 4 and width 4 make 20 bytes, so the
                        // cut falls just before the height.
                        png.resize(20);
                        return png;
                    },
                    {"damaged PNG", "ends inside its header"}},
        RefusedCase{"png_cut_after_its_header", "half.png",
                    [](auto& t) {
                        Bytes png = t.RealPicture(64, 64, false);
                        // The header chunk ends at byte 33 (8 + 4 + 4 + 13 + 4), so 40 bytes keep
                        // a whole, valid header. The size check passes and the failure has to come
                        // from the decoder.
                        png.resize(40);
                        return png;
                    },
                    {"cannot be decoded as a PNG picture"}},
        RefusedCase{"jpeg_without_a_frame_header", "noframe.jpg",
                    [](auto&) { return Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x00}; },
                    {"damaged JPEG", "before its frame header"}},
        RefusedCase{"other_ending", "picture.bmp", [](auto& t) { return t.RealPicture(4, 4, false); },
                    {"pictures are PNG (.png) or JPEG (.jpg, .jpeg) files"}}));

TEST_F(PictureFileTest, RealPicturesDecodeAtTheirSizeUpToTheBound) {
    // The widest side allowed, against the 8193 refused above; a height of 2 keeps the picture
    // small.
    WriteAll(dir / "edge.png", RealPicture(PictureFile::MAX_SIDE, 2, false));
    PictureFile::Surface edge = PictureFile::Load(dir / "edge.png");
    EXPECT_EQ(edge->w, PictureFile::MAX_SIDE);
    EXPECT_EQ(edge->h, 2);

    // A JPEG whose frame header comes after a large metadata segment, named in upper case.
    Bytes jpeg = RealPicture(24, 16, true);
    // The segment length 0xF002 is 61442 and counts its own two bytes but not the two marker bytes
    // before it, hence the + 2 in the resize below.
    Bytes metadata{0xFF, 0xE1, 0xF0, 0x02};
    metadata.resize(0xF002 + 2, 'x');
    // Goes in right after the two-byte start marker. The frame header now lies more than 61444
    // bytes into the file, so a reader that looked for it in a small first block would miss it.
    jpeg.insert(jpeg.begin() + 2, metadata.begin(), metadata.end());
    WriteAll(dir / "photo.JPEG", jpeg);
    PictureFile::Surface photo = PictureFile::Load(dir / "photo.JPEG");
    EXPECT_EQ(photo->w, 24);
    EXPECT_EQ(photo->h, 16);
}

// The refusal reaches game code as a null texture and a warning, not as an exception. Asking twice
// but counting one warning shows that the failure is remembered, so a sprite drawn each frame
// doesn't flood the log.
TEST_F(PictureFileTest, TheRendererNamesARefusedSpriteOnceAndDrawsNothing) {
    LogCapture log;
    WriteAll(dir / "bomb.png", PngClaiming(60000, 60000));
    Sprite sprite;
    sprite.SetIdentity("art/bomb.png", "Sprite");
    sprite.SetFullPath(dir / "bomb.png");
    auto renderer = Renderer::CreateOffscreen(16, 16);
    EXPECT_EQ(renderer->TextureFor(sprite), nullptr);
    EXPECT_EQ(renderer->TextureFor(sprite), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot load sprite 'art/bomb.png'"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "at most 8192 pixels a side"));
}

}  // namespace
}  // namespace engine
