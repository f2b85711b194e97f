#pragma once
// Reads one questions export in the exact layout the game writes: the header line
// "id,date,session_id,chapter,user_id,question,pre_answer,post_answer,time_played", one line per row
// of nine fields, each a double quote, the value, a double quote and a comma, then one empty line;
// lines end with a line feed alone, and values hold no line breaks.
// Double quotes inside a value are not doubled, so a field is read as `"` ... `",` and ends at the
// first `",` that is followed by `"` (the next field) or by the end of the line. A value holding `",`
// followed by `"`, or ending in `",`, cannot be told apart from a field's end: such a line either
// gets more than nine fields and is refused, or splits into nine fields in more than one way and
// is read with the first possible ends and marked ambiguous.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/research/ExportRow.h"

namespace research {

class ExportReader {
public:
    // The rows of the file, in line order, each with the device from the file's name. Throws
    // ExportError (file, line, what is wrong) when the file cannot be read or is not in the layout.
    static std::vector<ExportRow> Read(const std::filesystem::path& file);
    // The same for text already read; file names the text in rows and errors.
    static std::vector<ExportRow> Parse(const std::filesystem::path& file, const std::string& device,
                                        std::string_view text);

    // The fields of one data line, the values without their quotes, each ending at the first place
    // it can. Sets problem (and returns what was read) when a field does not start with `"` or has
    // no end.
    static std::vector<std::string_view> SplitLine(std::string_view line, std::string& problem);
    // In how many ways the line splits into that many fields, counted up to 2 (ambiguous).
    static int Readings(std::string_view line, std::size_t fields);
};

}  // namespace research
