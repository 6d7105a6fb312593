/*
 * Server-side tests for albums, run through a TestServer and one Client per user. The fixture
 * builds the same world for every test: two signed-up users, a trip the first user owns with the
 * second added as a member, one library photo uploaded by the second user, one trip photo uploaded
 * by the first user, and an album the second user owns. Each test then drives the album and
 * album-photo endpoints and checks the status codes and the JSON they send back. The `add`,
 * `remove` and `photos` helpers wrap those endpoints so that each check stays one line.
 */
#include "test_server.h"

#include <gtest/gtest.h>

namespace voyalto::test {
namespace {

// Alice owns a trip shared with Bob; Bob has a library photo and a trip photo to put in albums.
class AlbumsTest : public ::testing::Test {
protected:
    // The order matters: `bob` must be made a trip member by friend code before the trip photo is
    // uploaded, so that he can reach it and add it to his own album. `albumId` belongs to `bob`,
    // and `alice` never owns an album here.
    AlbumsTest() {
        const auto aliceUser = alice.signup("alice@example.com");
        const auto bobUser = bob.signup("bob@example.com");
        bobFriendCode = bobUser["friend_code"];
        tripId = server.createTrip(aliceUser["id"]);
        alice.post("/api/trip-members.php?tripId=" + tripId, Json{{"friendCode", bobFriendCode}});
        libraryPhoto =
            bob.upload("/api/user-photos.php", {photoPart(gradientJpeg(10, 10))}).json["photo"];
        tripPhoto =
            alice.upload("/api/trip-photos.php?tripId=" + tripId, {photoPart(gradientJpeg(12, 12))})
                .json["photo"];
        albumId = bob.post("/api/albums.php", Json{{"name", "Καλοκαίρι"}}).json["album"]["id"];
    }

    // Returns the whole reply rather than asserting, so each test can expect its own status (200,
    // 400 or 404).
    Reply add(Client& client, const std::string& album, const Json& photo, const char* type) {
        return client.post("/api/album-photos.php?albumId=" + album,
                           Json{{"photoType", type}, {"photoId", photo["id"]}});
    }

    // The album, the type and the photo id all travel in the query string; the request has no
    // body.
    Reply remove(Client& client, const std::string& album, const Json& photo, const char* type) {
        return client.del("/api/album-photos.php?albumId=" + album + "&photoType=" + type +
                          "&photoId=" + photo["id"].get<std::string>());
    }

    // Always lists the fixture album `albumId`, whichever client asks. The status check is
    // non-fatal, so the calling test goes on after a failure.
    Json photos(Client& client) {
        auto reply = client.get("/api/album-photos.php?albumId=" + albumId);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["photos"];
    }

