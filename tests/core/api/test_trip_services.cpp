// Trip, photo and photo-library endpoints against a scripted server: the exact requests they
// make, how they read the answers, and which failures reach the caller as what.

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/photo_upload_service.h"
#include "core/api/trips_service.h"
#include "core/api/user_photos_service.h"
#include "core/platform/persistent_cookie_jar.h"
#include "run_task.h"
#include "scripted_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Upload answer used by the form and idempotency tests; its id "p1" is what the trip-photo upload
// test expects back as the returned photo's id.
const char* const photoAnswer = R"({"photo":{"id":"p1","url":"/media/p1.jpg","kind":"photo"}})";

// Each test gets a fresh temporary directory, scripted server and ApiClient, with the client's
// cookie jar file inside that directory. All three services share the one client, so every request
// any of them makes lands in the same server log that the tests read back.
class TripServices : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir and server must stay declared before client:
    // the client's arguments read dir.path() and server.baseUrl(). The services take the already
    // built client.
    TripServices()
        : client(server.baseUrl(),
                 new PersistentCookieJar(dir.path() + QStringLiteral("/.cookies"))),
          trips(client), uploads(client), library(client) {
        // The photo lives in the temporary directory, so the multipart tests expect its last path
        // component "IMG_0001.jpg" as the part's filename.
        photoFile = dir.path() + QStringLiteral("/IMG_0001.jpg");
        QFile f(photoFile);
        f.open(QIODevice::WriteOnly);
        // The explicit length keeps the embedded zero byte in the file instead of stopping at it.
        // expectForm compares the uploaded part against the same literal with the same length.
        f.write(QByteArray("\xff\xd8 jpeg bytes \x00\x01", 17));
    }

    // Every endpoint of these services answers 200 with a body each reader accepts.
    void answerEverything() {
        // One body carrying "photo", "trips" and "photos" at once, so whichever reader the called
        // operation uses finds its member and the call completes.
        const std::string any = R"({"photo":{"id":"p1","url":"/m/p1.jpg"},"trips":[],"photos":[]})";
        // Registers all 4 methods on all 3 paths (12 routes), so a request case needs no scripting
        // of its own and only the recorded request is checked.
        for (const char* method : {"GET", "POST", "PATCH", "DELETE"})
            for (const char* path :
                 {"/api/trips.php", "/api/trip-photos.php", "/api/user-photos.php"})
                server.onJson(method, path, 200, any);
    }

    QTemporaryDir dir;
    ScriptedServer server;
    ApiClient client;
    TripsService trips;
    PhotoUploadService uploads;
    UserPhotosService library;
    QString photoFile;
};

// ---------------------------------------------------------------------------------------------
// Where each operation goes and what it sends.

struct RequestCase {
    const char* name;
    // Each operation is wrapped as a Task<void>; calls whose result is a value go through
    // discardResult so that all cases share one signature.
    std::function<QCoro::Task<void>(TripServices&)> call;
    const char* method;
    const char* target;
    // An empty string is compared like any other body, so GET and DELETE cases assert that nothing
    // was sent.
    const char* body; // JSON body, or nullptr for a multipart form / no body check
};

// Re-exposes the fixture's protected members through public accessors, because the case lambdas in
// the table below are not members and cannot reach them otherwise.
class RequestForm : public TripServices, public ::testing::WithParamInterface<RequestCase> {
public:
    TripsService& tripsService() { return trips; }
    PhotoUploadService& uploadService() { return uploads; }
    UserPhotosService& libraryService() { return library; }
    QString file() const { return photoFile; }
};

// Exactly one request is allowed, so an operation that retried or fetched something afterwards
// would fail here. The targets show "trip-42" and "ph_9" unchanged in the query string.
TEST_P(RequestForm, GoesToItsPathWithIdsAsTheyAre) {
    answerEverything();
    runTask(GetParam().call(*this));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, GetParam().method);
    EXPECT_EQ(requests[0].target, GetParam().target);
    // nullptr skips the body comparison for the multipart uploads; their parts are checked by
    // PhotoForm instead.
    if (GetParam().body) {
        EXPECT_EQ(requests[0].body, GetParam().body);
    }
}

