#pragma once
// A content pack folder made for one test under the system temp folder and removed afterwards,
// plus the report as comparable lines.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/data/ContentReport.h"

namespace engine::testsupport {

class TestPack {
public:
    TestPack() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crossway-pack-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + pattern);
        path_ = pattern;
    }
    ~TestPack() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestPack(const TestPack&) = delete;
    TestPack& operator=(const TestPack&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes a file of the pack ("assets/quizzes/a.json"), making its folders.
    void Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
    }

private:
    std::filesystem::path path_;
};

// "file @path: message" per problem.
inline std::vector<std::string> Lines(const ContentReport& report) {
    std::vector<std::string> lines;
    for (const ContentProblem& problem : report.Problems()) {
        lines.push_back(problem.file + " @" + problem.path + ": " + problem.message);
    }
    return lines;
}

}  // namespace engine::testsupport
