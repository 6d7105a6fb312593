#pragma once

#include "core/models/json.h"

#include <QString>
#include <optional>

// One photo or video: of a trip, of the user's own library, of an album, or kept on the device
// only (then `url` is empty and `localPath` points at the file).
struct TripPhoto {
    // Members all have initializers so that designated initializers may name only a few.
    QString id{};
    QString url{};
    QString kind = QStringLiteral("photo"); // "photo" or "video"
    std::optional<QString> mime{};
    std::optional<QString> localPath{};
    std::optional<double> lat{};
    std::optional<double> lng{};
    std::optional<QString> caption{};
    std::optional<QString> takenAt{}; // a date text such as "2024-07-31"
    std::optional<QString> groupLabel{};

    static TripPhoto fromJson(const Json& json);
    // All ten keys, null where a field is none; fromJson reads it back to an equal record.
    Json toJson() const;

    // A copy with another label; none clears it.
    TripPhoto withGroupLabel(std::optional<QString> label) const;

    bool operator==(const TripPhoto&) const = default;
};
