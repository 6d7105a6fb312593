// The HTTP client against a scripted server: URL building, verbs, body decoding, multipart
// forms, failures without an answer, and the error-text rule.

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/platform/persistent_cookie_jar.h"
#include "run_task.h"
#include "scripted_server.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct UrlCase {
    const char* base;
    const char* path;
    ApiClient::Pairs query;
    const char* expected;
};

class BuildUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(BuildUrl, JoinsBaseAndPath)
{
    const UrlCase& c = GetParam();
    // buildUrl is static, so these cases need no client or server.
    EXPECT_EQ(ApiClient::buildUrl(QString::fromUtf8(c.base), QString::fromUtf8(c.path), c.query)
                  .toString(QUrl::FullyEncoded)
                  .toStdString(),
              c.expected);
}

// A trailing slash on the base and a doubled leading slash on the path both collapse to one; an
// absolute path replaces the base and keeps its own "//"; query pairs are percent-encoded from
// UTF-8 and appended after an existing query with "&"; dot segments are resolved, so ".." climbs
// above /api.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildUrl,
    ::testing::Values(
        UrlCase{"https://h.example/api", "/auth/login.php", {}, "https://h.example/api/auth/login.php"},
        UrlCase{"https://h.example/api/", "/trips.php", {}, "https://h.example/api/trips.php"},
        UrlCase{"https://h.example/api", "//trips.php", {}, "https://h.example/api/trips.php"},
        UrlCase{"https://h.example/api", "/trip-photos.php?tripId=t1&photoId=p-9", {},
                "https://h.example/api/trip-photos.php?tripId=t1&photoId=p-9"},
        UrlCase{"https://h.example/api", "https://cdn.example/x/p.jpg", {},
                "https://cdn.example/x/p.jpg"},
        UrlCase{"https://h.example/api", "http://other.example//a.jpg", {},
                "http://other.example//a.jpg"},
        UrlCase{"https://h.example/api", "/destinations.php",
                {{"q", "Λευκάδα & co"}, {"page", "2"}},
                "https://h.example/api/destinations.php?q=%CE%9B%CE%B5%CF%85%CE%BA%CE%AC%CE%B4%CE%B1%20%26%20co&page=2"},
        UrlCase{"https://h.example/api", "/x.php?a=1", {{"b", "2"}},
                "https://h.example/api/x.php?a=1&b=2"},
        UrlCase{"https://h.example/api", "/../media/./p.jpg", {}, "https://h.example/media/p.jpg"},
        // A second ":/" (inside the query) leaves every "//" as it was.
        UrlCase{"https://h.example/api", "//x.php?u=http://y", {},
                "https://h.example/api//x.php?u=http://y"}));

// A client over a fresh cookie folder, talking to a scripted server.
class ApiClientTest : public ::testing::Test {
protected:
    // Members are built in declaration order (dir, then server, then client), so the initializer
    // can already use dir.path() and server.baseUrl().
    ApiClientTest()
        : client(server.baseUrl(), new PersistentCookieJar(dir.path() + QStringLiteral("/.cookies")))
    {
    }

    // Writes test content into the temporary folder and returns its full path; the file is closed
    // when `f` goes out of scope, before any upload reads it.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    QTemporaryDir dir;
    ScriptedServer server;
    ApiClient client;
};

TEST_F(ApiClientTest, VerbsSendTheirMethodPathAndBody)
{
    server.onJson("POST", "/api/a.php", 200, "{}");
    server.onJson("PATCH", "/api/b.php", 200, "{}");
    server.onJson("DELETE", "/api/c.php", 200, "{}");
    server.onJson("GET", "/api/d.php", 200, "{}");

    // A post without data must send neither a body nor a Content-Type header.
    runTask(client.post(QStringLiteral("/a.php")));
    Json data = Json::object();
    data["notes"] = "x";
    data["rotate"] = 90;
    runTask(client.post(QStringLiteral("/a.php"), data));
    // The query written into the path is kept, and get's pairs are appended as a query string.
    runTask(client.patch(QStringLiteral("/b.php?id=7"), data));
    runTask(client.del(QStringLiteral("/c.php?id=7")));
    runTask(client.get(QStringLiteral("/d.php"), {{"status", "published"}}));

    const auto r = server.requests();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].body, "");
    EXPECT_EQ(r[0].header("Content-Type"), "");
    EXPECT_EQ(r[1].body, R"({"notes":"x","rotate":90})");
    EXPECT_EQ(r[1].header("Content-Type"), "application/json");
    EXPECT_EQ(r[2].method, "PATCH");
    EXPECT_EQ(r[2].target, "/api/b.php?id=7");
    EXPECT_EQ(r[2].body, R"({"notes":"x","rotate":90})");
    EXPECT_EQ(r[3].method, "DELETE");
    EXPECT_EQ(r[3].body, "");
    EXPECT_EQ(r[4].target, "/api/d.php?status=published");
}

