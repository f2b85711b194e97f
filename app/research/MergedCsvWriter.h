#pragma once
// Writes merged rows as one CSV file: the header "device," + the export's nine column names, then one
// line per row. Unlike the game's export, every value is quoted as standard CSV quotes it (a double
// quote inside a value is doubled) and lines carry no trailing comma, so R, pandas and spreadsheets
// read it as it is; line ends are a line feed.
#include <filesystem>
#include <string>
#include <vector>

#include "app/research/ExportRow.h"

namespace research {

class MergedCsvWriter {
public:
    // The file's whole text.
    static std::string Text(const std::vector<ExportRow>& rows);
    // Writes Text(rows) to path through a temporary file; throws std::runtime_error on failure.
    static void Write(const std::filesystem::path& path, const std::vector<ExportRow>& rows);
};

}  // namespace research
