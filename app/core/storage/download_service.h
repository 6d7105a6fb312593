#pragma once

#include "core/models/trip.h"
#include "core/storage/user_photos_cache.h"

#include <QCoro/QCoroTask>
#include <memory>

class ApiClient;
class TripCache;
class UserPhotosService;

// Downloads a trip's media, or the whole photo library, for use without a network, and removes
// such downloads. Media the server does not deliver are skipped; a failing write ends the
// download before the trip is marked or the manifest written.
class DownloadService {
public:
    DownloadService(ApiClient& client, TripCache& tripCache, UserPhotosService& userPhotos,
                    std::unique_ptr<UserPhotosCache> userPhotosCache)
        : client_(client), tripCache_(tripCache), userPhotos_(userPhotos),
          userPhotosCache_(std::move(userPhotosCache))
    {
    }

    QCoro::Task<void> downloadForOffline(Trip trip);
    QCoro::Task<void> removeDownload(QString tripId);
    QCoro::Task<void> downloadMyPhotos();
    QCoro::Task<void> removeMyPhotosDownload();
    QCoro::Task<bool> hasMyPhotosDownload();

private:
    // Fetches the URL into the target unless the target exists; skips what the server does
    // not deliver.
    QCoro::Task<void> fetchInto(QString url, QString target);

    ApiClient& client_;
    TripCache& tripCache_;
    UserPhotosService& userPhotos_;
    std::unique_ptr<UserPhotosCache> userPhotosCache_;
};
