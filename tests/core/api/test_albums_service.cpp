// Shared albums against a scripted server: what each operation sends, how strictly the answers
// are read, and that failures reach the caller as they came.

#include "core/api/albums_service.h"
#include "core/api/api_client.h"
#include "core/api/http_failure.h"
#include "core/platform/persistent_cookie_jar.h"
#include "run_task.h"
#include "scripted_client.h"
#include "scripted_server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ScriptedClient supplies `client` and `server`; as a base class it is built before `albums`, so
// the service is constructed over an existing client.
class AlbumsServiceTest : public ::testing::Test, protected ScriptedClient {
protected:
    AlbumsService albums{client};
};

struct RequestCase {
    const char* name;
    // Each operation is wrapped into a Task<void> so one test body can run all of them; operations
    // that return values go through discardResult.
    QCoro::Task<void> (*call)(AlbumsService&);
    const char* method;
    const char* path;   // as scripted, without the query
    // `path` is what the server matches on, and `target` is the request line received, including
    // the query string built from the arguments.
    const char* target; // as sent, with the query
    const char* body;
    const char* answer; // a success answer the operation can read
};

// Gives gtest a readable case name in failure messages instead of a byte dump of the struct.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class AlbumRequest : public AlbumsServiceTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(AlbumRequest, SendsItsFormAndLetsAFailureThrough) {
    const RequestCase& c = GetParam();
    // The success answer is one the operation can parse, so this run checks only what is sent.
    server.onJson(c.method, c.path, 200, c.answer);
    runTask(c.call(albums));
    const auto sent = server.requests();
    // Exactly one request proves that each operation makes a single call with no follow-up fetch.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, c.method);
    EXPECT_EQ(sent[0].target, c.target);
    EXPECT_EQ(sent[0].body, c.body);
    // An empty body literal means no body was expected; only requests that carry a body must
    // declare it as JSON.
    if (*c.body) {
        EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    }

    // A refusal stays an HttpFailure with the server's answer; nothing turns it into user text.
    server.onJson(c.method, c.path, 404, R"({"error":"Δεν βρέθηκε."})");
    try {
        runTask(c.call(albums));
        FAIL() << "expected HttpFailure";
    } catch (const HttpFailure& failure) {
        ASSERT_TRUE(failure.response);
        EXPECT_EQ(failure.response->status, 404);
        EXPECT_EQ(failure.response->body["error"], "Δεν βρέθηκε.");
    }
}

