#pragma once
// Splits text with rich-text tags into styled runs. Tags (names in any case):
//   <b>...</b>  <i>...</i>                         bold, italic
//   <color=#RRGGBB>, #RRGGBBAA, #RGB, a colour name, the value optionally quoted ("red" or 'red')
//   <size=30>                                       font size in canvas units (a positive number)
//   <link="id"> or <link=id>                        marks the text as a link with that id
// each closed by </name>. Tags nest; a closing tag ends the innermost open tag of its name, so
// mis-nested pairs (<b><i></b></i>) still apply. A tag that is unknown, has a bad value, or has no
// partner (an opening tag never closed, a closing tag never opened) stays in the text as written.
// Pure logic: no fonts, no drawing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    std::optional<float> size;
    std::optional<std::string> link;

    bool SameStyle(const TextRun& other) const {
        return bold == other.bold && italic == other.italic && color == other.color && size == other.size &&
               link == other.link;
    }
};

class RichText {
public:
    // The runs in order; neighbours always differ in style and no run is empty.
    static std::vector<TextRun> Parse(std::string_view text);
    // The text without the tags that Parse applies.
    static std::string Strip(std::string_view text);
};

}  // namespace engine
