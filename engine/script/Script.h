#pragma once
// A scripted play: one step per line, each a JSON object (blank lines and lines starting with
// // or # are skipped). This is how the game is driven end to end and how screenshots are taken.
//
//   {"wait": 1.5}                                          real seconds
//   {"click": "Canvas/Map/Market"}                         press and release on an object
//   {"drag": {"from": "Canvas/Card", "to": [900, 300], "seconds": 0.4}}   an object or a screen point;
//                                                      "screenshot": "x.png" takes one before the release
//   {"type": {"into": "Canvas/Name/Input", "text": "Ama", "submit": true}}
//   {"key": "Escape"}                                      press and release
//   {"hold": {"on": "Canvas/Card", "seconds": 1}}
//   {"expect": {"active": "Canvas/Map"}, "within": 3}      also "inactive", or {"text": path, "equals"/"contains": s}
//   {"screenshot": "map.png"}
//
// Object paths are scene paths ("Root/Child"), looked up in the active scene, then the persistent
// one. Screen points are written in 1280 x 720 units across the game's viewport, from its
// bottom-left, y up (pixels at 1280 x 720), so a play taps the same places at any window size.
// "within" lets an expectation wait up to that many real seconds before it fails.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

struct ScriptTarget {
    // What a written point's coordinates span: the whole viewport.
    static constexpr float POINT_SPACE_WIDTH = 1280, POINT_SPACE_HEIGHT = 720;

    std::string path;               // an object, or
    std::optional<Vector2> point;   // a screen point, in POINT_SPACE units
    std::string Describe() const;
};

struct ScriptStep {
    enum class Kind { Wait, Click, Drag, Type, Key, Hold, ExpectActive, ExpectInactive, ExpectTextEquals, ExpectTextContains, Screenshot };
    Kind kind = Kind::Wait;
    int line = 0;                   // in the script file, for messages
    std::string source;             // the line as written
    double seconds = 0;             // wait, drag and hold length; expect "within"
    ScriptTarget target;            // click, hold, type, expect; drag's start
    ScriptTarget to;                // drag's end
    std::string text;               // type, key name, expected text, screenshot file (drag: before release)
    bool submit = false;            // type: press Return after the text
};

class Script {
public:
    // Throws ArgumentError "<name>:<line>: <what is wrong>" on the first bad line.
    static Script Parse(const std::string& text, const std::string& name);
    static Script Load(const std::filesystem::path& file);

    const std::string& Name() const { return name_; }
    const std::vector<ScriptStep>& Steps() const { return steps_; }

private:
    std::string name_;
    std::vector<ScriptStep> steps_;
};

}  // namespace engine
