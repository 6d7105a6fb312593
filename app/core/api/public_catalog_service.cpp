/*
 * Reads the public destination catalog one page at a time and posts the anonymous forms.
 * _destinationsPage always asks for "writing" destinations that have a photo, adds the search text
 * and the naturist filter when they are given, and reads the items plus a total. search,
 * allDestinations and naturistDestinations differ only in the filters they pass and in how many
 * pages they fetch.
 */
#include "core/api/public_catalog_service.h"

#include "core/api/api_client.h"

#include <algorithm>
#include <cmath>

namespace {

// "total" may come as a real (12.0); it is truncated. Absent, it is the page's own count.
qint64 readTotal(const Json& body, qsizetype itemCount) {
    const std::optional<double> total = json::optionalNumber(body, "total");
    if (!total)
        return itemCount;
    // Converting a value beyond 64 bits would be undefined; no catalog gets near either end.
    constexpr double limit = 9.2e18;
    // Example: 12.0 becomes 12 and 7.9 becomes 7; a huge total of either sign is clamped first, so
    // the conversion stays defined.
    return qint64(std::trunc(std::clamp(*total, -limit, limit)));
}

} // namespace

QCoro::Task<PublicCatalogService::DestinationPage>
PublicCatalogService::_destinationsPage(int pageSize, int page, std::optional<QString> query,
                                        bool hasNaturistContent) {
    const QString one = QStringLiteral("1");
    ApiClient::Pairs params{{QStringLiteral("status"), QStringLiteral("writing")},
                            {QStringLiteral("pageSize"), QString::number(pageSize)},
                            {QStringLiteral("page"), QString::number(page)},
                            {QStringLiteral("with_photo"), one}};
    // An empty search text is left out, exactly as if none were given.
    if (query && !query->isEmpty())
        params.append({QStringLiteral("q"), *query});
    if (hasNaturistContent)
        params.append({QStringLiteral("has_naturist_content"), one});

    const HttpResponse response =
        co_await client_.get(QStringLiteral("/destinations.php"), std::move(params));
    const Json& body = json::object(response.body);
    DestinationPage result;
    for (const Json& item : json::optionalArray(body, "items"))
        result.items.append(DestinationCard::fromJson(item));
    // Computed after the items, so a missing total can fall back to this page's count.
    result.total = readTotal(body, result.items.size());
    co_return result;
}

QCoro::Task<QList<DestinationCard>> PublicCatalogService::search(QString query) {
    // Fetches only the first page, so results stop at searchPageSize items.
    const DestinationPage page = co_await _destinationsPage(searchPageSize, 1, query);
    co_return page.items;
}

QCoro::Task<QList<DestinationCard>> PublicCatalogService::allDestinations() {
    const DestinationPage first = co_await _destinationsPage(catalogPageSize);
    const qint64 total = first.total;
    QList<DestinationCard> all = first.items;
    // Fetches pages 2, 3 and so on until the count reaches the first page's total. For example, a
    // total of 45 with pages of 20 stops after page 3. An empty page ends the loop early, so a
    // total larger than the catalog cannot make it loop forever.
    for (int n = 2; all.size() < total; ++n) {
        const DestinationPage next = co_await _destinationsPage(catalogPageSize, n);
        if (next.items.isEmpty())
            break;
        all.append(next.items);
    }
    co_return all;
}

QCoro::Task<QList<DestinationCard>> PublicCatalogService::naturistDestinations() {
    // Only the first page of naturist destinations is returned.
    const DestinationPage page = co_await _destinationsPage(catalogPageSize, 1, std::nullopt, true);
    co_return page.items;
}

QCoro::Task<void> PublicCatalogService::confirmNaturistAge() {
    Json body = Json::object();
    body["confirm18"] = true;
    // An empty "website" member is also sent with the feedback and suggestion forms.
    body["website"] = "";
    co_await client_.post(QStringLiteral("/naturist-gate.php"), std::move(body));
}

QCoro::Task<void> PublicCatalogService::sendFeedback(QString destinationSlug, QString email,
                                                     QString message, QString type) {
    Json body = Json::object();
    body["destinationSlug"] = json::toStd(destinationSlug);
    body["type"] = json::toStd(type);
    body["message"] = json::toStd(message);
    // Optional text members are left out when empty rather than sent as "".
    if (!email.isEmpty())
        body["email"] = json::toStd(email);
    body["website"] = "";
    co_await client_.post(QStringLiteral("/destination-feedback.php"), std::move(body));
}

QCoro::Task<void> PublicCatalogService::suggestDestination(QString destination, QString email,
                                                           QString message) {
    Json body = Json::object();
    body["destination"] = json::toStd(destination);
    if (!message.isEmpty())
        body["message"] = json::toStd(message);
    if (!email.isEmpty())
        body["email"] = json::toStd(email);
    body["website"] = "";
    co_await client_.post(QStringLiteral("/suggestions.php"), std::move(body));
}
