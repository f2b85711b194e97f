#pragma once
// Reads CSV text such as the questions export (QuestionTable::SaveTableAsCSV) into one map per data
// line, keyed by the header's names. A plain field reader: it splits at commas outside an even run of
// double quotes, so a value holding an odd number of double quotes (the export does not double them)
// moves the fields after it. The study's merge tool reads exports with its own exact-layout reader.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CSVFile {
public:
    // A field's value: a whole decimal number that fits 32 bits is an int; else a decimal number
    // ("." as the decimal point, an exponent allowed) that fits a 32-bit float is a float; else text.
    using Value = std::variant<int, float, std::string>;
    using Row = std::map<std::string, Value>;

    // The field separator: a comma followed by an even number of double quotes up to the end of the
    // line, that is, a comma outside double-quoted text.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    // The line separator: CR LF, LF CR, LF or CR, tried in that order.
    static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    // Stripped from both ends of every field.
    static constexpr std::string_view TRIM_CHARS = "\"";

    // Line 0 gives the column names as they are (quotes included); every further line whose first
    // field is not empty gives one map, in line order. Fields past the last name are dropped, and a
    // repeated name keeps the later value. Fewer than two lines give an empty list.
    static std::vector<Row> Read(std::string_view data);

    // data split at LINE_SPLIT_RE, and a line split at SPLIT_RE, as the two expressions split them;
    // the views point into the argument. Both run in linear time on lines of any length.
    static std::vector<std::string_view> SplitLines(std::string_view data);
    static std::vector<std::string_view> SplitFields(std::string_view line);

    // The value that a field's text (already trimmed) reads as.
    static Value Parse(const std::string& text);
};