// Ids travel in the query for Photos, Delete and RemovePhoto, which send no body; Create escapes
// the quotes in the name, and AddPhoto puts photoType before photoId.
INSTANTIATE_TEST_SUITE_P(
    Operations, AlbumRequest,
    ::testing::Values(
        RequestCase{"List", [](AlbumsService& s) { return discardResult(s.list()); }, "GET",
                    "/api/albums.php", "/api/albums.php", "", R"({"albums":[]})"},
        RequestCase{"Photos", [](AlbumsService& s) { return discardResult(s.photos("a7")); }, "GET",
                    "/api/album-photos.php", "/api/album-photos.php?albumId=a7", "",
                    R"({"photos":[]})"},
        RequestCase{"Create",
                    [](AlbumsService& s) { return discardResult(s.create("Καλοκαίρι \"24\"")); }, "POST",
                    "/api/albums.php", "/api/albums.php", R"({"name":"Καλοκαίρι \"24\""})",
                    R"({"album":{"id":"1","name":"x"}})"},
        RequestCase{"Delete", [](AlbumsService& s) { return s.del("7"); }, "DELETE",
                    "/api/albums.php", "/api/albums.php?albumId=7", "", "{}"},
        RequestCase{"AddPhoto", [](AlbumsService& s) { return s.addPhoto("7", "12", "trip"); },
                    "POST", "/api/album-photos.php", "/api/album-photos.php?albumId=7",
                    R"({"photoType":"trip","photoId":"12"})", "{}"},
        RequestCase{"RemovePhoto",
                    [](AlbumsService& s) { return s.removePhoto("7", "12", "user"); }, "DELETE",
                    "/api/album-photos.php",
                    "/api/album-photos.php?albumId=7&photoType=user&photoId=12", "", "{}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers whose body is not read: an empty or non-JSON success still completes the operation.
TEST_F(AlbumsServiceTest, DeleteAndPhotoChangesIgnoreTheAnswer) {
    // A 204 with no body and a plain-text "ok" cannot be read as JSON objects, yet both calls
    // complete.
    server.on("DELETE", "/api/albums.php",
              [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server.on("POST", "/api/album-photos.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    runTask(albums.del("7"));
    runTask(albums.addPhoto("7", "12", "user"));
    // Two requests for two calls show that neither one is retried after the unreadable answer.
    EXPECT_EQ(server.requests().size(), 2u);
}

struct ListCase {
    const char* name;
    const char* body;
    // Album must support == because whole lists are compared.
    std::vector<Album> expected; // ignored when rejected
    bool rejected;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class AlbumList : public AlbumsServiceTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(AlbumList, ReadsAlbumsStrictly) {
    server.onJson("GET", "/api/albums.php", 200, GetParam().body);
    if (GetParam().rejected) {
        EXPECT_THROW(runTask(albums.list()), JsonTypeError);
        return;
    }
    const QList<Album> got = runTask(albums.list());
    // The QList is copied into a std::vector so it can be compared with the expected vector in one
    // check.
    EXPECT_EQ(std::vector<Album>(got.begin(), got.end()), GetParam().expected);
}

// A missing or null member gives an empty list and order is kept; photoCount 3.9 becomes 3, and a
// null count becomes 0; a null or absent coverUrl is nullopt; one wrong field rejects the whole
// list instead of skipping that album.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumList,
    ::testing::Values(
        ListCase{"NoMember", "{}", {}, false},
        ListCase{"NullMember", R"({"albums":null})", {}, false},
        ListCase{"InOrderWithDefaults",
                 R"({"albums":[{"id":"9","name":"Νησιά","photoCount":3.9,"coverUrl":"/media/abc"},
                               {"id":"2","name":"Βουνά","photoCount":null},
                               {"id":"5","name":"Πόλεις","photoCount":4,"coverUrl":null}]})",
                 {Album{"9", "Νησιά", 3, "/media/abc"}, Album{"2", "Βουνά", 0, std::nullopt},
                  Album{"5", "Πόλεις", 4, std::nullopt}},
                 false},
        ListCase{"NumericId", R"({"albums":[{"id":9,"name":"a"}]})", {}, true},
        ListCase{"MissingName", R"({"albums":[{"id":"9"}]})", {}, true},
        ListCase{"CountAsText", R"({"albums":[{"id":"9","name":"a","photoCount":"3"}]})", {}, true},
        ListCase{"CoverAsNumber", R"({"albums":[{"id":"9","name":"a","coverUrl":1}]})", {}, true},
        ListCase{"OneBadAlbumSpoilsTheList",
                 R"({"albums":[{"id":"1","name":"a"},{"id":"2","name":false}]})",
                 {},
                 true},
        ListCase{"AlbumNotObject", R"({"albums":["1"]})", {}, true},
        ListCase{"MemberNotArray", R"({"albums":{"id":"1","name":"a"}})", {}, true},
        ListCase{"BodyNotObject", R"([{"id":"1","name":"a"}])", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlbumsServiceTest, PhotosCarryTheirTypeTripAndOwnPhotoKeys) {
    // The snake_case keys taken_at, group_label and trip_id become takenAt, groupLabel and tripId,
    // and the integer lng 23 is read as the double 23.0.
    server.onJson("GET", "/api/album-photos.php", 200, R"({"photos":[
        {"id":"31","url":"/media/t1","kind":"photo","mime":"image/jpeg","lat":37.5,"lng":23,
         "caption":"Λιμάνι","taken_at":"2024-07-31","group_label":"Μέρα 1",
         "photoType":"trip","trip_id":"4"},
        {"id":"12","url":"/media/u1","kind":"video","photoType":"user"}]})");
    const QList<AlbumPhoto> got = runTask(albums.photos("7"));
    ASSERT_EQ(got.size(), 2);

    EXPECT_EQ(got[0].photoType, "trip");
    EXPECT_EQ(got[0].tripId, "4");
    // Fields left out of the designated initializers keep their defaults, so comparing whole
    // photos also checks that absent keys leave those fields unset.
    const TripPhoto trip{.id = "31",
                         .url = "/media/t1",
                         .kind = "photo",
                         .mime = "image/jpeg",
                         .lat = 37.5,
                         .lng = 23.0,
                         .caption = "Λιμάνι",
                         .takenAt = "2024-07-31",
                         .groupLabel = "Μέρα 1"};
    EXPECT_EQ(got[0].photo, trip);

    EXPECT_EQ(got[1].photoType, "user");
    EXPECT_EQ(got[1].tripId, std::nullopt);
    EXPECT_EQ(got[1].photo, (TripPhoto{.id = "12", .url = "/media/u1", .kind = "video"}));
}

TEST_F(AlbumsServiceTest, PhotosRejectWrongTypesAndAcceptAnEmptyAnswer) {
    // A null photos member is read as an empty list, not as an error.
    server.onJson("GET", "/api/album-photos.php", 200, R"({"photos":null})");
    EXPECT_TRUE(runTask(albums.photos("7")).isEmpty());

    // photoType is required, trip_id and id must be strings, coordinates must be numbers, and one
    // bad photo rejects the whole answer.
    for (const char* bad : {
             R"({"photos":[{"id":"1","url":"/m"}]})",                                 // no type
             R"({"photos":[{"id":"1","photoType":"trip","trip_id":4}]})",             // trip id
             R"({"photos":[{"id":1,"photoType":"user"}]})",                           // photo id
             R"({"photos":[{"id":"1","photoType":"user","lat":"37.5"}]})",            // photo key
             R"({"photos":[{"id":"1","photoType":"user"},{"id":"2","photoType":7}]})" // one bad
         }) {
        server.onJson("GET", "/api/album-photos.php", 200, bad);
        EXPECT_THROW(runTask(albums.photos("7")), JsonTypeError) << bad;
    }
}

TEST_F(AlbumsServiceTest, CreateReturnsTheAlbumMemberAndNeedsIt) {
    // Create is scripted with a 201 answer and returns the album from the "album" member.
    server.onJson("POST", "/api/albums.php", 201,
                  R"({"album":{"id":"17","name":"Νησιά","photoCount":0,"coverUrl":null}})");
    EXPECT_EQ(runTask(albums.create("Νησιά")), (Album{"17", "Νησιά", 0, std::nullopt}));

    // An answer with no album, a null album or an album with a numeric id throws, so create never
    // returns an album made up of defaults.
    for (const char* bad : {R"({})", R"({"album":null})", R"({"album":{"id":17,"name":"a"}})"}) {
        server.onJson("POST", "/api/albums.php", 201, bad);
        EXPECT_THROW(runTask(albums.create("Νησιά")), JsonTypeError) << bad;
    }
}

} // namespace
