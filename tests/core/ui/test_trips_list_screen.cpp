// The trips list in the real root window over a real app state: its three bodies, the first load
// after the first frame, pull-to-refresh, the offline notice row, and where its controls lead.

#include "core/storage/trip_cache.h"
#include "qml_root.h"
#include "run_task.h"
#include "test_device.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace {

const char* const threeTrips = R"({"trips":[
    {"id":"t1","title":"Καλοκαίρι στη Λευκάδα","destination_name":"Lefkada","destination_name_el":"Λευκάδα"},
    {"id":"t2","title":"Weekend in Porto","destination_name":"Porto"},
    {"id":"t3","title":"Χειμώνας στο Πήλιο","destination_name":"Pelion","destination_name_el":"Πήλιο"}]})";

class TripsListScreen : public ::testing::Test, protected TestDevice {
protected:
    TripsListScreen() {
        scriptServer([](ScriptedServer& server) {
            server.onJson("POST", "/api/auth/login.php", 200, "{}");
            server.onJson("GET", "/api/auth/me.php", 200,
                          R"({"user":{"id":"a","email":"a@example.gr","display_name":"Μαρία"}})");
            server.onJson("GET", "/api/trips.php", 200, threeTrips);
        });
        ui.emplace(state());
        window = ui->window();
    }
    ~TripsListScreen() override {
        if (window)
            QMetaObject::invokeMethod(window, "popToRoot");
    }

    // Signs in, which puts the trips list at the root, and lets its first load finish.
    void signInAndSettle() {
        runTask(state()->login(QStringLiteral("a@example.gr"), QStringLiteral("12345678")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tripLoads() == 1 && !state()->loadingTrips(); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return body() != QStringLiteral("tripsLoading"); }));
    }

    size_t tripLoads() const { return server() ? server()->requestsTo("/api/trips.php").size() : 0; }

    // List delegates and open popups are reachable only through the item tree; popups that are
    // closed only through the object tree.
    static QQuickItem* findItem(QQuickItem* from, const QString& name) {
        if (from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = findItem(child, name))
                return found;
        }
        return nullptr;
    }
    template <typename T = QQuickItem> T* find(const QString& name) const {
        if (!window)
            return nullptr;
        if (auto* item = qobject_cast<T*>(findItem(window->contentItem(), name)))
            return item;
        return window->findChild<T*>(name);
    }
    // Waits for the stack's transitions to end: it takes no input while one runs.
    bool stackSettled(const QString& top) {
        auto* stack = find<QObject>(QStringLiteral("rootStack"));
        return QTest::qWaitFor([&] {
            return topScreen() && topScreen()->objectName() == top &&
                   !stack->property("busy").toBool();
        });
    }
    // The object name of the body the screen shows.
    QString body() const {
        auto* loader = find<QObject>(QStringLiteral("tripsBody"));
        auto* item = loader ? loader->property("item").value<QObject*>() : nullptr;
        return item ? item->objectName() : QString();
    }
    QQuickItem* bodyItem() const {
        auto* loader = find<QObject>(QStringLiteral("tripsBody"));
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    QQuickItem* topScreen() const {
        auto* stack = find<QObject>(QStringLiteral("rootStack"));
        return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    }

    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    // Drags the list down by 300 pixels from near its top, slowly enough to be a drag, and lets
    // go.
    void pullDown(QQuickItem* list) {
        ASSERT_TRUE(list);
        const QPoint start = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int dy = 10; dy <= 300; dy += 10)
            QTest::mouseMove(window, start + QPoint(0, dy), 10);
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, 300), 10);
    }

    std::optional<QmlRoot> ui; // loaded once the server answers the first requests
    QQuickWindow* window = nullptr;
};

// Progress while the first load runs, the empty text when it found nothing, pull-to-refresh on
// that text loading again, and the list once there are trips, which can be pulled as well.
TEST_F(TripsListScreen, BodiesFollowTheLoadsAndPullingReloads) {
    ASSERT_TRUE(window);
    server()->on("GET", "/api/trips.php", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        res.set_content(R"({"trips":[]})", "application/json");
    });
    runTask(state()->login(QStringLiteral("a@example.gr"), QStringLiteral("12345678")));
    EXPECT_EQ(tripLoads(), 0u); // not before the screen has been drawn once
    EXPECT_EQ(body(), QStringLiteral("tripsLoading"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state()->loadingTrips(); }));
    EXPECT_EQ(body(), QStringLiteral("tripsLoading"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return body() == QStringLiteral("tripsEmpty"); }));
    auto* empty = find<QObject>(QStringLiteral("emptyText"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->property("text").toString(),
              QStringLiteral("Δεν έχεις αποθηκευμένα ταξίδια ακόμα."));
    QTest::qWait(300);
    EXPECT_EQ(tripLoads(), 1u); // one load for the first frame, not one per frame

    server()->onJson("GET", "/api/trips.php", 200, threeTrips);
    pullDown(bodyItem());
    ASSERT_TRUE(QTest::qWaitFor([&] { return body() == QStringLiteral("tripsList"); }));
    EXPECT_EQ(tripLoads(), 2u);
    EXPECT_EQ(bodyItem()->property("count").toInt(), 3);
    auto* indicator = find(QStringLiteral("pullToRefreshIndicator"));
    ASSERT_TRUE(indicator);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !indicator->isVisible(); }));

    pullDown(bodyItem());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tripLoads() == 3; }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !indicator->isVisible() && !bodyItem()->property("moving").toBool(); }));

    // A short pull is not a refresh.
    QQuickItem* list = bodyItem();
    const QPoint start = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int dy = 10; dy <= 40; dy += 10)
        QTest::mouseMove(window, start + QPoint(0, dy), 10);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, 40), 10);
    QTest::qWait(300);
    EXPECT_EQ(tripLoads(), 3u);
}

