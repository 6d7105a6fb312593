#pragma once

#include "core/models/trip.h"

#include <QString>
#include <optional>

// Trips kept on the device, one JSON file each, so that they can be shown without a network and
// notes changed offline survive until they reach the server. Keeps no state of its own.
// A file that cannot be read makes all() and dirty() fail: nothing is skipped or repaired.
class TripCache {
public:
    explicit TripCache(QString documentsDir) : documentsDir_(std::move(documentsDir)) {}

    QList<Trip> all() const;
    // None when the trip has no file (or its id cannot name one).
    std::optional<Trip> get(const QString& tripId) const;
    void save(const Trip& trip) const;
    // The trip's file and its photo folder.
    void remove(const QString& tripId) const;
    QList<Trip> dirty() const;
    // The folder of a downloaded trip's photos, created when missing.
    QString photosDir(const QString& tripId) const;

private:
    QString tripsDir() const;
    QString tripFile(const QString& tripId) const;

    QString documentsDir_;
};
