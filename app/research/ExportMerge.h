#pragma once
// Merges the rows of many exports. Mail is delivered at least once, so a row can arrive twice: a row
// with the same device, session, question, date and answers as one already merged is dropped. A row
// with the same device, session, question and date but other answers disagrees with it: both are
// kept and the pair is reported, for the researcher to decide.
#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/research/ExportRow.h"

namespace research {

class ExportMerge {
public:
    // Two kept rows that disagree, as indexes into Rows(): the one merged first and the later one.
    struct Disagreement {
        std::size_t first;
        std::size_t second;
    };
    // Rows of one device, session and chapter (the questionnaire answered in that chapter): how many,
    // how many hold a pre answer, a post answer, and both (a pair).
    struct Count {
        std::size_t rows = 0;
        std::size_t pre = 0;
        std::size_t post = 0;
        std::size_t pairs = 0;
        bool operator==(const Count&) const = default;
    };
    using SummaryKey = std::tuple<std::string, std::string, std::string>;  // device, session, chapter

    // Merges rows after those added before, in their order.
    void Add(const std::vector<ExportRow>& rows);

    const std::vector<ExportRow>& Rows() const { return rows_; }
    std::size_t Dropped() const { return dropped_; }
    const std::vector<Disagreement>& Disagreements() const { return disagreements_; }
    // Counts of the kept rows, sorted by device, session and chapter.
    std::map<SummaryKey, Count> Summary() const;

private:
    using Identity = std::tuple<std::string, std::string, std::string, std::string>;  // device, session, question, date
    std::vector<ExportRow> rows_;
    // Per identity, the kept rows with different answers, first merged first.
    std::map<Identity, std::vector<std::size_t>> kept_;
    std::vector<Disagreement> disagreements_;
    std::size_t dropped_ = 0;
};

}  // namespace research
