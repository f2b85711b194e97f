/*
 * Turns pack text into JSON and records what goes wrong as entries in a ContentReport. ReadFile
 * checks the size, loads the bytes and hands them to Parse, which checks the nesting depth and
 * then runs nlohmann's parser with a callback that feeds DuplicateKeys. A failure gives a report
 * entry and nullopt, while a repeated key is reported and the value still returned, so a caller
 * that wants faultless text must look at the report as well as the result.
 */
#include "engine/data/JsonText.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/platform/JsonLimits.h"

namespace engine {
namespace {

// nlohmann's parse errors read "[json.exception.parse_error.101] parse error at line 3, column 7: <detail>".
std::string ParseProblem(const nlohmann::json::parse_error& error, std::string_view text) {
    const std::string what = error.what();
    const size_t at = what.find(" at line ");
    unsigned line = 0;
    unsigned column = 0;
    if (at != std::string::npos && std::sscanf(what.c_str() + at, " at line %u, column %u", &line, &column) == 2) {
        const size_t colon = what.find(": ", at);
        const std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        return "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + detail;
    }
    // A message without a position (e.g. invalid UTF-8 reported by byte): count lines up to the byte.
    const size_t end = std::min<size_t>(error.byte, text.size());
    // sscanf may have stored a line before failing on the column, so the count starts afresh.
    line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i + 1 < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<unsigned>(end - lineStart);
    const size_t colon = what.find(": ");
    const std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
    return "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + detail;
}

// Watches the parse for a key written twice in one object (nlohmann keeps the last silently) and
// reports each repeat at its JSON pointer.
class DuplicateKeys {
public:
    DuplicateKeys(const std::string& file, ContentReport& report) : file_(file), report_(report) {}

    // Returning true keeps the parsed value; nlohmann drops a value whose callback returns false.
    // The depth is not needed because levels_ tracks the open containers itself.
    bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start: levels_.push_back(Level{true, {}, {}, 0}); break;
            case Event::array_start: levels_.push_back(Level{false, {}, {}, 0}); break;
            case Event::key: {
                // A key event comes only inside an open object, so levels_ is not empty here. The
                // key is stored before the check so that Path() ends in the repeated key.
                Level& object = levels_.back();
                object.key = parsed.get<std::string>();
                if (!object.keys.insert(object.key).second) {
                    report_.Add(file_, Path(),
                                "key \"" + object.key + "\" appears twice (the second one would win)");
                }
                break;
            }
            case Event::object_end:
            case Event::array_end:
                // A closed container is itself an element of its parent, so it is popped first and
                // the parent's index then advances. In [[1],2] the end of the inner array moves
                // the outer index from 0 to 1.
                levels_.pop_back();
                NextElement();
                break;
            case Event::value: NextElement(); break;
        }
        return true;
    }

private:
    // One container that is still open; keys and key serve objects, index serves arrays.
    struct Level {
        bool object = false;
        std::set<std::string> keys;  // an object's keys so far
        std::string key;             // an object's current key
        size_t index = 0;            // an array's current element
    };

    void NextElement() {
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
    }
    // The pointer of the value being read.
    std::string Path() const {
        // Joins the current key or index of each open level from the outside in. The second "b" in
        // {"a":[{"b":1,"b":2}]} gives "/a/0/b".
        std::string path;
        for (const Level& level : levels_) {
            path = level.object ? JsonText::Pointer(path, level.key) : JsonText::Pointer(path, level.index);
        }
        return path;
    }

    const std::string& file_;
    ContentReport& report_;
    std::vector<Level> levels_;
};

}  // namespace

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, const std::string& file, ContentReport& report) {
    // Checked before parsing, so text nested too deeply gets this single entry and no key reports.
    if (const std::optional<std::string> deep = JsonLimits::TooDeep(text)) {
        report.Add(file, "", "invalid JSON: " + *deep);
        return std::nullopt;
    }
    try {
        DuplicateKeys duplicates(file, report);
        // Captures by reference because the parser may copy the callback, and all copies must
        // share one stack of levels.
        auto watch = [&duplicates](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            return duplicates(depth, event, parsed);
        };
        return nlohmann::json::parse(text, watch, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& error) {
        // parse_error derives from the exception type caught below, so this handler has to come
        // first. Repeated keys met before the error are already in the report and stay there.
        report.Add(file, "", ParseProblem(error, text));
        return std::nullopt;
    } catch (const nlohmann::json::exception& error) {
        // Not a syntax error but a value the parser cannot hold, such as a number too large for a double.
        const std::string what = error.what();
        // Drops the bracketed id in front, so "[json.exception.out_of_range.406] number overflow"
        // is shown as "number overflow".
        const size_t colon = what.find("] ");
        report.Add(file, "", "invalid JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2)));
        return std::nullopt;
    }
}

std::optional<nlohmann::json> JsonText::ReadFile(const std::filesystem::path& fullPath, const std::string& file,
                                                 ContentReport& report) {
    // Tested before opening, so an oversized file is never loaded into memory.
    if (const std::optional<std::string> large = JsonLimits::TooLarge(fullPath)) {
        report.Add(file, "", "cannot read this file: it " + *large);
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, with no translation of line ends on Windows.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        report.Add(file, "", "cannot read this file");
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        report.Add(file, "", "cannot read this file");
        return std::nullopt;
    }
    return Parse(text, file, report);
}

std::string JsonText::Pointer(std::string_view base, std::string_view key) {
    std::string path(base);
    path += '/';
    // Escapes in a single pass, so the '~' of an inserted "~1" is not escaped again: "a/b~c"
    // becomes "/a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            path += "~0";
        } else if (c == '/') {
            path += "~1";
        } else {
            path += c;
        }
    }
    return path;
}

std::string JsonText::Pointer(std::string_view base, size_t index) {
    return std::string(base) + "/" + std::to_string(index);
}

std::string JsonText::Show(const nlohmann::json& value) { return JsonLimits::Excerpt(value); }

std::string JsonText::WithArticle(std::string_view noun) {
    // Goes by the first letter, not the sound; an empty noun gets "a ".
    const bool vowel = !noun.empty() && std::string_view("AEIOUaeiou").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// The name lists below carry no numbers, so these assertions tie the enumerators to the listed
// order, and a reordered enum stops the build.
static_assert(static_cast<int>(WrapMode::Clamp) == 0 && static_cast<int>(WrapMode::Loop) == 1 &&
              static_cast<int>(WrapMode::PingPong) == 2);
static_assert(static_cast<int>(GradientMode::Blend) == 0 && static_cast<int>(GradientMode::Fixed) == 1);

const EnumInfo& JsonText::WrapModes() {
    static const EnumInfo info("WrapMode", "Clamp, Loop, PingPong");
    return info;
}

const EnumInfo& JsonText::GradientModes() {
    static const EnumInfo info("GradientMode", "Blend, Fixed");
    return info;
}

}  // namespace engine
