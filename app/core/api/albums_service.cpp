/*
 * Wraps the shared-album endpoints: each method builds a path or a JSON body, awaits one ApiClient
 * request, and turns the answer's array or object members into models. Ids are appended to the
 * query text as given, without encoding, and no method catches anything, so HttpFailure and
 * reading errors reach the awaiting caller.
 */
#include "core/api/albums_service.h"

#include "core/api/api_client.h"

namespace {

// Reads every element of an array member with `read`; a missing or null member is no elements.
template <typename T> QList<T> readList(const Json& body, const char* key, T (*read)(const Json&)) {
    QList<T> out;
    for (const Json& item : json::optionalArray(json::object(body), key))
        out.append(read(item));
    return out;
}

} // namespace

QCoro::Task<QList<Album>> AlbumsService::list() {
    const HttpResponse response = co_await client_.get(QStringLiteral("/albums.php"));
    co_return readList(response.body, "albums", &Album::fromJson);
}

QCoro::Task<QList<AlbumPhoto>> AlbumsService::photos(QString albumId) {
    const HttpResponse response =
        co_await client_.get(QStringLiteral("/album-photos.php?albumId=") + albumId);
    co_return readList(response.body, "photos", &AlbumPhoto::fromJson);
}

QCoro::Task<Album> AlbumsService::create(QString name) {
    Json body = Json::object();
    body["name"] = json::toStd(name);
    const HttpResponse response =
        co_await client_.post(QStringLiteral("/albums.php"), std::move(body));
    const Json& answer = json::object(response.body);
    // When the answer has no "album" member, Album::fromJson is handed a null Json, so what
    // happens then is up to Album::fromJson.
    co_return Album::fromJson(answer.contains("album") ? answer["album"] : Json());
}

QCoro::Task<void> AlbumsService::del(QString albumId) {
    co_await client_.del(QStringLiteral("/albums.php?albumId=") + albumId);
}

QCoro::Task<void> AlbumsService::addPhoto(QString albumId, QString photoId, QString photoType) {
    Json body = Json::object();
    body["photoType"] = json::toStd(photoType);
    body["photoId"] = json::toStd(photoId);
    // Both members are sent as JSON strings; the album id travels in the query, not in the body.
    co_await client_.post(QStringLiteral("/album-photos.php?albumId=") + albumId, std::move(body));
}

QCoro::Task<void> AlbumsService::removePhoto(QString albumId, QString photoId, QString photoType) {
    // DELETE carries no body, so the photo's type and id go into the query after the album id, in
    // that order.
    co_await client_.del(QStringLiteral("/album-photos.php?albumId=") + albumId +
                         QStringLiteral("&photoType=") + photoType + QStringLiteral("&photoId=") +
                         photoId);
}
