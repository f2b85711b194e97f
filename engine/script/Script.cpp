/*
 * Turns the text of a play into typed steps and refuses malformed lines before a step can run.
 * Load reads a file and hands it to Parse, which skips blanks and comments and gives each
 * remaining line to the JSON parser and then to ParseStep. ParseStep picks the kind by the key it
 * finds, while a LineParser bound to that line checks the values and words the errors. The first
 * bad line throws, so a caller gets a whole Script or none.
 */
#include "engine/script/Script.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/base/Errors.h"
#include "engine/input/Key.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonLimits.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Carriage returns count as blanks, so files with Windows line ends parse the same.
std::string Trimmed(const std::string& line) {
    const size_t begin = line.find_first_not_of(" \t\r");
    // A line of blanks only has no first character to keep, and substr would throw on npos.
    if (begin == std::string::npos) return {};
    const size_t end = line.find_last_not_of(" \t\r");
    // For two spaces, {"wait": 1} and a carriage return, begin is 2 and end is 12, which keeps 11
    // characters.
    return line.substr(begin, end - begin + 1);
}

// Checks and converts the JSON values of one line. A check either returns a usable value or ends
// in Fail, so ParseStep uses the results without testing them.
class LineParser {
public:
    LineParser(const std::string& name, int line) : name_(name), line_(line) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw ArgumentError(name_ + ":" + std::to_string(line_) + ": " + what);
    }

    std::string Text(const Json& value, const char* what) const {
        // The type is tested before get, whose own exception would escape Parse without the line
        // number: the catch there covers the JSON parse alone.
        if (!value.is_string()) Fail(std::string(what) + " must be text, not " + JsonLimits::Excerpt(value));
        return value.get<std::string>();
    }

    // Accepts 0 up to and including MAX_SECONDS, whole or fractional: 3600 passes, 3600.5 does
    // not. A negative number gets the same message as a value that is no number.
    double Seconds(const Json& value, const char* what) const {
        if (!value.is_number() || value.get<double>() < 0) Fail(std::string(what) + " must be a number of seconds, not " + JsonLimits::Excerpt(value));
        if (value.get<double>() > MAX_SECONDS) {
            Fail(std::string(what) + " of " + JsonLimits::Excerpt(value) + " s is more than a play needs (at most " +
                 std::to_string(static_cast<int>(MAX_SECONDS)) + " s)");
        }
        return value.get<double>();
    }

    std::string ScreenshotName(const Json& value, const char* what) const {
        const std::string name = Text(value, what);
        // Two dots are refused anywhere, so "a..b.png" fails like "../a.png"; a subfolder as in
        // "menu/map.png" passes.
        if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
            Fail("a screenshot is a file name inside the screenshots folder, not \"" + name + "\"");
        }
        return name;
    }

    // Fails on a key of the object that the step does not know.
    void OnlyKeys(const Json& object, std::initializer_list<const char*> known, const char* step) const {
        // A value that is no object passes here and is refused by the caller's next check, Member
        // or the choice of expectation, which says what is needed.
        if (!object.is_object()) return;
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool listed = false;
            for (const char* key : known) listed = listed || it.key() == key;
            if (listed) continue;
            std::string keys;
            for (const char* key : known) keys += std::string(keys.empty() ? "" : ", ") + key;
            Fail("unknown key \"" + it.key() + "\" in the \"" + step + "\" step (it takes " + keys + ")");
        }
    }

    static constexpr double MAX_SECONDS = 3600;

    // Fills either path or point, and the rest of the code tells the two apart by whether point is
    // set. An array must hold exactly two numbers, so [900, 300] is a point while [900] and [900,
    // "x"] fail.
    ScriptTarget Target(const Json& value, const char* what) const {
        ScriptTarget target;
        if (value.is_string()) {
            target.path = value.get<std::string>();
            if (target.path.empty()) Fail(std::string(what) + " names no object");
        } else if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
            target.point = Vector2{value[0].get<float>(), value[1].get<float>()};
        } else {
            Fail(std::string(what) + " must be an object path or a screen point [x, y], not " + JsonLimits::Excerpt(value));
        }
        return target;
    }

    // The result refers into the object, so it is good only as long as the parsed line lives.
    const Json& Member(const Json& object, const char* key, const char* step) const {
        if (!object.is_object() || !object.contains(key)) Fail(std::string("\"") + step + "\" needs \"" + key + "\"");
        return object.at(key);
    }

