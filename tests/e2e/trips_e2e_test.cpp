// A planned trip as the app reads it from the real service: the plan's days, notes written by
// owner and member, and photos uploaded with an idempotency key that a retry repeats.

#include "core/api/api_exception.h"
#include "real_service_fixture.h"
#include "run_task.h"

#include <QFileInfo>
#include <QImage>

namespace {

using TripsE2e = RealServiceTest;

// The only trip the client lists; fails the test when there is not exactly one.
Trip onlyTrip(TripsService& service) {
    const QList<Trip> list = runTask(service.list());
    // The thrown exception makes the calling test fail with the count in its message.
    if (list.size() != 1)
        throw std::runtime_error("expected one trip, got " + std::to_string(list.size()));
    return list[0];
}

TEST_F(TripsE2e, APlannedTripReadsWithItsDaysAndTakesNotes) {
    signUp(QStringLiteral("eleni@example.gr"));
    // The trip is planned while signed in, so it is saved and is the only one this account lists.
    const QString tripId = planTrip(QStringLiteral("lefkada"), 3);

    const Trip trip = onlyTrip(trips);
    EXPECT_EQ(trip.id, tripId);
    EXPECT_TRUE(trip.isOwner);
    EXPECT_EQ(trip.role, "owner");
    EXPECT_EQ(trip.travelers, 2);
    EXPECT_EQ(trip.transport, "car");
    EXPECT_FALSE(trip.destinationName.isEmpty());
    EXPECT_TRUE(trip.coordinates.has_value());
    // A freshly planned trip has no photos yet.
    EXPECT_TRUE(trip.photos.isEmpty());
    ASSERT_EQ(trip.days.size(), 3);
    for (qsizetype i = 0; i < trip.days.size(); ++i) {
        SCOPED_TRACE(i);
        // The plan's three days are numbered 1 to 3, and every stop needs both a time and a label.
        EXPECT_EQ(trip.days[i].day, i + 1);
        EXPECT_FALSE(trip.days[i].title.isEmpty());
        ASSERT_FALSE(trip.days[i].stops.isEmpty());
        for (const PlanStop& stop : trip.days[i].stops)
            EXPECT_FALSE(stop.time.isEmpty() || stop.label.isEmpty());
    }

    const QString notes = QStringLiteral("Κλείσαμε δωμάτιο στη Βασιλική.\nΦέρτε μάσκες.");
    runTask(trips.updateNotes(notes, tripId));
    EXPECT_EQ(onlyTrip(trips).notes, notes);
    // Clearing with an empty string may come back as no notes or as empty notes; value_or treats
    // both alike.
    runTask(trips.updateNotes(QString(), tripId));
    EXPECT_EQ(onlyTrip(trips).notes.value_or(QString()), QString());
}

TEST_F(TripsE2e, AMemberSeesTheTripWritesNotesAndAddsPhotos) {
    signUp(QStringLiteral("eleni@example.gr"));
    const QString tripId = planTrip(QStringLiteral("naxos"), 2);

    // A second client with its own cookie file acts as a separate device for the member account.
    const std::unique_ptr<ApiClient> memberClient = newClient();
    AuthService memberAuth(*memberClient);
    TripsService memberTrips(*memberClient);
    PhotoUploadService memberUploads(*memberClient);
    const OrvUser member =
        runTask(memberAuth.signup(QStringLiteral("Νίκος"), QStringLiteral("nikos@example.gr"),
                                  QStringLiteral("another password")));
    // Before being added, the member lists no trips and cannot write notes to the owner's trip.
    EXPECT_TRUE(runTask(memberTrips.list()).isEmpty());
    EXPECT_THROW(runTask(memberTrips.updateNotes(QStringLiteral("όχι"), tripId)), ApiException);

    // The owner's client adds the member by friend code through the raw endpoint.
    runTask(client->post(QStringLiteral("/trip-members.php?tripId=") + tripId,
                         Json{{"friendCode", member.friendCode.toStdString()}}));
    const Trip shared = onlyTrip(memberTrips);
    EXPECT_EQ(shared.id, tripId);
    EXPECT_FALSE(shared.isOwner);
    EXPECT_EQ(shared.role, "member");
    // Both sides must read identical plan days.
    EXPECT_EQ(shared.days, onlyTrip(trips).days);

    runTask(memberTrips.updateNotes(QStringLiteral("Το πλοίο φεύγει 07:30."), tripId));
    // The member uploads without coordinates; the owner must then see exactly this photo and the
    // member's notes.
    const TripPhoto photo = runTask(memberUploads.uploadTripPhoto(
        QStringLiteral("Πορτάρα"), writeJpeg(20, 10), std::nullopt, std::nullopt,
        QStringLiteral("2026-07-02"), tripId, QStringLiteral("member-key")));

    const Trip seenByOwner = onlyTrip(trips);
    EXPECT_EQ(seenByOwner.notes, "Το πλοίο φεύγει 07:30.");
    EXPECT_EQ(seenByOwner.photos, QList<TripPhoto>{photo});
    EXPECT_TRUE(seenByOwner.isOwner);
    // The photo counts against the member who uploaded it, not the trip's owner.
    EXPECT_EQ(runTask(storage.fetch()).usedBytes, 0);
}

TEST_F(TripsE2e, ARetriedUploadIsStoredAndCountedOnce) {
    signUp(QStringLiteral("eleni@example.gr"));
    const QString tripId = planTrip(QStringLiteral("lefkada"), 2);
    const QString file = writeJpeg(32, 24);
    // One fixed key is sent twice, so the second upload plays the part of a retry.
    const QString key = QStringLiteral("6f1c2b1e-7d7a-4a51-9d38-2a8c0f0e5b11");

    // Every upload sends the same file, caption, place and date; only the idempotency key changes.
    const auto upload = [&](const QString& idempotencyKey) {
        return runTask(photoUploads.uploadTripPhoto(QStringLiteral("Πόρτο Κατσίκι"), file, 38.6,
                                                    20.55, QStringLiteral("2026-07-01"), tripId,
                                                    idempotencyKey));
    };
    const TripPhoto first = upload(key);
    EXPECT_FALSE(first.id.isEmpty());
    EXPECT_EQ(first.kind, "photo");
    EXPECT_EQ(first.caption, "Πόρτο Κατσίκι");
    EXPECT_EQ(first.lat, 38.6);
    EXPECT_EQ(first.lng, 20.55);
    EXPECT_EQ(first.takenAt, "2026-07-01");
    const StorageStatus afterFirst = runTask(storage.fetch());
    // Storage used must cover at least the JPEG's size on disk.
    EXPECT_GE(afterFirst.usedBytes, QFileInfo(file).size());

    // The answer got lost; the app sends the same photo with the same key again.
    const TripPhoto retried = upload(key);
    EXPECT_EQ(retried, first);
    // The retry must leave the storage figures and the trip's photo list unchanged.
    EXPECT_EQ(runTask(storage.fetch()), afterFirst);
    EXPECT_EQ(onlyTrip(trips).photos, QList<TripPhoto>{first});

    // The photo's URL serves the picture.
    const QImage served = QImage::fromData(runTask(client->getBytes(first.url)));
    // The served bytes must decode at the uploaded size, 32 by 24.
    EXPECT_EQ(served.size(), QSize(32, 24));

    // Another key is another photo, counted again.
    const TripPhoto second = upload(QStringLiteral("another-key"));
    EXPECT_NE(second.id, first.id);
    const StorageStatus afterSecond = runTask(storage.fetch());
    EXPECT_GT(afterSecond.usedBytes, afterFirst.usedBytes);
    // After the second upload, used plus remaining must equal the quota.
    EXPECT_EQ(afterSecond.usedBytes + afterSecond.remainingBytes, afterSecond.quotaBytes);
    EXPECT_EQ(onlyTrip(trips).photos, (QList<TripPhoto>{first, second}));
}

} // namespace
