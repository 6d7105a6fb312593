#pragma once

#include "core/api/http_response.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class PersistentCookieJar;

// The app's only way to the server. Paths are relative to the base URL ("/auth/me.php");
// every request carries the session cookies of the jar and stores the cookies it gets back.
// A request that does not succeed throws HttpFailure.
class ApiClient : public QObject {
    Q_OBJECT
public:
    using Pairs = QList<QPair<QString, QString>>;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Takes ownership of the jar.
    ApiClient(const QString& baseUrl, PersistentCookieJar* cookieJar, QObject* parent = nullptr);

    // The process-wide client, made on first use with its cookie jar in the documents folder.
    static QCoro::Task<ApiClient*> instance();

    // The base URL instance() uses; set once at start before instance() is first called.
    static void setDefaultBaseUrl(const QString& baseUrl);
    static QString defaultBaseUrl();

    // The request URL for a path: absolute http(s) URLs as they are, else the base URL followed
    // by the path, "//" after the scheme reduced, the query appended percent-encoded, and "."
    // and ".." segments resolved.
    static QUrl buildUrl(const QString& baseUrl, const QString& path, const Pairs& query = {});

    QString baseUrl() const { return baseUrl_; }

    QCoro::Task<HttpResponse> get(QString path, Pairs query = {});
    // Without data the request has no body; with data, the JSON value is the body.
    QCoro::Task<HttpResponse> post(QString path, std::optional<Json> data = std::nullopt);
    QCoro::Task<HttpResponse> patch(QString path, Json data);
    QCoro::Task<HttpResponse> del(QString path);
    QCoro::Task<QByteArray> getBytes(QString urlOrPath);
    // Multipart form: every field as a text part in order, then the file as "photo"/"video".
    QCoro::Task<HttpResponse> uploadPhoto(QString path, Pairs fields, QString filePath,
                                          Headers headers = {});
    QCoro::Task<HttpResponse> uploadVideo(QString path, Pairs fields, QString filePath,
                                          Headers headers = {});

    // Signs the device out locally: every cookie of every host is forgotten, on disk too.
    void clearSession();

    // A request that has not connected after this long fails; so does one whose transfer
    // stalls for the inactivity timeout.
    static constexpr int connectTimeoutMs = 20'000;
    static constexpr int inactivityTimeoutMs = 30'000;

private:
    QCoro::Task<HttpResponse> upload(QString path, Pairs fields, QString filePath,
                                     QString partName, Headers headers);
    QCoro::Task<HttpResponse> send(QByteArray verb, QUrl url, std::optional<QByteArray> body,
                                   class QHttpMultiPart* multipart, Headers headers);

    QString baseUrl_;
    QNetworkAccessManager network_;
    PersistentCookieJar* cookieJar_;
};