private:
    // A reference, not a copy: the string given to the constructor must outlive the parser. Parse
    // passes the script's own name_, which lasts through its loop.
    const std::string& name_;
    int line_;
};

// The first key found in the order below decides the kind, and OnlyKeys then refuses the rest.
// {"wait": 1, "click": "A"} is taken as a wait and fails on the unknown key "click".
ScriptStep ParseStep(const Json& json, const LineParser& parse) {
    if (!json.is_object() || json.empty()) parse.Fail("a step must be a JSON object such as {\"wait\": 1}");
    ScriptStep step;
    if (json.contains("wait")) {
        parse.OnlyKeys(json, {"wait"}, "wait");
        step.kind = ScriptStep::Kind::Wait;
        step.seconds = parse.Seconds(json["wait"], "wait");
    } else if (json.contains("click")) {
        parse.OnlyKeys(json, {"click"}, "click");
        step.kind = ScriptStep::Kind::Click;
        step.target = parse.Target(json["click"], "click");
    } else if (json.contains("drag")) {
        const Json& drag = json["drag"];
        parse.OnlyKeys(json, {"drag"}, "drag");
        parse.OnlyKeys(drag, {"from", "to", "seconds", "screenshot"}, "drag");
        step.kind = ScriptStep::Kind::Drag;
        step.target = parse.Target(parse.Member(drag, "from", "drag"), "drag from");
        step.to = parse.Target(parse.Member(drag, "to", "drag"), "drag to");
        // Indexing a const JSON object by a missing key is undefined, hence contains first. A
        // written 0 is kept, and the player then goes to the end point in one move.
        step.seconds = drag.contains("seconds") ? parse.Seconds(drag["seconds"], "drag seconds") : 0.3;
        // ScreenshotName refuses an empty name, so an empty text on a drag step means that no
        // screenshot was asked for.
        if (drag.contains("screenshot")) step.text = parse.ScreenshotName(drag["screenshot"], "drag screenshot");
    } else if (json.contains("type")) {
        const Json& type = json["type"];
        parse.OnlyKeys(json, {"type"}, "type");
        parse.OnlyKeys(type, {"into", "text", "submit"}, "type");
        step.kind = ScriptStep::Kind::Type;
        step.target = parse.Target(parse.Member(type, "into", "type"), "type into");
        step.text = parse.Text(parse.Member(type, "text", "type"), "type text");
        if (type.contains("submit")) {
            if (!type["submit"].is_boolean()) parse.Fail("type submit must be true or false");
            step.submit = type["submit"].get<bool>();
        }
    } else if (json.contains("key")) {
        parse.OnlyKeys(json, {"key"}, "key");
        step.kind = ScriptStep::Kind::Key;
        step.text = parse.Text(json["key"], "key");
        // The player dereferences the parsed key without a test, so a wrong name has to be stopped
        // here.
        if (!EnumInfoOf(Key{}).AuthoredValueOf(step.text)) {
            parse.Fail("unknown key \"" + step.text + "\" (expected one of " + EnumInfoOf(Key{}).NameList() + ")");
        }
    } else if (json.contains("hold")) {
        const Json& hold = json["hold"];
        parse.OnlyKeys(json, {"hold"}, "hold");
        parse.OnlyKeys(hold, {"on", "seconds"}, "hold");
        step.kind = ScriptStep::Kind::Hold;
        step.target = parse.Target(parse.Member(hold, "on", "hold"), "hold on");
        step.seconds = parse.Seconds(parse.Member(hold, "seconds", "hold"), "hold seconds");
    } else if (json.contains("expect")) {
        const Json& expect = json["expect"];
        // "within" stands beside "expect", not inside it, so the two objects are checked against
        // separate lists.
        parse.OnlyKeys(json, {"expect", "within"}, "expect");
        parse.OnlyKeys(expect, {"active", "inactive", "text", "equals", "contains"}, "expect");
        if (expect.contains("active")) {
            step.kind = ScriptStep::Kind::ExpectActive;
            step.target = parse.Target(expect["active"], "expect active");
        } else if (expect.contains("inactive")) {
            step.kind = ScriptStep::Kind::ExpectInactive;
            step.target = parse.Target(expect["inactive"], "expect inactive");
        } else if (expect.contains("text")) {
            step.target = parse.Target(expect["text"], "expect text");
            if (expect.contains("equals")) {
                step.kind = ScriptStep::Kind::ExpectTextEquals;
                step.text = parse.Text(expect["equals"], "expect equals");
            } else if (expect.contains("contains")) {
                step.kind = ScriptStep::Kind::ExpectTextContains;
                step.text = parse.Text(expect["contains"], "expect contains");
            } else {
                parse.Fail("\"expect\" with \"text\" needs \"equals\" or \"contains\"");
            }
        } else {
            parse.Fail("\"expect\" needs \"active\", \"inactive\" or \"text\"");
        }
        // Target also accepts points, but expectations are looked up by path alone, so {"active":
        // [10, 20]} is turned down here for all the kinds above.
        if (step.target.point) parse.Fail("an expectation needs an object path, not a screen point");
        // Without "within" the seconds stay 0 and the expectation must hold at its first check.
        if (json.contains("within")) step.seconds = parse.Seconds(json["within"], "within");
    } else if (json.contains("screenshot")) {
        parse.OnlyKeys(json, {"screenshot"}, "screenshot");
        step.kind = ScriptStep::Kind::Screenshot;
        step.text = parse.ScreenshotName(json["screenshot"], "screenshot");
    } else {
        parse.Fail("unknown step " + JsonLimits::Excerpt(json) +
                   " (steps: wait, click, drag, type, key, hold, expect, screenshot)");
    }
    return step;
}

}  // namespace

