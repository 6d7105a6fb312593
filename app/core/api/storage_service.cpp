/*
 * Asks the storage endpoint for the account's quota and turns the body's "storage" member into a
 * StorageStatus.
 */
#include "core/api/storage_service.h"

#include "core/api/api_client.h"

QCoro::Task<StorageStatus> StorageService::fetch()
{
    const HttpResponse response = co_await client_.get(QStringLiteral("/storage.php"));
    const Json& body = json::object(response.body);
    // A body without "storage" hands json::object an empty Json instead of indexing a member that
    // is not there.
    co_return StorageStatus::fromJson(json::object(body.contains("storage") ? body["storage"]
                                                                            : Json()));
}
