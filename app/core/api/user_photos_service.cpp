/*
 * Fetches the user's photo library and builds one TripPhoto per entry of the body's optional
 * "photos" array, in server order.
 */
#include "core/api/user_photos_service.h"

#include "core/api/api_client.h"

QCoro::Task<QList<TripPhoto>> UserPhotosService::list()
{
    const HttpResponse response = co_await client_.get(QStringLiteral("/user-photos.php"));
    QList<TripPhoto> photos;
    for (const Json& item : json::optionalArray(json::object(response.body), "photos"))
        photos.append(TripPhoto::fromJson(item));
    co_return photos;
}
