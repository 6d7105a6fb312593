#pragma once

#include "core/models/trip_photo.h"

#include <QList>
#include <QString>

// The downloaded photo library: one file per photo and a manifest whose existence means the
// library is downloaded. Keeps no state of its own.
class UserPhotosCache {
public:
    explicit UserPhotosCache(QString documentsDir) : documentsDir_(std::move(documentsDir)) {}

    // Where the photo's file goes (it need not exist); none for an id that cannot name a file.
    std::optional<QString> localFileFor(const QString& photoId) const;
    void saveManifest(const QList<TripPhoto>& photos) const;
    bool hasDownload() const;
    // Deletes the folder with everything in it.
    void clear() const;

private:
    QString folder() const;

    QString documentsDir_;
};
