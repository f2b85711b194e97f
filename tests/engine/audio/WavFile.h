#pragma once
// Sound files for tests: a mono 16-bit PCM WAV of a sine tone (silence for 0 Hz), written to a path.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace testsupport {

inline std::filesystem::path WriteToneWav(const std::filesystem::path& file, double seconds, double hertz = 440,
                                          int rate = 22050) {
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double sample = 8000 * std::sin(i * 2 * 3.14159265358979 * hertz / rate);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(sample)));
    }
    return file;
}

}  // namespace testsupport
