/*
 * Builds the network manager that QML image views use. It refuses all cookies and caches responses
 * on disk under the platform cache folder.
 */
#include "core/platform/image_network.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace {
// Takes nothing and gives nothing.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // No cookie is ever offered for a request, and every Set-Cookie is refused.
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};
} // namespace

QNetworkAccessManager* ImageNetworkFactory::create(QObject* parent)
{
    // The jar and cache are children of the manager, which deletes them with itself.
    auto* network = new QNetworkAccessManager(parent);
    network->setCookieJar(new NoCookies(network));
    auto* cache = new QNetworkDiskCache(network);
    cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             QStringLiteral("/images"));
    // The cache holds at most 256 MiB, that is 268,435,456 bytes.
    cache->setMaximumCacheSize(256LL * 1024 * 1024);
    network->setCache(cache);
    return network;
}
