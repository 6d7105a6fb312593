/*
 * Lays out the downloaded photo library in user-photos: one <photoId>.jpg per photo and a
 * manifest.json listing them. DownloadService asks localFileFor for each target and saves the
 * manifest at the end; hasDownload reports whether that manifest exists.
 */
#include "core/storage/user_photos_cache.h"

#include "core/platform/atomic_file.h"
#include "core/storage/file_names.h"

#include <QFile>

QString UserPhotosCache::folder() const
{
    const QString dir = documentsDir_ + QStringLiteral("/user-photos");
    makeFolder(dir);
    return dir;
}

std::optional<QString> UserPhotosCache::localFileFor(const QString& photoId) const
{
    if (!isPlainFileName(photoId))
        return std::nullopt;
    return folder() + QLatin1Char('/') + photoId + QStringLiteral(".jpg");
}

void UserPhotosCache::saveManifest(const QList<TripPhoto>& photos) const
{
    Json json = Json::array();
    for (const TripPhoto& photo : photos)
        json.push_back(photo.toJson());
    writeFileAtomically(folder() + QStringLiteral("/manifest.json"), json::dump(json));
}

bool UserPhotosCache::hasDownload() const
{
    // Builds the path directly instead of calling folder(), so asking does not create the folder.
    return QFile::exists(documentsDir_ + QStringLiteral("/user-photos/manifest.json"));
}

// Removing the folder removes the manifest too, so hasDownload turns false.
void UserPhotosCache::clear() const { removeFolder(documentsDir_ + QStringLiteral("/user-photos")); }
