// make-research-database SCHEMA OUTPUT: builds the prepared research database OUTPUT from the SQL
// file SCHEMA. The database is made under OUTPUT.partial and renamed into place only when the whole
// schema ran, so a failed or cut-short run never leaves a database the game would copy.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "make-research-database: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: make-research-database SCHEMA.sql OUTPUT.sqlite");
    const fs::path schemaPath = argv[1];
    const fs::path output = argv[2];
    fs::path temp = output;
    temp += ".partial";

    std::ifstream in(schemaPath, std::ios::binary);
    std::stringstream schema;
    schema << in.rdbuf();
    if (!in) return Fail(schemaPath.string() + " cannot be read");

    std::error_code error;
    fs::remove(temp, error);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return Fail(temp.string() + " cannot be created: " + reason);
    }
    char* message = nullptr;
    const int result = sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, &message);
    const std::string reason = message ? message : "";
    sqlite3_free(message);
    if (sqlite3_close(db) != SQLITE_OK || result != SQLITE_OK) {
        fs::remove(temp, error);
        return Fail(schemaPath.string() + ": " + (reason.empty() ? "the database cannot be written" : reason));
    }
    fs::rename(temp, output, error);
    if (error) {
        fs::remove(temp, error);
        return Fail(temp.string() + " cannot be renamed to " + output.string() + ": " + error.message());
    }
    return 0;
}
