#pragma once

#include "core/models/trip_photo.h"

#include <QList>
#include <QString>
#include <optional>

// Photos and videos the user keeps on the device only, per trip: a copy of each file and a
// manifest listing them. Keeps no state of its own.
class LocalMediaStore {
public:
    explicit LocalMediaStore(QString documentsDir) : documentsDir_(std::move(documentsDir)) {}

    // Copies the file in and lists it; returns the new record.
    TripPhoto add(const QString& tripId, const QString& file, std::optional<QString> caption,
                  bool isVideo, std::optional<QString> takenAt) const;
    // The kept media whose copies still exist; empty when the manifest cannot be read.
    QList<TripPhoto> list(const QString& tripId) const;

private:
    QString folder(const QString& tripId) const;
    void writeManifest(const QString& tripId, const QList<TripPhoto>& media) const;

    QString documentsDir_;
};
