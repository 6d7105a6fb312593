/*
 * Sends every HTTP request for the app through one QNetworkAccessManager that holds the persistent
 * cookie jar. The public verbs and upload helpers turn a path into a URL with buildUrl and a body
 * into bytes or a multipart form. All of them funnel into send, which adds headers and timeouts,
 * awaits the reply and decodes the body by content type. send throws HttpFailure both when no HTTP
 * status arrived and for statuses outside 200-299, so callers only get successful responses back.
 * instance() keeps one lazily made client for the process.
 */
#include "core/api/api_client.h"

#include "core/api/http_failure.h"
#include "core/platform/documents_directory.h"
#include "core/platform/persistent_cookie_jar.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QTimer>
#include <memory>
#include <system_error>

namespace {

QString& configuredBaseUrl()
{
    // Starts as the build-time VOYALTO_API_BASE_URL and is replaced by setDefaultBaseUrl; being a
    // function-local static, it is made on its first call.
    static QString url = QStringLiteral(VOYALTO_API_BASE_URL);
    return url;
}

bool isJsonType(const QByteArray& contentType)
{
    // Parameters and case are dropped first: "Application/JSON; charset=utf-8" becomes
    // "application/json", and "application/problem+json" passes through the suffix test.
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type.endsWith("+json");
}

// JSON bodies become their value; anything else (or JSON that does not parse) becomes its text,
// which a service then fails to read as an object.
Json decodeBody(const QByteArray& raw, const QByteArray& contentType)
{
    // An empty body becomes JSON null, even when it is labelled as JSON.
    if (raw.isEmpty())
        return nullptr;
    if (isJsonType(contentType)) {
        try {
            return json::parse(raw);
        } catch (const JsonTypeError&) {
        }
    }
    // Invalid UTF-8 sequences are replaced while decoding; rawBody still holds the exact bytes.
    return json::toStd(QString::fromUtf8(raw));
}

// Descriptions of failures without an answer; users see them when the server could not say
// anything itself.
QString describeNetworkError(QNetworkReply::NetworkError error, bool timedOut)
{
    // An aborted reply reports OperationCanceledError, so a cancel counts as not answering in
    // time, just like the connect timer's own abort.
    if (timedOut || error == QNetworkReply::TimeoutError ||
        error == QNetworkReply::OperationCanceledError)
        return QStringLiteral("Ο διακομιστής δεν απάντησε εγκαίρως.");
    return QStringLiteral("Δεν υπάρχει σύνδεση με τον διακομιστή.");
}

// A file name goes into a quoted header parameter: keep quotes and line breaks out of it.
QString headerSafeFileName(QString name)
{
    name.replace(QLatin1Char('"'), QLatin1Char('_'));
    name.replace(QLatin1Char('\r'), QLatin1Char('_'));
    name.replace(QLatin1Char('\n'), QLatin1Char('_'));
    return name;
}

// Resolves "." and ".." segments as RFC 3986 says, and nothing else (doubled slashes stay).
QString removeDotSegments(const QString& path)
{
    QStringList out;
    const QStringList segments = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& segment = segments[i];
        const bool last = i == segments.size() - 1;
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            // Requiring more than one entry means ".." never removes the empty first segment of an
            // absolute path: "/a/../.." ends as "/".
            if (segment == QLatin1String("..") && out.size() > 1)
                out.removeLast();
            if (last)
                out.append(QString()); // "/a/.." names the folder: keep its trailing slash
            continue;
        }
        out.append(segment);
    }
    QString result = out.join(QLatin1Char('/'));
    // Guarantees that an absolute input stays absolute, whatever the segment loop produced.
    if (path.startsWith(QLatin1Char('/')) && !result.startsWith(QLatin1Char('/')))
        result.prepend(QLatin1Char('/'));
    return result;
}

// Deleter for the reply: deleteLater defers destruction to the event loop, so the reply is not
// destroyed while it may still be emitting signals, and a multipart form parented to it goes with
// it.
struct DeleteLater {
    void operator()(QObject* o) const { o->deleteLater(); }
};

} // namespace