    TestServer server;
    Client alice{server.port()}, bob{server.port()};
    std::string tripId, albumId, bobFriendCode;
    Json libraryPhoto, tripPhoto;
};

// Leading and trailing spaces and the newline are trimmed from the name. The loop checks that a
// blank name, a non-string name and a missing name are each refused with 400 and an error string.
TEST_F(AlbumsTest, CreateTrimsTheNameAndStartsEmpty) {
    auto created = bob.post("/api/albums.php", Json{{"name", "  Νησιά \n"}});
    ASSERT_EQ(created.status, 201);
    const auto album = created.json["album"];
    EXPECT_TRUE(album["id"].is_string());
    EXPECT_EQ(album["name"], "Νησιά");
    EXPECT_EQ(album["photoCount"], 0);
    EXPECT_TRUE(album["coverUrl"].is_null());

    for (const auto& body : {Json{{"name", "   "}}, Json{{"name", 5}}, Json::object()}) {
        auto refused = bob.post("/api/albums.php", body);
        EXPECT_EQ(refused.status, 400) << body;
        EXPECT_TRUE(refused.json["error"].is_string());
    }
    // Two albums, because the fixture's album already exists; the one just created comes first and
    // equals the created reply field for field.
    const auto list = bob.get("/api/albums.php").json["albums"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], album) << "newest first";
    EXPECT_EQ(alice.get("/api/albums.php").json["albums"], Json::array());
}

// The second identical add still answers 200, yet the list stays at two, so duplicates are folded.
// Each listed entry is the upload's own photo JSON plus `photoType` and `trip_id`, which is null
// for a library photo. Entries come back in the order they were added.
TEST_F(AlbumsTest, PhotosFromLibraryAndTripsGatherInOneAlbum) {
    ASSERT_EQ(add(bob, albumId, libraryPhoto, "user").status, 200);
    ASSERT_EQ(add(bob, albumId, tripPhoto, "trip").status, 200);
    EXPECT_EQ(add(bob, albumId, tripPhoto, "trip").status, 200) << "adding twice is harmless";

    const auto list = photos(bob);
    ASSERT_EQ(list.size(), 2u);
    auto expectedUser = libraryPhoto;
    expectedUser["photoType"] = "user";
    expectedUser["trip_id"] = nullptr;
    auto expectedTrip = tripPhoto;
    expectedTrip["photoType"] = "trip";
    expectedTrip["trip_id"] = tripId;
    EXPECT_EQ(list[0], expectedUser);
    EXPECT_EQ(list[1], expectedTrip);

    // The cover is the first photo's URL. After that photo is removed, the cover moves to the trip
    // photo.
    const auto album = bob.get("/api/albums.php").json["albums"][0];
    EXPECT_EQ(album["photoCount"], 2);
    EXPECT_EQ(album["coverUrl"], libraryPhoto["url"]);

    auto removed = bob.del("/api/album-photos.php?albumId=" + albumId +
                           "&photoType=user&photoId=" + libraryPhoto["id"].get<std::string>());
    EXPECT_EQ(removed.status, 200);
    EXPECT_EQ(photos(bob).size(), 1u);
    EXPECT_EQ(bob.get("/api/albums.php").json["albums"][0]["coverUrl"], tripPhoto["url"]);
}

// Naming a photo by the wrong type answers 404, as if the photo did not exist. An unknown type is
// a 400, and none of the three calls adds anything.
TEST_F(AlbumsTest, PhotoTypeMustMatchThePhoto) {
    EXPECT_EQ(add(bob, albumId, libraryPhoto, "trip").status, 404);
    EXPECT_EQ(add(bob, albumId, tripPhoto, "user").status, 404);
    EXPECT_EQ(add(bob, albumId, tripPhoto, "other").status, 400);
    EXPECT_EQ(photos(bob), Json::array());
}

// Each case runs on the state the earlier cases left. Removing the library photo a second time
// still answers 200 with the count unchanged, so removal is idempotent, while a wrong type answers
// 404 and removes nothing.
TEST_F(AlbumsTest, RemovalNamesThePhotoByItsType) {
    ASSERT_EQ(add(bob, albumId, libraryPhoto, "user").status, 200);
    ASSERT_EQ(add(bob, albumId, tripPhoto, "trip").status, 200);
    struct Case {
        const char* what;
        const Json& photo;
        const char* type;
        int status;
        std::size_t left;
    };
    const Case cases[] = {
        {"a library photo named as a trip photo", libraryPhoto, "trip", 404, 2},
        {"a trip photo named as a library photo", tripPhoto, "user", 404, 2},
        {"the library photo", libraryPhoto, "user", 200, 1},
        {"the library photo again", libraryPhoto, "user", 200, 1},
        {"the trip photo", tripPhoto, "trip", 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(remove(bob, albumId, c.photo, c.type).status, c.status);
        EXPECT_EQ(photos(bob).size(), c.left);
    }
}

// `bob` leaves the trip with a DELETE that names only the trip. After that he can still take its
// photo out of his album, and rejoining the trip does not restore the removed entry.
TEST_F(AlbumsTest, APhotoOfATripLeftCanStillBeRemoved) {
    ASSERT_EQ(add(bob, albumId, tripPhoto, "trip").status, 200);
    ASSERT_EQ(bob.del("/api/trip-members.php?tripId=" + tripId).status, 200);
    EXPECT_EQ(remove(bob, albumId, tripPhoto, "trip").status, 200);
    // Back in the trip, the photo does not come back into the album.
    ASSERT_EQ(
        alice.post("/api/trip-members.php?tripId=" + tripId, Json{{"friendCode", bobFriendCode}})
            .status,
        200);
    EXPECT_EQ(photos(bob), Json::array());
}

// A third user gets 404 rather than a refusal code for someone else's album, whether she reads,
// adds, removes or deletes. She also gets 404 adding either fixture photo to her own album,
// because neither photo is visible to her. The last check shows her calls left `bob`'s album
// untouched.
TEST_F(AlbumsTest, OthersAlbumsAndPhotosAnswerNotFound) {
    Client mallory(server.port());
    mallory.signup("mallory@example.com");
    const auto malloryAlbum = mallory.post("/api/albums.php", Json{{"name", "Mine"}})
                                  .json["album"]["id"]
                                  .get<std::string>();
    ASSERT_EQ(add(bob, albumId, libraryPhoto, "user").status, 200);

    EXPECT_EQ(mallory.get("/api/album-photos.php?albumId=" + albumId).status, 404);
    EXPECT_EQ(add(mallory, albumId, libraryPhoto, "user").status, 404);
    EXPECT_EQ(mallory
                  .del("/api/album-photos.php?albumId=" + albumId +
                       "&photoType=user&photoId=" + libraryPhoto["id"].get<std::string>())
                  .status,
              404);
    EXPECT_EQ(mallory.del("/api/albums.php?albumId=" + albumId).status, 404);
    // Her own album cannot take photos she cannot see.
    EXPECT_EQ(add(mallory, malloryAlbum, libraryPhoto, "user").status, 404);
    EXPECT_EQ(add(mallory, malloryAlbum, tripPhoto, "trip").status, 404);

    EXPECT_EQ(photos(bob).size(), 1u);
}

// Leaving the trip hides the trip photo from the listing and from `photoCount`. Deleting the
// library photo then empties the album, and the cover becomes null.
TEST_F(AlbumsTest, PhotosOfATripLeftOrDeletedDropOut) {
    ASSERT_EQ(add(bob, albumId, tripPhoto, "trip").status, 200);
    ASSERT_EQ(add(bob, albumId, libraryPhoto, "user").status, 200);
    ASSERT_EQ(bob.del("/api/trip-members.php?tripId=" + tripId).status, 200);
    EXPECT_EQ(photos(bob).size(), 1u);
    EXPECT_EQ(bob.get("/api/albums.php").json["albums"][0]["photoCount"], 1);

    ASSERT_EQ(
        bob.del("/api/user-photos.php?photoId=" + libraryPhoto["id"].get<std::string>()).status,
        200);
    EXPECT_EQ(photos(bob), Json::array());
    EXPECT_TRUE(bob.get("/api/albums.php").json["albums"][0]["coverUrl"].is_null());
}

// Once the album is deleted it answers 404 and drops out of the list. The library photo it held is
// still in the user's photos.
TEST_F(AlbumsTest, DeletingAnAlbumKeepsItsPhotos) {
    ASSERT_EQ(add(bob, albumId, libraryPhoto, "user").status, 200);
    EXPECT_EQ(bob.del("/api/albums.php?albumId=" + albumId).status, 200);
    EXPECT_EQ(bob.get("/api/albums.php").json["albums"], Json::array());
    EXPECT_EQ(bob.get("/api/album-photos.php?albumId=" + albumId).status, 404);
    EXPECT_EQ(bob.get("/api/user-photos.php").json["photos"].size(), 1u);
}

} // namespace
} // namespace voyalto::test
