/*
 * Fills the on-device copies of a trip's photos, or of the whole photo library, from the server,
 * then records that the download happened. Each photo goes through fetchInto one at a time, which
 * skips files already on disk, so repeating a download fetches only what is still missing. Removal
 * and the download check are handed straight to TripCache or UserPhotosCache.
 */
#include "core/storage/download_service.h"

#include "core/api/api_client.h"
#include "core/api/http_failure.h"
#include "core/api/user_photos_service.h"
#include "core/platform/atomic_file.h"
#include "core/storage/file_names.h"
#include "core/storage/trip_cache.h"

#include <QFile>

QCoro::Task<void> DownloadService::fetchInto(QString url, QString target)
{
    if (url.isEmpty() || QFile::exists(target))
        co_return;
    QByteArray bytes;
    try {
        bytes = co_await client_.getBytes(url);
    } catch (const HttpFailure&) {
        co_return; // left missing; a later download fetches it
    }
    writeFileAtomically(target, bytes);
}

QCoro::Task<void> DownloadService::downloadForOffline(Trip trip)
{
    const QString folder = tripCache_.photosDir(trip.id);
    for (const TripPhoto& photo : trip.photos) {
        // Ids that could name a path outside the folder are skipped instead of failing the whole
        // trip.
        if (!isPlainFileName(photo.id))
            continue;
        co_await fetchInto(photo.url, folder + QLatin1Char('/') + photo.id + QStringLiteral(".jpg"));
    }
    // Marked after every photo was tried, so photos the server failed to deliver stay missing
    // until a later run fetches them.
    tripCache_.save(trip.copyWith({.downloadedAt = LocalDateTime::now()}));
}

QCoro::Task<void> DownloadService::removeDownload(QString tripId)
{
    tripCache_.remove(tripId);
    co_return;
}

QCoro::Task<void> DownloadService::downloadMyPhotos()
{
    const QList<TripPhoto> photos = co_await userPhotos_.list();
    for (const TripPhoto& photo : photos) {
        if (const auto target = userPhotosCache_->localFileFor(photo.id))
            co_await fetchInto(photo.url, *target);
    }
    // Written last; hasMyPhotosDownload reports whether this manifest exists.
    userPhotosCache_->saveManifest(photos);
}

QCoro::Task<void> DownloadService::removeMyPhotosDownload()
{
    userPhotosCache_->clear();
    co_return;
}

QCoro::Task<bool> DownloadService::hasMyPhotosDownload()
{
    co_return userPhotosCache_->hasDownload();
}
