#pragma once

#include "http/context.h"

#include <httplib.h>

namespace voyalto {

// /api/trips.php and /api/trip-members.php
void registerTripRoutes(httplib::Server& server, Context& ctx);

} // namespace voyalto
