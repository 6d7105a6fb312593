/*
 * Implements the trips endpoints: the list reads the body's optional "trips" array into Trip
 * values in server order, and a notes update sends one PATCH with the whole text, turning an
 * HttpFailure into an ApiException.
 */
#include "core/api/trips_service.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"

QCoro::Task<QList<Trip>> TripsService::list()
{
    const HttpResponse response = co_await client_.get(QStringLiteral("/trips.php"));
    QList<Trip> trips;
    for (const Json& item : json::optionalArray(json::object(response.body), "trips"))
        trips.append(Trip::fromApiJson(item));
    co_return trips;
}

QCoro::Task<void> TripsService::updateNotes(QString notes, QString tripId)
{
    Json body = Json::object();
    body["notes"] = json::toStd(notes);
    try {
        co_await client_.patch(QStringLiteral("/trips.php?id=") + tripId, std::move(body));
    } catch (const HttpFailure& failure) {
        // "Sync failed" is passed to errorText as the fallback text.
        throw ApiException(errorText(failure, QStringLiteral("Sync failed")));
    }
}
