// The app state over a scripted server: the session, offline-first trips, the sync started by a
// returning network, and what survives a restart or a change of account.

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/app_state/app_state.h"
#include "core/platform/connectivity_monitor.h"
#include "core/storage/local_media_store.h"
#include "core/storage/pending_uploads_cache.h"
#include "core/storage/trip_cache.h"
#include "run_task.h"
#include "scripted_server.h"
#include "test_device.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::string userJson(const std::string& id)
{
    return R"({"user":{"id":")" + id + R"(","email":")" + id + R"(@example.gr"}})";
}

// The server's view: one trip t1 with notes and no photos. Later tests compare the cached and
// merged copies against it.
const char* const tripsJson =
    R"({"trips":[{"id":"t1","title":"Λευκάδα","notes":"server notes","photos":[],"role":"owner","is_owner":1}]})";

// One device whose server can be taken away and brought back on the same port.
class AppStateTest : public ::testing::Test, protected TestDevice {
protected:
    // The account script is handed over as a function rather than applied once, and the changed
    // counter is attached to the current state.
    AppStateTest()
    {
        scriptServer([this](ScriptedServer& server) { scriptAccount(server); });
        watchNotifications();
    }

    // The counter is attached again after the base restart so that changed signals keep being
    // counted afterwards.
    void restartApp()
    {
        TestDevice::restartApp();
        watchNotifications();
    }

    void watchNotifications()
    {
        QObject::connect(state(), &AppState::changed, [this] { ++notifications; });
    }

    // A signed-in user "a" with one trip, who can upload photos.
    void scriptAccount(ScriptedServer& server)
    {
        // The answer reads currentUser when each request arrives, so a test switches accounts
        // simply by assigning currentUser before logging in.
        server.on("GET", "/api/auth/me.php", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(userJson(currentUser), "application/json");
        });
        server.onJson("POST", "/api/auth/login.php", 200, "{}");
        server.onJson("POST", "/api/auth/logout.php", 200, "{}");
        server.onJson("GET", "/api/trips.php", 200, tripsJson);
        server.onJson("PATCH", "/api/trips.php", 200, "{}");
        // The storage answer reports usedBytes 10; the sync test checks that this value reaches
        // state()->storage().
        server.onJson("GET", "/api/storage.php", 200,
                       R"({"storage":{"quotaBytes":100,"usedBytes":10,"remainingBytes":90,"percentUsed":10}})");
        server.onJson("POST", "/api/trip-photos.php", 201,
                       R"({"photo":{"id":"p1","url":"/media/p1.jpg"}})");
    }

    // Writes a real 8×8 image on each call, reusing the same path inside the documents directory.
    QString photoFile()
    {
        const QString path = docsPath() + QStringLiteral("/picked.jpg");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path);
        return path;
    }

    // After signIn, trips() holds t1 from tripsJson.
    void signIn()
    {
        runTask(state()->login(QStringLiteral("a@example.gr"), QStringLiteral("12345678")));
        runTask(state()->loadTrips());
    }

    // Counts every request to the trip-photos path, whatever its method.
    size_t photoUploads() const { return server()->requestsTo("/api/trip-photos.php").size(); }

    std::string currentUser = "a";
    int notifications = 0;
};

// Each restore fires changed once, so the count goes 1 then 3. A readable user signs in. A user
// whose id is a number clears the user. A restore without a network also leaves no user.
TEST_F(AppStateTest, RestoreSessionSignsInOnlyOnAReadableUser)
{
    runTask(state()->restoreSession());
    ASSERT_TRUE(state()->user());
    EXPECT_EQ(state()->user()->id, QStringLiteral("a"));
    EXPECT_EQ(notifications, 1);

    server()->onJson("GET", "/api/auth/me.php", 200, R"({"user":{"id":5,"email":"a@b.gr"}})");
    runTask(state()->restoreSession());
    EXPECT_FALSE(state()->user());

    goOffline();
    runTask(state()->restoreSession());
    EXPECT_FALSE(state()->user());
    EXPECT_EQ(notifications, 3);
}

// A 401 login surfaces the server's error text, sets no user and emits no changed signal. After a
// successful login, logout also empties the trip list.
TEST_F(AppStateTest, FailedLoginChangesNothingAndLogoutEmptiesTheList)
{
    server()->onJson("POST", "/api/auth/login.php", 401, R"({"error":"Λάθος στοιχεία."})");
    try {
        runTask(state()->login(QStringLiteral("a@example.gr"), QStringLiteral("wrong-password")));
        FAIL() << "expected ApiException";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.message, QStringLiteral("Λάθος στοιχεία."));
    }
    EXPECT_FALSE(state()->user());
    EXPECT_EQ(notifications, 0);

    server()->onJson("POST", "/api/auth/login.php", 200, "{}");
    signIn();
    ASSERT_EQ(state()->trips().size(), 1);
    runTask(state()->logout());
    EXPECT_FALSE(state()->user());
    EXPECT_TRUE(state()->trips().isEmpty());
}

