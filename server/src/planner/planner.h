#pragma once

#include "catalog/catalog_repo.h"
#include "common/json.h"

#include <optional>
#include <string>

namespace voyalto {

// The traveller's answers, already checked against the accepted values.
struct PlanAnswers {
    int days = 3; // 1 to 14
    int travelers = 2;
    std::string transport;           // car, plane, bus, train, boat, motorbike
    std::string season;              // spring, summer, autumn, winter
    std::optional<std::string> pace; // relaxed, full, or none for the middle way
};

// Stops on a day: fewer for a relaxed pace, more for a full one.
int stopsPerDay(const std::optional<std::string>& pace);

// The day-by-day plan for `destination`. The same answers always give the same plan: nothing
// random, nothing from the clock. The plan object holds "days" (each with "day", "title",
// "summary", "highlight", "highlightPhoto", "stops" and the "area" it visits),
// "seasonWarning" (text or null) and the answers it was made for.
Json generatePlan(const Destination& destination, const PlanAnswers& answers);

// The destination's naturist beaches in the form the app shows, each with its illustration.
Json naturistBeachesJson(const Destination& destination);

} // namespace voyalto
