#pragma once

#include "core/models/album.h"

#include <QCoro/QCoroTask>
#include <QList>

class ApiClient;

// The server's endpoints for shared albums. Ids go into the paths as the server gave them; every
// failure (HttpFailure, JsonTypeError for a wrong shape) reaches the caller unchanged.
class AlbumsService {
public:
    explicit AlbumsService(ApiClient& client) : client_(client) {}

    // The user's albums in the server's order.
    QCoro::Task<QList<Album>> list();
    QCoro::Task<QList<AlbumPhoto>> photos(QString albumId);
    QCoro::Task<Album> create(QString name);
    // `delete` is a keyword; named like ApiClient::del.
    QCoro::Task<void> del(QString albumId);
    // photoType is "trip" or "user".
    QCoro::Task<void> addPhoto(QString albumId, QString photoId, QString photoType);
    QCoro::Task<void> removePhoto(QString albumId, QString photoId, QString photoType);

private:
    ApiClient& client_;
};
