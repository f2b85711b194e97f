#pragma once
// A 128-bit globally unique id. NewGuid makes a random (version 4, RFC 4122 variant) id from its own
// std::random_device-seeded generator, independent of the game's seedable Random, so ids stay unique
// across runs even when the game seed is fixed. NewGuid is thread-safe.
// Text form: lowercase 8-4-4-4-12 hex, e.g. "3f2504e0-4f89-41d3-9a0c-0305e82c3301".
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The empty (all-zero) id.
    constexpr Guid() = default;
    explicit constexpr Guid(const Bytes& bytes) : bytes_(bytes) {}

    static Guid NewGuid();
    // Accepts "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (hex digits in either case), optionally in braces,
    // or the 32 hex digits without hyphens. nullopt for anything else. Any version/variant is accepted.
    static std::optional<Guid> Parse(std::string_view text);

    std::string ToString() const;
    bool IsEmpty() const { return *this == Guid(); }
    const Bytes& ToBytes() const { return bytes_; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    Bytes bytes_{};
};

std::ostream& operator<<(std::ostream& out, const Guid& guid);

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
    std::size_t operator()(const engine::Guid& guid) const noexcept;
};
