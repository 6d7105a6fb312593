// The real QML root over a real app state: it follows the signed-in user.

#include "qml_root.h"
#include "run_task.h"
#include "test_device.h"

#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>
#include <optional>

// Registers the statically linked VoyaltoPlugin's QML module, so the root's QML can import its
// types.
Q_IMPORT_QML_PLUGIN(VoyaltoPlugin)

namespace {

class RootScreen : public ::testing::Test, protected TestDevice {
protected:
    RootScreen()
    {
        // Routes are scripted here, before any test body calls load() or login(), so every request
        // from the app state finds an answer; me.php answers with user u1.
        server()->onJson("POST", "/api/auth/login.php", 200, "{}");
        server()->onJson("POST", "/api/auth/logout.php", 200, "{}");
        server()->onJson("GET", "/api/auth/me.php", 200,
                         R"({"user":{"id":"u1","email":"maria@example.gr","display_name":"Μαρία"}})");
    }

    QObject* load()
    {
        // Builds the QmlRoot over the fixture's app state only when a test asks for it; ui stays
        // empty until then, so tests must call load() before using ui->.
        ui.emplace(state());
        return ui->root();
    }

    std::optional<QmlRoot> ui;
};

TEST_F(RootScreen, FollowsTheSignedInUser)
{
    QObject* root = load();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->property("title").toString(), QStringLiteral("Voyalto"));
    EXPECT_EQ(ui->shownScreen(), QStringLiteral("homeScreen"));

    runTask(state()->login(QStringLiteral("maria@example.gr"), QStringLiteral("12345678")));
    // The signed-in user from me.php moves the root from the home screen to the trips list; logout
    // below moves it back.
    EXPECT_EQ(ui->shownScreen(), QStringLiteral("tripsListScreen"));

    // A notification that keeps the user keeps the same screen object.
    QObject* before = root->findChild<QObject*>(QStringLiteral("tripsListScreen"));
    // The pointer taken just before is compared afterwards, so a rebuilt screen would fail even
    // though its object name is the same.
    runTask(state()->refreshStorage());
    EXPECT_EQ(root->findChild<QObject*>(QStringLiteral("tripsListScreen")), before);

    runTask(state()->logout());
    EXPECT_EQ(ui->shownScreen(), QStringLiteral("homeScreen"));
}

} // namespace
