/*
 * Creates, parses, prints and hashes 128-bit ids. Parse picks the layout from the text length and
 * leaves the digits to ParseDigits, while ToString writes the hyphenated form that Parse reads
 * back. NewGuid shares one generator between threads behind a mutex.
 */
#include "engine/math/Guid.h"

#include <mutex>
#include <ostream>
#include <random>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads 32 hex digits; hyphens are expected exactly at the 8-4-4-4-12 positions when `hyphens`.
std::optional<Guid> ParseDigits(std::string_view text, bool hyphens) {
    Guid::Bytes bytes{};
    std::size_t digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // These are text positions, hyphens included; they match the byte positions 4, 6, 8 and 10
        // in ToString.
        if (hyphens && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        const int value = HexDigit(text[i]);
        // The digit limit keeps the index below inside the 16 bytes.
        if (value < 0 || digit >= 32) return std::nullopt;
        // The first digit of a pair is the high half: "3f" stores 0x30, then ORs in 0x0F to give
        // 0x3F.
        bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] | (digit % 2 == 0 ? value << 4 : value));
        ++digit;
    }
    if (digit != 32) return std::nullopt;
    return Guid(bytes);
}

}  // namespace

Guid Guid::NewGuid() {
    static std::mutex mutex;
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    Bytes bytes{};
    {
        // Only the draws touch shared state, so the lock ends before the version and variant bits
        // are set.
        const std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < bytes.size(); i += 8) {
            std::uint64_t word = generator();
            for (std::size_t j = 0; j < 8; ++j, word >>= 8) bytes[i + j] = static_cast<std::uint8_t>(word);
        }
    }
    // The top four bits are replaced and the rest stay random: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    // 38 is the 36-character hyphenated form plus two braces, so braces around 32 bare digits are
    // rejected.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() == 36) return ParseDigits(text, true);
    if (text.size() == 32) return ParseDigits(text, false);
    return std::nullopt;
}

std::string Guid::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes_[i] >> 4];
        text += kHex[bytes_[i] & 0x0F];
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Guid& guid) { return out << guid.ToString(); }

}  // namespace engine

std::size_t std::hash<engine::Guid>::operator()(const engine::Guid& guid) const noexcept {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const std::uint8_t byte : guid.ToBytes()) {
        // FNV-1a needs the XOR before the multiply; swapping them gives a different hash.
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}