ApiClient::ApiClient(const QString& baseUrl, PersistentCookieJar* cookieJar, QObject* parent)
    : QObject(parent), baseUrl_(baseUrl), cookieJar_(cookieJar)
{
    network_.setCookieJar(cookieJar); // the manager owns the jar from here on
    // Redirects are followed automatically, except ones that go from HTTPS to HTTP.
    network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QCoro::Task<ApiClient*> ApiClient::instance()
{
    // Made once, with the application object as its parent; later calls return the same pointer,
    // so a base URL set after the first call does not reach it.
    static ApiClient* client = nullptr;
    if (client)
        co_return client;
    const QString cookieFolder = documentsDirectory() + QStringLiteral("/.cookies");
    auto* jar = new PersistentCookieJar(cookieFolder);
    client = new ApiClient(defaultBaseUrl(), jar, QCoreApplication::instance());
    co_return client;
}

void ApiClient::setDefaultBaseUrl(const QString& baseUrl) { configuredBaseUrl() = baseUrl; }

QString ApiClient::defaultBaseUrl() { return configuredBaseUrl(); }

QUrl ApiClient::buildUrl(const QString& baseUrl, const QString& path, const Pairs& query)
{
    QString text;
    // Only a lower-case "http:" or "https:" prefix marks an absolute URL; anything else is
    // appended to the base.
    if (path.startsWith(QLatin1String("http:")) || path.startsWith(QLatin1String("https:"))) {
        text = path;
    } else {
        text = baseUrl + path;
        if (text.count(QLatin1String(":/")) == 1) {
            const qsizetype start = text.indexOf(QLatin1String(":/")) + 2;
            QString rest = text.mid(start);
            while (rest.contains(QLatin1String("//")))
                rest.replace(QLatin1String("//"), QLatin1String("/"));
            text = text.left(start) + rest;
        }
    }
    if (!query.isEmpty()) {
        QString encoded;
        for (const auto& [key, value] : query) {
            if (!encoded.isEmpty())
                encoded += QLatin1Char('&');
            // toPercentEncoding leaves only unreserved characters unescaped, so '&', '=' and
            // spaces in keys or values cannot break the pairs apart.
            encoded += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                       QString::fromLatin1(QUrl::toPercentEncoding(value));
        }
        // Paths may already carry their own query ("?albumId=..."); the encoded pairs then
        // continue it with '&'.
        text += (text.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + encoded;
    }
    QUrl url(text, QUrl::TolerantMode);
    url.setPath(removeDotSegments(url.path(QUrl::FullyEncoded)), QUrl::TolerantMode);
    return url;
}

QCoro::Task<HttpResponse> ApiClient::get(QString path, Pairs query)
{
    co_return co_await send("GET", buildUrl(baseUrl_, path, query), std::nullopt, nullptr, {});
}

QCoro::Task<HttpResponse> ApiClient::post(QString path, std::optional<Json> data)
{
    std::optional<QByteArray> body;
    // No data leads to send's empty-body branch: a POST with Content-Length 0 and no Content-Type.
    if (data)
        body = json::dump(*data);
    co_return co_await send("POST", buildUrl(baseUrl_, path), body, nullptr, {});
}

QCoro::Task<HttpResponse> ApiClient::patch(QString path, Json data)
{
    co_return co_await send("PATCH", buildUrl(baseUrl_, path), json::dump(data), nullptr, {});
}

QCoro::Task<HttpResponse> ApiClient::del(QString path)
{
    co_return co_await send("DELETE", buildUrl(baseUrl_, path), std::nullopt, nullptr, {});
}

QCoro::Task<QByteArray> ApiClient::getBytes(QString urlOrPath)
{
    const HttpResponse response =
        co_await send("GET", buildUrl(baseUrl_, urlOrPath), std::nullopt, nullptr, {});
    // Only the raw bytes are returned; a non-2xx status still throws from send, as it does for
    // every other verb.
    co_return response.rawBody;
}

QCoro::Task<HttpResponse> ApiClient::uploadPhoto(QString path, Pairs fields, QString filePath,
                                                 Headers headers)
{
    co_return co_await upload(path, fields, filePath, QStringLiteral("photo"), headers);
}

QCoro::Task<HttpResponse> ApiClient::uploadVideo(QString path, Pairs fields, QString filePath,
                                                 Headers headers)
{
    co_return co_await upload(path, fields, filePath, QStringLiteral("video"), headers);
}

QCoro::Task<HttpResponse> ApiClient::upload(QString path, Pairs fields, QString filePath,
                                            QString partName, Headers headers)
{
    auto file = std::make_unique<QFile>(filePath);
    // A file that cannot be opened throws std::system_error with ENOENT before any request goes
    // out.
    if (!file->open(QIODevice::ReadOnly))
        throw std::system_error(ENOENT, std::generic_category(),
                                ("cannot open " + filePath).toStdString());

    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        form->append(part);
    }
    const QString fileName = QFileInfo(filePath).fileName();
    // The type is matched by extension only, so the file's contents are not read here. "IMG_1.jpg"
    // gives image/jpeg, while an unknown extension gives the default type, which is then sent as
    // application/octet-stream.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(partName, headerSafeFileName(fileName)));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader,
                       mime.isDefault() ? QStringLiteral("application/octet-stream") : mime.name());
    filePart.setBodyDevice(file.get());
    // From here the form owns the file: the file is deleted with the form, which send in turn
    // hands to the reply.
    file.release()->setParent(form);
    form->append(filePart);

    co_return co_await send("POST", buildUrl(baseUrl_, path), std::nullopt, form, headers);
}

