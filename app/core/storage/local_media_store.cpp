/*
 * Keeps device-only photos and videos per trip under local-media/<tripId>: each added file is
 * copied in under a fresh UUID name and listed in the folder's manifest.json. add reads the
 * current list through list(), appends the new record and rewrites the whole manifest. list drops
 * entries whose copy has vanished and writes the shorter manifest back. Every path goes through
 * folder(), which checks the trip id and creates the folder on each call.
 */
#include "core/storage/local_media_store.h"

#include "core/platform/atomic_file.h"
#include "core/storage/file_names.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <system_error>

namespace {
QString manifestOf(const QString& folder) { return folder + QStringLiteral("/manifest.json"); }

QList<TripPhoto> readManifest(const QString& path)
{
    const Json json = json::parse(readWholeFile(path));
    // A manifest that parses but is not an array counts as unreadable, the same as broken JSON.
    if (!json.is_array())
        throw JsonTypeError();
    QList<TripPhoto> media;
    for (const Json& item : json)
        media.append(TripPhoto::fromJson(item));
    return media;
}
} // namespace

QString LocalMediaStore::folder(const QString& tripId) const
{
    requirePlainFileName(tripId);
    const QString dir = documentsDir_ + QStringLiteral("/local-media/") + tripId;
    makeFolder(dir);
    return dir;
}

TripPhoto LocalMediaStore::add(const QString& tripId, const QString& file,
                               std::optional<QString> caption, bool isVideo,
                               std::optional<QString> takenAt) const
{
    const QString dir = folder(tripId);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString name = QFileInfo(file).fileName();
    // Takes the text after the last dot of the file's own name: "clip.final.mov" gives "mov"; a
    // name without a dot gets "mp4" or "jpg" by kind.
    const QString suffix = name.contains(QLatin1Char('.'))
                               ? name.section(QLatin1Char('.'), -1)
                               : (isVideo ? QStringLiteral("mp4") : QStringLiteral("jpg"));
    const QString copy = dir + QLatin1Char('/') + id + QLatin1Char('.') + suffix;
    if (!QFile::copy(file, copy))
        throw std::system_error(EIO, std::generic_category(),
                                ("cannot keep a copy of " + file).toStdString());

    TripPhoto record;
    record.id = id;
    // An empty URL: fetchInto in the download service skips such entries.
    record.url = QString();
    record.kind = isVideo ? QStringLiteral("video") : QStringLiteral("photo");
    record.localPath = copy;
    record.caption = std::move(caption);
    record.takenAt = std::move(takenAt);

    // An unreadable manifest is set aside rather than replaced by one that forgets its entries.
    const QString manifest = manifestOf(dir);
    QList<TripPhoto> media;
    if (QFile::exists(manifest)) {
        try {
            // Parsed on its own first because list() swallows every error and returns empty;
            // without this check a broken manifest would be overwritten with only the new record.
            readManifest(manifest);
            media = list(tripId);
        } catch (const std::exception&) {
            // The list stays empty, so the new manifest holds just this record.
            setAside(manifest);
        }
    }
    media.append(record);
    writeManifest(tripId, media);
    return record;
}

QList<TripPhoto> LocalMediaStore::list(const QString& tripId) const
{
    try {
        const QString manifest = manifestOf(folder(tripId));
        if (!QFile::exists(manifest))
            return {};
        const QList<TripPhoto> all = readManifest(manifest);
        QList<TripPhoto> kept;
        for (const TripPhoto& item : all) {
            // Entries without a local path are dropped as well, not only those whose copy is gone.
            if (item.localPath && QFile::exists(*item.localPath))
                kept.append(item);
        }
        // Rewritten only when something was dropped, so a plain read leaves the file untouched.
        if (kept.size() != all.size())
            writeManifest(tripId, kept);
        return kept;
    } catch (const std::exception&) {
        return {};
    }
}

void LocalMediaStore::writeManifest(const QString& tripId, const QList<TripPhoto>& media) const
{
    Json json = Json::array();
    for (const TripPhoto& item : media)
        json.push_back(item.toJson());
    writeFileAtomically(manifestOf(folder(tripId)), json::dump(json));
}
