/*
 * Stores answer records as rows and exports the table as CSV text. Both adding methods go through
 * Insert, AddQuestions inside one transaction. SaveTableAsCSV builds the whole text in memory from
 * a reader over all rows and only then writes the file, so an error while reading leaves an
 * existing export untouched.
 */
#include "game/research/QuestionTable.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "game/research/AtomicFile.h"
#include "game/research/SQLiteTransaction.h"

namespace {

// The id column is left out so that SQLite assigns it. The placeholders follow this column list,
// and Insert binds in the same order, so all three change together.
constexpr const char* INSERT_QUESTION =
    "INSERT INTO questions (date, session_id, chapter, user_id, question, pre_answer, post_answer, time_played) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Appends text to out without its '\r' and '\n'.
void AppendWithoutLineBreaks(std::string& out, std::string_view text) {
    // Text up to the first break is copied in one piece, and the filter runs on the rest: "a\r\nb"
    // becomes "ab", with no space put in.
    const auto firstBreak = std::find_if(text.begin(), text.end(), IsLineBreak);
    out.append(text.begin(), firstBreak);
    std::copy_if(firstBreak, text.end(), std::back_inserter(out), [](char c) { return !IsLineBreak(c); });
}

}  // namespace

QuestionTable::QuestionTable(std::string databaseName, bool overwritePersistent)
    : SQLiteDatabase(std::move(databaseName), overwritePersistent, false) {}

void QuestionTable::Insert(const QuestionDAO& question) {
    engine::Log::Info("AddQuestion: " + question.ToString());
    OnDatabaseAction.Invoke("Adding question");
    Pellaro::SQLite::SQLiteStatement command = GetDbCommand(INSERT_QUESTION);
    command.Bind(1, question.date);
    command.Bind(2, question.sessionId);
    command.Bind(3, question.chapter);
    command.Bind(4, question.userId);
    command.Bind(5, question.questionIdentifier);
    command.Bind(6, question.preAnswer);
    command.Bind(7, question.postAnswer);
    command.Bind(8, question.timePlayed);
    command.Run();
}

void QuestionTable::AddQuestion(const QuestionDAO& question) { Insert(question); }

void QuestionTable::AddQuestions(const std::vector<QuestionDAO>& questions) {
    // When an Insert throws, Commit is never reached, and the rows already inserted are undone
    // too.
    Pellaro::SQLite::SQLiteTransaction transaction(OpenConnection());
    for (const QuestionDAO& question : questions) Insert(question);
    transaction.Commit();
}

void QuestionTable::SaveTableAsCSV(const std::filesystem::path& path) {
    std::string text;
    for (std::size_t i = 0; i < COLUMNS.size(); ++i) {
        if (i) text += ',';
        text += COLUMNS[i];
    }
    text += '\n';
    {
        Pellaro::SQLite::SQLiteReader reader = GetAllData(TABLE_NAME);
        // Counted from COLUMNS, not from the reader, so the list has to match the table's columns
        // in number and order.
        const int columns = GetNumOfCols();
        while (reader.Read()) {
            // The id as the 64-bit integer SQLite holds.
            char id[24];
            const std::to_chars_result written = std::to_chars(std::begin(id), std::end(id), reader.GetInt64(0));
            text += '"';
            text.append(id, written.ptr);
            // Each field brings its own comma, so a row has nine commas while the header has
            // eight.
            text += "\",";
            for (int column = 1; column < columns; ++column) {
                text += '"';
                AppendWithoutLineBreaks(text, reader.GetString(column));
                text += "\",";
            }
            text += '\n';
        }
    }
    text += '\n';
    if (const std::optional<std::string> failure = Pellaro::SQLite::AtomicFile::Write(path, text)) {
        throw engine::InvalidOperationError("the answers cannot be exported to " + path.string() + ": " + *failure);
    }
}

void QuestionTable::DeleteAllData() { DeleteAllData(TABLE_NAME); }

Pellaro::SQLite::SQLiteReader QuestionTable::GetNumOfRows() { return GetNumOfRows(TABLE_NAME); }