QCoro::Task<HttpResponse> ApiClient::send(QByteArray verb, QUrl url,
                                          std::optional<QByteArray> body,
                                          QHttpMultiPart* multipart, Headers headers)
{
    QNetworkRequest request(url);
    // Qt aborts the transfer when no data moves for this many milliseconds.
    request.setTransferTimeout(inactivityTimeoutMs);
    request.setMaximumRedirectsAllowed(5);
    request.setRawHeader("Accept", "application/json");
    // Custom headers are set after Accept, so a caller's own Accept replaces it.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply* rawReply = nullptr;
    if (multipart) {
        rawReply = network_.post(request, multipart);
        // Parenting the form to the reply keeps it alive for the whole upload and deletes it with
        // the reply.
        multipart->setParent(rawReply);
    } else if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        rawReply = network_.sendCustomRequest(request, verb, *body);
    } else if (verb == "GET") {
        // GET is the only verb sent with neither a body nor a length.
        rawReply = network_.sendCustomRequest(request, verb);
    } else {
        // Without a stated length a server cannot tell an empty body from one still coming.
        request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
        rawReply = network_.sendCustomRequest(request, verb, QByteArray());
    }
    std::unique_ptr<QNetworkReply, DeleteLater> reply(rawReply);

    // Qt has no connect timeout of its own: give up when the request has not gone out in time.
    bool timedOut = false;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    // The reply is the context object, so the lambda cannot run once the reply is gone; timedOut
    // lives in the coroutine frame, which outlasts the wait.
    connect(&connectTimer, &QTimer::timeout, rawReply, [&timedOut, rawReply] {
        timedOut = true;
        rawReply->abort();
    });
    // Either signal ends the connect phase; from then on only the inactivity timeout applies.
    connect(rawReply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    connect(rawReply, &QNetworkReply::uploadProgress, &connectTimer, [&connectTimer](qint64 sent) {
        if (sent > 0) // a long upload has connected long before it is sent
            connectTimer.stop();
    });
    connectTimer.start(connectTimeoutMs);

    // Resumes when the reply finishes, whether with an answer, an error or the abort above.
    co_await rawReply;
    connectTimer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means no HTTP answer arrived. A status seen together with timedOut is still
    // treated as a timeout, and in both cases the failure carries no response.
    if (!status.isValid() || timedOut)
        throw HttpFailure(std::nullopt, describeNetworkError(reply->error(), timedOut));

    HttpResponse response;
    response.status = status.toInt();
    response.headers = reply->rawHeaderPairs();
    response.rawBody = reply->readAll();
    response.body = decodeBody(response.rawBody, reply->rawHeader("Content-Type"));
    // The response is moved into the failure, so its status is copied to code first. For example,
    // a 404 puts "HTTP 404" in the message and keeps the decoded body for errorText.
    if (response.status < 200 || response.status > 299) {
        const int code = response.status;
        throw HttpFailure(std::move(response),
                          QStringLiteral("Ο διακομιστής απάντησε με σφάλμα (HTTP %1).").arg(code));
    }
    co_return response;
}

void ApiClient::clearSession() { cookieJar_->clear(); }

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        // The first matching pair wins, with names compared regardless of case; a missing header
        // and an empty one both come back as an empty array.
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
