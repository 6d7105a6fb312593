// The app's state over the real service while the service goes away and comes back: a photo
// taken meanwhile waits in the queue and reaches the trip once, when the network returns.

#include "core/app_state/app_state.h"
#include "core/platform/connectivity_monitor.h"
#include "core/storage/pending_uploads_cache.h"
#include "real_service_fixture.h"
#include "run_task.h"

#include <QDir>
#include <QSignalSpy>

namespace {

using OfflineSyncE2e = RealServiceTest;

TEST_F(OfflineSyncE2e, APhotoQueuedWhileTheServiceIsDownArrivesOnceWhenItReturns) {
    ConnectivityMonitor monitor;
    monitor.report({QStringLiteral("wifi")});
    const QString documents = appDir.path() + QStringLiteral("/documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    const std::unique_ptr<AppState> state = AppState::build(*client, documents, monitor);

    runTask(state->signup(QStringLiteral("eleni@example.gr"), QStringLiteral("correct horse"),
                          QStringLiteral("Ελένη")));
    const QString tripId = planTrip(QStringLiteral("lefkada"), 2);
    runTask(state->loadTrips());
    ASSERT_EQ(state->trips().size(), 1);

    monitor.report({QStringLiteral("none")});
    stopService();
    runTask(state->addTripPhoto(tripId, writeJpeg(16, 12), QStringLiteral("Στο λιμάνι"),
                                /*isVideo=*/false, /*sync=*/true, QStringLiteral("2026-07-01")));
    ASSERT_EQ(state->pendingUploadsCache().all().size(), 1);
    EXPECT_TRUE(state->pendingUploadsCache().blocked().isEmpty())
        << "an unreachable service is no reason to give up on the photo";
    EXPECT_TRUE(state->trips()[0].photos.isEmpty());

    // The service restarts on the same data folder and port; the network comes back.
    startService();
    QSignalSpy synced(state.get(), &AppState::backgroundSyncFinished);
    monitor.report({QStringLiteral("wifi")});
    ASSERT_TRUE(synced.wait(15'000));

    EXPECT_TRUE(state->pendingUploadsCache().all().isEmpty());
    ASSERT_EQ(state->trips().size(), 1);
    ASSERT_EQ(state->trips()[0].photos.size(), 1);
    const TripPhoto photo = state->trips()[0].photos[0];
    EXPECT_EQ(photo.caption, "Στο λιμάνι");
    EXPECT_EQ(photo.takenAt, "2026-07-01");
    ASSERT_TRUE(state->storage());
    EXPECT_GT(state->storage()->usedBytes, 0);

    // Nothing is left to send, and the service holds the photo once.
    EXPECT_EQ(runTask(state->syncNow()), SyncSummary{});
    const QList<Trip> onServer = runTask(trips.list());
    ASSERT_EQ(onServer.size(), 1);
    EXPECT_EQ(onServer[0].photos, QList<TripPhoto>{photo});
    EXPECT_EQ(runTask(storage.fetch()), *state->storage());
}

} // namespace
