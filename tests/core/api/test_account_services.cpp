// Sign-in, sign-up, session check, sign-out and storage against a scripted server, with the
// cookie session kept on disk.

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/auth_service.h"
#include "core/api/storage_service.h"
#include "core/platform/persistent_cookie_jar.h"
#include "run_task.h"
#include "scripted_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

const char* const userJson =
    R"({"user":{"id":"u1","email":"eleni@example.gr","friend_code":"ORV-ABCDEFGH","default_media_sync":"sync","display_name":"Ελένη"}})";

class AccountServices : public ::testing::Test {
protected:
    AccountServices() { restartClient(); }

    // A new client over the same cookie folder, as after a restart of the app.
    void restartClient()
    {
        // AuthService is built over `*client`, so it is dropped before the client it was made from
        // is replaced; in the constructor's first call `auth` is still empty and the reset does
        // nothing.
        auth.reset();
        // The jar reads the cookie folder shared by every client of this fixture, so a session
        // stored by an earlier client is sent by the new one.
        client = std::make_unique<ApiClient>(server.baseUrl(), new PersistentCookieJar(cookieDir()));
        auth = std::make_unique<AuthService>(*client);
    }

    // The folder lies inside the temporary directory, so each test starts with no cookies; the
    // tests expect the jar's file to be named "cookies" inside it.
    QString cookieDir() const { return dir.path() + QStringLiteral("/.cookies"); }

    // "me" answers the user only to a request that carries the session cookie.
    void scriptSessionServer()
    {
        // Login only says ok and sets the session cookie with Path=/api, so the client has to send
        // it back on later /api requests such as me.php.
        server.onJson("POST", "/api/auth/login.php", 200, R"({"ok":true})",
                      "orv_session=s3cr3t; Path=/api; HttpOnly; SameSite=Lax");
        // Instead of a fixed answer, "me" looks for the session cookie in the request, so a
        // signed-in result proves the cookie really travelled, whether from memory or from disk.
        server.on("GET", "/api/auth/me.php", [](const httplib::Request& req, httplib::Response& res) {
            const bool hasSession = req.get_header_value("Cookie").find("orv_session=s3cr3t") !=
                                    std::string::npos;
            res.set_content(hasSession ? userJson : R"({"user":null})", "application/json");
        });
    }

    QTemporaryDir dir;
    ScriptedServer server;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<AuthService> auth;
};

TEST_F(AccountServices, LoginSendsCredentialsAndReturnsTheUserFromMe)
{
    scriptSessionServer();
    // The spaces around the password check that it is sent exactly as given, with no trimming; the
    // user itself comes from me.php, because the login answer carries none.
    const OrvUser user = runTask(auth->login(QStringLiteral("eleni@example.gr"),
                                             QStringLiteral(" pass word ")));
    EXPECT_EQ(user.id, QStringLiteral("u1"));
    EXPECT_EQ(user.displayName, QStringLiteral("Ελένη"));
    const auto login = server.requestsTo("/api/auth/login.php");
    ASSERT_EQ(login.size(), 1u);
    // The body is compact JSON with email before password.
    EXPECT_EQ(login[0].body, R"({"email":"eleni@example.gr","password":" pass word "})");
}

TEST_F(AccountServices, SignupBodyHoldsEmailPasswordAndDisplayNameInOrder)
{
    // Signup answers 201 with its own session cookie; the user is then read through the "me" route
    // that scriptSessionServer adds.
    server.onJson("POST", "/api/auth/signup.php", 201, "{}", "orv_session=s3cr3t; Path=/api");
    scriptSessionServer();
    runTask(auth->signup(QStringLiteral("Ελένη"), QStringLiteral("e@x.gr"), QStringLiteral("12345678")));
    // The call takes the display name first, but the body puts it last, after email and password.
    EXPECT_EQ(server.requestsTo("/api/auth/signup.php")[0].body,
              R"({"email":"e@x.gr","password":"12345678","displayName":"Ελένη"})");
}