struct BodyCase {
    const char* contentType;
    const char* body;
    Json expected;
};

class DecodesBody : public ApiClientTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(DecodesBody, ByContentType)
{
    const BodyCase& c = GetParam();
    const std::string type = c.contentType, body = c.body;
    server.on("GET", "/api/x.php", [type, body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, type.c_str());
    });
    EXPECT_EQ(runTask(client.get(QStringLiteral("/x.php"))).body, c.expected);
}

// Any JSON content type is parsed, whether it carries a charset, is text/json or has a +json
// suffix; HTML comes back as a string, invalid JSON falls back to its raw text, and bytes that are
// not valid UTF-8 are replaced rather than rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodesBody,
    ::testing::Values(BodyCase{"application/json; charset=utf-8", R"({"a":1})", Json{{"a", 1}}},
                      BodyCase{"text/json", "[1,2]", Json{1, 2}},
                      BodyCase{"application/problem+json", R"({"error":"x"})", Json{{"error", "x"}}},
                      BodyCase{"text/html", "<p>Σφάλμα</p>", Json("<p>Σφάλμα</p>")},
                      BodyCase{"application/json", "{not json", Json("{not json")},
                      BodyCase{"text/plain", "\xff\xfe ok", Json("\xef\xbf\xbd\xef\xbf\xbd ok")}));

TEST_F(ApiClientTest, FailureStatusKeepsTheDecodedBody)
{
    // The failure keeps the decoded JSON so callers can read the server's "error" text.
    server.onJson("GET", "/api/x.php", 413, R"({"error":"Γέμισε ο χώρος"})");
    try {
        runTask(client.get(QStringLiteral("/x.php")));
        FAIL() << "expected HttpFailure";
    } catch (const HttpFailure& failure) {
        ASSERT_TRUE(failure.response);
        EXPECT_EQ(failure.response->status, 413);
        EXPECT_EQ(failure.response->body["error"], "Γέμισε ο χώρος");
    }
}

TEST_F(ApiClientTest, RefusedConnectionFailsWithoutResponse)
{
    // Listening and then closing yields a local port with nothing behind it, so the connection is
    // refused and no answer exists.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    ApiClient offline(QStringLiteral("http://127.0.0.1:%1/api").arg(port),
                      new PersistentCookieJar(dir.path() + QStringLiteral("/.other")));
    try {
        runTask(offline.get(QStringLiteral("/auth/me.php")));
        FAIL() << "expected HttpFailure";
    } catch (const HttpFailure& failure) {
        EXPECT_FALSE(failure.response);
        // With no answer, the failure carries only the client's message.
        EXPECT_TRUE(failure.message);
    }
}

TEST_F(ApiClientTest, GetBytesTakesAbsoluteUrlsAsTheyAre)
{
    server.on("GET", "/media/p.jpg", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string("\xff\xd8\x00\x01", 4), "image/jpeg");
    });
    server.on("GET", "/api/empty.php", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
    });
    // An absolute URL bypasses the base: the path here is /media, not /api, and the raw bytes,
    // including a zero byte, come back unchanged.
    const QString absolute = QStringLiteral("http://127.0.0.1:%1/media/p.jpg").arg(server.port());
    EXPECT_EQ(runTask(client.getBytes(absolute)), QByteArray("\xff\xd8\x00\x01", 4));
    // A 204 gives an empty array rather than an error, while a 404 throws.
    EXPECT_TRUE(runTask(client.getBytes(QStringLiteral("/empty.php"))).isEmpty());
    server.onJson("GET", "/api/gone.php", 404, "{}");
    EXPECT_THROW(runTask(client.getBytes(QStringLiteral("/gone.php"))), HttpFailure);
}

struct MultipartCase {
    const char* fileName;
    bool video;
    const char* expectedType;
};

class MultipartForm : public ApiClientTest, public ::testing::WithParamInterface<MultipartCase> {};