using S = TripServices;
// The downcast is valid only because every call is made by GoesToItsPathWithIdsAsTheyAre, which
// passes its own RequestForm object as the fixture.
RequestForm& as(S& s) {
    return static_cast<RequestForm&>(s);
}
// Ids containing a hyphen and an underscore; the expected targets require both to appear as they
// are.
const QString tripId = QStringLiteral("trip-42");
const QString photoId = QStringLiteral("ph_9");

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestForm,
    ::testing::Values(
        RequestCase{"TripsList", [](S& s) { return discardResult(as(s).tripsService().list()); },
                    "GET", "/api/trips.php", ""},
        RequestCase{"UpdateNotes",
                    [](S& s) {
                        // The notes hold a real quote and a real newline. The expected JSON
                        // escapes those two as \" and \n but leaves the Greek letters as they are.
                        // The next case shows that a null QString is sent as "" and not as JSON
                        // null.
                        return as(s).tripsService().updateNotes(QStringLiteral("Φέρε \"καπέλο\"\n"),
                                                                tripId);
                    },
                    "PATCH", "/api/trips.php?id=trip-42", R"({"notes":"Φέρε \"καπέλο\"\n"})"},
        RequestCase{"UpdateNotesEmpty",
                    [](S& s) { return as(s).tripsService().updateNotes(QString(), tripId); },
                    "PATCH", "/api/trips.php?id=trip-42", R"({"notes":""})"},
        RequestCase{"UploadTripPhoto",
                    [](S& s) {
                        // The arguments are caption, file, lat, lng, takenAt and tripId. Trip
                        // uploads carry the trip as tripId= in the query, whereas trip notes use
                        // id=.
                        return discardResult(as(s).uploadService().uploadTripPhoto(
                            {}, as(s).file(), {}, {}, {}, tripId));
                    },
                    "POST", "/api/trip-photos.php?tripId=trip-42", nullptr},
        RequestCase{"UploadUserPhoto",
                    [](S& s) {
                        // User-library uploads take no trip and go to the path without a query
                        // string.
                        return discardResult(
                            as(s).uploadService().uploadUserPhoto({}, as(s).file(), {}, {}, {}));
                    },
                    "POST", "/api/user-photos.php", nullptr},
        RequestCase{"UploadTripVideo",
                    [](S& s) {
                        // Videos go to the same trip-photos target as trip photos. Only the form
                        // differs, which is checked in
                        // VideoFormHasCaptionWhenGivenThenAlwaysTakenAtThenTheVideo.
                        return discardResult(as(s).uploadService().uploadTripVideo(
                            {}, as(s).file(), QStringLiteral("2024-07-31"), tripId));
                    },
                    "POST", "/api/trip-photos.php?tripId=trip-42", nullptr},
        RequestCase{
            "PatchTripPhoto",
            [](S& s) { return as(s).uploadService().patchTripPhoto(tripId, photoId, 90, {}); },
            "PATCH", "/api/trip-photos.php?tripId=trip-42&photoId=ph_9", R"({"rotate":90})"},
        RequestCase{"PatchUserPhoto",
                    [](S& s) { return as(s).uploadService().patchUserPhoto(photoId, {}, -90); },
                    "PATCH", "/api/user-photos.php?photoId=ph_9", R"({"rotate":-90})"},
        RequestCase{"DeleteTripPhoto",
                    [](S& s) { return as(s).uploadService().deleteTripPhoto(tripId, photoId); },
                    "DELETE", "/api/trip-photos.php?tripId=trip-42&photoId=ph_9", ""},
        RequestCase{"DeleteUserPhoto",
                    [](S& s) { return as(s).uploadService().deleteUserPhoto(photoId); }, "DELETE",
                    "/api/user-photos.php?photoId=ph_9", ""},
        RequestCase{"LibraryList",
                    [](S& s) { return discardResult(as(s).libraryService().list()); }, "GET",
                    "/api/user-photos.php", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Multipart forms: text fields in a fixed order, each only when given, then the file.

struct Part {
    std::string name;
    std::string content;
};

struct FormCase {
    const char* name;
    // Each optional left empty means that field is not passed. textParts lists the text parts
    // expected, in the order they must arrive.
    std::optional<QString> caption;
    std::optional<double> lat;
    std::optional<double> lng;
    std::optional<QString> takenAt;
    std::vector<Part> textParts;
};

class PhotoForm : public TripServices, public ::testing::WithParamInterface<FormCase> {
protected:
    // Requires the text parts first, in the listed order, each with an empty filename. After them
    // must come exactly one file part under fileField, carrying the photo's filename and the bytes
    // written by the constructor.
    void expectForm(const std::string& fileField) {
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& parts = requests[0].files;
        const auto& expected = GetParam().textParts;
        // The + 1 accounts for the file part, which must be the last part.
        ASSERT_EQ(parts.size(), expected.size() + 1);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(parts[i].name, expected[i].name) << i;
            EXPECT_EQ(parts[i].content, expected[i].content) << expected[i].name;
            EXPECT_EQ(parts[i].filename, "") << expected[i].name;
        }
        EXPECT_EQ(parts.back().name, fileField);
        EXPECT_EQ(parts.back().filename, "IMG_0001.jpg");
        EXPECT_EQ(parts.back().content, std::string("\xff\xd8 jpeg bytes \x00\x01", 17));
    }
};

