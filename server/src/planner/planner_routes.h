#pragma once

#include "http/context.h"

#include <httplib.h>

namespace voyalto {

// /api/wizard.php and /api/trip-naturist-note.php
void registerPlannerRoutes(httplib::Server& server, Context& ctx);

} // namespace voyalto
