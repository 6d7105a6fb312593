#include "core/platform/persistent_cookie_jar.h"

#include "core/platform/atomic_file.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkCookie>

namespace {
bool expired(const QNetworkCookie& cookie, const QDateTime& now)
{
    return !cookie.isSessionCookie() && cookie.expirationDate() <= now;
}
} // namespace

PersistentCookieJar::PersistentCookieJar(const QString& folder, QObject* parent)
    : QNetworkCookieJar(parent), file_(folder + QStringLiteral("/cookies"))
{
    makeFolder(folder, 0700);
    load();
}

// One cookie per line in its full Set-Cookie form. Lines that do not parse are skipped, so a
// damaged file costs the session, never the start.
void PersistentCookieJar::load()
{
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<QNetworkCookie> cookies;
    for (const QByteArray& line : file.readAll().split('\n')) {
        for (const QNetworkCookie& cookie : QNetworkCookie::parseCookies(line.trimmed())) {
            if (!cookie.domain().isEmpty() && !expired(cookie, now))
                cookies.append(cookie);
        }
    }
    setAllCookies(cookies);
}

void PersistentCookieJar::save()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QByteArray data;
    for (const QNetworkCookie& cookie : allCookies()) {
        if (!expired(cookie, now))
            data += cookie.toRawForm(QNetworkCookie::Full) + '\n';
    }
    // A cookie that cannot be written is still used for this run; the next start is then
    // signed out, which is the same as a lost cookie file.
    try {
        writeFileAtomically(file_, data, 0600);
    } catch (const std::exception&) {
    }
}

bool PersistentCookieJar::insertCookie(const QNetworkCookie& cookie)
{
    const bool changed = QNetworkCookieJar::insertCookie(cookie);
    if (changed)
        save();
    return changed;
}

bool PersistentCookieJar::updateCookie(const QNetworkCookie& cookie)
{
    const bool changed = QNetworkCookieJar::updateCookie(cookie);
    if (changed)
        save();
    return changed;
}

bool PersistentCookieJar::deleteCookie(const QNetworkCookie& cookie)
{
    const bool changed = QNetworkCookieJar::deleteCookie(cookie);
    if (changed)
        save();
    return changed;
}

void PersistentCookieJar::clear()
{
    setAllCookies({});
    QFile::remove(file_);
}
