/*
 * Builds the whole CSV text in memory and hands it to a ReplacingFile in one piece, so a throw
 * before Commit() leaves an older output at the path untouched.
 */
#include "app/research/MergedCsvWriter.h"

#include "app/research/ReplacingFile.h"

namespace research {

namespace {

void AppendQuoted(std::string& out, const std::string& value) {
    out += '"';
    for (char c : value) {
        // A quote gets a second one in front of it: the value a"b comes out as "a""b", and an
        // empty value as "".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string MergedCsvWriter::Text(const std::vector<ExportRow>& rows) {
    std::string text = "device";
    for (std::string_view name : ExportRow::COLUMNS) text += "," + std::string(name);
    text += '\n';
    for (const ExportRow& row : rows) {
        AppendQuoted(text, row.device);
        for (const std::string& value : row.values) {
            text += ',';
            AppendQuoted(text, value);
        }
        text += '\n';
    }
    return text;
}

void MergedCsvWriter::Write(const std::filesystem::path& path, const std::vector<ExportRow>& rows) {
    ReplacingFile file(path);
    file.Write(Text(rows));
    file.Commit();
}

}  // namespace research