// A 201 answer is read as success, and the photo's id comes from the answer's "photo" object.
TEST_P(PhotoForm, TripPhotoSendsGivenFieldsInOrderThenTheFile) {
    server.onJson("POST", "/api/trip-photos.php", 201, photoAnswer);
    const FormCase& c = GetParam();
    const TripPhoto photo =
        runTask(uploads.uploadTripPhoto(c.caption, photoFile, c.lat, c.lng, c.takenAt, tripId));
    EXPECT_EQ(photo.id, QStringLiteral("p1"));
    expectForm("photo");
}

// The user-library upload must build exactly the same form. Its result is not inspected here.
TEST_P(PhotoForm, UserPhotoSendsTheSameForm) {
    server.onJson("POST", "/api/user-photos.php", 201, photoAnswer);
    const FormCase& c = GetParam();
    runTask(uploads.uploadUserPhoto(c.caption, photoFile, c.lat, c.lng, c.takenAt));
    expectForm("photo");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoForm,
    ::testing::Values(
        FormCase{"NothingGivenSendsTheFileOnly", {}, {}, {}, {}, {}},
        FormCase{"Everything",
                 QStringLiteral("Ακρόπολη"),
                 38.0,
                 23.7275,
                 QStringLiteral("2024-07-31"),
                 {{"caption", "Ακρόπολη"},
                  {"lat", "38.0"},
                  {"lng", "23.7275"},
                  {"takenAt", "2024-07-31"}}},
        FormCase{"WholeNegativeAndZero", {}, -9.0, 0.0, {}, {{"lat", "-9.0"}, {"lng", "0.0"}}},
        FormCase{"FullPrecisionKept",
                 {},
                 37.9715512345678,
                 -122.41941550000001,
                 {},
                 {{"lat", "37.9715512345678"}, {"lng", "-122.41941550000001"}}},
        FormCase{"OnlyLngAndDate",
                 {},
                 {},
                 0.1,
                 QStringLiteral("2024-01-02"),
                 {{"lng", "0.1"}, {"takenAt", "2024-01-02"}}},
        FormCase{"EmptyCaptionIsGiven", QStringLiteral(""), {}, {}, {}, {{"caption", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike photos, takenAt is a required argument here and is always sent. The caption is sent only
// when given, and the file goes under "video" instead of "photo". The two calls give 3 parts and
// then 2 parts.
TEST_F(TripServices, VideoFormHasCaptionWhenGivenThenAlwaysTakenAtThenTheVideo) {
    server.onJson("POST", "/api/trip-photos.php", 201, photoAnswer);
    runTask(uploads.uploadTripVideo(QStringLiteral("Βουτιά"), photoFile,
                                    QStringLiteral("2024-08-01"), tripId));
    runTask(uploads.uploadTripVideo({}, photoFile, QStringLiteral("2024-08-02"), tripId));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& withCaption = requests[0].files;
    ASSERT_EQ(withCaption.size(), 3u);
    EXPECT_EQ(withCaption[0].name, "caption");
    EXPECT_EQ(withCaption[0].content, "Βουτιά");
    EXPECT_EQ(withCaption[1].name, "takenAt");
    EXPECT_EQ(withCaption[1].content, "2024-08-01");
    EXPECT_EQ(withCaption[2].name, "video");
    const auto& without = requests[1].files;
    ASSERT_EQ(without.size(), 2u);
    EXPECT_EQ(without[0].name, "takenAt");
    EXPECT_EQ(without[0].content, "2024-08-02");
    EXPECT_EQ(without[1].name, "video");
}

// The key is an extra trailing argument on both uploads. When it is given, it is sent verbatim as
// Idempotency-Key. When it is not given, the header is absent entirely (count 0) rather than sent
// empty.
TEST_F(TripServices, IdempotencyKeyTravelsAsAHeaderOnlyWhenGiven) {
    server.onJson("POST", "/api/trip-photos.php", 201, photoAnswer);
    server.onJson("POST", "/api/user-photos.php", 201, photoAnswer);
    const QString key = QStringLiteral("6f1c2a3e-8d4b-4e5f-9a7b-0c1d2e3f4a5b");
    runTask(uploads.uploadTripPhoto({}, photoFile, {}, {}, {}, tripId, key));
    runTask(uploads.uploadUserPhoto({}, photoFile, {}, {}, {}, key));
    runTask(uploads.uploadTripPhoto({}, photoFile, {}, {}, {}, tripId));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header("Idempotency-Key"), key.toStdString());
    EXPECT_EQ(requests[1].header("Idempotency-Key"), key.toStdString());
    EXPECT_EQ(requests[2].headers.count("Idempotency-Key"), 0u);
}

// ---------------------------------------------------------------------------------------------
// Patch bodies.

struct PatchCase {
    const char* name;
    std::optional<int> rotate;
    std::optional<CropRect> crop;
    // Three states: an empty outer optional leaves groupLabel out of the body, an outer holding
    // nullopt sends null to clear it, and an outer holding a string sends that string.
    std::optional<std::optional<QString>> groupLabel;
    const char* body;
};

class TripPhotoPatch : public TripServices, public ::testing::WithParamInterface<PatchCase> {};

// The body is compared as an exact string, so key order and number formatting both matter. The
// JSON Content-Type is required even when the body is "{}".
TEST_P(TripPhotoPatch, SendsOnlyWhatWasPassedInFixedOrder) {
    server.onJson("PATCH", "/api/trip-photos.php", 200, "{}");
    const PatchCase& c = GetParam();
    runTask(uploads.patchTripPhoto(tripId, photoId, c.rotate, c.crop, c.groupLabel));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, c.body);
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
}

// A named empty optional<QString> converts into an outer optional that holds an empty inner one.
// Writing {} in that slot would instead leave the outer optional empty and drop the field.
const std::optional<QString> noLabel = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, TripPhotoPatch,
    ::testing::Values(
        PatchCase{"LabelPassedAsNoneClearsIt", {}, {}, noLabel, R"({"groupLabel":null})"},
        PatchCase{"LabelNotPassedIsLeftOut", 90, {}, {}, R"({"rotate":90})"},
        PatchCase{"NothingPassed", {}, {}, {}, R"({})"},
        PatchCase{
            "AllThreeInOrder", -90, CropRect{0.1, 0.2, 0.5, 0.25},
            std::optional<QString>(QStringLiteral("Μέρα 1")),
            R"({"rotate":-90,"crop":{"x":0.1,"y":0.2,"width":0.5,"height":0.25},"groupLabel":"Μέρα 1"})"},
        PatchCase{"CropOfWholeNumbersStaysReal",
                  {},
                  CropRect{0, 0, 1, 1},
                  {},
                  R"({"crop":{"x":0.0,"y":0.0,"width":1.0,"height":1.0}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Even though patchUserPhoto takes the crop before the rotation, the body puts rotate first. When
// the rotation is absent, only crop is sent.
TEST_F(TripServices, UserPhotoPatchPutsRotateBeforeCrop) {
    server.onJson("PATCH", "/api/user-photos.php", 200, "{}");
    runTask(uploads.patchUserPhoto(photoId, CropRect{0.25, 0, 0.5, 1}, 90));
    runTask(uploads.patchUserPhoto(photoId, CropRect{0.25, 0, 0.5, 1}, {}));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body,
              R"({"rotate":90,"crop":{"x":0.25,"y":0.0,"width":0.5,"height":1.0}})");
    EXPECT_EQ(requests[1].body, R"({"crop":{"x":0.25,"y":0.0,"width":0.5,"height":1.0}})");
}

// ---------------------------------------------------------------------------------------------
// Reading the lists.

struct ListCase {
    const char* name;
    const char* body;
    std::vector<const char*> ids; // empty with `rejected` false: an empty list
    // When true, the test expects JsonTypeError and ignores ids.
    bool rejected;
};

class TripsList : public TripServices, public ::testing::WithParamInterface<ListCase> {};

// A null or missing "trips" member reads as an empty list. A member of the wrong type, a
// non-object element or an array at the root throws JsonTypeError. The order is kept as sent: z9,
// a1, m5 stays unsorted, and m5 is accepted without a title.
TEST_P(TripsList, ReadsTheTripsMemberInServerOrder) {
    server.onJson("GET", "/api/trips.php", 200, GetParam().body);
    if (GetParam().rejected) {
        EXPECT_THROW(runTask(trips.list()), JsonTypeError);
        return;
    }
    const QList<Trip> list = runTask(trips.list());
    ASSERT_EQ(size_t(list.size()), GetParam().ids.size());
    for (size_t i = 0; i < GetParam().ids.size(); ++i)
        EXPECT_EQ(list[qsizetype(i)].id, QString::fromUtf8(GetParam().ids[i]));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TripsList,
    ::testing::Values(
        ListCase{"Null", R"({"trips":null})", {}, false},
        ListCase{"Missing", R"({"ok":true})", {}, false},
        ListCase{"Empty", R"({"trips":[]})", {}, false},
        ListCase{
            "ServerOrderKept",
            R"({"trips":[{"id":"z9","title":"Νάξος"},{"id":"a1","title":"Κρήτη"},{"id":"m5"}]})",
            {"z9", "a1", "m5"},
            false},
        ListCase{"TripsAString", R"({"trips":"none"})", {}, true},
        ListCase{"TripsAnObject", R"({"trips":{"id":"a1"}})", {}, true},
        ListCase{"ElementNotAnObject", R"({"trips":[{"id":"a1"},7]})", {}, true},
        ListCase{"BodyAnArray", R"([{"id":"a1"}])", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

class LibraryList : public TripServices, public ::testing::WithParamInterface<ListCase> {};

// Same rules for the "photos" member of the library answer. An element without an id is rejected,
// while an element of kind "video" is accepted into the list.
TEST_P(LibraryList, ReadsThePhotosMemberInServerOrder) {
    server.onJson("GET", "/api/user-photos.php", 200, GetParam().body);
    if (GetParam().rejected) {
        EXPECT_THROW(runTask(library.list()), JsonTypeError);
        return;
    }
    const QList<TripPhoto> list = runTask(library.list());
    ASSERT_EQ(size_t(list.size()), GetParam().ids.size());
    for (size_t i = 0; i < GetParam().ids.size(); ++i)
        EXPECT_EQ(list[qsizetype(i)].id, QString::fromUtf8(GetParam().ids[i]));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryList,
    ::testing::Values(
        ListCase{"Null", R"({"photos":null})", {}, false}, ListCase{"Missing", R"({})", {}, false},
        ListCase{
            "ServerOrderKept",
            R"({"photos":[{"id":"b","url":"/m/b.jpg"},{"id":"a","url":"/m/a.jpg","kind":"video"}]})",
            {"b", "a"},
            false},
        ListCase{"PhotosAString", R"({"photos":"b"})", {}, true},
        ListCase{"ElementWithoutId", R"({"photos":[{"url":"/m/b.jpg"}]})", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Failures.

struct NotesFailureCase {
    const char* name;
    int status;
    const char* contentType;
    const char* body;
    const char* message;
};

class NotesFailure : public TripServices, public ::testing::WithParamInterface<NotesFailureCase> {};

TEST_P(NotesFailure, BecomesApiExceptionByTheErrorTextRule) {
    // The case is copied because the handler is stored by the server and called later. The copy
    // holds pointers into the static case table, which lives for the whole program.
    const NotesFailureCase c = GetParam();
    // Uses a raw handler so that both the status and a non-JSON content type can be set.
    server.on("PATCH", "/api/trips.php", [c](const httplib::Request&, httplib::Response& res) {
        res.status = c.status;
        res.set_content(c.body, c.contentType);
    });
    try {
        runTask(trips.updateNotes(QStringLiteral("σημειώσεις"), tripId));
        FAIL() << "expected ApiException";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.message, QString::fromUtf8(c.message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotesFailure,
    ::testing::Values(NotesFailureCase{"ServerText", 403, "application/json",
                                       R"({"error":"Δεν έχετε δικαίωμα αλλαγής."})",
                                       "Δεν έχετε δικαίωμα αλλαγής."},
                      NotesFailureCase{"HtmlBodyGivesClientText", 502, "text/html",
                                       "<h1>Bad gateway</h1>",
                                       "Ο διακομιστής απάντησε με σφάλμα (HTTP 502)."},
                      NotesFailureCase{"NonStringErrorGivesClientText", 400, "application/json",
                                       R"({"error":{"code":1}})",
                                       "Ο διακομιστής απάντησε με σφάλμα (HTTP 400)."}),
    [](const auto& info) { return std::string(info.param.name); });

// Loopback port 1 is used so that no connection can be made. The offline client gets its own
// cookie file. Only updateNotes turns the lost connection into an ApiException with the client's
// no-connection text; list and deleteTripPhoto let HttpFailure reach the caller.
TEST_F(TripServices, NotesWithoutNetworkGiveTheClientsTextAndOtherCallsKeepTheHttpFailure) {
    ApiClient offline(QStringLiteral("http://127.0.0.1:1/api"),
                      new PersistentCookieJar(dir.path() + QStringLiteral("/.offline")));
    TripsService offlineTrips(offline);
    PhotoUploadService offlineUploads(offline);
    try {
        runTask(offlineTrips.updateNotes(QString(), tripId));
        FAIL() << "expected ApiException";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.message, QStringLiteral("Δεν υπάρχει σύνδεση με τον διακομιστή."));
    }
    EXPECT_THROW(runTask(offlineTrips.list()), HttpFailure);
    EXPECT_THROW(runTask(offlineUploads.deleteTripPhoto(tripId, photoId)), HttpFailure);
}

// A 409 on a photo patch is not turned into an ApiException. The caller gets an HttpFailure that
// holds the response, with its status and its parsed body still readable.
TEST_F(TripServices, OtherRefusalsReachTheCallerUnchanged) {
    server.onJson("PATCH", "/api/trip-photos.php", 409, R"({"error":"Άλλαξε ήδη."})");
    try {
        runTask(uploads.patchTripPhoto(tripId, photoId, 90, {}));
        FAIL() << "expected HttpFailure";
    } catch (const HttpFailure& failure) {
        ASSERT_TRUE(failure.response);
        EXPECT_EQ(failure.response->status, 409);
        EXPECT_EQ(failure.response->body["error"], "Άλλαξε ήδη.");
    }
}

// Covers answers with no "photo" object: an empty object, null, a string, an id at the top level,
// and an array root. Every upload kind must throw JsonTypeError for each of them.
TEST_F(TripServices, UploadAnswerWithoutAPhotoObjectIsAReadingError) {
    for (const char* body : {R"({})", R"({"photo":null})", R"({"photo":"p1"})",
                             R"({"ok":true,"id":"p1"})", R"([{"id":"p1"}])"}) {
        // Both paths are scripted with the current body before the three uploads of this
        // iteration.
        server.onJson("POST", "/api/trip-photos.php", 201, body);
        server.onJson("POST", "/api/user-photos.php", 201, body);
        EXPECT_THROW(runTask(uploads.uploadTripPhoto({}, photoFile, {}, {}, {}, tripId)),
                     JsonTypeError)
            << body;
        EXPECT_THROW(runTask(uploads.uploadUserPhoto({}, photoFile, {}, {}, {})), JsonTypeError)
            << body;
        EXPECT_THROW(
            runTask(uploads.uploadTripVideo({}, photoFile, QStringLiteral("2024-01-01"), tripId)),
            JsonTypeError)
            << body;
    }
    // The handler leaves the status untouched and answers with HTML. The upload still ends in
    // JsonTypeError, not HttpFailure.
    server.on("POST", "/api/trip-photos.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>stored</html>", "text/html");
    });
    EXPECT_THROW(runTask(uploads.uploadTripPhoto({}, photoFile, {}, {}, {}, tripId)),
                 JsonTypeError);
}

} // namespace
