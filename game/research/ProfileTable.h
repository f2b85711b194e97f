#pragma once
// The profiles table: one text column "id" with the study's user IDs. Every statement needs the
// table open (engine::DatabaseError "Connection state is <state>" otherwise) and binds its values.
#include <string>
#include <string_view>
#include <vector>

#include "game/research/SQLiteDatabase.h"

namespace Pellaro {

class ProfileTable : public SQLite::SQLiteDatabase {
public:
    static constexpr const char* TABLE_NAME = "profiles";
    static constexpr const char* KEY_ID = "id";

    // editorOverwrite has no effect.
    ProfileTable(std::string databaseName, bool overwritePersistent, bool editorOverwrite);

    static inline const std::vector<std::string> COLUMNS{KEY_ID};

    void AddProfile(std::string_view UserID);
    // Every row whose id is CurrentUserID gets NewUserID.
    void UpdateProfile(std::string_view CurrentUserID, std::string_view NewUserID);

    using SQLiteDatabase::DeleteTable;
    using SQLiteDatabase::GetAllData;

    // Warn and throw as the base does: the profiles are not numbered.
    SQLite::SQLiteReader GetDataById(int id) override;
    void DeleteDataById(int id) override;
    // The rows whose id is the given text.
    SQLite::SQLiteReader GetDataByIdString(std::string id) override;
    void DeleteDataByString(std::string str) override;
    SQLite::SQLiteReader GetAllData() override;
    void DeleteTable() override;
};

}  // namespace Pellaro
