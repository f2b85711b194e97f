#pragma once
// The one argument a method called by name can take: none, a flag, a whole number, a number or a text.
#include <string>
#include <variant>

namespace engine {

using MessageArgument = std::variant<std::monostate, bool, int, float, std::string>;

}  // namespace engine