TEST_P(MultipartForm, SendsFieldsThenTheFileWithItsTypeAndLength)
{
    const MultipartCase& c = GetParam();
    server.onJson("POST", "/api/trip-photos.php", 200, "{}");
    // The content holds CRLFs and a line that looks like a boundary, to show that file bytes are
    // sent verbatim without breaking the form.
    const QByteArray content = QByteArrayLiteral("PIXELS\r\n--not-a-boundary\r\n");
    const QString file = writeFile(QString::fromUtf8(c.fileName), content);
    const ApiClient::Pairs fields{{"caption", "Στη Λευκάδα"}, {"takenAt", "2026-07-01"}};
    // Only the photo upload gets an extra header, and the video case checks that it does not
    // appear there.
    if (c.video)
        runTask(client.uploadVideo(QStringLiteral("/trip-photos.php?tripId=t1"), fields, file));
    else
        runTask(client.uploadPhoto(QStringLiteral("/trip-photos.php?tripId=t1"), fields, file,
                                   {{"Idempotency-Key", "k-1"}}));

    const auto r = server.requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].target, "/api/trip-photos.php?tripId=t1");
    // Content-Length must be present and larger than the parts alone, which shows that the request
    // is sent with a known length.
    size_t partBytes = 0;
    for (const auto& part : r[0].files)
        partBytes += part.content.size();
    const std::string length = r[0].header("Content-Length");
    ASSERT_FALSE(length.empty());
    EXPECT_GT(std::stoul(length), partBytes); // the parts plus their headers and boundaries
    EXPECT_NE(r[0].header("Content-Type").find("multipart/form-data; boundary="), std::string::npos);
    EXPECT_EQ(r[0].header("Idempotency-Key"), c.video ? "" : "k-1");
    // The fields come first in the given order, then the file part named after its kind; the type
    // follows the extension without regard to case, and an unknown extension becomes
    // application/octet-stream.
    ASSERT_EQ(r[0].files.size(), 3u);
    EXPECT_EQ(r[0].files[0].name, "caption");
    EXPECT_EQ(r[0].files[0].content, "Στη Λευκάδα");
    EXPECT_EQ(r[0].files[1].name, "takenAt");
    EXPECT_EQ(r[0].files[1].content, "2026-07-01");
    EXPECT_EQ(r[0].files[2].name, c.video ? "video" : "photo");
    EXPECT_EQ(r[0].files[2].filename, c.fileName);
    EXPECT_EQ(r[0].files[2].content_type, c.expectedType);
    EXPECT_EQ(r[0].files[2].content, content.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, MultipartForm,
                         ::testing::Values(MultipartCase{"beach.jpg", false, "image/jpeg"},
                                           MultipartCase{"sunset.PNG", false, "image/png"},
                                           MultipartCase{"boat.mp4", true, "video/mp4"},
                                           MultipartCase{"notes.zzq", false,
                                                         "application/octet-stream"}));

TEST_F(ApiClientTest, UploadOfAMissingFileFailsBeforeSending)
{
    // A missing file throws std::system_error while the form is being built, so no request reaches
    // the server.
    EXPECT_THROW(runTask(client.uploadPhoto(QStringLiteral("/user-photos.php"), {},
                                            dir.path() + QStringLiteral("/missing.jpg"))),
                 std::system_error);
    EXPECT_TRUE(server.requests().empty());
}

struct ErrorTextCase {
    const char* name;
    std::optional<Json> body; // none: no response at all
    std::optional<QString> message;
    QString expected;
};

class ErrorText : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorText, PrefersServerTextThenClientMessageThenFallback)
{
    const ErrorTextCase& c = GetParam();
    // The failure is built by hand, so errorText is tested without any network.
    std::optional<HttpResponse> response;
    if (c.body) {
        response = HttpResponse{};
        response->status = 400;
        response->body = *c.body;
    }
    // errorText prefers a string "error" from the body, then the failure's message, then the
    // fallback passed in.
    EXPECT_EQ(errorText(HttpFailure(response, c.message), QStringLiteral("Network error")),
              c.expected);
}

// An HTML body or a numeric error skips to the message; an object error with no message, or no
// response at all, ends at the fallback.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorText,
    ::testing::Values(
        ErrorTextCase{"ServerText", Json{{"error", "Λάθος κωδικός"}}, QStringLiteral("HTTP 401"),
                      QStringLiteral("Λάθος κωδικός")},
        ErrorTextCase{"HtmlBody", Json("<html>Forbidden</html>"), QStringLiteral("HTTP 403"),
                      QStringLiteral("HTTP 403")},
        ErrorTextCase{"ErrorIsANumber", Json{{"error", 42}}, QStringLiteral("HTTP 400"),
                      QStringLiteral("HTTP 400")},
        ErrorTextCase{"ErrorIsAnObject", Json{{"error", {{"code", 1}}}}, std::nullopt,
                      QStringLiteral("Network error")},
        ErrorTextCase{"NothingAtAll", std::nullopt, std::nullopt, QStringLiteral("Network error")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
