#pragma once

#include "core/models/json.h"
#include "core/models/trip_photo.h"

#include <QString>
#include <optional>

// A shared album: a named set of photos from the user's trips and library, kept on the server.
struct Album {
    QString id;
    QString name;
    qint64 photoCount = 0;
    std::optional<QString> coverUrl; // relative to the API base URL

    // A count that arrives as a real is truncated; a missing one is 0.
    static Album fromJson(const Json& json);

    bool operator==(const Album&) const = default;
};

// One photo inside an album. The server sends the photo's own keys and the two below in one
// object, so the same object is read twice.
struct AlbumPhoto {
    QString photoType;             // "trip" or "user"
    std::optional<QString> tripId; // the photo's trip when photoType is "trip"
    TripPhoto photo;

    static AlbumPhoto fromJson(const Json& json);

    bool operator==(const AlbumPhoto&) const = default;
};
