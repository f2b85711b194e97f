/*
 * Turns CSV text into typed rows in stages: SplitLines cuts the lines, SplitFields cuts each line,
 * and Read trims the fields and lets Parse choose their type. The splitters return views into the
 * caller's text, so that text must outlive them, while the finished rows own their strings.
 */
#include "game/research/CSVFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace {

constexpr char QUOTE = '"';

// Succeeds only when the number takes up the whole text, so "12a" fails although from_chars reads
// 12 from it.
template <typename Number>
bool ParseWhole(const std::string& text, Number& out, std::chars_format format) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars also reads "inf" and "nan"; those stay text.
    const char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.')) return false;
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<Number>) {
        result = std::from_chars(begin, end, out, format);
    } else {
        (void)format;
        result = std::from_chars(begin, end, out, 10);
    }
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

std::vector<std::string_view> CSVFile::SplitLines(std::string_view data) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        // Two different break characters in a row count as one break, two equal ones as two:
        // "\r\n" ends one line, "\n\n" also yields an empty one.
        const bool pair = i + 1 < data.size() && (data[i + 1] == '\r' || data[i + 1] == '\n') && data[i + 1] != c;
        lines.push_back(data.substr(start, i - start));
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back(data.substr(start));
    return lines;
}

std::vector<std::string_view> CSVFile::SplitFields(std::string_view line) {
    // Counting the quotes once and lowering the count on the way avoids a search ahead at each
    // comma. In a,"b,c",d the commas have 2, 1 and 0 quotes after them, so only the middle one
    // stays inside its field.
    std::size_t quotesAfter = static_cast<std::size_t>(std::count(line.begin(), line.end(), QUOTE));
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == QUOTE) {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.substr(start));
    return fields;
}

CSVFile::Value CSVFile::Parse(const std::string& text) {
    int whole = 0;
    // The order decides the type: "12" becomes an int, while "1.5" and "3000000000" fail here and
    // become floats. "1e99" fits neither and stays text.
    if (ParseWhole(text, whole, std::chars_format::general)) return whole;
    float fraction = 0;
    if (ParseWhole(text, fraction, std::chars_format::general) && std::isfinite(fraction)) return fraction;
    return text;
}

std::vector<CSVFile::Row> CSVFile::Read(std::string_view data) {
    std::vector<Row> rows;
    const std::vector<std::string_view> lines = SplitLines(data);
    if (lines.size() < 2) return rows;

    std::vector<std::string> names;
    for (std::string_view name : SplitFields(lines[0])) names.emplace_back(name);

    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string_view> fields = SplitFields(lines[l]);
        // This tests the untrimmed field, so a line starting with a quoted empty value is kept.
        // The empty line after a final line break is dropped here.
        if (fields.empty() || fields[0].empty()) continue;
        Row row;
        for (std::size_t j = 0; j < names.size() && j < fields.size(); ++j) {
            std::string_view field = fields[j];
            const std::size_t first = field.find_first_not_of(TRIM_CHARS);
            field = first == std::string_view::npos ? std::string_view() : field.substr(first);
            // For an empty field find_last_not_of returns npos, and npos + 1 wraps to 0, which
            // keeps the field empty.
            field = field.substr(0, field.find_last_not_of(TRIM_CHARS) + 1);
            std::string text;
            text.reserve(field.size());
            // Backslashes are dropped before the type is chosen, so they do not keep a number from
            // being read as one.
            std::copy_if(field.begin(), field.end(), std::back_inserter(text), [](char c) { return c != '\\'; });
            row[names[j]] = Parse(text);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