// A dirty cached trip keeps its local notes, dirty flag and downloadedAt over the server copy. A
// cached trip the server no longer lists is left out of the online result, which emits changed
// twice. Offline, both cached trips come back with tripsError "offline".
TEST_F(AppStateTest, LoadTripsMergesLocalNotesAndFallsBackToTheCache)
{
    signIn();
    Trip local = state()->trips().first();
    local.notes = QStringLiteral("written on the ferry");
    local.dirty = true;
    local.downloadedAt = LocalDateTime::now();
    state()->tripCache().save(local);
    Trip stray = local;
    stray.id = QStringLiteral("gone-from-server");
    state()->tripCache().save(stray);

    notifications = 0;
    runTask(state()->loadTrips());
    EXPECT_EQ(notifications, 2);
    ASSERT_EQ(state()->trips().size(), 1);
    EXPECT_EQ(state()->trips()[0].notes, QStringLiteral("written on the ferry"));
    EXPECT_TRUE(state()->trips()[0].dirty);
    EXPECT_EQ(state()->trips()[0].downloadedAt, local.downloadedAt);
    EXPECT_FALSE(state()->tripsError());

    goOffline();
    runTask(state()->loadTrips());
    EXPECT_EQ(state()->trips().size(), 2);
    EXPECT_EQ(state()->tripsError(), QStringLiteral("offline"));
}

// A photo added without a network waits in the queue; the network comes back, the sync sends it
// exactly once and the trip shows the server's copy.
TEST_F(AppStateTest, PhotoAddedOfflineIsSentOnceWhenTheNetworkReturns)
{
    signIn();
    goOffline();
    runTask(state()->addTripPhoto(QStringLiteral("t1"), photoFile(), QStringLiteral("Πορτοκαλί"),
                                false, true, QStringLiteral("2026-07-01")));
    // The queued entry holds its own copy of the file and is not blocked. The trip shows no photo
    // until the server accepts it.
    const QList<PendingUpload> queued = state()->pendingUploadsCache().all();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_TRUE(QFile::exists(queued[0].localFilePath));
    EXPECT_FALSE(queued[0].blockedReason);
    EXPECT_TRUE(state()->trips()[0].photos.isEmpty());
    EXPECT_TRUE(state()->blockedUploads().isEmpty());

    goOnline();
    server()->onJson("GET", "/api/trips.php", 200,
                   R"({"trips":[{"id":"t1","photos":[{"id":"p1","url":"/media/p1.jpg"}]}]})");
    QSignalSpy finished(state(), &AppState::backgroundSyncFinished);
    // A "none" report followed by "wifi" is the return of the network that starts the background
    // sync. The wait allows it up to 10 seconds.
    monitor().report({QStringLiteral("none")});
    monitor().report({QStringLiteral("wifi")});
    ASSERT_TRUE(finished.wait(10000));

    const auto uploads = server()->requestsTo("/api/trip-photos.php");
    ASSERT_EQ(uploads.size(), 1u);
    // The queued entry's localId is sent as the idempotency key. After success, both the entry and
    // its file copy are gone, and trips and storage show the server's answers.
    EXPECT_EQ(uploads[0].header("Idempotency-Key"), queued[0].localId.toStdString());
    EXPECT_TRUE(state()->pendingUploadsCache().all().isEmpty());
    EXPECT_FALSE(QFile::exists(queued[0].localFilePath));
    ASSERT_EQ(state()->trips()[0].photos.size(), 1);
    EXPECT_EQ(state()->trips()[0].photos[0].id, QStringLiteral("p1"));
    ASSERT_TRUE(state()->storage());
    EXPECT_EQ(state()->storage()->usedBytes, 10);
}

// A report of only "none" starts nothing. A report that includes "mobile" starts a sync. With
// nothing queued, that sync makes no /me request.
TEST_F(AppStateTest, ReportsWithoutAConnectionStartNoSync)
{
    signIn();
    server()->clearRequests();
    QSignalSpy finished(state(), &AppState::backgroundSyncFinished);
    monitor().report({QStringLiteral("none")});
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    monitor().report({QStringLiteral("mobile"), QStringLiteral("none")});
    // With nothing to send the run may finish before report() returns.
    EXPECT_TRUE(finished.count() == 1 || finished.wait(5000));
    EXPECT_EQ(server()->requestsTo("/api/auth/me.php").size(), 0u);
}

