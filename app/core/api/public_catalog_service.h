#pragma once

#include "core/models/destination_card.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class ApiClient;

// The server's endpoints for the public catalog: destination pages, feedback on a card, the
// suggestion of a new destination and the 18+ confirmation. Nothing is caught: HttpFailure and
// JsonTypeError (a malformed page) reach the caller as they are.
class PublicCatalogService {
public:
    explicit PublicCatalogService(ApiClient& client) : client_(client) {}

    // The first 30 matches; an empty query is not sent, any other is sent unchanged.
    QCoro::Task<QList<DestinationCard>> search(QString query);
    // Every page at 200 a page until the first page's total is reached or a page is empty.
    QCoro::Task<QList<DestinationCard>> allDestinations();
    // The first 200 destinations with naturist content.
    QCoro::Task<QList<DestinationCard>> naturistDestinations();

    QCoro::Task<void> confirmNaturistAge();
    // type is "info" or "photo". An empty email is not sent. The texts go as given: trimming and
    // checks belong to the dialogs.
    QCoro::Task<void> sendFeedback(QString destinationSlug, QString email, QString message,
                                   QString type);
    // An empty email or message is not sent.
    QCoro::Task<void> suggestDestination(QString destination, QString email, QString message);

    static constexpr int searchPageSize = 30;
    static constexpr int catalogPageSize = 200;

private:
    struct DestinationPage {
        qint64 total = 0; // matches over all pages
        QList<DestinationCard> items;
    };

    QCoro::Task<DestinationPage> _destinationsPage(int pageSize, int page = 1,
                                                   std::optional<QString> query = std::nullopt,
                                                   bool hasNaturistContent = false);

    ApiClient& client_;
};
