// The app binary itself: its start sequence against a scripted server, and the starts it
// refuses.

#include "scripted_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class Startup : public ::testing::Test {
protected:
    // The XDG data and config homes point into the temporary folder, so the app reads and writes
    // only there. The offscreen platform and software Quick backend let it run without a display
    // or GPU. The fixture owns every process it starts and ends them in its destructor.
    QProcess* start(const QStringList& arguments)
    {
        auto* app = new QProcess();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dataHome.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        app->setProcessEnvironment(env);
        app->start(QStringLiteral(VOYALTO_APP_BINARY), arguments);
        app->waitForStarted();
        processes.emplace_back(app);
        return app;
    }

    // Where the app's documents are expected to live under XDG_DATA_HOME; the cookie jar below is
    // written inside it.
    QString documentsDir() const { return dataHome.path() + QStringLiteral("/Voyalto/voyalto"); }

    void storeSessionCookie()
    {
        QDir().mkpath(documentsDir() + QStringLiteral("/.cookies"));
        QFile f(documentsDir() + QStringLiteral("/.cookies/cookies"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("orv_session=abc123; HttpOnly; domain=127.0.0.1; path=/api\n");
    }

    // The destructor body runs before the members are destroyed, so every app is killed and reaped
    // before dataHome removes the folder it writes to.
    ~Startup() override
    {
        for (auto& p : processes) {
            p->kill();
            p->waitForFinished();
        }
    }

    QTemporaryDir dataHome;
    ScriptedServer server;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(Startup, AsksWhoIsSignedInWithTheStoredSessionAndKeepsRunning)
{
    storeSessionCookie();
    server.onJson("GET", "/api/auth/me.php", 200, R"({"user":{"id":"u1","email":"a@b.gr"}})");
    QProcess* app = start({QStringLiteral("--api-base-url"), server.baseUrl()});
    // Polls for up to 100 × 50 ms = 5 s, stopping at the first request to me.php.
    for (int i = 0; i < 100 && server.requestsTo("/api/auth/me.php").empty(); ++i)
        QThread::msleep(50);
    const auto me = server.requestsTo("/api/auth/me.php");
    ASSERT_EQ(me.size(), 1u);
    EXPECT_NE(me[0].header("Cookie").find("orv_session=abc123"), std::string::npos);
    // False means the app is still running after 1.5 s; its stderr is attached to a failure.
    EXPECT_FALSE(app->waitForFinished(1500)) << app->readAllStandardError().toStdString();
}

TEST_F(Startup, StartsAsAVisitorWhenTheServerIsDown)
{
    storeSessionCookie();
    // A local port with no listener, so the session check fails and the app must carry on without
    // a user instead of exiting.
    QProcess* app = start({QStringLiteral("--api-base-url"), QStringLiteral("http://127.0.0.1:1/api")});
    EXPECT_FALSE(app->waitForFinished(1500)) << app->readAllStandardError().toStdString();
}

// One refused start: name becomes the test name, documentsUnusable blocks the data folder, and
// exitCode is the code the app must end with.
struct RefusedStart {
    const char* name;
    const char* baseUrl;
    bool documentsUnusable;
    int exitCode;
};

class RefusesToStart : public Startup, public ::testing::WithParamInterface<RefusedStart> {};

TEST_P(RefusesToStart, WithAClearMessage)
{
    // A file named Voyalto sits where documentsDir() needs a directory, so the app cannot create
    // its documents folder.
    if (GetParam().documentsUnusable) { // the data folder is a plain file
        QFile f(dataHome.path() + QStringLiteral("/Voyalto"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QProcess* app = start({QStringLiteral("--api-base-url"), QString::fromUtf8(GetParam().baseUrl)});
    ASSERT_TRUE(app->waitForFinished(10000));
    EXPECT_EQ(app->exitCode(), GetParam().exitCode);
    // Whatever the cause, the refusal must be explained on stderr with the "voyalto:" prefix.
    EXPECT_TRUE(app->readAllStandardError().contains("voyalto:"));
}

// Bad base URLs must end with exit code 2 and an unusable documents folder with exit code 1; the
// lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesToStart,
    ::testing::Values(RefusedStart{"PlainHttpToAnotherHost", "http://example.org/api", false, 2},
                      RefusedStart{"NotAUrl", "not a url", false, 2},
                      RefusedStart{"UnusableDocumentsFolder", "http://127.0.0.1:1/api", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
