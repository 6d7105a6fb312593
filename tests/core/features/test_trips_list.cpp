// The trips list's rows and body over the real app state and a scripted server: the offline
// notice row, the subtitle and download mark of each trip, rebuilding on every notification, and
// the loads the screen starts.

#include "core/api/api_client.h"
#include "core/app_state/app_state.h"
#include "core/platform/connectivity_monitor.h"
#include "core/storage/trip_cache.h"
#include "features/trips/trips_list_model.h"
#include "features/trips/trips_list_view_model.h"
#include "run_task.h"
#include "scripted_server.h"
#include "test_device.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

const char* const threeTrips = R"({"trips":[
    {"id":"t1","title":"Καλοκαίρι στη Λευκάδα","destination_name":"Lefkada","destination_name_el":"Λευκάδα"},
    {"id":"t2","title":"Weekend in Porto","destination_name":"Porto"},
    {"id":"t3","title":"Χειμώνας στο Πήλιο","destination_name":"Pelion","destination_name_el":"Πήλιο"}]})";

// One signed-in device over a scripted server that can be taken away (a lost network) and
// brought back on the same port.
class TripsListTest : public ::testing::Test, protected TestDevice {
protected:
    TripsListTest() {
        scriptServer([](ScriptedServer& server) {
            server.onJson("POST", "/api/auth/login.php", 200, "{}");
            server.onJson("GET", "/api/auth/me.php", 200,
                          R"({"user":{"id":"a","email":"a@example.gr"}})");
            server.onJson("GET", "/api/trips.php", 200, threeTrips);
        });
        runTask(state()->login(QStringLiteral("a@example.gr"), QStringLiteral("12345678")));
    }

    // Keeps every loaded trip on the device, `downloadedId` marked as downloaded.
    void cacheLoadedTrips(const QString& downloadedId = {}) {
        for (Trip trip : state()->trips()) {
            if (trip.id == downloadedId)
                trip.downloadedAt = LocalDateTime::now();
            state()->tripCache().save(trip);
        }
    }

    QVariant at(const TripsListModel& model, int row, TripsListModel::Role role) const {
        return model.data(model.index(row), role);
    }
};

TEST_F(TripsListTest, OfflineNoticeComesFirstAndShiftsEveryTripByOneRow) {
    TripsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setAppState(state());
    runTask(state()->loadTrips());
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(at(model, 0, TripsListModel::KindRole).toInt(), TripsListModel::TripRow);
    EXPECT_EQ(at(model, 0, TripsListModel::TripIdRole).toString(), QStringLiteral("t1"));
    cacheLoadedTrips();

    goOffline();
    runTask(state()->loadTrips());
    ASSERT_EQ(state()->tripsError(), QStringLiteral("offline"));
    ASSERT_EQ(state()->trips().size(), 3);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(at(model, 0, TripsListModel::KindRole).toInt(), TripsListModel::OfflineNoticeRow);
    EXPECT_EQ(at(model, 0, TripsListModel::TripIdRole).toString(), QString());
    for (int row = 1; row < 4; ++row) {
        EXPECT_EQ(at(model, row, TripsListModel::KindRole).toInt(), TripsListModel::TripRow);
        EXPECT_EQ(at(model, row, TripsListModel::TripIdRole).toString(),
                  state()->trips()[row - 1].id);
        EXPECT_EQ(at(model, row, TripsListModel::TitleRole).toString(),
                  state()->trips()[row - 1].title);
    }

    // Back online the notice goes and row 0 is the first trip again.
    goOnline();
    runTask(state()->loadTrips());
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(at(model, 0, TripsListModel::TripIdRole).toString(), QStringLiteral("t1"));
}

