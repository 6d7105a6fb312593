#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace voyalto {

struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One prepared statement. Values are only ever bound, never spliced into SQL text.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept
        : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

    void bind(int index, std::int64_t value);
    void bind(int index, int value) { bind(index, static_cast<std::int64_t>(value)); }
    void bind(int index, double value);
    void bind(int index, std::string_view value);
    void bind(int index, const std::string& value) { bind(index, std::string_view(value)); }
    void bind(int index, const char* value) { bind(index, std::string_view(value)); }
    void bind(int index, std::nullptr_t);
    template <class T> void bind(int index, const std::optional<T>& value) {
        if (value)
            bind(index, *value);
        else
            bind(index, nullptr);
    }

    // Advances to the next row; false when there is none.
    bool next();
    // Runs a statement that returns no rows.
    void run();

    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optText(int column) const;
    std::optional<double> optReal(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The connection as a unit of work sees it; only reachable while the database lock is held.
class Connection {
public:
    explicit Connection(sqlite3* db) : db_(db) {}

    template <class... Args> Statement query(std::string_view sql, const Args&... args) {
        Statement stmt(db_, sql);
        int index = 0;
        (stmt.bind(++index, args), ...);
        return stmt;
    }
    template <class... Args> void exec(std::string_view sql, const Args&... args) {
        query(sql, args...).run();
    }
    std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int changes() const { return sqlite3_changes(db_); }

private:
    sqlite3* db_;
};

// The service's embedded database: one connection in WAL mode, used by one thread at a time.
// Requests are short, so a single serialised connection is simpler than a pool and makes every
// transaction trivially isolated (quota checks rely on that).
class Database {
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs `work(Connection&)` inside one write transaction; rolls back when it throws.
    template <class F> auto transaction(F&& work) {
        std::lock_guard lock(mutex_);
        Connection conn(db_);
        conn.exec("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work(conn))>) {
                work(conn);
                conn.exec("COMMIT");
            } else {
                auto result = work(conn);
                conn.exec("COMMIT");
                return result;
            }
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    void migrate();

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

} // namespace voyalto
