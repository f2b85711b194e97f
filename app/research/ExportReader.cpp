/*
 * Reads an export strictly: the device comes from the file name, the text is cut into lines, then
 * each row into fields, and the first thing that does not fit throws an ExportError. Values may
 * hold quotes without any escape, so where a field ends can be in doubt. SplitLine takes the
 * earliest possible end, and Readings tells whether another split into as many fields would fit
 * too, which marks the row ambiguous instead of refusing it.
 */
#include "app/research/ExportReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <utility>
#include <sstream>

#include <cerrno>
#include <cstring>

#include "app/research/ExportError.h"
#include "app/research/ExportFileName.h"

namespace research {

namespace {

constexpr char QUOTE = '"';
constexpr std::size_t EXCERPT = 80;

std::string Header() {
    std::string header;
    for (std::string_view name : ExportRow::COLUMNS) header += (header.empty() ? "" : ",") + std::string(name);
    return header;
}

// The start of a line for a message, so a huge or binary line does not flood the terminal.
std::string Excerpt(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, EXCERPT)) {
        // Bytes from 0x80 up are kept so that UTF-8 text stays readable. The casts matter because
        // isprint must not be given a negative value.
        out += std::isprint(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80 ? c : '?';
    }
    return text.size() > EXCERPT ? out + "..." : out;
}

// A place where a field can end: `",` followed by `"` or by the end of the line.
bool IsBoundary(std::string_view line, std::size_t at) {
    // In the line "a", the quote at index 2 is a boundary, because the line ends after its comma.
    // A quote inside a value counts as text unless a comma and another quote, or the line's end,
    // follow it.
    return line[at] == QUOTE && at + 1 < line.size() && line[at + 1] == ',' &&
           (at + 2 == line.size() || line[at + 2] == QUOTE);
}

bool IsWholeNumber(const std::string& text) {
    long long value = 0;
    // A minus sign is accepted, a plus sign or a blank is not; checking the end refuses 12a.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// yyyy-MM-dd HH:mm:ss
bool IsDate(const std::string& text) {
    // A d stands for a digit and the other characters for themselves; the shape is tested, not
    // whether the day exists.
    static constexpr std::string_view FORM = "dddd-dd-dd dd:dd:dd";
    if (text.size() != FORM.size()) return false;
    for (std::size_t i = 0; i < FORM.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (FORM[i] == 'd' ? !digit : text[i] != FORM[i]) return false;
    }
    return true;
}

// Readings of line[start..] as that many fields, up to 2, remembered per start and count: a line
// that splits into nine fields at the first possible ends has at most seventeen places where a
// field can end (each is a field's end or the next field's opening quote).
int CountReadings(std::string_view line, std::size_t start, std::size_t fields,
                  std::map<std::pair<std::size_t, std::size_t>, int>& known) {
    // With no field left to place, this is a reading only if the whole line has been used up.
    if (fields == 0) return start == line.size() ? 1 : 0;
    if (start >= line.size() || line[start] != QUOTE) return 0;
    // The 0 is a placeholder until the count is known. No call below meets it unfinished, since
    // each starts further right.
    const auto [at, added] = known.try_emplace({start, fields}, 0);
    if (!added) return at->second;
    int readings = 0;
    // Two readings already prove the doubt, so the search stops there instead of counting the
    // rest.
    for (std::size_t end = start + 1; end < line.size() && readings < 2; ++end) {
        if (IsBoundary(line, end)) readings += CountReadings(line, end + 2, fields - 1, known);
    }
    known[{start, fields}] = std::min(readings, 2);
    return known[{start, fields}];
}

}  // namespace

// As two fields, the line "a",","b", reads either as a and ,"b or as a", and b, so the result is
// 2.
int ExportReader::Readings(std::string_view line, std::size_t fields) {
    std::map<std::pair<std::size_t, std::size_t>, int> known;
    return CountReadings(line, 0, fields, known);
}

std::vector<std::string_view> ExportReader::SplitLine(std::string_view line, std::string& problem) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::string field = "field " + std::to_string(fields.size() + 1);
        if (line[start] != QUOTE) {
            problem = field + " does not start with a double quote (at character " + std::to_string(start + 1) + ")";
            return fields;
        }
        std::size_t end = start + 1;
        while (end < line.size() && !IsBoundary(line, end)) ++end;
        if (end == line.size()) {
            problem = field + " has no end: every field ends with a double quote and a comma, followed by the "
                              "next field's double quote or by the end of the line";
            return fields;
        }
        fields.push_back(line.substr(start + 1, end - start - 1));
        // Skips the quote and the comma, so start lands on the next field's quote or exactly on
        // the line's end, which ends the loop.
        start = end + 2;
    }
    if (fields.empty()) problem = "the line holds no field";
    return fields;
}

