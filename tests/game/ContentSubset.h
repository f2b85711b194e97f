#pragma once
// A content pack built in a folder of the test's choosing from named parts of the bundled content, for
// tests that load real templates. Every part is copied: a pack follows no link out of its folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "engine/data/ContentPack.h"
#include "engine/data/ContentReport.h"

namespace gametest {

class ContentSubset {
public:
    // Writes pack.json with one empty scene, "Empty", as its first scene.
    ContentSubset(std::filesystem::path packFolder, const std::string& packName) : _pack(std::move(packFolder)) {
        std::filesystem::create_directories(_pack / "scenes");
        std::ofstream(_pack / "pack.json") << R"({"name": ")" << packName
                                           << R"(", "version": "1", "firstScene": "Empty", "scenes": ["Empty"]})";
        std::ofstream(_pack / "scenes/Empty.json") << R"({"objects": []})";
    }

    // The repository's content folder.
    static std::filesystem::path BundledContent() {
        return std::filesystem::path(CROSSWAY_CONTENT_DIR);
    }

    // One template, by the name the pack gives it ("screens/quiz").
    ContentSubset& Template(const std::string& name) { return CopyFile("templates/" + name + ".json"); }

    // A folder of templates with everything under it ("ui").
    ContentSubset& Templates(const std::string& folder) { return CopyFolder("templates/" + folder); }

    // A folder of assets with everything under it ("anim/win"), and the speech clips of the texts
    // in it (audio/speech/<language>/<folder>, as tools/make_speech.py names them).
    ContentSubset& Assets(const std::string& folder) {
        CopyFolder("assets/" + folder);
        std::error_code none;
        for (const auto& language : std::filesystem::directory_iterator(BundledContent() / "audio/speech", none)) {
            const std::filesystem::path clips = language.path() / folder;
            if (std::filesystem::is_directory(clips)) {
                CopyFolder(std::filesystem::relative(clips, BundledContent()).generic_string());
            }
        }
        return *this;
    }

    // A file of the test's own, at a path inside the pack ("assets/dilemmas/empty.json").
    ContentSubset& Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((_pack / file).parent_path());
        std::ofstream(_pack / file) << text;
        return *this;
    }

    // A media folder of the bundled content, at the same place in the pack ("art", "art/ui", "audio").
    ContentSubset& Media(const std::string& folder) { return CopyFolder(folder); }

    const std::filesystem::path& Path() const { return _pack; }

    std::unique_ptr<engine::ContentPack> Load(engine::ContentReport& report) const {
        return engine::ContentPack::Load(_pack, report);
    }

private:
    ContentSubset& CopyFile(const std::string& file) {
        std::filesystem::create_directories((_pack / file).parent_path());
        std::filesystem::copy_file(BundledContent() / file, _pack / file);
        return *this;
    }
    ContentSubset& CopyFolder(const std::string& folder) {
        std::filesystem::create_directories((_pack / folder).parent_path());
        std::filesystem::copy(BundledContent() / folder, _pack / folder,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        return *this;
    }

    std::filesystem::path _pack;
};

}  // namespace gametest
