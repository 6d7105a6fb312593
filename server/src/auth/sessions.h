#pragma once

#include "auth/accounts.h"
#include "db/database.h"

#include <httplib.h>
#include <optional>
#include <string>
#include <string_view>

namespace voyalto {

inline constexpr const char* sessionCookieName = "voyalto_session";

// A new session for `userId`; returns the token to hand to the client. Only its hash is stored,
// so a copy of the database does not let anyone sign in.
std::string createSession(Connection& conn, std::int64_t userId);
std::optional<User> userForSession(Connection& conn, const std::string& token);
void deleteSession(Connection& conn, const std::string& token);

// The value of cookie `name` in the request's Cookie headers, or "" when there is none.
std::string cookieValue(const httplib::Request& req, std::string_view name);
// The session token from the request's Cookie header, or "" when there is none.
std::string sessionToken(const httplib::Request& req);

std::string sessionCookie(const std::string& token, bool secure);
std::string expiredSessionCookie(bool secure);

} // namespace voyalto