// Both syncs are started before either is awaited. Only one upload reaches the server, and both
// callers receive the same summary with one photo.
TEST_F(AppStateTest, TwoSyncsAtOnceSendEachPhotoOnce)
{
    signIn();
    goOffline();
    runTask(state()->addTripPhoto(QStringLiteral("t1"), photoFile(), std::nullopt, false, true,
                                QStringLiteral("2026-07-01")));
    goOnline();
    auto first = state()->syncNow();
    auto second = state()->syncNow();
    const SyncSummary a = runTask(std::move(first));
    const SyncSummary b = runTask(std::move(second));
    EXPECT_EQ(photoUploads(), 1u);
    EXPECT_EQ(a.photos, 1);
    EXPECT_EQ(b, a);
}

// An online upload refused with 413 is blocked at once, with the server's error text as
// blockedReason. Once the server accepts, retryBlockedUploads sends it and the blocked list
// empties.
TEST_F(AppStateTest, PhotoRefusedForGoodIsBlockedAtOnceWithTheServersText)
{
    signIn();
    server()->onJson("POST", "/api/trip-photos.php", 413, R"({"error":"Ο χώρος σου γέμισε."})");
    runTask(state()->addTripPhoto(QStringLiteral("t1"), photoFile(), std::nullopt, false, true,
                                QStringLiteral("2026-07-01")));
    ASSERT_EQ(state()->blockedUploads().size(), 1);
    EXPECT_EQ(state()->blockedUploads()[0].blockedReason, QStringLiteral("Ο χώρος σου γέμισε."));

    server()->onJson("POST", "/api/trip-photos.php", 201, R"({"photo":{"id":"p9","url":"/m.jpg"}})");
    const SyncSummary retried = runTask(state()->retryBlockedUploads());
    EXPECT_EQ(retried.photos, 1);
    EXPECT_TRUE(state()->blockedUploads().isEmpty());
}

// With the fourth argument true (the video case), nothing is queued offline. The call throws
// HttpFailure and leaves no pending entry and no local-media directory.
TEST_F(AppStateTest, VideoWithoutNetworkFailsAndLeavesNothingBehind)
{
    signIn();
    goOffline();
    EXPECT_THROW(runTask(state()->addTripPhoto(QStringLiteral("t1"), photoFile(), std::nullopt, true,
                                             true, QStringLiteral("2026-07-01"))),
                 HttpFailure);
    EXPECT_TRUE(state()->pendingUploadsCache().all().isEmpty());
    EXPECT_FALSE(QDir(docsPath() + QStringLiteral("/local-media")).exists());
}

// An offline notes edit marks the trip dirty with a localUpdatedAt, both in memory and in the
// cache. Sync then sends exactly the notes body and clears dirty in both places.
TEST_F(AppStateTest, NotesEditedOfflineStayDirtyUntilSent)
{
    signIn();
    goOffline();
    runTask(state()->updateNotesLocally(QStringLiteral("t1"), QStringLiteral("Καΐκι στις 10")));
    EXPECT_TRUE(state()->trips()[0].dirty);
    EXPECT_TRUE(state()->trips()[0].localUpdatedAt);
    ASSERT_TRUE(state()->tripCache().get(QStringLiteral("t1")));
    EXPECT_TRUE(state()->tripCache().get(QStringLiteral("t1"))->dirty);

    goOnline();
    const SyncSummary summary = runTask(state()->syncNow());
    EXPECT_EQ(summary.notes, 1);
    EXPECT_EQ(server()->requestsTo("/api/trips.php")[0].body, R"({"notes":"Καΐκι στις 10"})");
    EXPECT_FALSE(state()->tripCache().get(QStringLiteral("t1"))->dirty);
    EXPECT_FALSE(state()->trips()[0].dirty);
}