TEST_F(AccountServices, SessionCookieSurvivesARestartWithOwnerOnlyFiles)
{
    scriptSessionServer();
    runTask(auth->login(QStringLiteral("eleni@example.gr"), QStringLiteral("12345678")));
    // The new client has only the cookie file on disk, so "me" succeeds only if login stored the
    // session there.
    restartClient();
    const auto user = runTask(auth->me());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->email, QStringLiteral("eleni@example.gr"));

    // POSIX stat is used because file modes are checked directly.
    struct stat folder {}, file {};
    ASSERT_EQ(::stat(QFile::encodeName(cookieDir()).constData(), &folder), 0);
    ASSERT_EQ(::stat(QFile::encodeName(cookieDir() + QStringLiteral("/cookies")).constData(), &file), 0);
    // Masking with 0777 keeps only the permission bits: the folder must be owner-only (0700) and
    // the file owner read/write (0600).
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

TEST_F(AccountServices, CorruptCookieFileStartsSignedOut)
{
    // This opens a file in the folder the fixture's first client already uses, and the assertion
    // depends on that folder existing.
    QFile f(cookieDir() + QStringLiteral("/cookies"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given explicitly because a QByteArray built from a char pointer alone would
    // stop at the first zero byte.
    f.write(QByteArray("\x00\xff=;;;\n\n=====\ngarbage without domain\n", 38));
    f.close();
    // The new jar loads the unreadable file; it must not throw, and without a session "me" answers
    // null.
    restartClient();
    scriptSessionServer();
    EXPECT_FALSE(runTask(auth->me()));
}

TEST_F(AccountServices, LogoutClearsCookiesOnlyAfterTheServerEndedTheSession)
{
    scriptSessionServer();
    runTask(auth->login(QStringLiteral("eleni@example.gr"), QStringLiteral("12345678")));

    // Scripting the same route again is expected to replace the earlier answer, and the later call
    // to onJson takes over in the same way.
    server.onJson("POST", "/api/auth/logout.php", 503, R"({"error":"busy"})");
    EXPECT_THROW(runTask(auth->logout()), HttpFailure);
    // A failed logout leaves the cookies in place, so the session still works.
    EXPECT_TRUE(runTask(auth->me()));

    server.onJson("POST", "/api/auth/logout.php", 200, "{}");
    runTask(auth->logout());
    // Logout sends an empty body.
    EXPECT_EQ(server.requestsTo("/api/auth/logout.php").back().body, "");
    EXPECT_FALSE(runTask(auth->me()));
    restartClient();
    // After a restart the session is still gone, so the file on disk was cleared too and not just
    // the cookies held in memory.
    EXPECT_FALSE(runTask(auth->me()));
}

// One login failure: when expectClientMessage is set, the message must be the client's own text
// that contains the status; otherwise it must equal serverText.
struct LoginFailureCase {
    const char* name;
    int status;
    const char* contentType;
    const char* body;
    bool expectClientMessage; // else the server's text
    const char* serverText;
};

// Deriving from the fixture gives each case its own folder, server and client.
class LoginFailure : public AccountServices,
                     public ::testing::WithParamInterface<LoginFailureCase> {};

TEST_P(LoginFailure, BecomesApiExceptionByTheErrorTextRule)
{
    const LoginFailureCase& c = GetParam();
    // The handler outlives this scope on the server side, so it captures copies as std::string
    // values rather than the case's pointers.
    const std::string type = c.contentType, body = c.body;
    const int status = c.status;
    server.on("POST", "/api/auth/login.php",
              [=](const httplib::Request&, httplib::Response& res) {
                  res.status = status;
                  res.set_content(body, type.c_str());
              });
    try {
        runTask(auth->login(QStringLiteral("a@b.gr"), QStringLiteral("wrongpass")));
        FAIL() << "expected ApiException";
    } catch (const ApiException& e) {
        if (c.expectClientMessage)
            EXPECT_TRUE(e.message.contains(QString::number(c.status))) << e.message.toStdString();
        else
            EXPECT_EQ(e.message, QString::fromUtf8(c.serverText));
    }
}

// A JSON string under "error" reaches the user as it is, while an HTML body or a non-string error
// falls back to client text; the last lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginFailure,
    ::testing::Values(
        LoginFailureCase{"JsonError", 401, "application/json",
                         R"({"error":"Λάθος email ή κωδικός."})", false, "Λάθος email ή κωδικός."},
        LoginFailureCase{"HtmlBody", 403, "text/html", "<h1>Forbidden</h1>", true, ""},
        LoginFailureCase{"NonStringError", 400, "application/json", R"({"error":17})", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountServices, LoginWithoutASessionAfterwardsIsRefused)
{
    // Login succeeds but "me" reports no user, so login must fail: the user is confirmed through
    // "me", not through the login answer.
    server.onJson("POST", "/api/auth/login.php", 200, "{}");
    server.onJson("GET", "/api/auth/me.php", 200, R"({"user":null})");
    try {
        runTask(auth->login(QStringLiteral("a@b.gr"), QStringLiteral("12345678")));
        FAIL() << "expected ApiException";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.message, QStringLiteral("Login succeeded but no session was returned."));
    }
}

TEST_F(AccountServices, LoginWithoutNetworkGivesTheClientsOwnText)
{
    // A separate cookie folder keeps this client apart from the fixture's jar; only a non-empty
    // message is required, whatever text the failure produces.
    ApiClient offline(QStringLiteral("http://127.0.0.1:1/api"),
                      new PersistentCookieJar(dir.path() + QStringLiteral("/.x")));
    AuthService offlineAuth(offline);
    try {
        runTask(offlineAuth.login(QStringLiteral("a@b.gr"), QStringLiteral("12345678")));
        FAIL() << "expected ApiException";
    } catch (const ApiException& e) {
        EXPECT_FALSE(e.message.isEmpty());
    }
}

// A rejected case expects JsonTypeError, and signedIn is checked only when the answer is accepted.
struct MeCase {
    const char* name;
    const char* body;
    bool signedIn;
    bool rejected;
};

class Me : public AccountServices, public ::testing::WithParamInterface<MeCase> {};

TEST_P(Me, ReadsTheUserMember)
{
    server.onJson("GET", "/api/auth/me.php", 200, GetParam().body);
    if (GetParam().rejected) {
        EXPECT_THROW(runTask(auth->me()), JsonTypeError);
        return;
    }
    EXPECT_EQ(runTask(auth->me()).has_value(), GetParam().signedIn);
}

// A missing or null user means signed out, while a user that is not an object, a numeric id or a
// body that is not an object throws instead of being read as signed out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Me,
    ::testing::Values(MeCase{"User", userJson, true, false},
                      MeCase{"NullUser", R"({"user":null})", false, false},
                      MeCase{"NoUser", R"({})", false, false},
                      MeCase{"UserNotObject", R"({"user":"u1"})", false, true},
                      MeCase{"NumericId", R"({"user":{"id":5,"email":"a@b.gr"}})", false, true},
                      MeCase{"BodyNotObject", R"([1])", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountServices, UpdateDefaultMediaSyncPatchesProfile)
{
    server.onJson("PATCH", "/api/profile.php", 200, "{}");
    runTask(auth->updateDefaultMediaSync(QStringLiteral("device_only")));
    // The request key is camelCase, although the user answer spells the same setting
    // default_media_sync.
    EXPECT_EQ(server.requestsTo("/api/profile.php")[0].body, R"({"defaultMediaSync":"device_only"})");
}

TEST_F(AccountServices, StorageReadsItsMemberStrictly)
{
    StorageService storage(*client);
    // usedBytes 5.9 is read as 5, so fractional numbers are truncated, and an integer percentUsed
    // of 0 is accepted as the double 0.0.
    server.onJson("GET", "/api/storage.php", 200,
                  R"({"storage":{"quotaBytes":1073741824,"usedBytes":5.9,"remainingBytes":1073741818,"percentUsed":0}})");
    const StorageStatus s = runTask(storage.fetch());
    EXPECT_EQ(s.quotaBytes, 1073741824);
    EXPECT_EQ(s.usedBytes, 5);
    EXPECT_EQ(s.percentUsed, 0.0);

    // A null member, a string count or a body that does not parse into an object all throw
    // JsonTypeError instead of giving zeros.
    for (const char* bad : {R"({"storage":null})", R"({"storage":{"usedBytes":"5"}})",
                            R"(<html></html>)"}) {
        server.onJson("GET", "/api/storage.php", 200, bad);
        EXPECT_THROW(runTask(storage.fetch()), JsonTypeError) << bad;
    }
}

} // namespace
