#pragma once

#include "http/context.h"

#include <cstddef>
#include <httplib.h>

namespace voyalto {

// Largest accepted upload bodies; the pre-routing check refuses anything bigger before reading.
inline constexpr std::size_t maxPhotoBytes = 30u << 20;
inline constexpr std::size_t maxVideoBytes = 100u << 20;
// Room for the multipart boundaries and text fields around the file.
inline constexpr std::size_t maxUploadBodyBytes = maxVideoBytes + (1u << 20);

// /api/trip-photos.php, /api/user-photos.php, /api/storage.php and the media files themselves.
void registerMediaRoutes(httplib::Server& server, Context& ctx);

} // namespace voyalto
