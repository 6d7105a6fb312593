#pragma once

#include "core/models/json.h"
#include "core/models/local_date_time.h"
#include "core/models/plan_day.h"
#include "core/models/trip_photo.h"

#include <QList>
#include <QString>
#include <optional>

// A destination's position in degrees.
struct Coordinates {
    double lat = 0;
    double lng = 0;

    bool operator==(const Coordinates&) const = default;
};

// A trip: the generated plan, the shared notes, the media, the user's role, and three markers
// that only this device knows (notes changed offline, when, and when the trip was downloaded).
struct Trip {
    // Members all have initializers so that designated initializers may name only a few.
    QString id{};
    QString title{};
    qint64 travelers = 1;
    QString transport{};
    QString destinationName{};
    std::optional<QString> destinationNameEl{};
    std::optional<QString> startDate{}; // as the server writes it
    std::optional<QString> endDate{};
    std::optional<QString> notes{};
    std::optional<Coordinates> coordinates{};
    QList<PlanDay> days{};
    QList<TripPhoto> photos{}; // server order; one added on this device goes at the end
    QString role = QStringLiteral("member");
    bool isOwner = false;
    bool dirty = false; // notes changed here and not yet on the server
    std::optional<LocalDateTime> localUpdatedAt{};
    std::optional<LocalDateTime> downloadedAt{}; // none while the trip is not kept offline

    // The values copyWith replaces; a member left empty keeps the trip's own value, so a copy
    // can set these fields but never clear them.
    struct Changes {
        std::optional<QString> notes{};
        std::optional<bool> dirty{};
        std::optional<LocalDateTime> localUpdatedAt{};
        std::optional<LocalDateTime> downloadedAt{};
    };

    // One element of the server's trips list. The server is loose about types: the plan may
    // come as JSON text, and "is_owner" as a number or a boolean.
    static Trip fromApiJson(const Json& json);
    // The object of one trip file, read strictly: it is only ever written by toCacheJson.
    static Trip fromCacheJson(const Json& json);
    // Every member always present, in a fixed order, null where a field is none.
    Json toCacheJson() const;

    Trip copyWith(const Changes& changes) const;
    Trip copyWith() const { return *this; }

    bool operator==(const Trip&) const = default;
};