std::string ScriptTarget::Describe() const {
    if (point) {
        // Whole pixels by printing, not by a cast to int: a point may be far outside the int range.
        char text[96];
        // The largest float prints as 39 digits, 40 with a sign; two of them with brackets, comma,
        // space and terminator take 85 characters, which fits.
        std::snprintf(text, sizeof text, "[%.0f, %.0f]", static_cast<double>(point->x), static_cast<double>(point->y));
        return text;
    }
    return "\"" + path + "\"";
}

Script Script::Parse(const std::string& text, const std::string& name) {
    Script script;
    script.name_ = name;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counts skipped lines too, so the number matches what an editor shows.
        ++number;
        const std::string line = Trimmed(raw);
        // The empty test comes first because front needs a character. rfind from position 0
        // matches only at the start, so a "//" later in the line is no comment.
        if (line.empty() || line.rfind("//", 0) == 0 || line.front() == '#') continue;
        const LineParser parse(script.name_, number);
        Json json;
        // Works on the raw text, so the nesting is judged before the parser builds anything from
        // it.
        if (const std::optional<std::string> deep = JsonLimits::TooDeep(line)) parse.Fail("not a JSON object: " + *deep);
        try {
            json = Json::parse(line);
        } catch (const Json::exception& error) {  // a syntax error, or a number too large for a double
            parse.Fail(std::string("not a JSON object: ") + error.what());
        }
        ScriptStep step = ParseStep(json, parse);
        // ParseStep sees only the JSON, so the position and the trimmed text for messages are
        // added here.
        step.line = number;
        step.source = line;
        script.steps_.push_back(std::move(step));
    }
    return script;
}

// The size is checked before the contents are read into memory. The path becomes the script's
// name, and so the start of its error messages; an empty file gives a script with no steps.
Script Script::Load(const std::filesystem::path& file) {
    if (const std::optional<std::string> large = JsonLimits::TooLarge(file)) {
        throw ArgumentError("cannot read the script " + file.string() + ": it " + *large);
    }
    std::ifstream in(file);
    if (!in) throw ArgumentError("cannot read the script " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace engine
