#pragma once
// The merge's summary as a text table: one line per device, session and chapter with the counts of
// rows, pre answers, post answers and pairs, then a line of totals. Columns are padded to their
// widest entry; an empty session or chapter shows as "(none)".
#include <map>
#include <string>

#include "app/research/ExportMerge.h"

namespace research {

class SummaryTable {
public:
    static std::string Text(const std::map<ExportMerge::SummaryKey, ExportMerge::Count>& counts);
};

}  // namespace research
