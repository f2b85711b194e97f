/*
 * Turns the stringified member list of an enum into a table of names and values, then answers
 * lookups by scanning it in declared order. The constructor fills the table once; the other
 * methods only read it. The authored variants pass over COUNT, while ValueOf and NameOf still see
 * it.
 */
#include "engine/data/EnumInfo.h"

#include <cctype>
#include <stdexcept>

namespace engine {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

EnumInfo::EnumInfo(std::string typeName, std::string_view declaration) : typeName_(std::move(typeName)) {
    // The value a member takes when it has no literal: "Low = 2, High, Max = 0x10" gives 2, 3 and
    // 16.
    int next = 0;
    while (!declaration.empty()) {
        const size_t comma = declaration.find(',');
        std::string_view item = Trim(declaration.substr(0, comma));
        declaration = comma == std::string_view::npos ? std::string_view() : declaration.substr(comma + 1);
        if (item.empty()) continue;
        const size_t equals = item.find('=');
        std::string_view name = Trim(item.substr(0, equals));
        if (equals != std::string_view::npos) {
            const std::string literal(Trim(item.substr(equals + 1)));
            size_t used = 0;
            // Base 0 accepts decimal, hexadecimal and octal literals; stoi itself throws when the
            // text starts with no number. "1 << 2" parses as 1 with used at 1 of 6 characters, so
            // it is refused below.
            next = std::stoi(literal, &used, 0);
            if (used != literal.size()) {
                throw std::logic_error("enum " + typeName_ + ": the value of " + std::string(name) +
                                       " must be an integer literal, not " + literal);
            }
        }
        entries_.emplace_back(std::string(name), next);
        ++next;
    }
}

std::optional<int> EnumInfo::ValueOf(std::string_view name) const {
    for (const auto& [entryName, value] : entries_) {
        if (entryName == name) return value;
    }
    return std::nullopt;
}

std::optional<int> EnumInfo::AuthoredValueOf(std::string_view name) const {
    if (name == COUNT_NAME) return std::nullopt;
    return ValueOf(name);
}

std::vector<std::string> EnumInfo::AuthoredNames() const {
    std::vector<std::string> names;
    for (const auto& [entryName, value] : entries_) {
        if (entryName != COUNT_NAME) names.push_back(entryName);
    }
    return names;
}

// The pointer refers into entries_, so it lasts only as long as this EnumInfo.
const char* EnumInfo::NameOf(int value) const {
    for (const auto& [entryName, entryValue] : entries_) {
        if (entryValue == value) return entryName.c_str();
    }
    return nullptr;
}

std::string EnumInfo::NameList() const {
    std::string list;
    for (const std::string& name : AuthoredNames()) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

}  // namespace engine
