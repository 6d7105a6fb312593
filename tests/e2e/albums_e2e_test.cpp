// Shared albums from the app's AlbumsService against the real service, with a photo of the
// user's own library.

#include "real_service_fixture.h"
#include "run_task.h"

#include <QImage>

namespace {

using AlbumsE2e = RealServiceTest;

// Reduces a task to a status: 200 when it completes, the response's status on an HttpFailure, and
// -1 when that failure has no response. Other exceptions pass through.
int statusOf(QCoro::Task<void> task) {
    try {
        runTask(std::move(task));
    } catch (const HttpFailure& failure) {
        return failure.response ? failure.response->status : -1;
    }
    return 200;
}

TEST_F(AlbumsE2e, CreateFillEmptyAndDeleteAnAlbum) {
    signUp(QStringLiteral("eleni@example.gr"));
    EXPECT_TRUE(runTask(albums.list()).isEmpty());

    const Album created = runTask(albums.create(QStringLiteral("Καλοκαίρι στη Νάξο")));
    EXPECT_FALSE(created.id.isEmpty());
    EXPECT_EQ(created.name, "Καλοκαίρι στη Νάξο");
    EXPECT_EQ(created.photoCount, 0);
    EXPECT_EQ(created.coverUrl, std::nullopt);
    // The whole Album is compared, so the list must hold exactly the created album with the same
    // fields.
    EXPECT_EQ(runTask(albums.list()), QList<Album>{created});

    // A 24×16 picture, so the cover fetched below can be checked by its size.
    const TripPhoto photo = uploadLibraryPhoto(24, 16);
    runTask(albums.addPhoto(created.id, photo.id, QStringLiteral("user")));
    runTask(albums.addPhoto(created.id, photo.id, QStringLiteral("user"))); // twice is harmless

    // Only one entry after the two adds above.
    const QList<AlbumPhoto> inside = runTask(albums.photos(created.id));
    ASSERT_EQ(inside.size(), 1);
    EXPECT_EQ(inside[0].photoType, "user");
    EXPECT_EQ(inside[0].tripId, std::nullopt);
    EXPECT_EQ(inside[0].photo, photo);

    const QList<Album> withPhoto = runTask(albums.list());
    ASSERT_EQ(withPhoto.size(), 1);
    EXPECT_EQ(withPhoto[0].photoCount, 1);
    ASSERT_TRUE(withPhoto[0].coverUrl);
    EXPECT_EQ(*withPhoto[0].coverUrl, photo.url);
    // The cover is a path under the API base URL that serves the uploaded picture.
    const QImage cover = QImage::fromData(runTask(client->getBytes(*withPhoto[0].coverUrl)));
    EXPECT_EQ(cover.size(), QSize(24, 16));

    runTask(albums.removePhoto(created.id, photo.id, QStringLiteral("user")));
    EXPECT_TRUE(runTask(albums.photos(created.id)).isEmpty());
    EXPECT_EQ(runTask(albums.list())[0].photoCount, 0);

    runTask(albums.del(created.id));
    EXPECT_TRUE(runTask(albums.list()).isEmpty());
    // A second delete of the same album is answered with 404.
    EXPECT_EQ(statusOf(albums.del(created.id)), 404);
}

TEST_F(AlbumsE2e, RefusalsReachTheCallerAsHttpFailures) {
    signUp(QStringLiteral("eleni@example.gr"));
    const Album album = runTask(albums.create(QStringLiteral("Νησιά")));
    const TripPhoto photo = uploadLibraryPhoto();

    // discardResult turns the create task into a Task<void> for statusOf. A name of spaces only is
    // refused with 400.
    EXPECT_EQ(statusOf(discardResult(albums.create(QStringLiteral("   ")))), 400);
    // A library photo is not a trip photo.
    EXPECT_EQ(statusOf(albums.addPhoto(album.id, photo.id, QStringLiteral("trip"))), 404);
    // "album" is refused as a photo type with 400, unlike the 404 of the wrong kind above.
    EXPECT_EQ(statusOf(albums.addPhoto(album.id, photo.id, QStringLiteral("album"))), 400);
    EXPECT_TRUE(runTask(albums.photos(album.id)).isEmpty());

    // Another account on another device sees none of it and cannot change it.
    const std::unique_ptr<ApiClient> otherClient = newClient();
    AuthService otherAuth(*otherClient);
    AlbumsService otherAlbums(*otherClient);
    runTask(otherAuth.signup(QStringLiteral("Νίκος"), QStringLiteral("nikos@example.gr"),
                             QStringLiteral("another password")));
    EXPECT_TRUE(runTask(otherAlbums.list()).isEmpty());
    // A foreign album answers 404 rather than a permission error, and the same holds for the adds
    // and deletes below.
    EXPECT_EQ(statusOf(discardResult(otherAlbums.photos(album.id))), 404);
    const Album theirs = runTask(otherAlbums.create(QStringLiteral("Δικό μου")));
    EXPECT_EQ(statusOf(otherAlbums.addPhoto(theirs.id, photo.id, QStringLiteral("user"))), 404);
    EXPECT_EQ(statusOf(otherAlbums.del(album.id)), 404);
    // After all that, the first account still has its one album.
    EXPECT_EQ(runTask(albums.list()).size(), 1);
}

} // namespace
