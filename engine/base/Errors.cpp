/*
 * Turns an exception into log text, using the dynamic type to find engine errors.
 */
#include "engine/base/Errors.h"

namespace engine {

std::string DescribeException(const std::exception& error) {
    if (const auto* engineError = dynamic_cast<const Error*>(&error)) {
        return std::string(engineError->Kind()) + ": " + engineError->what();
    }
    return error.what();
}

}  // namespace engine
