#pragma once

#include "common/json.h"
#include "db/database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace voyalto {

// Albums belong to one user. A photo counts in an album only while its owner can still see it:
// a photo of a trip they left, or one deleted since, drops out of every album view.
Json albumsJson(Connection& conn, std::int64_t userId);
std::optional<Json> albumJson(Connection& conn, std::int64_t userId, std::int64_t albumId);
std::int64_t createAlbum(Connection& conn, std::int64_t userId, const std::string& name);
// False when the album is not the user's.
bool deleteAlbum(Connection& conn, std::int64_t userId, std::int64_t albumId);
bool ownsAlbum(Connection& conn, std::int64_t userId, std::int64_t albumId);

Json albumPhotosJson(Connection& conn, std::int64_t userId, std::int64_t albumId);
// Whether the user may put media `photoId` of `photoType` ("trip" or "user") into an album.
bool canAlbumPhoto(Connection& conn, std::int64_t userId, std::int64_t photoId,
                   const std::string& photoType);
// Whether the album holds media `photoId` of `photoType`, whoever can still see it.
bool albumHoldsPhoto(Connection& conn, std::int64_t albumId, std::int64_t photoId,
                     const std::string& photoType);
void addAlbumPhoto(Connection& conn, std::int64_t albumId, std::int64_t photoId);
void removeAlbumPhoto(Connection& conn, std::int64_t albumId, std::int64_t photoId);

} // namespace voyalto