std::vector<ExportRow> ExportReader::Read(const std::filesystem::path& file) {
    // Comes first, so a badly named file is refused before it is opened.
    const std::string device = ExportFileName::Device(file);
    // Binary mode keeps carriage returns in the text, so that Parse can find them.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf()) || in.bad()) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "unknown error";
        throw ExportError(file, 0, "cannot be read: " + reason);
    }
    return Parse(file, device, text.str());
}

std::vector<ExportRow> ExportReader::Parse(const std::filesystem::path& file, const std::string& device,
                                           std::string_view text) {
    static const std::string HEADER = Header();
    if (text.empty()) throw ExportError(file, 0, "is empty; an export starts with the line " + HEADER);

    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        // A last piece without a line feed is refused, not taken as a line. lines holds the
        // finished ones, so the current line has the number lines.size() + 1.
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            throw ExportError(file, lines.size() + 1,
                              "the file ends inside this line; an export ends with a line feed and an empty "
                              "line, so the file may have been cut short");
        }
        const std::string_view line = text.substr(start, end - start);
        if (line.find('\r') != std::string_view::npos) {
            throw ExportError(file, lines.size() + 1,
                              "the line holds a carriage return; the game ends lines with a line feed alone "
                              "and removes line breaks from values, so the file's line ends were changed "
                              "(convert them back, e.g. with dos2unix)");
        }
        lines.push_back(line);
        start = end + 1;
    }

    // lines[0] exists: the text is not empty, and each pass above either added a line or threw.
    if (lines[0] != HEADER) {
        throw ExportError(file, 1, "the first line is not the export's header " + HEADER + " (it reads \"" +
                                       Excerpt(lines[0]) + "\")");
    }
    // Header, one row and the closing empty line make three entries; the header and the empty line
    // alone are an export without rows.
    if (lines.size() < 2 || !lines.back().empty()) {
        throw ExportError(file, lines.size(),
                          "the file does not end with the empty line the game writes after the last row, "
                          "so it may have been cut short");
    }

    std::vector<ExportRow> rows;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::size_t number = i + 1;
        const std::string_view line = lines[i];
        if (line.empty()) {
            throw ExportError(file, number, "the line is empty, but an export's only empty line is its last");
        }
        std::string problem;
        const std::vector<std::string_view> fields = SplitLine(line, problem);
        if (!problem.empty()) throw ExportError(file, number, problem + " (the line reads \"" + Excerpt(line) + "\")");
        if (fields.size() != ExportRow::COUNT) {
            throw ExportError(file, number,
                              "the line has " + std::to_string(fields.size()) + " fields where an export has " +
                                  std::to_string(ExportRow::COUNT) + " (" + HEADER +
                                  "); a value holding the three characters \",\" reads as a field's end");
        }
        ExportRow row;
        row.device = device;
        row.file = file;
        row.line = number;
        row.ambiguous = Readings(line, fields.size()) > 1;
        // Copied, because the fields are views into the text, which the rows outlive.
        for (std::size_t f = 0; f < fields.size(); ++f) row.values[f] = std::string(fields[f]);
        if (!IsWholeNumber(row[ExportRow::ID])) {
            throw ExportError(file, number, "the id \"" + Excerpt(row[ExportRow::ID]) + "\" is not a whole number");
        }
        if (!IsDate(row[ExportRow::DATE])) {
            throw ExportError(file, number,
                              "the date \"" + Excerpt(row[ExportRow::DATE]) + "\" is not of the form yyyy-MM-dd HH:mm:ss");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace research
