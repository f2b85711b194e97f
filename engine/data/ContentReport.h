#pragma once
// Every problem found while loading content, each naming the pack file, the JSON path inside it
// and what is wrong, so a content author can fix them all in one go. Warnings are kept apart: they
// name what the pack still lacks (speech not yet made) but do not stop it from playing, so they
// never make the report non-empty.
#include <string>
#include <vector>

namespace engine {

struct ContentProblem {
    std::string file;     // relative to the pack: "assets/dilemmas/market_01.json"
    std::string path;     // JSON pointer: "/FirstChoice/AffectedValues/0/ValueType" ("" for the whole file)
    std::string message;  // what is wrong and what was expected
};

class ContentReport {
public:
    void Add(std::string file, std::string path, std::string message);
    void AddWarning(std::string file, std::string path, std::string message);
    const std::vector<ContentProblem>& Problems() const { return problems_; }
    const std::vector<ContentProblem>& Warnings() const { return warnings_; }
    bool Empty() const { return problems_.empty(); }
    size_t Count() const { return problems_.size(); }
    // "file: path: message" per line (the form the game prints when it refuses a broken pack).
    std::string Format() const;

private:
    std::vector<ContentProblem> problems_;
    std::vector<ContentProblem> warnings_;
};

}  // namespace engine
