#pragma once

// Small helpers for the store tests: files written and read whole, and a snapshot of every
// file under a folder so that a test can tell exactly what an operation wrote or deleted.

#include "core/models/trip.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

inline void putFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("test cannot write " + path.toStdString());
    f.write(bytes);
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Every file (hidden ones too) under `root`, by path relative to it, with its content.
inline QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), fileBytes(path));
    }
    return files;
}

// Names of the entries of one folder whose name starts with `prefix`.
inline QStringList entriesStartingWith(const QString& folder, const QString& prefix) {
    return QDir(folder).entryList({prefix + QLatin1Char('*')},
                                  QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Ids that must never form a path.
inline const QStringList& unsafeIds() {
    static const QStringList ids{QString(),
                                 QStringLiteral("."),
                                 QStringLiteral(".."),
                                 QStringLiteral("../evil"),
                                 QStringLiteral("a/b"),
                                 QStringLiteral("/abs"),
                                 QStringLiteral("a\\b"),
                                 QStringLiteral("..\\evil")};
    return ids;
}

inline Trip sampleTrip(const QString& id, std::optional<QString> notes = std::nullopt,
                       bool dirty = false) {
    Trip trip;
    trip.id = id;
    trip.title = QStringLiteral("Κυκλάδες ") + id;
    trip.travelers = 2;
    trip.transport = QStringLiteral("ferry");
    trip.destinationName = QStringLiteral("Naxos");
    trip.notes = std::move(notes);
    trip.dirty = dirty;
    trip.role = QStringLiteral("owner");
    trip.isOwner = true;
    if (dirty)
        trip.localUpdatedAt =
            LocalDateTime::fromIsoString(QStringLiteral("2024-07-31T10:11:12.123456"));
    return trip;
}
