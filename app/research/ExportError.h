#pragma once
// An export the merge cannot read: which file, which line (0 for the file as a whole) and what is
// wrong, in words a researcher can act on.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace research {

class ExportError : public std::runtime_error {
public:
    ExportError(const std::filesystem::path& file, std::size_t line, const std::string& problem)
        : std::runtime_error(file.string() + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem),
          line_(line) {}
    std::size_t Line() const { return line_; }

private:
    std::size_t line_;
};

}  // namespace research
