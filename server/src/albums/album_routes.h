#pragma once

#include "http/context.h"

#include <httplib.h>

namespace voyalto {

// /api/albums.php and /api/album-photos.php
void registerAlbumRoutes(httplib::Server& server, Context& ctx);

} // namespace voyalto
