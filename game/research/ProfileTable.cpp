/*
 * Runs the SQL for the profiles table: each write or lookup by text first announces itself through
 * OnDatabaseAction, then prepares a statement, binds the IDs and runs it. Reading or deleting the
 * whole table goes to the base class with the table's name, and access by number goes to the base
 * unchanged.
 */
#include "game/research/ProfileTable.h"

namespace Pellaro {

ProfileTable::ProfileTable(std::string databaseName, bool overwritePersistent, bool /*editorOverwrite*/)
    : SQLiteDatabase(std::move(databaseName), overwritePersistent, false) {}

void ProfileTable::AddProfile(std::string_view UserID) {
    OnDatabaseAction.Invoke("Adding profile");
    SQLite::SQLiteStatement command = GetDbCommand("INSERT INTO profiles (id) VALUES (?1)");
    command.Bind(1, UserID);
    command.Run();
}

void ProfileTable::UpdateProfile(std::string_view CurrentUserID, std::string_view NewUserID) {
    OnDatabaseAction.Invoke("Updating profile");
    // The new ID is ?1 and the old one ?2, the reverse of the parameter order. An old ID that
    // matches no row changes nothing.
    SQLite::SQLiteStatement command = GetDbCommand("UPDATE profiles SET id = ?1 WHERE id = ?2");
    command.Bind(1, NewUserID);
    command.Bind(2, CurrentUserID);
    command.Run();
}

SQLite::SQLiteReader ProfileTable::GetDataById(int id) { return SQLiteDatabase::GetDataById(id); }

void ProfileTable::DeleteDataById(int id) { SQLiteDatabase::DeleteDataById(id); }

SQLite::SQLiteReader ProfileTable::GetDataByIdString(std::string id) {
    OnDatabaseAction.Invoke("Get row " + id);
    SQLite::SQLiteStatement command = GetDbCommand("SELECT * FROM profiles WHERE id = ?1");
    command.Bind(1, id);
    return command.Query();
}

void ProfileTable::DeleteDataByString(std::string str) {
    OnDatabaseAction.Invoke("Deleting Data");
    SQLite::SQLiteStatement command = GetDbCommand("DELETE FROM profiles WHERE id = ?1");
    command.Bind(1, str);
    command.Run();
}

SQLite::SQLiteReader ProfileTable::GetAllData() { return GetAllData(TABLE_NAME); }

void ProfileTable::DeleteTable() { DeleteTable(TABLE_NAME); }

}  // namespace Pellaro