// Without a network the cached trips show under the notice row; the second row is the first
// trip, and tapping it opens that trip.
TEST_F(TripsListScreen, OfflineNoticeRowAndTappingATrip) {
    ASSERT_TRUE(window);
    signInAndSettle();
    for (Trip trip : state()->trips()) {
        if (trip.id == QStringLiteral("t2"))
            trip.downloadedAt = LocalDateTime::now();
        state()->tripCache().save(trip);
    }
    goOffline(); // the network is gone
    pullDown(bodyItem());
    ASSERT_TRUE(QTest::qWaitFor([&] { return state()->tripsError() == QStringLiteral("offline"); }));
    // The list lays inserted rows out on its next frame.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int row = 0; row < 4; ++row) {
            if (!find(QStringLiteral("tripRow%1").arg(row)))
                return false;
        }
        return true;
    }));
    EXPECT_EQ(bodyItem()->property("count").toInt(), 4);

    auto* notice = find(QStringLiteral("offlineNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->property("text").toString(),
              QStringLiteral("Χωρίς σύνδεση — εμφανίζονται τα αποθηκευμένα offline ταξίδια."));
    EXPECT_TRUE(find(QStringLiteral("tripRow0"))->isAncestorOf(notice));

    // The green mark on the downloaded trip's row only.
    for (int row = 1; row <= 3; ++row) {
        QQuickItem* rowItem = find(QStringLiteral("tripRow%1").arg(row));
        ASSERT_TRUE(rowItem);
        auto* icon = rowItem->findChild<QQuickItem*>(QStringLiteral("downloadedIcon"));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->isVisible(), state()->trips()[row - 1].id == QStringLiteral("t2")) << row;
    }

    click(find(QStringLiteral("tripRow1")));
    ASSERT_TRUE(stackSettled(QStringLiteral("placeholderScreen")));
    QQuickItem* opened = topScreen();
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->objectName(), QStringLiteral("placeholderScreen"));
    EXPECT_EQ(opened->property("screenName").toString(), QStringLiteral("TripDetailScreen"));
    EXPECT_EQ(opened->property("params").toMap().value(QStringLiteral("tripId")).toString(),
              state()->trips()[0].id);
    EXPECT_EQ(opened->property("title").toString(), state()->trips()[0].title);

    // Back on the list, tapping the notice opens nothing.
    click(opened->findChild<QQuickItem*>(QStringLiteral("backButton")));
    ASSERT_TRUE(stackSettled(QStringLiteral("rootScreen")));
    click(find(QStringLiteral("tripRow0")));
    QTest::qWait(100);
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("rootScreen"));
}

TEST_F(TripsListScreen, MenuHoldsItsFiveItemsInOrderAndEveryControlLeadsToItsScreen) {
    ASSERT_TRUE(window);
    signInAndSettle();
    auto* menu = find<QObject>(QStringLiteral("overflowMenu"));
    ASSERT_TRUE(menu);
    auto openMenu = [&] {
        click(find(QStringLiteral("moreButton")));
        return QTest::qWaitFor([&] { return menu->property("opened").toBool(); });
    };
    ASSERT_TRUE(openMenu());

    const std::pair<QString, QString> items[] = {
        {"sharing", "Πώς λειτουργεί το μοίρασμα"},
        {"naturist", "Naturist ταξίδια (18+)"},
        {"albums", "Άλμπουμ"},
        {"myPhotos", "Οι φωτογραφίες μου"},
        {"about", "Σχετικά με την εφαρμογή"},
    };
    ASSERT_EQ(menu->property("count").toInt(), 5);
    for (int i = 0; i < 5; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->property("value").toString(), items[i].first) << i;
        EXPECT_EQ(item->property("text").toString(), items[i].second) << i;
    }
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }));

    // What each control opens: a menu value or a button, and the page on top of the stack (the
    // placeholder for screens the app does not have yet).
    const struct {
        QString menuValue;
        QString button;
        QString page;
        QString standsFor;
    } routes[] = {
        {"sharing", {}, "sharingGuideScreen", {}},
        {"naturist", {}, "placeholderScreen", "NaturistScreen"},
        {"albums", {}, "placeholderScreen", "AlbumsScreen"},
        {"myPhotos", {}, "placeholderScreen", "MyPhotosScreen"},
        {{}, "accountButton", "placeholderScreen", "AccountScreen"},
        {{}, "newTripButton", "placeholderScreen", "WizardScreen"},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE((route.menuValue + route.button).toStdString());
        if (!route.menuValue.isEmpty()) {
            ASSERT_TRUE(openMenu());
            click(find(QStringLiteral("menuItem_") + route.menuValue));
        } else {
            click(find(route.button));
        }
        ASSERT_TRUE(stackSettled(route.page));
        EXPECT_EQ(topScreen()->property("screenName").toString(), route.standsFor);
        QMetaObject::invokeMethod(window, "popToRoot");
        ASSERT_TRUE(stackSettled(QStringLiteral("rootScreen")));
    }

    // The About dialog opens over the list instead of replacing it.
    ASSERT_TRUE(openMenu());
    click(find(QStringLiteral("menuItem_about")));
    auto* about = find<QObject>(QStringLiteral("aboutDialog"));
    ASSERT_TRUE(about);
    ASSERT_TRUE(QTest::qWaitFor([&] { return about->property("opened").toBool(); }));
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("rootScreen"));
    QMetaObject::invokeMethod(about, "close");
}

} // namespace
