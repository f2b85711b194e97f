#pragma once
// The errors the game raises. Each carries a message that tells a content author or a researcher
// what is wrong; callers that are told to catch one log its What().
#include <stdexcept>
#include <string>

namespace engine {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    // The kind of error as the log names it, e.g. "InvalidOperation".
    virtual const char* Kind() const noexcept { return "Error"; }
};

#define ENGINE_DEFINE_ERROR(Name, KindText)                                          \
    class Name : public Error {                                                      \
    public:                                                                          \
        explicit Name(const std::string& message) : Error(message) {}                \
        const char* Kind() const noexcept override { return KindText; }              \
    };

ENGINE_DEFINE_ERROR(InvalidOperationError, "InvalidOperation")
ENGINE_DEFINE_ERROR(ArgumentError, "Argument")
ENGINE_DEFINE_ERROR(KeyNotFoundError, "KeyNotFound")
ENGINE_DEFINE_ERROR(IndexOutOfRangeError, "IndexOutOfRange")
ENGINE_DEFINE_ERROR(NotImplementedError, "NotImplemented")
ENGINE_DEFINE_ERROR(InvalidCastError, "InvalidCast")
ENGINE_DEFINE_ERROR(MissingReferenceError, "MissingReference")
ENGINE_DEFINE_ERROR(DatabaseError, "Database")

#undef ENGINE_DEFINE_ERROR

// "<Kind>: <message>" for an engine error, the message alone for any other exception.
std::string DescribeException(const std::exception& error);

}  // namespace engine
