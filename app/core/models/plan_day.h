#pragma once

#include "core/models/json.h"

#include <QList>
#include <QString>
#include <optional>

// A timed stop of a plan day.
struct PlanStop {
    // Members all have initializers so that designated initializers may name only a few.
    QString time{};
    QString label{};
    std::optional<QString> note{};

    static PlanStop fromJson(const Json& json);
    // "note" is left out when there is none.
    Json toJson() const;

    bool operator==(const PlanStop&) const = default;
};

// A day's highlight image with the attribution its licence asks for.
struct HighlightPhoto {
    QString url{};
    QString title{};
    QString author{};
    QString license{};
    QString sourceUrl{};

    static HighlightPhoto fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const HighlightPhoto&) const = default;
};

// One day of a generated plan. Read from the server's plans and from our own trip files.
struct PlanDay {
    qint64 day = 0;
    QString title{};
    QString summary{};
    std::optional<QString> highlight{};
    std::optional<HighlightPhoto> highlightPhoto{};
    QList<PlanStop> stops{};

    static PlanDay fromJson(const Json& json);
    // "highlight" and "highlightPhoto" are left out when there is none.
    Json toJson() const;

    bool operator==(const PlanDay&) const = default;
};
