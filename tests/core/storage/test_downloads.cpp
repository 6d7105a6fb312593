// Offline downloads of a trip's media and of the photo library, against a scripted server.

#include "core/api/api_client.h"
#include "core/api/http_failure.h"
#include "core/api/user_photos_service.h"
#include "core/platform/persistent_cookie_jar.h"
#include "core/storage/download_service.h"
#include "core/storage/trip_cache.h"
#include "core/storage/user_photos_cache.h"
#include "run_task.h"
#include "scripted_server.h"
#include "storage_helpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary root, a scripted server and a DownloadService over a TripCache
// and a UserPhotosCache in root/docs, so every file the service writes can be checked against the
// whole root.
class Downloads : public ::testing::Test {
protected:
    // The media route is registered before any test body runs, and each answer is built from the
    // query parameter n.
    Downloads() {
        // Media live outside the API path, as absolute URLs; "gone" answers 404.
        server.on("GET", "/media/file", [](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.get_param_value("n");
            if (name == "gone") {
                res.status = 404;
                res.set_content(R"({"error":"not found"})", "application/json");
                return;
            }
            // The body ends in a NUL byte and a 0xFF byte, so comparing with served() also shows
            // that the bytes were stored as binary and not cut at the NUL; the explicit length 2
            // is what keeps the NUL in the string.
            res.set_content("bytes of " + name + std::string("\x00\xff", 2), "image/jpeg");
        });
    }

    // Docs sits one level below the temporary root, so files that must not be touched, such as
    // outside.jpg or outside.json, can sit beside it and be covered by a snapshot of the root.
    QString docs() const { return root.path() + QStringLiteral("/docs"); }
    QString url(const QString& name) const {
        return QStringLiteral("http://127.0.0.1:%1/media/file?n=%2").arg(server.port()).arg(name);
    }
    // This must match the handler's body byte for byte, including the two trailing bytes.
    static QByteArray served(const QString& name) {
        return "bytes of " + name.toUtf8() + QByteArray("\x00\xff", 2);
    }
    TripPhoto media(const QString& id, const QString& name,
                    const QString& kind = QStringLiteral("photo")) const {
        return TripPhoto{.id = id, .url = url(name), .kind = kind};
    }
    // Every request on the media path is counted, the 404 answers included, so a re-fetch shows up
    // as a rise in the count.
    size_t mediaRequests() const { return server.requestsTo("/media/file").size(); }

    // Root is declared first, so it is built before the members whose paths lie inside it and
    // destroyed after them.
    QTemporaryDir root;
    ScriptedServer server;
    ApiClient client{server.baseUrl(),
                     new PersistentCookieJar(root.path() + QStringLiteral("/.cookies"))};
    TripCache cache{docs()};
    UserPhotosService library{client};
    // Downloads is declared last because its initialiser uses client, cache and library, which
    // must already be constructed.
    DownloadService downloads{client, cache, library, std::make_unique<UserPhotosCache>(docs())};
};

TEST_F(Downloads, TripMediaAreStoredAsJpgAndTheTripIsMarked) {
    Trip trip = sampleTrip(QStringLiteral("t1"), QStringLiteral("notes"));
    trip.photos = {media(QStringLiteral("p1"), QStringLiteral("a")),
                   media(QStringLiteral("v1"), QStringLiteral("clip"), QStringLiteral("video"))};
    // The time is taken before the download, so downloadedAt can be checked as not earlier than
    // the start.
    const auto before = LocalDateTime::now();
    runTask(downloads.downloadForOffline(trip));

    // Media go to docs/photos/<trip id>/<media id>.jpg whatever their kind, so the video v1 is
    // stored as v1.jpg.
    const QString folder = docs() + QStringLiteral("/photos/t1");
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/p1.jpg")), served(QStringLiteral("a")));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/v1.jpg")), served(QStringLiteral("clip")));
    const auto saved = cache.get(QStringLiteral("t1"));
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->downloadedAt);
    EXPECT_GE(*saved->downloadedAt, before);
    // Comparing both sides through copyWith shows that the cached trip differs from the input only
    // in downloadedAt.
    EXPECT_EQ(saved->copyWith({}), trip.copyWith({.downloadedAt = *saved->downloadedAt}));
}

