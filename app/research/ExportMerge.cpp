/*
 * Collects rows over repeated Add calls: kept_ finds earlier rows of the same identity by their
 * index in rows_, so rows_ may only grow at its end. Summary counts what was kept.
 */
#include "app/research/ExportMerge.h"

namespace research {

void ExportMerge::Add(const std::vector<ExportRow>& rows) {
    for (const ExportRow& row : rows) {
        std::vector<std::size_t>& same = kept_[{row.device, row[ExportRow::SESSION_ID], row[ExportRow::QUESTION],
                                                row[ExportRow::DATE]}];
        bool received = false;
        // The kept variants are compared in turn, not just the first: with answers A, B, A the
        // third row is dropped.
        for (std::size_t index : same) {
            const ExportRow& other = rows_[index];
            received = other[ExportRow::PRE_ANSWER] == row[ExportRow::PRE_ANSWER] &&
                       other[ExportRow::POST_ANSWER] == row[ExportRow::POST_ANSWER];
            if (received) break;
        }
        if (received) {
            ++dropped_;
            continue;
        }
        // Pairs with the first variant alone, so three different answers give two disagreements,
        // not three. rows_.size() is the index this row is about to get.
        if (!same.empty()) disagreements_.push_back({same.front(), rows_.size()});
        same.push_back(rows_.size());
        rows_.push_back(row);
    }
}

std::map<ExportMerge::SummaryKey, ExportMerge::Count> ExportMerge::Summary() const {
    std::map<SummaryKey, Count> counts;
    for (const ExportRow& row : rows_) {
        Count& count = counts[{row.device, row[ExportRow::SESSION_ID], row[ExportRow::CHAPTER]}];
        const bool pre = !row[ExportRow::PRE_ANSWER].empty();
        const bool post = !row[ExportRow::POST_ANSWER].empty();
        ++count.rows;
        count.pre += pre ? 1 : 0;
        count.post += post ? 1 : 0;
        count.pairs += pre && post ? 1 : 0;
    }
    return counts;
}

}  // namespace research
