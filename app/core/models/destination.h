#pragma once

#include "core/models/json.h"

#include <QString>
#include <optional>

// One destination the planner's search found. The server writes its keys in snake case.
struct Destination {
    QString slug{};
    QString name{};
    std::optional<QString> nameEl{};
    std::optional<QString> countrySlug{};
    std::optional<QString> countryName{};
    std::optional<QString> countryNameEl{};

    // "id" must be a string too, although nothing keeps it.
    static Destination fromJson(const Json& json);

    QString displayName() const { return nameEl.value_or(name); }

    bool operator==(const Destination&) const = default;
};

// One country the planner offers, made from the country fields of a destination.
struct CountryOption {
    QString slug{};
    QString name{};
    std::optional<QString> nameEl{};

    QString displayName() const { return nameEl.value_or(name); }

    bool operator==(const CountryOption&) const = default;
};
