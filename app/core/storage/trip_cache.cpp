/*
 * Stores each trip as trips/<id>.json and a downloaded trip's photos under photos/<id>, both below
 * the documents folder. Every path built from an id passes requirePlainFileName first, and each
 * folder is created whenever it is asked for. all() reads every trip file and dirty() filters that
 * result, so a single unreadable file makes both throw.
 */
#include "core/storage/trip_cache.h"

#include "core/platform/atomic_file.h"
#include "core/storage/file_names.h"

#include <QDir>
#include <QFile>

namespace {
Trip readTripFile(const QString& path)
{
    // Each call parses the file afresh; nothing is kept between calls.
    return Trip::fromCacheJson(json::object(json::parse(readWholeFile(path))));
}
} // namespace

QString TripCache::tripsDir() const
{
    const QString dir = documentsDir_ + QStringLiteral("/trips");
    makeFolder(dir);
    return dir;
}

QString TripCache::tripFile(const QString& tripId) const
{
    requirePlainFileName(tripId);
    return tripsDir() + QLatin1Char('/') + tripId + QStringLiteral(".json");
}

QList<Trip> TripCache::all() const
{
    QList<Trip> trips;
    const QDir dir(tripsDir());
    // Name filters ignore case unless told otherwise: "BACKUP.JSON" is not a trip file.
    for (const QString& name :
         dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::CaseSensitive, QDir::Unsorted))
        trips.append(readTripFile(dir.filePath(name)));
    return trips;
}

std::optional<Trip> TripCache::get(const QString& tripId) const
{
    // Checked here so a bad id gives none instead of the exception tripFile would throw.
    if (!isPlainFileName(tripId))
        return std::nullopt;
    const QString path = tripFile(tripId);
    if (!QFile::exists(path))
        return std::nullopt;
    return readTripFile(path);
}

void TripCache::save(const Trip& trip) const
{
    writeFileAtomically(tripFile(trip.id), json::dump(trip.toCacheJson()));
}

void TripCache::remove(const QString& tripId) const
{
    const QString path = tripFile(tripId);
    // A missing file is no error; one that exists but cannot be deleted throws before the photos
    // are touched.
    if (QFile::exists(path) && !QFile::remove(path))
        throw std::runtime_error("cannot delete " + path.toStdString());
    // photosDir creates the folder when missing, so removeFolder always finds one to delete.
    removeFolder(photosDir(tripId));
}

QList<Trip> TripCache::dirty() const
{
    QList<Trip> trips;
    for (const Trip& trip : all()) {
        if (trip.dirty)
            trips.append(trip);
    }
    return trips;
}

QString TripCache::photosDir(const QString& tripId) const
{
    requirePlainFileName(tripId);
    const QString dir = documentsDir_ + QStringLiteral("/photos/") + tripId;
    makeFolder(dir);
    return dir;
}