TEST_F(TripsListTest, OfflineWithNothingCachedHasNoRowsAtAll) {
    TripsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setAppState(state());
    goOffline();
    runTask(state()->loadTrips());
    EXPECT_EQ(state()->tripsError(), QStringLiteral("offline"));
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(TripsListTest, EachRowShowsTheGreekDestinationElseThePlainOneAndTheDownloadMark) {
    runTask(state()->loadTrips());
    cacheLoadedTrips(QStringLiteral("t2"));
    TripsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setAppState(state());
    runTask(state()->loadTrips()); // the download mark comes from the device's copy

    struct Expected {
        const char* id;
        const char* title;
        const char* subtitle;
        bool downloaded;
    };
    const Expected rows[] = {
        {"t1", "Καλοκαίρι στη Λευκάδα", "Λευκάδα", false},
        {"t2", "Weekend in Porto", "Porto", true}, // no Greek name: the plain one
        {"t3", "Χειμώνας στο Πήλιο", "Πήλιο", false},
    };
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(rows[row].id);
        EXPECT_EQ(at(model, row, TripsListModel::TripIdRole).toString(),
                  QString::fromUtf8(rows[row].id));
        EXPECT_EQ(at(model, row, TripsListModel::TitleRole).toString(),
                  QString::fromUtf8(rows[row].title));
        EXPECT_EQ(at(model, row, TripsListModel::SubtitleRole).toString(),
                  QString::fromUtf8(rows[row].subtitle));
        EXPECT_EQ(at(model, row, TripsListModel::DownloadedRole).toBool(), rows[row].downloaded);
    }

    // The download removed and the trips reloaded: the mark goes, and only that row changes.
    Trip t2 = *state()->tripCache().get(QStringLiteral("t2"));
    t2.downloadedAt.reset();
    state()->tripCache().save(t2);
    QSignalSpy changedRows(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    runTask(state()->loadTrips());
    EXPECT_FALSE(at(model, 1, TripsListModel::DownloadedRole).toBool());
    ASSERT_EQ(changedRows.size(), 1);
    EXPECT_EQ(changedRows[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changedRows[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(removed.size(), 0);
}

// Every notification rebuilds the rows from the app state, whatever changed: trips gone, new
// ones, a new title, the notice, signing out. The tester checks each change's signals.
TEST_F(TripsListTest, RebuildsFromTheAppStateOnEveryNotification) {
    TripsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setAppState(state());
    EXPECT_EQ(model.rowCount(), 0);
    runTask(state()->loadTrips());
    EXPECT_EQ(model.rowCount(), 3);

    const auto ids = [&] {
        QStringList list;
        for (int row = 0; row < model.rowCount(); ++row)
            list << at(model, row, TripsListModel::TripIdRole).toString();
        return list;
    };
    const struct {
        const char* name;
        const char* trips;
        QStringList ids;
    } steps[] = {
        {"one gone from the middle",
         R"({"trips":[{"id":"t1","title":"A"},{"id":"t3","title":"C"}]})",
         {"t1", "t3"}},
        {"new ones around",
         R"({"trips":[{"id":"t0"},{"id":"t1","title":"A"},{"id":"t3","title":"C"},{"id":"t4"}]})",
         {"t0", "t1", "t3", "t4"}},
        {"all replaced", R"({"trips":[{"id":"x"}]})", {"x"}},
        {"none left", R"({"trips":[]})", {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        server()->onJson("GET", "/api/trips.php", 200, step.trips);
        runTask(state()->loadTrips());
        EXPECT_EQ(ids(), step.ids);
    }

    server()->onJson("GET", "/api/trips.php", 200, threeTrips);
    runTask(state()->loadTrips());
    server()->onJson("GET", "/api/trips.php", 200,
                   R"({"trips":[{"id":"t1","title":"Νέος τίτλος"},{"id":"t2"},{"id":"t3"}]})");
    runTask(state()->loadTrips());
    EXPECT_EQ(at(model, 0, TripsListModel::TitleRole).toString(), QStringLiteral("Νέος τίτλος"));

    // A notification that changes no trip leaves the rows alone.
    QSignalSpy anyChange(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    runTask(state()->refreshStorage());
    EXPECT_EQ(anyChange.size(), 0);
    EXPECT_EQ(inserted.size(), 0);

    server()->onJson("POST", "/api/auth/logout.php", 200, "{}");
    runTask(state()->logout());
    EXPECT_EQ(model.rowCount(), 0);
}

// The body follows the app state: progress while the first load runs with nothing to show, the
// empty text once it has found nothing, the list as soon as there are trips (also while a
// refresh runs over them). `refreshing` lasts exactly as long as the load.
TEST_F(TripsListTest, BodyAndRefreshFollowTheLoad) {
    server()->on("GET", "/api/trips.php", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(R"({"trips":[]})", "application/json");
    });
    TripsListViewModel viewModel;
    viewModel.setAppState(state());
    EXPECT_EQ(viewModel.body(), TripsListViewModel::LoadingBody);

    QSignalSpy refreshing(&viewModel, &TripsListViewModel::refreshingChanged);
    viewModel.refresh();
    EXPECT_TRUE(viewModel.refreshing());
    EXPECT_EQ(viewModel.body(), TripsListViewModel::LoadingBody);
    viewModel.refresh(); // a second pull while the first runs starts nothing
    ASSERT_TRUE(refreshing.wait(5000));
    EXPECT_FALSE(viewModel.refreshing());
    EXPECT_EQ(viewModel.body(), TripsListViewModel::EmptyBody);
    EXPECT_EQ(server()->requestsTo("/api/trips.php").size(), 1u);

    server()->on("GET", "/api/trips.php", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(threeTrips, "application/json");
    });
    viewModel.refresh();
    EXPECT_EQ(viewModel.body(), TripsListViewModel::LoadingBody); // loading, nothing to show
    ASSERT_TRUE(refreshing.wait(5000));
    EXPECT_EQ(viewModel.body(), TripsListViewModel::ListBody);
    EXPECT_EQ(viewModel.rows()->rowCount(), 3);

    viewModel.refresh();
    EXPECT_TRUE(state()->loadingTrips());
    EXPECT_EQ(viewModel.body(), TripsListViewModel::ListBody); // the trips stay on screen
    ASSERT_TRUE(refreshing.wait(5000));
    EXPECT_FALSE(viewModel.refreshing());
    EXPECT_EQ(server()->requestsTo("/api/trips.php").size(), 3u);
}

// Closing the screen while its refresh runs: the load finishes in the app state and nothing
// touches the closed screen's view model afterwards.
TEST_F(TripsListTest, ScreenClosedDuringARefresh) {
    server()->on("GET", "/api/trips.php", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content(threeTrips, "application/json");
    });
    auto viewModel = std::make_unique<TripsListViewModel>();
    viewModel->setAppState(state());
    viewModel->refresh();
    viewModel.reset();
    QSignalSpy changed(state(), &AppState::changed);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(state()->loadingTrips());
    EXPECT_EQ(state()->trips().size(), 3);
}

} // namespace
