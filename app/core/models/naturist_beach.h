#pragma once

#include "core/models/json.h"

#include <QString>
#include <optional>

// A beach's photo with the credit its licence asks for.
struct NaturistBeachPhoto {
    QString url{};
    QString author{};
    QString license{};

    // "title" and "caption" must be strings or null; neither is kept.
    static NaturistBeachPhoto fromJson(const Json& json);

    bool operator==(const NaturistBeachPhoto&) const = default;
};

// The cited source of a beach's official status. Nothing shows it; reading it checks that the
// source object has the right shape along with the beach.
struct NaturistSource {
    static NaturistSource fromJson(const Json& json);

    bool operator==(const NaturistSource&) const = default;
};

// A naturist beach of a planned destination, shown only once the visitor has confirmed 18+.
struct NaturistBeach {
    QString name{};
    QString area{};
    QString description{};
    QString designation{}; // the official status, "" when the server gives none
    std::optional<QString> etiquette{};
    bool yogaAvailable = false;
    std::optional<QString> yogaDescription{};
    std::optional<QString> access{};
    std::optional<QString> bestTime{};
    std::optional<QString> parking{};
    std::optional<QString> sunbeds{};
    std::optional<QString> beachBar{};
    std::optional<QString> shade{};
    std::optional<QString> mustKnow{};
    std::optional<QString> localTip{};
    std::optional<QString> avoid{};
    std::optional<NaturistBeachPhoto> photo{};

    // Also checks "clothingOptionalLevel", "yoga" -> "instructorCredential" and
    // "officialStatus" -> "source", which are not kept.
    static NaturistBeach fromJson(const Json& json);

    bool operator==(const NaturistBeach&) const = default;
};
