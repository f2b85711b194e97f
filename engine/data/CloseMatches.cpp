/*
 * Ranks candidate names by how few single-letter edits separate them from a misspelt word, and
 * phrases the best ones as a question. DidYouMean formats what CloseMatches selects, and
 * CloseMatches scores with EditDistance.
 */
#include "engine/data/CloseMatches.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Counts insertions, deletions and replacements, ignoring case: "cat" to "Cart" is 1. One row of
// the usual table is kept and overwritten for each letter of a.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the overwriting would otherwise lose.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> CloseMatches(std::string_view word, const std::vector<std::string>& candidates,
                                      size_t maxResults) {
    // Longer words may differ more: 6 letters allow 2 edits, 12 allow 4.
    const size_t allowed = std::max<size_t>(2, word.size() / 3);
    std::vector<std::pair<size_t, std::string>> scored;
    for (const std::string& candidate : candidates) {
        const size_t distance = EditDistance(word, candidate);
        // An exact match is no suggestion, but a name differing only in case has distance 0 and is
        // kept.
        if (distance <= allowed && candidate != word) scored.emplace_back(distance, candidate);
    }
    // Stable, so equally close names keep the candidates' order.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> matches;
    for (const auto& [distance, candidate] : scored) {
        if (matches.size() == maxResults) break;
        matches.push_back(candidate);
    }
    return matches;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
    const std::vector<std::string> matches = CloseMatches(word, candidates);
    if (matches.empty()) return {};
    std::string text = " (did you mean ";
    for (size_t i = 0; i < matches.size(); ++i) {
        // Three matches read "A, B or C".
        if (i > 0) text += i + 1 == matches.size() ? " or " : ", ";
        text += matches[i];
    }
    return text + "?)";
}

}  // namespace engine
