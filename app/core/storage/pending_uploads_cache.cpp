/*
 * Stores the upload queue under pending-uploads: queue.json lists the items and each item's photo
 * is copied beside it as <localId>.<extension>. Every change reads the whole list with all(),
 * edits it in memory and writes it back with write(), so an unreadable file stops the change
 * before anything is written. enqueue copies the photo before writing the list and deletes that
 * copy if the write fails. remove deletes a copy only when it lies directly in the queue folder.
 */
#include "core/storage/pending_uploads_cache.h"

#include "core/platform/atomic_file.h"
#include "core/storage/file_names.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <system_error>

QString PendingUploadsCache::queueDir() const
{
    const QString dir = documentsDir_ + QStringLiteral("/pending-uploads");
    makeFolder(dir);
    return dir;
}

QList<PendingUpload> PendingUploadsCache::all() const
{
    const QString path = queueFile();
    if (!QFile::exists(path))
        return {};
    try {
        const Json json = json::parse(readWholeFile(path));
        if (!json.is_array())
            throw JsonTypeError();
        QList<PendingUpload> items;
        for (const Json& item : json)
            items.append(PendingUpload::fromJson(item));
        return items;
    } catch (const JsonTypeError&) {
        setAside(path);
        // Rethrown so the caller's change fails; the next all() finds no file and returns an empty
        // queue.
        throw;
    }
}

QList<PendingUpload> PendingUploadsCache::blocked() const
{
    QList<PendingUpload> items;
    for (const PendingUpload& item : all()) {
        if (item.blockedReason)
            items.append(item);
    }
    return items;
}

PendingUpload PendingUploadsCache::enqueue(std::optional<QString> caption, const QString& file,
                                           std::optional<QString> takenAt, const QString& tripId,
                                           std::optional<QString> localId) const
{
    QList<PendingUpload> items = all(); // an unreadable queue fails before anything is copied

    PendingUpload item;
    // A given localId is kept so that a retried upload reuses its key; it is checked because it
    // also becomes the copy's file name.
    item.localId = localId.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    requirePlainFileName(item.localId);
    // The extension of the file's own name (a dot in a folder name must not count).
    const QString suffix = QFileInfo(file).fileName().contains(QLatin1Char('.'))
                               ? QFileInfo(file).fileName().section(QLatin1Char('.'), -1)
                               : QStringLiteral("jpg");
    item.localFilePath = queueDir() + QLatin1Char('/') + item.localId + QLatin1Char('.') + suffix;
    QFile::remove(item.localFilePath); // a copy left by an earlier failed attempt
    if (!QFile::copy(file, item.localFilePath))
        throw std::system_error(EIO, std::generic_category(),
                                ("cannot copy " + file + " into the upload queue").toStdString());
    item.type = PendingUploadType::tripPhoto;
    item.tripId = tripId;
    item.caption = std::move(caption);
    item.takenAt = std::move(takenAt);
    item.createdAt = LocalDateTime::now();

    items.append(item);
    try {
        write(items);
    } catch (...) {
        QFile::remove(item.localFilePath);
        throw;
    }
    return item;
}

void PendingUploadsCache::markBlocked(const QString& localId, const QString& reason) const
{
    QList<PendingUpload> items = all();
    for (PendingUpload& item : items) {
        // Every item with that id is changed; an unknown id still rewrites the file with nothing
        // changed.
        if (item.localId == localId)
            item = item.withBlockedReason(reason);
    }
    write(items);
}

void PendingUploadsCache::unblockAll() const
{
    QList<PendingUpload> items = all();
    // Clearing every reason makes the next sync try each item again, since blocked items are
    // skipped there.
    for (PendingUpload& item : items)
        item = item.withBlockedReason(std::nullopt);
    write(items);
}

// Copies only ever live in the queue folder; a path elsewhere (a hand-edited queue) is not ours
// to delete.
bool PendingUploadsCache::isInQueueFolder(const QString& path) const
{
    // Compares the copy's folder with the queue folder as absolute paths: pending-uploads/x.jpg
    // matches, pending-uploads/sub/x.jpg does not.
    return QFileInfo(path).absolutePath() == QFileInfo(queueDir()).absoluteFilePath();
}

void PendingUploadsCache::remove(const QString& localId) const
{
    QList<PendingUpload> kept;
    for (const PendingUpload& item : all()) {
        // A matching item whose copy lies outside the queue folder is kept in the list, not
        // dropped.
        if (item.localId == localId && isInQueueFolder(item.localFilePath))
            QFile::remove(item.localFilePath);
        else
            kept.append(item);
    }
    write(kept);
}

void PendingUploadsCache::write(const QList<PendingUpload>& items) const
{
    Json json = Json::array();
    for (const PendingUpload& item : items)
        json.push_back(item.toJson());
    writeFileAtomically(queueFile(), json::dump(json));
}
