/*
 * Collects content problems and warnings in two separate lists, moving the strings in, and formats
 * the problems alone as text.
 */
#include "engine/data/ContentReport.h"

namespace engine {

void ContentReport::Add(std::string file, std::string path, std::string message) {
    problems_.push_back({std::move(file), std::move(path), std::move(message)});
}

void ContentReport::AddWarning(std::string file, std::string path, std::string message) {
    warnings_.push_back({std::move(file), std::move(path), std::move(message)});
}

std::string ContentReport::Format() const {
    std::string text;
    for (const ContentProblem& problem : problems_) {
        text += problem.file;
        // An empty path drops its part, so the line reads "file: message".
        if (!problem.path.empty()) text += ": " + problem.path;
        text += ": " + problem.message + "\n";
    }
    return text;
}

}  // namespace engine
