/*
 * Implements the planner's requests over the shared ApiClient. fetchCountries is built on
 * searchDestinations: it asks for one page of up to 300 destinations with no query or country and
 * folds them into distinct countries. plan and addNaturistBeachToPlan POST JSON bodies and turn an
 * HttpFailure into an ApiException with a fallback text. searchDestinations and fetchCountries let
 * failures pass through unchanged.
 */
#include "core/api/wizard_service.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"

#include <QSet>
#include <algorithm>

QCoro::Task<QList<CountryOption>> WizardService::fetchCountries() {
    // Only this one page is read, so a country whose destinations all fall past the first 300 gets
    // no option.
    const QList<Destination> destinations =
        co_await searchDestinations(QString(), std::nullopt, 300);

    QList<CountryOption> countries;
    QSet<QString> seen;
    for (const Destination& d : destinations) {
        // Destinations without a country slug or name are skipped. For a slug seen before, the
        // earlier destination's names stand: two destinations with the same slug give one option,
        // named by the first.
        if (!d.countrySlug || !d.countryName || seen.contains(*d.countrySlug))
            continue;
        seen.insert(*d.countrySlug);
        countries.append(CountryOption{*d.countrySlug, *d.countryName, d.countryNameEl});
    }
    // QString's operator< compares UTF-16 code units, not a locale's collation.
    std::sort(countries.begin(), countries.end(),
              [](const auto& a, const auto& b) { return a.displayName() < b.displayName(); });
    co_return countries;
}

QCoro::Task<QList<Destination>>
WizardService::searchDestinations(QString query, std::optional<QString> country, int pageSize) {
    // status and pageSize are always sent. q and country are added only when non-empty, so an
    // empty string never narrows the search.
    ApiClient::Pairs params{{QStringLiteral("status"), QStringLiteral("writing")},
                            {QStringLiteral("pageSize"), QString::number(pageSize)}};
    if (!query.isEmpty())
        params.append({QStringLiteral("q"), query});
    if (country && !country->isEmpty())
        params.append({QStringLiteral("country"), *country});

    const HttpResponse response =
        co_await client_.get(QStringLiteral("/destinations.php"), std::move(params));
    QList<Destination> destinations;
    for (const Json& item : json::optionalArray(json::object(response.body), "items"))
        destinations.append(Destination::fromJson(item));
    co_return destinations;
}

QCoro::Task<PlanResult> WizardService::plan(QString destinationSlug, int days, int travelers,
                                            QString transport, QString season,
                                            std::optional<QString> pace,
                                            std::optional<QString> tripId) {
    Json body = Json::object();
    body["destinationSlug"] = json::toStd(destinationSlug);
    body["travelers"] = travelers;
    body["transport"] = json::toStd(transport);
    body["days"] = days;
    body["season"] = json::toStd(season);
    // An absent pace or tripId is left out of the body, not sent as null.
    if (pace)
        body["pace"] = json::toStd(*pace);
    if (tripId)
        body["tripId"] = json::toStd(*tripId);

    // The optional lets the response be declared before the try and read after it. The try covers
    // only the request, so a malformed answer read by PlanResult::fromJson reaches the caller as
    // it is, not as an ApiException.
    std::optional<HttpResponse> response;
    try {
        response = co_await client_.post(QStringLiteral("/wizard.php"), std::move(body));
    } catch (const HttpFailure& failure) {
        throw ApiException(errorText(failure, QStringLiteral("Plan failed")));
    }
    co_return PlanResult::fromJson(json::object(response->body));
}

QCoro::Task<void> WizardService::addNaturistBeachToPlan(QString area, QString beachName,
                                                        QString tripId) {
    Json body = Json::object();
    body["tripId"] = json::toStd(tripId);
    body["beachName"] = json::toStd(beachName);
    body["area"] = json::toStd(area);
    try {
        // The request is awaited only for its success; the answer's body is dropped.
        co_await client_.post(QStringLiteral("/trip-naturist-note.php"), std::move(body));
    } catch (const HttpFailure& failure) {
        throw ApiException(errorText(failure, QStringLiteral("Failed to add to plan")));
    }
}
