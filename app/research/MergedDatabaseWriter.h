#pragma once
// Writes merged rows as a new SQLite file holding one table, questions: device, then the export's
// nine columns with the same names; id is an integer and every other column text, as exported.
#include <filesystem>
#include <vector>

#include "app/research/ExportRow.h"

namespace research {

class MergedDatabaseWriter {
public:
    // Builds the file under a temporary name in one transaction (values bound, never pasted into
    // the statement) and renames it to path; throws std::runtime_error with SQLite's reason.
    static void Write(const std::filesystem::path& path, const std::vector<ExportRow>& rows);
};

}  // namespace research
