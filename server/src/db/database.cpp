#include "db/database.h"

#include "db/migrations.h"

namespace voyalto {

namespace {

// Reads the connection's latest error text; being noreturn lets next() end its default branch
// without a return.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw DbError(std::string(what) + ": " + sqlite3_errmsg(db));
}

} // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK)
        fail(db, "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        fail(db_, "bind");
}

void Statement::bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK)
        fail(db_, "bind");
}

void Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the statement
    // steps.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "bind");
}

void Statement::bind(int index, std::nullptr_t) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        fail(db_, "bind");
}

bool Statement::next() {
    switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        fail(db_, "step");
    }
}

void Statement::run() {
    while (next()) {
    }
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t Statement::int64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::text(int column) const {
    auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL column yields an empty string; the length comes from sqlite3_column_bytes, so
    // embedded NUL bytes survive.
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

std::optional<std::string> Statement::optText(int column) const {
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

std::optional<double> Statement::optReal(int column) const {
    if (isNull(column))
        return std::nullopt;
    return real(column);
}

Database::Database(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 hands back a handle even on failure unless it could not allocate one,
        // and that handle must still be closed; a null handle means allocation failed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DbError("open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    Connection conn(db_);
    conn.query("PRAGMA journal_mode=WAL").run();
    // Foreign keys are off by default on each connection; without this the ON DELETE CASCADE
    // clauses in the schema do nothing.
    conn.exec("PRAGMA foreign_keys=ON");
    conn.exec("PRAGMA synchronous=NORMAL");
    migrate();
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::migrate() {
    Connection conn(db_);
    auto version = conn.query("PRAGMA user_version");
    version.next();
    const auto current = version.int64(0);
    const auto& steps = migrations();
    // Example: with user_version 1 and two steps, only steps[1] runs, and user_version then
    // becomes 2.
    for (auto i = static_cast<std::size_t>(current); i < steps.size(); ++i) {
        conn.exec("BEGIN IMMEDIATE");
        // sqlite3_exec runs every statement in a step, where a prepared Statement would stop after
        // the first.
        if (sqlite3_exec(db_, steps[i], nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string message = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw DbError("migration " + std::to_string(i + 1) + ": " + message);
        }
        // PRAGMA takes no bound parameters; the value is our own loop counter.
        conn.exec("PRAGMA user_version = " + std::to_string(i + 1));
        conn.exec("COMMIT");
    }
}

} // namespace voyalto