TEST_F(Downloads, SecondDownloadFetchesNothingAndMovesTheDate) {
    Trip trip = sampleTrip(QStringLiteral("t1"));
    trip.photos = {media(QStringLiteral("p1"), QStringLiteral("a")),
                   media(QStringLiteral("p2"), QStringLiteral("b"))};
    runTask(downloads.downloadForOffline(trip));
    EXPECT_EQ(mediaRequests(), 2u);
    const LocalDateTime first = *cache.get(QStringLiteral("t1"))->downloadedAt;

    // On the second run both files exist, so no request is made, yet downloadedAt must be strictly
    // later than the first time.
    runTask(downloads.downloadForOffline(trip));
    EXPECT_EQ(mediaRequests(), 2u);
    EXPECT_GT(*cache.get(QStringLiteral("t1"))->downloadedAt, first);

    // Only a missing file is fetched again.
    QFile::remove(docs() + QStringLiteral("/photos/t1/p2.jpg"));
    // With p2.jpg deleted, the count goes from 2 to 3, and the last request names b, the file
    // behind p2.
    runTask(downloads.downloadForOffline(trip));
    EXPECT_EQ(mediaRequests(), 3u);
    EXPECT_EQ(server.requestsTo("/media/file").back().target, "/media/file?n=b");
}

TEST_F(Downloads, UndeliveredAndUnsafeMediaAreSkippedButTheTripIsMarked) {
    Trip trip = sampleTrip(QStringLiteral("t1"));
    trip.photos = {media(QStringLiteral("p1"), QStringLiteral("a")),
                   media(QStringLiteral("p404"), QStringLiteral("gone"))};
    // Every unsafe id points at "evil", so any request for n=evil would mean an unsafe id reached
    // the network.
    for (const QString& id : unsafeIds())
        trip.photos.append(media(id, QStringLiteral("evil")));
    trip.photos.append(media(QStringLiteral("p3"), QStringLiteral("c")));
    // This file lies outside docs, where an escaping id could reach it; it must survive unchanged.
    putFile(root.path() + QStringLiteral("/outside.jpg"), "keep");

    runTask(downloads.downloadForOffline(trip));
    EXPECT_TRUE(cache.get(QStringLiteral("t1"))->downloadedAt);
    // The snapshot keys are paths relative to the root. Once the trip file and the cookie files
    // are dropped, only p1 and p3 remain: the 404 medium and every unsafe id left no file, while
    // the media around them were still stored.
    QStringList files = snapshot(root.path()).keys();
    files.removeAll(QStringLiteral("docs/trips/t1.json"));
    files.removeIf([](const QString& f) { return f.startsWith(QStringLiteral(".cookies")); });
    EXPECT_EQ(files, (QStringList{QStringLiteral("docs/photos/t1/p1.jpg"),
                                  QStringLiteral("docs/photos/t1/p3.jpg"),
                                  QStringLiteral("outside.jpg")}));
    for (const auto& r : server.requestsTo("/media/file"))
        EXPECT_NE(r.target, "/media/file?n=evil");
}

TEST_F(Downloads, TripWithAnUnsafeIdFailsAndWritesNothing) {
    putFile(root.path() + QStringLiteral("/outside.json"), "{}");
    // The snapshot is taken before any attempt, so the final comparison shows that neither call
    // wrote, moved or deleted anything under the root.
    const auto before = snapshot(root.path());
    for (const QString& id : unsafeIds()) {
        Trip trip = sampleTrip(id);
        trip.photos = {media(QStringLiteral("p1"), QStringLiteral("a"))};
        // Both calls must throw for an unsafe trip id before any media request is made, since
        // mediaRequests stays at 0.
        EXPECT_ANY_THROW(runTask(downloads.downloadForOffline(trip))) << id.toStdString();
        EXPECT_ANY_THROW(runTask(downloads.removeDownload(id))) << id.toStdString();
    }
    EXPECT_EQ(snapshot(root.path()), before);
    EXPECT_EQ(mediaRequests(), 0u);
}

