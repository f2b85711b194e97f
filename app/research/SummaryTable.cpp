/*
 * Lays out the counts in two passes: all lines are first collected as strings, header and totals
 * included, so that the width of each column is known before any line is padded. Lines follow the
 * map's key order, and an empty map still gives the header and the totals.
 */
#include "app/research/SummaryTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace research {

namespace {

constexpr std::size_t COLUMNS = 7;
// Columns from this index on hold numbers and are aligned right; the three before them are aligned
// left.
constexpr std::size_t FIRST_NUMBER = 3;
using Line = std::array<std::string, COLUMNS>;

std::string Shown(const std::string& text) { return text.empty() ? "(none)" : text; }

}  // namespace

std::string SummaryTable::Text(const std::map<ExportMerge::SummaryKey, ExportMerge::Count>& counts) {
    std::vector<Line> lines = {{"device", "session", "chapter", "rows", "pre answers", "post answers", "pairs"}};
    ExportMerge::Count total;
    for (const auto& [key, count] : counts) {
        const auto& [device, session, chapter] = key;
        lines.push_back({Shown(device), Shown(session), Shown(chapter), std::to_string(count.rows),
                         std::to_string(count.pre), std::to_string(count.post), std::to_string(count.pairs)});
        total.rows += count.rows;
        total.pre += count.pre;
        total.post += count.post;
        total.pairs += count.pairs;
    }
    lines.push_back({"total", "", "", std::to_string(total.rows), std::to_string(total.pre),
                     std::to_string(total.post), std::to_string(total.pairs)});

    std::array<std::size_t, COLUMNS> widths{};
    for (const Line& line : lines) {
        for (std::size_t c = 0; c < COLUMNS; ++c) widths[c] = std::max(widths[c], line[c].size());
    }
    std::string text;
    for (const Line& line : lines) {
        std::string out;
        for (std::size_t c = 0; c < COLUMNS; ++c) {
            // The subtraction cannot go below zero, as widths[c] is the largest size in the
            // column. Where "rows" (4) is the widest entry, a count of 12 gets two spaces in
            // front.
            const std::string padding(widths[c] - line[c].size(), ' ');
            if (c > 0) out += "  ";
            out += c >= FIRST_NUMBER ? padding + line[c] : line[c] + padding;
        }
        out.erase(out.find_last_not_of(' ') + 1);
        text += out + "\n";
    }
    return text;
}

}  // namespace research
