#pragma once
// The questions table: one row per answer record, its id given by SQLite on insert. Every
// operation needs the table open (the database errors of SQLiteDatabase otherwise) and binds its
// values.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/research/QuestionDAO.h"
#include "game/research/SQLiteDatabase.h"

class QuestionTable : public Pellaro::SQLite::SQLiteDatabase {
public:
    static constexpr const char* TABLE_NAME = "questions";
    static constexpr const char* KEY_ID = "id";
    static constexpr const char* KEY_DATE = "date";
    static constexpr const char* KEY_SESSIONID = "session_id";
    static constexpr const char* KEY_CHAPTER = "chapter";
    static constexpr const char* KEY_USERID = "user_id";
    static constexpr const char* KEY_QUESTION = "question";
    static constexpr const char* KEY_PREANSWER = "pre_answer";
    static constexpr const char* KEY_POSTANSWER = "post_answer";
    static constexpr const char* KEY_TIMEPLAYED = "time_played";
    // The nine columns in table order.
    static inline const std::vector<std::string> COLUMNS{KEY_ID,       KEY_DATE,       KEY_SESSIONID,
                                                         KEY_CHAPTER,  KEY_USERID,     KEY_QUESTION,
                                                         KEY_PREANSWER, KEY_POSTANSWER, KEY_TIMEPLAYED};

    QuestionTable(std::string databaseName, bool overwritePersistent);

    // One row for the record.
    void AddQuestion(const QuestionDAO& question);
    // One row per record, in their order, in one transaction: all are stored or, when one fails,
    // none (the table is left as it was) and the error goes on to the caller.
    void AddQuestions(const std::vector<QuestionDAO>& questions);

    // Writes the whole table to path as UTF-8 CSV, replacing the file whole: the header of the column
    // names, then one line per row of nine fields, each in double quotes and followed by a comma
    // (line breaks dropped from the text, double quotes kept as they are), then an empty line; "\n"
    // ends every line. Throws engine::InvalidOperationError naming path when it cannot be written.
    void SaveTableAsCSV(const std::filesystem::path& path);

    using SQLiteDatabase::DeleteAllData;
    using SQLiteDatabase::GetNumOfRows;
    void DeleteAllData();
    Pellaro::SQLite::SQLiteReader GetNumOfRows() override;
    int GetNumOfCols() const { return static_cast<int>(COLUMNS.size()); }

private:
    void Insert(const QuestionDAO& question);
};