TEST_F(Downloads, RemoveDownloadDeletesTheTripFileAndItsMedia) {
    Trip trip = sampleTrip(QStringLiteral("t1"));
    trip.photos = {media(QStringLiteral("p1"), QStringLiteral("a"))};
    runTask(downloads.downloadForOffline(trip));
    runTask(downloads.removeDownload(QStringLiteral("t1")));
    EXPECT_FALSE(cache.get(QStringLiteral("t1")));
    // Removal deletes the trip's whole photos folder as well as its cached trip.
    EXPECT_FALSE(QFileInfo::exists(docs() + QStringLiteral("/photos/t1")));
}

TEST_F(Downloads, LibraryDownloadWritesFilesAndTheWholeListAsManifest) {
    // The list has four entries: b is served, x answers 404, ../up has an unsafe id, and a is a
    // video.
    server.onJson(
        "GET", "/api/user-photos.php", 200,
        QStringLiteral(
            R"({"photos":[{"id":"b","url":"%1"},{"id":"x","url":"%2"},{"id":"../up","url":"%3"},{"id":"a","url":"%4","kind":"video"}]})")
            .arg(url("b"), url("gone"), url("evil"), url("a"))
            .toStdString());
    EXPECT_FALSE(runTask(downloads.hasMyPhotosDownload()));
    runTask(downloads.downloadMyPhotos());

    const QString folder = docs() + QStringLiteral("/user-photos");
    EXPECT_TRUE(runTask(downloads.hasMyPhotosDownload()));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/b.jpg")), served(QStringLiteral("b")));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/a.jpg")), served(QStringLiteral("a")));
    // X got a 404, so it has no file. ../up would resolve to docs/up.jpg, which must not exist.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/x.jpg")));
    EXPECT_FALSE(QFile::exists(docs() + QStringLiteral("/up.jpg")));

    // The manifest keeps all four entries in server order, including the ones that failed or were
    // skipped.
    const Json manifest = json::parse(fileBytes(folder + QStringLiteral("/manifest.json")));
    ASSERT_TRUE(manifest.is_array());
    ASSERT_EQ(manifest.size(), 4u);
    EXPECT_EQ(manifest[0]["id"], "b");
    EXPECT_EQ(manifest[1]["id"], "x");
    EXPECT_EQ(manifest[2]["id"], "../up");
    // Entry 3 survives a round trip through fromJson and toJson unchanged, kind included.
    EXPECT_EQ(manifest[3], TripPhoto::fromJson(manifest[3]).toJson());
    EXPECT_EQ(manifest[3]["kind"], "video");

    runTask(downloads.downloadMyPhotos()); // existing files are not fetched again
    // The first run fetches b, gone and a, which makes 3. The second run fetches only gone again,
    // because it never got a file, which makes 4.
    EXPECT_EQ(mediaRequests(), 4u); // 3 first time (the unsafe id is never fetched), "gone" again

    runTask(downloads.removeMyPhotosDownload());
    EXPECT_FALSE(runTask(downloads.hasMyPhotosDownload()));
    // Removal deletes the whole user-photos folder, manifest included, so hasMyPhotosDownload
    // turns false.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A 500 answer throws HttpFailure, and a 200 answer whose photos member is not an array throws
// JsonTypeError. Neither leaves a manifest, so no download is reported.
TEST_F(Downloads, LibraryListFailureLeavesNoManifest) {
    server.onJson("GET", "/api/user-photos.php", 500, R"({"error":"down"})");
    EXPECT_THROW(runTask(downloads.downloadMyPhotos()), HttpFailure);
    server.onJson("GET", "/api/user-photos.php", 200, R"({"photos":"nope"})");
    EXPECT_THROW(runTask(downloads.downloadMyPhotos()), JsonTypeError);
    EXPECT_FALSE(runTask(downloads.hasMyPhotosDownload()));
    EXPECT_FALSE(QFile::exists(docs() + QStringLiteral("/user-photos/manifest.json")));
}

// Here the cache is rooted at root itself. A safe id maps to root/user-photos/<id>.jpg, and an
// unsafe id maps to no path at all.
TEST(UserPhotosCacheTest, UnsafeIdsHaveNoLocalFile) {
    QTemporaryDir root;
    const UserPhotosCache photos(root.path());
    EXPECT_EQ(photos.localFileFor(QStringLiteral("p1")),
              root.path() + QStringLiteral("/user-photos/p1.jpg"));
    for (const QString& id : unsafeIds())
        EXPECT_FALSE(photos.localFileFor(id)) << id.toStdString();
}

} // namespace
