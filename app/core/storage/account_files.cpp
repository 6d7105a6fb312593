#include "core/storage/account_files.h"

#include "core/platform/atomic_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <array>
#include <cerrno>
#include <system_error>

namespace {
// The folders of the documents directory that hold one account's data.
constexpr std::array accountFolders{"trips", "photos", "pending-uploads", "user-photos",
                                    "local-media"};

void move(const QString& from, const QString& to)
{
    if (!QDir().rename(from, to))
        throw std::system_error(EIO, std::generic_category(),
                                ("cannot move " + from + " to " + to).toStdString());
}
} // namespace

std::optional<QString> AccountFiles::owner() const
{
    QFile file(documentsDir_ + QStringLiteral("/account-owner"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString id = QString::fromUtf8(file.readAll());
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

// Account ids come from the server: hashed, they always make one safe folder name.
QString AccountFiles::parkingFolder(const QString& userId) const
{
    const QByteArray hash = QCryptographicHash::hash(userId.toUtf8(), QCryptographicHash::Sha256);
    return documentsDir_ + QStringLiteral("/accounts/") + QString::fromLatin1(hash.toHex().left(32));
}

// Every step can be repeated: a switch cut short by a crash finishes on the next sign-in.
void AccountFiles::switchTo(const QString& userId) const
{
    const std::optional<QString> previous = owner();
    if (previous && *previous != userId) {
        const QString parked = parkingFolder(*previous);
        makeFolder(parked, 0700);
        for (const char* name : accountFolders) {
            const QString live = documentsDir_ + QLatin1Char('/') + QLatin1String(name);
            if (!QFileInfo::exists(live))
                continue;
            const QString target = parked + QLatin1Char('/') + QLatin1String(name);
            if (QFileInfo::exists(target)) // left by an interrupted switch: keep both
                move(target, target + QStringLiteral(".earlier-") + QString::number(QDateTime::currentMSecsSinceEpoch()));
            move(live, target);
        }
    }
    // The owner record changes once the previous owner's files are parked and before the new
    // owner's come back: a switch cut short in between is finished by the next sign-in
    // without ever parking one account's files under another's name.
    if (previous != userId)
        writeFileAtomically(documentsDir_ + QStringLiteral("/account-owner"), userId.toUtf8(), 0600);
    const QString mine = parkingFolder(userId);
    for (const char* name : accountFolders) {
        const QString parked = mine + QLatin1Char('/') + QLatin1String(name);
        const QString live = documentsDir_ + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo::exists(parked) && !QFileInfo::exists(live))
            move(parked, live);
    }
}
