#pragma once

#include "auth/accounts.h"
#include "http/context.h"

#include <httplib.h>
#include <optional>

namespace voyalto {

std::optional<User> currentUser(Context& ctx, const httplib::Request& req);
// The session's user, or HttpError 401.
User requireUser(Context& ctx, const httplib::Request& req);

// /api/auth/*.php and /api/profile.php
void registerAuthRoutes(httplib::Server& server, Context& ctx);

} // namespace voyalto
