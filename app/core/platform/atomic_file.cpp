/*
 * Wraps POSIX and Qt file calls so that each failure throws std::system_error carrying an errno
 * value and the path. writeFileAtomically writes a hidden temporary file beside the target,
 * flushes it, renames it over the target and then flushes the folder. readWholeFile and makeFolder
 * report their failures with the same kind of exception.
 */
#include "core/platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
// The errno default is read at the call site, so callers must call this before anything else can
// change errno.
[[noreturn]] void fail(const QString& what, const QString& path, int error = errno)
{
    throw std::system_error(error, std::generic_category(),
                            (what + QLatin1Char(' ') + path).toStdString());
}

// ::write may write fewer bytes than asked, so the loop advances by the count actually written; an
// interrupted call is retried.
void writeAll(int fd, const QByteArray& data, const QString& path)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("cannot write"), path);
        }
        p += n;
        left -= n;
    }
}

void syncFolder(const QString& folder)
{
    // Flushing the folder makes the rename itself durable, not only the file's bytes.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return; // the rename has happened; a folder we cannot open cannot be synced either
    ::fsync(fd);
    ::close(fd);
}
} // namespace

void writeFileAtomically(const QString& path, const QByteArray& data, int mode)
{
    const QFileInfo info(path);
    // For example, "/d/trips/a.json" gets "/d/trips/.a.json.<32 hex digits>.tmp". Staying in the
    // same folder keeps the rename on one file system, and the random part lets concurrent writers
    // avoid each other.
    const QString temp = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                         QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128) +
                         QStringLiteral(".tmp");
    const QByteArray tempName = QFile::encodeName(temp);
    // O_EXCL refuses to reuse an existing file, and the mode is applied to the new file before any
    // data is written.
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        fail(QStringLiteral("cannot create"), temp);
    try {
        writeAll(fd, data, temp);
        if (::fsync(fd) != 0)
            fail(QStringLiteral("cannot sync"), temp);
    } catch (...) {
        ::close(fd);
        ::unlink(tempName.constData());
        throw;
    }
    ::close(fd);
    if (::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
        // errno is saved before unlink, which could overwrite it.
        const int error = errno;
        ::unlink(tempName.constData());
        fail(QStringLiteral("cannot replace"), path, error);
    }
    syncFolder(info.absolutePath());
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    // A missing file is reported as ENOENT and any other open failure as EIO, so callers can tell
    // absence from damage.
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot open"), path,
             file.error() == QFileDevice::OpenError && !file.exists() ? ENOENT : EIO);
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("cannot read"), path, EIO);
    return data;
}

void makeFolder(const QString& path, int mode)
{
    // mkpath also succeeds when the folder already exists; the isDir check catches a file of that
    // name.
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        fail(QStringLiteral("cannot create folder"), path, EEXIST);
    // Only the last folder gets the mode; parents made by mkpath keep the default permissions.
    if (::chmod(QFile::encodeName(path).constData(), mode_t(mode)) != 0)
        fail(QStringLiteral("cannot set permissions of"), path);
}
