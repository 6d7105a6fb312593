#pragma once

#include "core/models/json.h"
#include "core/models/naturist_beach.h"
#include "core/models/plan_day.h"

#include <QList>
#include <QString>
#include <optional>

// A suggestion for travellers with children or for an evening out.
struct TravellerActivity {
    QString name{};
    QString category{};
    QString description{};
    std::optional<QString> ageRange{};
    std::optional<QString> tip{};

    static TravellerActivity fromJson(const Json& json);

    bool operator==(const TravellerActivity&) const = default;
};

// The server's answer to one plan request: the days, whether the plan was stored as a trip of
// the signed-in user, and the extras shown under the plan.
struct PlanResult {
    QList<PlanDay> days{};
    std::optional<QString> tripId{}; // the trip the server stored the plan under
    bool saved = false;
    std::optional<QString> seasonWarning{};
    QList<TravellerActivity> kidsActivities{};
    QList<TravellerActivity> nightlife{};
    bool hasNaturistContent = false;
    bool naturistGateRequired = false;
    QList<NaturistBeach> naturistBeaches{};
    std::optional<QString> summary{}; // the content advisory

    // The whole answer body. "plan" must be an object; "destination" (read, not kept) and
    // "contentAdvisory" must be objects when present. The flags are set only by JSON true.
    static PlanResult fromJson(const Json& json);

    bool operator==(const PlanResult&) const = default;
};
