#pragma once

#include "core/models/json.h"

#include <QString>
#include <optional>

// The cover image of a catalog destination.
struct DestinationPhoto {
    QString url{}; // relative to the API base URL

    // "author" and "license" must be strings or null; the card shows neither.
    static DestinationPhoto fromJson(const Json& json);

    bool operator==(const DestinationPhoto&) const = default;
};

// One destination of the public catalog, as the home screen and the naturist list show it and
// as the plan preview receives it.
struct DestinationCard {
    QString slug{};
    QString name{};
    std::optional<QString> nameEl{};
    std::optional<QString> countryName{};
    std::optional<QString> countryNameEl{};
    std::optional<DestinationPhoto> photo{};

    static DestinationCard fromJson(const Json& json);

    QString displayName() const { return nameEl.value_or(name); }
    // None when the card has no country at all: the line is then left out.
    std::optional<QString> countryLine() const {
        return countryNameEl ? countryNameEl : countryName;
    }

    bool operator==(const DestinationCard&) const = default;
};
