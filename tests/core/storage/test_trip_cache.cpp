// The trip cache: one compact JSON file per trip, read strictly, with ids that never reach
// outside its folder.

#include "core/storage/trip_cache.h"
#include "storage_helpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The cache is rooted at root/docs and keeps its trips in docs/trips.
class TripCacheTest : public ::testing::Test {
protected:
    QString docs() const { return root.path() + QStringLiteral("/docs"); }
    QString tripsDir() const { return docs() + QStringLiteral("/trips"); }

    QTemporaryDir root;
    TripCache cache{docs()};
};

// Listing with no trips folder yields empty lists and creates docs/trips.
TEST_F(TripCacheTest, EmptyOrMissingFolderGivesEmptyListsAndCreatesIt) {
    EXPECT_TRUE(cache.all().isEmpty());
    EXPECT_TRUE(cache.dirty().isEmpty());
    EXPECT_TRUE(QFileInfo(tripsDir()).isDir());
}

TEST_F(TripCacheTest, SaveWritesCompactCacheFormAndGetReadsItBack) {
    Trip trip = sampleTrip(QStringLiteral("t1"), QStringLiteral("Φέρε καπέλο"), true);
    trip.photos.append(TripPhoto{.id = QStringLiteral("p1"), .url = QStringLiteral("/m/p1.jpg")});
    cache.save(trip);
    // The file is trips/<id>.json holding json::dump of toCacheJson on a single line, and get()
    // reads back an equal trip.
    EXPECT_EQ(fileBytes(tripsDir() + QStringLiteral("/t1.json")), json::dump(trip.toCacheJson()));
    EXPECT_FALSE(fileBytes(tripsDir() + QStringLiteral("/t1.json")).contains('\n'));
    EXPECT_EQ(cache.get(QStringLiteral("t1")), trip);
    ASSERT_EQ(cache.dirty().size(), 1);

    // Saving the same id again replaces its file: all() still has one trip, and with dirty false
    // it drops out of dirty().
    cache.save(trip.copyWith({.dirty = false}));
    EXPECT_TRUE(cache.dirty().isEmpty());
    EXPECT_EQ(cache.all().size(), 1);
}

TEST_F(TripCacheTest, DirtyKeepsOnlyDirtyTrips) {
    cache.save(sampleTrip(QStringLiteral("a"), QStringLiteral("x"), true));
    cache.save(sampleTrip(QStringLiteral("b")));
    cache.save(sampleTrip(QStringLiteral("c"), QStringLiteral("y"), true));
    QStringList ids;
    for (const Trip& t : cache.dirty())
        ids << t.id;
    // The order of dirty() is not relied on, so the ids are sorted before comparing.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

TEST_F(TripCacheTest, GetOfAnUnknownIdAnswersNoneWithoutCreatingAFile) {
    // Get of an unknown id answers empty and does not create the file.
    EXPECT_FALSE(cache.get(QStringLiteral("nope")));
    EXPECT_FALSE(QFile::exists(tripsDir() + QStringLiteral("/nope.json")));
}

// Only names ending exactly in .json directly inside trips count. notes.txt, t1.json.bak,
// BACKUP.JSON, the folder sub.json and the t2.json inside it are all ignored, so their unreadable
// contents cause no failure.
TEST_F(TripCacheTest, StrayFilesAndFoldersAreIgnored) {
    cache.save(sampleTrip(QStringLiteral("t1")));
    putFile(tripsDir() + QStringLiteral("/notes.txt"), "not a trip");
    putFile(tripsDir() + QStringLiteral("/t1.json.bak"), "{");
    putFile(tripsDir() + QStringLiteral("/BACKUP.JSON"), "not json either");
    QDir().mkpath(tripsDir() + QStringLiteral("/sub.json"));
    putFile(tripsDir() + QStringLiteral("/sub.json/t2.json"),
            json::dump(sampleTrip("t2").toCacheJson()));
    const QList<Trip> all = cache.all();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].id, QStringLiteral("t1"));
}

TEST_F(TripCacheTest, RemoveDeletesTheFileAndTheDownloadedPhotos) {
    cache.save(sampleTrip(QStringLiteral("t1")));
    cache.save(sampleTrip(QStringLiteral("t2")));
    // PhotosDir maps a trip to docs/photos/<id>. remove() deletes the trip file and that folder
    // but leaves other trips' photos.
    const QString photos = cache.photosDir(QStringLiteral("t1"));
    EXPECT_EQ(photos, docs() + QStringLiteral("/photos/t1"));
    putFile(photos + QStringLiteral("/p1.jpg"), "jpeg");
    putFile(cache.photosDir(QStringLiteral("t2")) + QStringLiteral("/p2.jpg"), "jpeg");

    cache.remove(QStringLiteral("t1"));
    EXPECT_FALSE(cache.get(QStringLiteral("t1")));
    EXPECT_FALSE(QFileInfo::exists(photos));
    EXPECT_TRUE(cache.get(QStringLiteral("t2")));
    EXPECT_TRUE(QFile::exists(docs() + QStringLiteral("/photos/t2/p2.jpg")));

    cache.remove(QStringLiteral("never-there")); // nothing to delete is fine
}

TEST_F(TripCacheTest, UnsafeIdsNeverFormAPath) {
    cache.save(sampleTrip(QStringLiteral("t1")));
    putFile(docs() + QStringLiteral("/photos/t1/p1.jpg"), "jpeg");
    putFile(root.path() + QStringLiteral("/outside.json"), "{}");
    putFile(docs() + QStringLiteral("/photos/keep.jpg"), "keep");
    const auto before = snapshot(root.path());

    // For every unsafe id, get() answers empty, and save(), remove() and photosDir() throw
    // std::invalid_argument. The snapshot shows that files in photos and outside docs are
    // untouched.
    for (const QString& id : unsafeIds()) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(cache.get(id));
        EXPECT_THROW(cache.save(sampleTrip(id)), std::invalid_argument);
        EXPECT_THROW(cache.remove(id), std::invalid_argument);
        EXPECT_THROW(cache.photosDir(id), std::invalid_argument);
    }
    EXPECT_EQ(snapshot(root.path()), before);
}

// A trip file that cannot be read makes the listing fail; nothing is skipped or repaired.
class UnreadableTripFile : public TripCacheTest,
                           public ::testing::WithParamInterface<QByteArray> {};

// One unreadable file makes all(), dirty() and its own get() throw. A get() of another id still
// works, and the bad file is left byte for byte.
TEST_P(UnreadableTripFile, FailsListingAndItsOwnGetButIsLeftAsItIs) {
    cache.save(sampleTrip(QStringLiteral("good"), QStringLiteral("n"), true));
    const QString bad = tripsDir() + QStringLiteral("/bad.json");
    putFile(bad, GetParam());

    EXPECT_ANY_THROW(cache.all());
    EXPECT_ANY_THROW(cache.dirty());
    EXPECT_ANY_THROW(cache.get(QStringLiteral("bad")));
    EXPECT_TRUE(cache.get(QStringLiteral("good")));
    EXPECT_EQ(fileBytes(bad), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableTripFile,
    ::testing::Values(QByteArray(), QByteArray("not json"),
                      json::dump(sampleTrip("bad").toCacheJson()).left(40), // truncated
                      QByteArray("[]"), QByteArray(R"({"id":"bad"})"),
                      QByteArray(R"({"id":"bad","title":7})")));

} // namespace
