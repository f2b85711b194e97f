#pragma once
// The names content uses for C++ types and methods, taken from the code itself so that a class and
// its registration cannot drift apart: TypeName<Crossway::UI::MapUI>() is "MapUI" and
// MethodName<&MapUI::OnMapDragged>() is "OnMapDragged" (the last part of the qualified name,
// template arguments left out). Evaluated at compile time.
#include <string_view>

namespace engine {
namespace type_name_detail {

// The text after "key = " up to the end of that template argument in a compiler's signature.
constexpr std::string_view ArgumentText(std::string_view signature, std::string_view key) {
    const size_t start = signature.find(key);
    if (start == std::string_view::npos) return {};
    std::string_view rest = signature.substr(start + key.size());
    int depth = 0;
    size_t end = 0;
    for (; end < rest.size(); ++end) {
        const char c = rest[end];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth < 0 || (depth == 0 && (c == ';' || c == ']' || c == ','))) break;
    }
    return rest.substr(0, end);
}

// The last name of a qualified one: "a::b<c::d>::E" -> "E"; template arguments are dropped.
constexpr std::string_view LastName(std::string_view qualified) {
    while (!qualified.empty() && (qualified.front() == '&' || qualified.front() == ' ')) qualified.remove_prefix(1);
    size_t begin = 0;
    int depth = 0;
    for (size_t i = 0; i < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') begin = i + 2;
    }
    std::string_view name = qualified.substr(begin);
    const size_t angle = name.find('<');
    return angle == std::string_view::npos ? name : name.substr(0, angle);
}

}  // namespace type_name_detail

template <class T>
constexpr std::string_view TypeName() {
    return type_name_detail::LastName(type_name_detail::ArgumentText(__PRETTY_FUNCTION__, "T = "));
}

template <auto Method>
constexpr std::string_view MethodName() {
    return type_name_detail::LastName(type_name_detail::ArgumentText(__PRETTY_FUNCTION__, "Method = "));
}

}  // namespace engine
