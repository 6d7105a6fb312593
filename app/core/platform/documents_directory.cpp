/*
 * Locates the app's per-user data folder and makes sure it exists and is private.
 */
#include "core/platform/documents_directory.h"

#include "core/platform/atomic_file.h"

#include <QStandardPaths>
#include <cerrno>
#include <system_error>

QString documentsDirectory()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (path.isEmpty())
        throw std::system_error(ENOENT, std::generic_category(), "no documents directory");
    // This runs on every call, so the folder is recreated and set to owner-only permissions each
    // time.
    makeFolder(path, 0700);
    return path;
}
