#pragma once

#include "auth/accounts.h"
#include "db/database.h"

#include <httplib.h>
#include <optional>
#include <string>

namespace voyalto {

// The device's own record of an 18+ confirmation, for visitors who have no account.
inline constexpr const char* adultCookieName = "voyalto_adult";

// Whether naturist content may be shown: the account confirmed once (on any device), or this
// device's session did.
bool adultConfirmed(Connection& conn, const httplib::Request& req, const std::optional<User>& user);

// Records a confirmation on the account when signed in, and for this device in any case; returns
// the token for the device's cookie. Only its hash is stored.
std::string recordAdultConfirmation(Connection& conn, const std::optional<User>& user);

// A cookie without Max-Age: it lasts as long as the client keeps its session.
std::string adultCookie(const std::string& token, bool secure);

} // namespace voyalto
