#pragma once
// A prepared SQLite statement with its values bound by position (1 is the first "?"); values are
// never put into the statement text. Move-only; it holds the connection's handle, so it stays
// usable until released even when the connection object closes meanwhile.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Pellaro::SQLite {

class SQLiteReader;

class SQLiteStatement {
public:
    // Throws engine::DatabaseError naming the statement and SQLite's reason.
    SQLiteStatement(std::shared_ptr<sqlite3> handle, std::string_view sql);
    ~SQLiteStatement();
    SQLiteStatement(SQLiteStatement&& other) noexcept;
    SQLiteStatement& operator=(SQLiteStatement&& other) noexcept;
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // Throws engine::DatabaseError for a position the statement does not have.
    void Bind(int position, std::string_view text);
    void Bind(int position, std::int64_t value);
    // Runs the statement to its end, discarding any rows. Throws engine::DatabaseError with
    // SQLite's reason (a constraint, a trigger's RAISE, a missing table ...).
    void Run();
    // Runs the statement and hands it to a reader that steps through its rows; this object is
    // empty afterwards.
    SQLiteReader Query();
    // Makes the statement ready to run again; bound values stay until bound anew.
    void Reset();

    const std::string& Sql() const { return sql_; }
    // Whether the connection the statement belongs to is inside a transaction now.
    bool InTransaction() const;

private:
    friend class SQLiteReader;
    // SQLITE_ROW or SQLITE_DONE; throws engine::DatabaseError on anything else.
    int Step();
    sqlite3_stmt* Checked() const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::shared_ptr<sqlite3> handle_;
    sqlite3_stmt* statement_ = nullptr;
    std::string sql_;
};

}  // namespace Pellaro::SQLite
