/*
 * Records and checks 18+ confirmations, either on the user row or as a random device token whose
 * SHA-256 hash is stored with its creation time. recordAdultConfirmation returns the token that
 * adultCookie wraps into a cookie. adultConfirmed later hashes the cookie's token and accepts it
 * only while it is younger than the lifetime.
 */
#include "planner/naturist_gate.h"

#include "auth/sessions.h"
#include "common/random.h"

#include <ctime>

namespace voyalto {

namespace {

// A forgotten device's confirmation does not count for ever.
constexpr std::int64_t confirmationLifetimeSeconds = 180LL * 24 * 3600;

std::int64_t now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace

bool adultConfirmed(Connection& conn, const httplib::Request& req,
                    const std::optional<User>& user) {
    if (user) {
        auto row =
            conn.query("SELECT adult_confirmed_at IS NOT NULL FROM users WHERE id = ?", user->id);
        // A confirmed account passes on any device without needing a cookie.
        if (row.next() && row.int64(0) != 0)
            return true;
    }
    const auto token = cookieValue(req, adultCookieName);
    if (token.empty())
        return false;
    // The comparison is strict, so a token created exactly 180 days ago no longer counts.
    auto row = conn.query("SELECT 1 FROM age_confirmations WHERE token_hash = ? AND created_at > ?",
                          sha256Hex(token), now() - confirmationLifetimeSeconds);
    return row.next();
}

std::string recordAdultConfirmation(Connection& conn, const std::optional<User>& user) {
    // coalesce keeps the first confirmation time if the account already had one.
    if (user)
        conn.exec("UPDATE users SET adult_confirmed_at = coalesce(adult_confirmed_at, ?) "
                  "WHERE id = ?",
                  now(), user->id);
    // Expired rows are purged on each new confirmation. The "<=" here matches the ">" in the
    // check, so only rows that no longer count are deleted.
    conn.exec("DELETE FROM age_confirmations WHERE created_at <= ?",
              now() - confirmationLifetimeSeconds);
    const auto token = randomToken(32);
    conn.exec("INSERT INTO age_confirmations (token_hash, created_at) VALUES (?, ?)",
              sha256Hex(token), now());
    return token;
}

std::string adultCookie(const std::string& token, bool secure) {
    // Secure is added only when requested, so the cookie can still be set over plain HTTP
    // otherwise.
    return std::string(adultCookieName) + "=" + token + "; Path=/api; HttpOnly; SameSite=Lax" +
           (secure ? "; Secure" : "");
}

} // namespace voyalto