// Removing the download deletes the trip's photos directory and clears downloadedAt. The cached
// trip stays, with its unsent notes still dirty.
TEST_F(AppStateTest, RemovingADownloadKeepsNotesThatCouldNotBeSent)
{
    signIn();
    runTask(state()->downloadTripForOffline(state()->trips()[0]));
    ASSERT_TRUE(state()->trips()[0].downloadedAt);
    goOffline();
    runTask(state()->updateNotesLocally(QStringLiteral("t1"), QStringLiteral("μόνο εδώ")));
    const QString photos = state()->tripCache().photosDir(QStringLiteral("t1"));

    runTask(state()->removeTripDownload(QStringLiteral("t1")));
    const std::optional<Trip> kept = state()->tripCache().get(QStringLiteral("t1"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->notes, QStringLiteral("μόνο εδώ"));
    EXPECT_TRUE(kept->dirty);
    EXPECT_FALSE(kept->downloadedAt);
    EXPECT_FALSE(QDir(photos).exists());
}

// After a restart, the queued photo, the dirty notes and the download mark are all read back from
// disk. loadTrips still runs while offline.
TEST_F(AppStateTest, QueueDirtyTripAndDownloadSurviveARestart)
{
    signIn();
    runTask(state()->downloadTripForOffline(state()->trips()[0]));
    goOffline();
    runTask(state()->updateNotesLocally(QStringLiteral("t1"), QStringLiteral("πριν το κλείσιμο")));
    runTask(state()->addTripPhoto(QStringLiteral("t1"), photoFile(), std::nullopt, false, true,
                                QStringLiteral("2026-07-01")));

    restartApp();
    EXPECT_EQ(state()->pendingUploadsCache().all().size(), 1);
    runTask(state()->loadTrips());
    ASSERT_EQ(state()->trips().size(), 1);
    EXPECT_TRUE(state()->trips()[0].dirty);
    EXPECT_TRUE(state()->trips()[0].downloadedAt);
    EXPECT_EQ(state()->trips()[0].notes, QStringLiteral("πριν το κλείσιμο"));
}

// Account b sees neither a's queue nor a's cached trips, and its sync sends nothing. When a signs
// in again, a's photo and notes are both sent, once each.
TEST_F(AppStateTest, AnotherAccountNeverSendsOrSeesTheQueue)
{
    signIn();
    goOffline();
    runTask(state()->addTripPhoto(QStringLiteral("t1"), photoFile(), std::nullopt, false, true,
                                QStringLiteral("2026-07-01")));
    runTask(state()->updateNotesLocally(QStringLiteral("t1"), QStringLiteral("της Άννας")));
    goOnline();
    runTask(state()->logout());

    currentUser = "b";
    runTask(state()->login(QStringLiteral("b@example.gr"), QStringLiteral("12345678")));
    EXPECT_EQ(runTask(state()->syncNow()), SyncSummary{});
    EXPECT_EQ(photoUploads(), 0u);
    EXPECT_TRUE(state()->pendingUploadsCache().all().isEmpty());
    EXPECT_TRUE(state()->tripCache().all().isEmpty());
    runTask(state()->logout());

    currentUser = "a";
    runTask(state()->login(QStringLiteral("a@example.gr"), QStringLiteral("12345678")));
    const SyncSummary summary = runTask(state()->syncNow());
    EXPECT_EQ(summary.photos, 1);
    EXPECT_EQ(summary.notes, 1);
    EXPECT_EQ(photoUploads(), 1u);
}

// While signed out, sync sends nothing and leaves the queued entry unblocked, so it can still be
// sent later.
TEST_F(AppStateTest, NothingIsSentWhileSignedOut)
{
    signIn();
    goOffline();
    runTask(state()->addTripPhoto(QStringLiteral("t1"), photoFile(), std::nullopt, false, true,
                                QStringLiteral("2026-07-01")));
    goOnline();
    runTask(state()->logout());
    EXPECT_EQ(runTask(state()->syncNow()), SyncSummary{});
    EXPECT_EQ(photoUploads(), 0u);
    EXPECT_FALSE(state()->pendingUploadsCache().all()[0].blockedReason);
}

// With the fifth argument false, nothing is uploaded. The photo and its caption go to the local
// media store for t1 instead.
TEST_F(AppStateTest, DeviceOnlyMediaIsKeptAndNothingIsSent)
{
    signIn();
    runTask(state()->addTripPhoto(QStringLiteral("t1"), photoFile(), QStringLiteral("κρατώ"), false,
                                false, QStringLiteral("2026-07-01")));
    EXPECT_EQ(photoUploads(), 0u);
    const QList<TripPhoto> kept = state()->localMediaStore().list(QStringLiteral("t1"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].caption, QStringLiteral("κρατώ"));
}

// A 500 on deletion throws HttpFailure and leaves both photos in place. A later success removes p1
// both from trips() and from the cached trip.
TEST_F(AppStateTest, FailedServerDeletionLeavesTheTripAsItWas)
{
    server()->onJson("GET", "/api/trips.php", 200,
                   R"({"trips":[{"id":"t1","photos":[{"id":"p1"},{"id":"p2"}]}]})");
    signIn();
    server()->onJson("DELETE", "/api/trip-photos.php", 500, "{}");
    EXPECT_THROW(runTask(state()->deleteTripPhoto(QStringLiteral("t1"), QStringLiteral("p1"))),
                 HttpFailure);
    EXPECT_EQ(state()->trips()[0].photos.size(), 2);

    server()->onJson("DELETE", "/api/trip-photos.php", 200, "{}");
    runTask(state()->deleteTripPhoto(QStringLiteral("t1"), QStringLiteral("p1")));
    ASSERT_EQ(state()->trips()[0].photos.size(), 1);
    EXPECT_EQ(state()->trips()[0].photos[0].id, QStringLiteral("p2"));
    EXPECT_EQ(state()->tripCache().get(QStringLiteral("t1"))->photos.size(), 1);
}

} // namespace
