/*
 * Keeps login sessions in the sessions table and carries them in a cookie. A random token goes to
 * the client, and only its SHA-256 hex is stored and later looked up. The same helpers build the
 * Set-Cookie values that issue a session and that clear one, and they read the token back out of
 * Cookie headers.
 */
#include "auth/sessions.h"

#include "common/random.h"

#include <ctime>
#include <string_view>

namespace voyalto {

namespace {

// 180 days, or 15,552,000 seconds; used both for expires_at and for the cookie's Max-Age.
constexpr std::int64_t sessionLifetimeSeconds = 180LL * 24 * 3600;
constexpr std::size_t tokenBytes = 32; // 256 bits

std::int64_t now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string cookieAttributes(bool secure) {
    // Path=/api keeps the cookie off requests outside the API. Secure is added only when the
    // configuration asks for it.
    return std::string("; Path=/api; HttpOnly; SameSite=Lax") + (secure ? "; Secure" : "");
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string createSession(Connection& conn, std::int64_t userId) {
    const auto token = randomToken(tokenBytes);
    conn.exec("INSERT INTO sessions (token_hash, user_id, created_at, expires_at) "
              "VALUES (?, ?, ?, ?)",
              sha256Hex(token), userId, now(), now() + sessionLifetimeSeconds);
    return token;
}

std::optional<User> userForSession(Connection& conn, const std::string& token) {
    if (token.empty())
        return std::nullopt;
    // An expired row no longer matches but is not deleted here.
    auto row = conn.query("SELECT user_id FROM sessions WHERE token_hash = ? AND expires_at > ?",
                          sha256Hex(token), now());
    if (!row.next())
        return std::nullopt;
    return findUserById(conn, row.int64(0));
}

void deleteSession(Connection& conn, const std::string& token) {
    conn.exec("DELETE FROM sessions WHERE token_hash = ?", sha256Hex(token));
}

std::string cookieValue(const httplib::Request& req, std::string_view name) {
    // Walks every Cookie header and splits each one on ';'. Each pair is trimmed of spaces and
    // must be the name followed by '='. The first match wins: "a=1; voyalto_session=xyz" yields
    // "xyz". A pair with an empty value, "voyalto_session=", yields "".
    for (std::size_t i = 0, n = req.get_header_value_count("Cookie"); i < n; ++i) {
        const auto value = req.get_header_value("Cookie", i);
        std::string_view header = value;
        while (!header.empty()) {
            const auto semi = header.find(';');
            auto pair = trim(header.substr(0, semi));
            header = semi == std::string_view::npos ? std::string_view() : header.substr(semi + 1);
            if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
                return std::string(pair.substr(name.size() + 1));
        }
    }
    return {};
}

std::string sessionToken(const httplib::Request& req) {
    return cookieValue(req, sessionCookieName);
}

std::string sessionCookie(const std::string& token, bool secure) {
    return std::string(sessionCookieName) + "=" + token +
           "; Max-Age=" + std::to_string(sessionLifetimeSeconds) + cookieAttributes(secure);
}

std::string expiredSessionCookie(bool secure) {
    // Max-Age=0 with the same attributes makes the browser drop the cookie it stored earlier.
    return std::string(sessionCookieName) + "=; Max-Age=0" + cookieAttributes(secure);
}

} // namespace voyalto
