/*
 * Builds album records from server JSON through the strict readers of the json namespace, so a
 * missing or wrongly typed required key throws JsonTypeError.
 */
#include "core/models/album.h"

#include <cmath>

Album Album::fromJson(const Json& json) {
    Album album;
    album.id = json::requiredString(json, "id");
    album.name = json::requiredString(json, "name");
    // Read as any number, so 12.0 or 12.9 is accepted; both become 12 below.
    const auto count = json::optionalNumber(json, "photoCount");
    // A value no count can reach (inf, NaN, beyond 64 bits) would be undefined to convert.
    if (count && std::isfinite(*count) && std::fabs(*count) < 9.2e18)
        album.photoCount = qint64(std::trunc(*count));
    album.coverUrl = json::optionalString(json, "coverUrl");
    return album;
}

AlbumPhoto AlbumPhoto::fromJson(const Json& json) {
    AlbumPhoto albumPhoto;
    albumPhoto.photoType = json::requiredString(json, "photoType");
    albumPhoto.tripId = json::optionalString(json, "trip_id");
    albumPhoto.photo = TripPhoto::fromJson(json);
    return albumPhoto;
}
