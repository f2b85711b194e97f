#pragma once
// Names and values of an authored enum, declared once with ENGINE_ENUM (namespace scope) or
// ENGINE_NESTED_ENUM (inside a class):
//
//   ENGINE_ENUM(GameValueType, Friends = 0, Family = 1, Education = 2, COUNT = 3)
//
// gives `enum class GameValueType : int { ... }` and EnumInfoOf(GameValueType{}) with name <-> value
// lookups and the declared order for iteration. Explicit values must be integer literals. A member
// named COUNT counts the others: code iterates over it, content never names it.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class EnumInfo {
public:
    // Parses the stringified declaration list: "A, B = 5, C" (C is 6).
    EnumInfo(std::string typeName, std::string_view declaration);

    const std::string& TypeName() const { return typeName_; }
    static constexpr std::string_view COUNT_NAME = "COUNT";

    // Every declared member, COUNT included, in declared order.
    const std::vector<std::pair<std::string, int>>& Entries() const { return entries_; }
    std::optional<int> ValueOf(std::string_view name) const;
    // As ValueOf, but nullopt for COUNT: the values content may name.
    std::optional<int> AuthoredValueOf(std::string_view name) const;
    // The names content may use, in declared order (all but COUNT).
    std::vector<std::string> AuthoredNames() const;
    // The first name declared for the value, or nullptr.
    const char* NameOf(int value) const;
    // "Friends, Family, Education" for messages: the authored names.
    std::string NameList() const;

private:
    std::string typeName_;
    std::vector<std::pair<std::string, int>> entries_;
};

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumInfoOf(e) } -> std::same_as<const EnumInfo&>;
};

// The name of a reflected enum value ("Friends"), or its number when it has no name.
template <ReflectedEnum E>
std::string EnumName(E value) {
    const char* name = EnumInfoOf(value).NameOf(static_cast<int>(value));
    return name ? std::string(name) : std::to_string(static_cast<int>(value));
}

template <ReflectedEnum E>
std::optional<E> EnumParse(std::string_view name) {
    auto value = EnumInfoOf(E{}).ValueOf(name);
    if (!value) return std::nullopt;
    return static_cast<E>(*value);
}

template <ReflectedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : EnumInfoOf(E{}).Entries()) values.push_back(static_cast<E>(entry.second));
    return values;
}

}  // namespace engine

#define ENGINE_ENUM(Name, ...)                                                     \
    enum class Name : int { __VA_ARGS__ };                                         \
    inline const ::engine::EnumInfo& EnumInfoOf(Name) {                            \
        static const ::engine::EnumInfo info(#Name, #__VA_ARGS__);                 \
        return info;                                                               \
    }

#define ENGINE_NESTED_ENUM(Name, ...)                                              \
    enum class Name : int { __VA_ARGS__ };                                         \
    friend const ::engine::EnumInfo& EnumInfoOf(Name) {                            \
        static const ::engine::EnumInfo info(#Name, #__VA_ARGS__);                 \
        return info;                                                               \
    }
