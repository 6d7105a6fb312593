#pragma once

#include "http/context.h"

#include <httplib.h>

namespace voyalto {

// /api/destinations.php, /api/destination-feedback.php, /api/suggestions.php and
// /api/naturist-gate.php
void registerCatalogRoutes(httplib::Server& server, Context& ctx);

} // namespace voyalto
