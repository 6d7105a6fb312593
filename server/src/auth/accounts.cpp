/*
 * Manages user accounts in the users table: e-mail normalisation and a shape check, account
 * creation with a unique friend code, lookups by id, by friend code or by e-mail for login, and
 * the JSON form of a user. Every lookup selects `userColumns` and decodes it with `readUser`, so
 * the column order and the read indices must stay in step.
 */
#include "auth/accounts.h"

#include "common/random.h"

#include <algorithm>
#include <ctime>

namespace voyalto {

namespace {

// No 0/O, 1/I/L: a code is read aloud and typed by hand.
constexpr const char* friendCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
// Codes take the form "ORV-" followed by 8 characters from the alphabet.
constexpr std::size_t friendCodeLength = 8;

// readUser reads these columns by index 0–4; findUserForLogin appends password_hash after them,
// which puts it at index 5.
constexpr const char* userColumns = "id, email, friend_code, default_media_sync, display_name";

User readUser(const Statement& row) {
    return User{row.int64(0), row.text(1), row.text(2), row.text(3), row.optText(4)};
}

bool isSpace(unsigned char c) {
    // Matches space and the bytes \t through \r (9 to 13), the same set std::isspace uses in the C
    // locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool friendCodeTaken(Connection& conn, const std::string& code) {
    return conn.query("SELECT 1 FROM users WHERE friend_code = ?", code).next();
}

} // namespace

std::string normaliseEmail(const std::string& email) {
    auto begin = std::find_if_not(email.begin(), email.end(), isSpace);
    auto end = std::find_if_not(email.rbegin(), email.rend(), isSpace).base();
    std::string out(begin, begin < end ? end : begin);
    // Only ASCII A–Z are lowered; bytes of other scripts pass through unchanged.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return out;
}

bool looksLikeEmail(const std::string& email) {
    if (email.size() < 3 || email.size() > 254)
        return false;
    if (std::any_of(email.begin(), email.end(),
                    [](unsigned char c) { return c <= ' ' || c == 0x7F; }))
        return false;
    const auto at = email.find('@');
    if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos)
        return false;
    const auto domain = email.substr(at + 1);
    const auto dot = domain.find('.');
    return dot != std::string::npos && dot > 0 && domain.back() != '.';
}

std::optional<User> createUser(Connection& conn, const std::string& email,
                               const std::string& passwordHash,
                               const std::optional<std::string>& displayName) {
    // The taken-e-mail check and the insert run on the same connection, inside the caller's
    // transaction.
    if (conn.query("SELECT 1 FROM users WHERE email = ?", email).next())
        return std::nullopt;
    std::string code;
    // Draws a new random code until the users table has none equal to it.
    do {
        code = "ORV-" + randomFromAlphabet(friendCodeAlphabet, friendCodeLength);
    } while (friendCodeTaken(conn, code));
    conn.exec("INSERT INTO users (email, password_hash, display_name, friend_code, created_at) "
              "VALUES (?, ?, ?, ?, ?)",
              email, passwordHash, displayName, code,
              static_cast<std::int64_t>(std::time(nullptr)));
    // Reads the new row back so that columns the insert does not set, such as default_media_sync,
    // carry their stored values.
    return findUserById(conn, conn.lastInsertId());
}

std::optional<User> findUserById(Connection& conn, std::int64_t id) {
    auto row = conn.query(std::string("SELECT ") + userColumns + " FROM users WHERE id = ?", id);
    if (!row.next())
        return std::nullopt;
    return readUser(row);
}

std::optional<User> findUserByFriendCode(Connection& conn, const std::string& code) {
    auto row = conn.query(
        std::string("SELECT ") + userColumns + " FROM users WHERE friend_code = ?", code);
    if (!row.next())
        return std::nullopt;
    return readUser(row);
}

std::optional<std::pair<User, std::string>> findUserForLogin(Connection& conn,
                                                             const std::string& email) {
    auto row = conn.query(
        std::string("SELECT ") + userColumns + ", password_hash FROM users WHERE email = ?", email);
    if (!row.next())
        return std::nullopt;
    return std::pair{readUser(row), row.text(5)};
}

void setDefaultMediaSync(Connection& conn, std::int64_t userId, const std::string& value) {
    conn.exec("UPDATE users SET default_media_sync = ? WHERE id = ?", value, userId);
}

Json userJson(const User& user) {
    return Json{{"id", std::to_string(user.id)},
                {"email", user.email},
                {"friend_code", user.friendCode},
                {"default_media_sync", user.defaultMediaSync},
                {"display_name", user.displayName ? Json(*user.displayName) : Json(nullptr)}};
}

} // namespace voyalto
