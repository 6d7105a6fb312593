#pragma once

#include "core/storage/pending_upload.h"

#include <QList>
#include <QString>
#include <optional>

// The queue of photos that could not be sent yet: a JSON file of items, oldest first, and a
// copy of each photo beside it. Keeps no state of its own; every change rewrites the file whole
// (atomically) with no wait in between, so two changes never lose each other.
// A queue file that cannot be read makes the operation fail and is set aside, never
// overwritten: what it lists can still be recovered by hand.
class PendingUploadsCache {
public:
    explicit PendingUploadsCache(QString documentsDir) : documentsDir_(std::move(documentsDir)) {}

    // Copies the file into the queue and appends a waiting item. `localId` is the upload's
    // idempotency key when an attempt was already made with one; a new UUID otherwise.
    PendingUpload enqueue(std::optional<QString> caption, const QString& file,
                          std::optional<QString> takenAt, const QString& tripId,
                          std::optional<QString> localId = std::nullopt) const;
    QList<PendingUpload> all() const;
    QList<PendingUpload> blocked() const;
    void markBlocked(const QString& localId, const QString& reason) const;
    void unblockAll() const;
    // Drops the item and deletes its copy.
    void remove(const QString& localId) const;

    QString queueFile() const { return queueDir() + QStringLiteral("/queue.json"); }

private:
    QString queueDir() const;
    bool isInQueueFolder(const QString& path) const;
    void write(const QList<PendingUpload>& items) const;

    QString documentsDir_;
};
