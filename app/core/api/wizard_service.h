#pragma once

#include "core/models/destination.h"
#include "core/models/plan_result.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class ApiClient;

// The server's endpoints for trip planning: the planner's countries and destination search, the
// generation of a plan, and adding a naturist beach to the trip a plan made. Nothing is cached.
class WizardService {
public:
    explicit WizardService(ApiClient& client) : client_(client) {}

    // One option per country of the catalog (the first destination of a country names it),
    // sorted by shown name in plain character-code order.
    QCoro::Task<QList<CountryOption>> fetchCountries();

    // One page of the published destinations, in the server's order. An empty query or country
    // is not sent. Failures reach the caller unchanged.
    QCoro::Task<QList<Destination>>
    searchDestinations(QString query, std::optional<QString> country = std::nullopt,
                       int pageSize = 100);

    // transport: car, plane, bus, train, boat, motorbike; season: spring, summer, autumn,
    // winter; pace: relaxed or full. Passing the tripId of an earlier result plans that trip
    // again. A refused request is an ApiException with the server's text (else "Plan failed");
    // a malformed answer is a JsonTypeError.
    QCoro::Task<PlanResult> plan(QString destinationSlug, int days, int travelers,
                                 QString transport, QString season,
                                 std::optional<QString> pace = std::nullopt,
                                 std::optional<QString> tripId = std::nullopt);

    // The answer is not read. A refusal is an ApiException (else "Failed to add to plan").
    QCoro::Task<void> addNaturistBeachToPlan(QString area, QString beachName, QString tripId);

private:
    ApiClient& client_;
};
