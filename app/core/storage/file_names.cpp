/*
 * Helpers that keep ids inside their folder, delete whole folders, and move unreadable files
 * aside.
 */
#include "core/storage/file_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <stdexcept>

bool isPlainFileName(const QString& id)
{
    // Both separator kinds and a NUL character are refused, so "a/b" and "a\b" both fail.
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") &&
           !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) &&
           !id.contains(QChar(0));
}

void requirePlainFileName(const QString& id)
{
    if (!isPlainFileName(id))
        throw std::invalid_argument("id cannot name a file: " + id.toStdString());
}

void removeFolder(const QString& path)
{
    QDir dir(path);
    if (dir.exists() && !dir.removeRecursively())
        throw std::runtime_error("cannot delete " + path.toStdString());
}

void setAside(const QString& path)
{
    // The suffix includes milliseconds, so two files set aside within one second still get
    // different names.
    const QString aside = path + QStringLiteral(".unreadable-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QFile::rename(path, aside);
}
