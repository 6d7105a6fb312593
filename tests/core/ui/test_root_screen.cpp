// The real QML root over a real app state: it follows the signed-in user.

#include "core/api/api_client.h"
#include "core/app_state/app_state.h"
#include "core/platform/connectivity_monitor.h"
#include "core/platform/persistent_cookie_jar.h"
#include "run_task.h"
#include "scripted_server.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(VoyaltoPlugin)

namespace {

class RootScreen : public ::testing::Test {
protected:
    RootScreen()
        : client(server.baseUrl(), new PersistentCookieJar(docs.path() + QStringLiteral("/.cookies"))),
          state(AppState::build(client, docs.path(), monitor))
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        AppState::setQmlInstance(state.get());
        server.onJson("POST", "/api/auth/login.php", 200, "{}");
        server.onJson("POST", "/api/auth/logout.php", 200, "{}");
        server.onJson("GET", "/api/auth/me.php", 200,
                      R"({"user":{"id":"u1","email":"maria@example.gr","display_name":"Μαρία"}})");
    }

    QObject* load()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.load(QUrl(QStringLiteral("qrc:/Voyalto/ui/VoyaltoApp.qml")));
        return engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().first();
    }

    QString shownScreen(QObject* root)
    {
        auto* view = root->findChild<QObject*>(QStringLiteral("rootView"));
        auto* item = view ? view->property("item").value<QObject*>() : nullptr;
        return item ? item->objectName() : QString();
    }

    QTemporaryDir docs;
    ScriptedServer server;
    ConnectivityMonitor monitor;
    ApiClient client;
    std::unique_ptr<AppState> state;
    QQmlApplicationEngine engine;
};

TEST_F(RootScreen, FollowsTheSignedInUser)
{
    QObject* root = load();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->property("title").toString(), QStringLiteral("Voyalto"));
    EXPECT_EQ(shownScreen(root), QStringLiteral("homeScreen"));

    runTask(state->login(QStringLiteral("maria@example.gr"), QStringLiteral("12345678")));
    EXPECT_EQ(shownScreen(root), QStringLiteral("tripsListScreen"));

    // A notification that keeps the user keeps the same screen object.
    QObject* before = root->findChild<QObject*>(QStringLiteral("tripsListScreen"));
    runTask(state->refreshStorage());
    EXPECT_EQ(root->findChild<QObject*>(QStringLiteral("tripsListScreen")), before);

    runTask(state->logout());
    EXPECT_EQ(shownScreen(root), QStringLiteral("homeScreen"));
}

} // namespace
