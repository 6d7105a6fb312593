// The sync run against a scripted server: notes first, then the queue oldest first; which
// answers block an item for good and which leave it waiting.

#include "core/api/api_client.h"
#include "core/api/http_failure.h"
#include "core/api/photo_upload_service.h"
#include "core/api/trips_service.h"
#include "core/platform/persistent_cookie_jar.h"
#include "core/storage/pending_uploads_cache.h"
#include "core/storage/trip_cache.h"
#include "core/storage/trip_sync_service.h"
#include "run_task.h"
#include "scripted_server.h"
#include "storage_helpers.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives TripSyncService::syncAll against a ScriptedServer, or a raw TCP listener, and checks
// three things: the returned SyncSummary, the requests that reached the server, and what is left
// in the pending queue and the trip cache. Each test builds a SyncRig whose services share one
// ApiClient and one docs folder, so the queue and trip files a test writes are the ones the sync
// reads. The refusal cases are parameterised: some answers block an item with a reason, while
// server faults, timeouts, rate limits, dropped connections and malformed success answers leave it
// waiting. photoAnswer is the body the scripted server gives every accepted upload.
const char* const photoAnswer = R"({"photo":{"id":"srv-1","url":"/m/srv-1.jpg"}})";

// The services of one sync run over a client to `baseUrl`.
struct SyncRig {
    // Members are built in declaration order, so client exists before trips and uploads take it.
    // sync is declared last, so all four services it is given are constructed first. The cookie
    // jar's file lives inside docs.
    SyncRig(const QString& baseUrl, const QString& docs)
        : client(baseUrl, new PersistentCookieJar(docs + QStringLiteral("/.cookies"))),
          trips(client), uploads(client), cache(docs), queue(docs),
          sync(trips, cache, uploads, queue) {}

    ApiClient client;
    TripsService trips;
    PhotoUploadService uploads;
    TripCache cache;
    PendingUploadsCache queue;
    TripSyncService sync;
};

// Each test gets a fresh temporary directory holding a source photo and a docs folder. dir is
// declared before source and rig, so its path exists when they are initialised. server comes
// before rig, so baseUrl() can be read.
class TripSync : public ::testing::Test {
protected:
    // Writes the photo that tests enqueue. Each queued item gets its own localFilePath, since the
    // tests delete an item's copy while source stays.
    TripSync() { putFile(source, "\xff\xd8 photo bytes"); }

    QString docs() const { return dir.path() + QStringLiteral("/docs"); }

    QTemporaryDir dir;
    QString source = dir.path() + QStringLiteral("/IMG_1.jpg");
    ScriptedServer server;
    SyncRig rig{server.baseUrl(), docs()};
};

// Three items share one queue: one waiting for t1, one blocked by hand, and one whose copy is
// deleted before the run. Only the waiting item is sent. The item without a copy is dropped
// without a request, since afterwards the queue holds only the blocked item.
TEST_F(TripSync, SendsWaitingLeavesBlockedDropsMissingCopy) {
    server.onJson("POST", "/api/trip-photos.php", 201, photoAnswer);
    server.onJson("POST", "/api/user-photos.php", 201, photoAnswer);
    const PendingUpload waiting = rig.queue.enqueue(
        QStringLiteral("Λεζάντα"), source, QStringLiteral("2024-07-31"), QStringLiteral("t1"));
    const PendingUpload blocked = rig.queue.enqueue({}, source, {}, QStringLiteral("t1"));
    rig.queue.markBlocked(blocked.localId, QStringLiteral("Δεν χωράει."));
    const PendingUpload gone = rig.queue.enqueue({}, source, {}, QStringLiteral("t2"));
    QFile::remove(gone.localFilePath);

    // The item blocked before the run is not counted in blocked, and the dropped item is not
    // counted in photos.
    EXPECT_EQ(runTask(rig.sync.syncAll()), (SyncSummary{.blocked = 0, .notes = 0, .photos = 1}));

    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // A trip photo carries its trip id in the query, and the item's localId is sent as the
    // Idempotency-Key header.
    EXPECT_EQ(sent[0].target, "/api/trip-photos.php?tripId=t1");
    EXPECT_EQ(sent[0].header("Idempotency-Key"), waiting.localId.toStdString());
    // The multipart parts come in this order: caption, then takenAt, then the file last.
    ASSERT_EQ(sent[0].files.size(), 3u);
    EXPECT_EQ(sent[0].files[0].name, "caption");
    EXPECT_EQ(sent[0].files[1].name, "takenAt");
    EXPECT_EQ(sent[0].files[2].content, fileBytes(source).toStdString());

    // A successful send removes both the item and its local copy. The blocked item keeps its
    // reason and its copy untouched.
    EXPECT_EQ(rig.queue.all(),
              QList<PendingUpload>{blocked.withBlockedReason(QStringLiteral("Δεν χωράει."))});
    EXPECT_FALSE(QFile::exists(waiting.localFilePath));
    EXPECT_TRUE(QFile::exists(blocked.localFilePath));
}

// The queue file is written by hand to build two items: a userPhoto that still carries a tripId,
// and a tripPhoto whose tripId is null. Both go to user-photos, in createdAt order. An item's null
// caption, lat, lng and takenAt produce no parts.
TEST_F(TripSync, ItemsWithoutATripGoToTheLibraryWithTheirPosition) {
    server.onJson("POST", "/api/user-photos.php", 201, photoAnswer);
    const QString copy1 = docs() + QStringLiteral("/pending-uploads/u1.jpg");
    const QString copy2 = docs() + QStringLiteral("/pending-uploads/u2.png");
    putFile(copy1, "library photo");
    putFile(copy2, "trip photo without a trip");
    putFile(docs() + QStringLiteral("/pending-uploads/queue.json"),
            "[{\"localId\":\"u1\",\"type\":\"userPhoto\",\"tripId\":\"t1\",\"localFilePath\":\"" +
                copy1.toUtf8() +
                "\",\"caption\":null,\"lat\":38,\"lng\":-0.5,\"takenAt\":null,"
                "\"createdAt\":\"2024-07-31T10:00:00.000\",\"blockedReason\":null},"
                "{\"localId\":\"u2\",\"type\":\"tripPhoto\",\"tripId\":null,\"localFilePath\":\"" +
                copy2.toUtf8() +
                "\",\"caption\":null,\"lat\":null,\"lng\":null,\"takenAt\":null,"
                "\"createdAt\":\"2024-07-31T10:00:01.000\",\"blockedReason\":null}]");

    EXPECT_EQ(runTask(rig.sync.syncAll()).photos, 2);
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].target, "/api/user-photos.php");
    EXPECT_EQ(sent[0].header("Idempotency-Key"), "u1");
    ASSERT_EQ(sent[0].files.size(), 3u);
    EXPECT_EQ(sent[0].files[0].name, "lat");
    // The JSON lat 38 is sent as the text "38.0", and lng -0.5 is sent as "-0.5". The parts are
    // lat, lng and then the file, because caption and takenAt are null.
    EXPECT_EQ(sent[0].files[0].content, "38.0");
    EXPECT_EQ(sent[0].files[1].content, "-0.5");
    EXPECT_EQ(sent[1].target, "/api/user-photos.php");
    EXPECT_EQ(sent[1].header("Idempotency-Key"), "u2");
    ASSERT_EQ(sent[1].files.size(), 1u);
    EXPECT_EQ(sent[1].files[0].content, "trip photo without a trip");
    EXPECT_TRUE(rig.queue.all().isEmpty());
    EXPECT_FALSE(QFile::exists(copy1));
    EXPECT_FALSE(QFile::exists(copy2));
}

// One scripted answer to a trip-photo upload. name becomes the suffix of the instantiated test's
// name, and reason is the exact blockedReason expected.
struct RefusalCase {
    const char* name;
    int status;
    const char* contentType;
    const char* body;
    const char* reason; // nullptr: stays waiting
};

// Runs every TEST_P of the TripSync fixture once for each RefusalCase.
class Refusal : public TripSync, public ::testing::WithParamInterface<RefusalCase> {};

// Each case runs syncAll twice over one queued item. The first run checks the summary and the
// item's state; either way the local copy is kept. The second run counts requests, showing that a
// waiting item is retried and a blocked one is not.
TEST_P(Refusal, BlocksForGoodOrLeavesWaiting) {
    const RefusalCase c = GetParam();
    server.on("POST", "/api/trip-photos.php", [c](const httplib::Request&, httplib::Response& res) {
        res.status = c.status;
        res.set_content(c.body, c.contentType);
    });
    const PendingUpload item = rig.queue.enqueue({}, source, {}, QStringLiteral("t1"));

    const SyncSummary summary = runTask(rig.sync.syncAll());
    EXPECT_EQ(summary.photos, 0);
    EXPECT_EQ(summary.blocked, c.reason ? 1 : 0);
    const QList<PendingUpload> after = rig.queue.all();
    ASSERT_EQ(after.size(), 1);
    if (c.reason)
        EXPECT_EQ(after[0].blockedReason, QString::fromUtf8(c.reason));
    else
        EXPECT_EQ(after[0], item);
    EXPECT_TRUE(QFile::exists(item.localFilePath));

    // A blocked item is not tried again; a waiting one is.
    runTask(rig.sync.syncAll());
    EXPECT_EQ(server.requests().size(), c.reason ? 1u : 2u);
}

// In the four blocking cases, the server's error text becomes the reason only when the answer is
// application/json and error is a string. Otherwise the reason names the status. The 500, 503, 408
// and 429 answers leave the item waiting, as does a 201 whose body has no photo.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        RefusalCase{"TooLargeWithJsonError", 413, "application/json",
                    R"({"error":"Η φωτογραφία δεν χωράει στον χώρο σας."})",
                    "Η φωτογραφία δεν χωράει στον χώρο σας."},
        RefusalCase{"ForbiddenHtml", 403, "text/html", "<html><h1>403 Forbidden</h1></html>",
                    "Ο διακομιστής απέρριψε τη φωτογραφία (σφάλμα 403)."},
        RefusalCase{"NonStringError", 422, "application/json", R"({"error":["bad"]})",
                    "Ο διακομιστής απέρριψε τη φωτογραφία (σφάλμα 422)."},
        RefusalCase{"ErrorNotInJsonType", 400, "text/plain", R"({"error":"plain"})",
                    "Ο διακομιστής απέρριψε τη φωτογραφία (σφάλμα 400)."},
        RefusalCase{"ServerFault", 500, "application/json", R"({"error":"Σφάλμα βάσης."})",
                    nullptr},
        RefusalCase{"Unavailable", 503, "text/html", "<h1>down</h1>", nullptr},
        RefusalCase{"Timeout", 408, "application/json", R"({"error":"αργά"})", nullptr},
        RefusalCase{"RateLimited", 429, "application/json", R"({"error":"σιγά"})", nullptr},
        RefusalCase{"AnswerWithoutPhoto", 201, "application/json", R"({"ok":true})", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that reads the start of the request and then drops the connection.
class DroppingServer {
public:
    // Listens on a port that listen picks on loopback. Each accepted socket reads what has arrived
    // and then aborts, so the client gets a reset instead of an HTTP answer. The while loop drains
    // every pending connection, and deleteLater frees each socket after its slot returns.
    DroppingServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Counts accepted sockets, so the test can tell that the upload really reached the
                // listener before it was cut.
                ++connections_;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->abort();
                    socket->deleteLater();
                });
            }
        });
    }
    // Uses the same /api path shape as the base URLs the other rigs are given.
    QString baseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/api").arg(server_.serverPort());
    }
    int connections() const { return connections_; }

private:
    QTcpServer server_;
    int connections_ = 0;
};

// The item survives a connection reset mid-upload: the run reports all zeros, and both the queue
// entry and its copy stay as they were.
TEST_F(TripSync, DroppedConnectionLeavesTheItemWaiting) {
    DroppingServer dropping;
    SyncRig droppingRig(dropping.baseUrl(), docs());
    putFile(source, QByteArray(4 << 20, 'x')); // large enough to be cut off mid-upload
    // Enqueued only after the 4 MiB file (4 << 20 bytes) replaces source, so the queued item is
    // the large one.
    const PendingUpload item = droppingRig.queue.enqueue({}, source, {}, QStringLiteral("t1"));

    EXPECT_EQ(runTask(droppingRig.sync.syncAll()), SyncSummary{});
    EXPECT_GE(dropping.connections(), 1);
    EXPECT_EQ(droppingRig.queue.all(), QList<PendingUpload>{item});
    EXPECT_TRUE(QFile::exists(item.localFilePath));
}

// Notes are sent by PATCH to trips.php?id= for each trip saved as dirty, which is the true third
// argument of sampleTrip. t3 gets no request. t1's missing notes go out as an empty string. The
// 403 for t2 leaves that trip exactly as saved and still dirty, and it is counted neither in notes
// nor in blocked.
TEST_F(TripSync, NotesOfTwoTripsOneRefused) {
    server.on("PATCH", "/api/trips.php", [](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("id") == "t2") {
            res.status = 403;
            res.set_content(R"({"error":"Μόνο για μέλη."})", "application/json");
        } else {
            res.set_content("{}", "application/json");
        }
    });
    const Trip t1 = sampleTrip(QStringLiteral("t1"), std::nullopt, true);
    const Trip t2 = sampleTrip(QStringLiteral("t2"), QStringLiteral("Σημειώσεις"), true);
    rig.cache.save(t1);
    rig.cache.save(t2);
    rig.cache.save(sampleTrip(QStringLiteral("t3"), QStringLiteral("clean")));

    EXPECT_EQ(runTask(rig.sync.syncAll()), (SyncSummary{.blocked = 0, .notes = 1, .photos = 0}));
    // Only the dirty flag is cleared. The rest of the trip, localUpdatedAt included, compares
    // equal to what was saved.
    EXPECT_EQ(rig.cache.get(QStringLiteral("t1")),
              t1.copyWith({.dirty = false})); // localUpdatedAt kept
    EXPECT_EQ(rig.cache.get(QStringLiteral("t2")), t2);

    const auto sent = server.requestsTo("/api/trips.php");
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& r : sent) {
        if (r.target == "/api/trips.php?id=t1")
            EXPECT_EQ(r.body, R"({"notes":""})");
        else
            EXPECT_EQ(r.body, R"({"notes":"Σημειώσεις"})");
    }

    // Refused notes are never blocked: the next run sends them again.
    runTask(rig.sync.syncAll());
    // The count is three: two requests from the first run, then one from the second run, for t2
    // alone, because t1 is clean by then.
    EXPECT_EQ(server.requestsTo("/api/trips.php").size(), 3u);
}

// While the PATCH is in flight, the handler saves longer notes to the cache. After the run the
// cache holds those notes unchanged and still dirty, so the sync does not overwrite an edit made
// after it read the trip.
TEST_F(TripSync, NotesTypedWhileSendingStayDirty) {
    const Trip trip = sampleTrip(QStringLiteral("t1"), QStringLiteral("first"), true);
    rig.cache.save(trip);
    const Trip typedOn = trip.copyWith({.notes = QStringLiteral("first and more")});
    TripCache& cache = rig.cache;
    server.on("PATCH", "/api/trips.php",
              [&cache, typedOn](const httplib::Request&, httplib::Response& res) {
                  cache.save(typedOn); // the user keeps typing while the request is out
                  res.set_content("{}", "application/json");
              });
    runTask(rig.sync.syncAll());
    EXPECT_EQ(rig.cache.get(QStringLiteral("t1")), typedOn);
}

TEST_F(TripSync, WithoutNetworkReportsZerosAndChangesNothing) {
    // Port 1 on loopback has no listener, so every request fails without an answer.
    SyncRig offline(QStringLiteral("http://127.0.0.1:1/api"), docs());
    offline.cache.save(sampleTrip(QStringLiteral("t1"), QStringLiteral("n"), true));
    offline.queue.enqueue({}, source, {}, QStringLiteral("t1"));
    offline.queue.enqueue({}, source, {}, QStringLiteral("t2"));
    const auto before = snapshot(docs());

    EXPECT_EQ(runTask(offline.sync.syncAll()), SyncSummary{});
    // The docs snapshot compares equal, so neither the queued items nor the dirty trip were
    // touched.
    EXPECT_EQ(snapshot(docs()), before);
}

// A queue file cut off after its opening bracket makes syncAll throw JsonTypeError rather than
// skip the queue.
TEST_F(TripSync, UnreadableQueueOrTripStopsTheRun) {
    putFile(docs() + QStringLiteral("/pending-uploads/queue.json"), "[{");
    EXPECT_THROW(runTask(rig.sync.syncAll()), JsonTypeError);

    // The queue file is still the cut-off one when this empty-object trip file is added. Neither
    // run sends a request.
    putFile(docs() + QStringLiteral("/trips/t9.json"), "{}");
    EXPECT_THROW(runTask(rig.sync.syncAll()), JsonTypeError);
    EXPECT_TRUE(server.requests().empty());
}

// permanentRejectionReason turns a captured exception into a block reason, or into nothing. A
// plain exception, a JsonTypeError, an HttpFailure without a response, and status 399 give
// nothing. Statuses 400 and 499 give the generic text with the status filled in.
TEST(PermanentRejectionReason, OnlyHttpRefusalsWithAnAnswerAreFinal) {
    const auto reason = [](auto error) {
        return TripSyncService::permanentRejectionReason(std::make_exception_ptr(error));
    };
    const auto answer = [](int status) {
        HttpResponse response;
        response.status = status;
        return response;
    };
    const HttpResponse r399 = answer(399), r400 = answer(400), r499 = answer(499);
    EXPECT_FALSE(reason(std::runtime_error("disk")));
    EXPECT_FALSE(reason(JsonTypeError()));
    EXPECT_FALSE(reason(HttpFailure(std::nullopt, QStringLiteral("offline"))));
    EXPECT_FALSE(reason(HttpFailure(r399, {})));
    EXPECT_EQ(reason(HttpFailure(r400, {})),
              QStringLiteral("Ο διακομιστής απέρριψε τη φωτογραφία (σφάλμα 400)."));
    EXPECT_EQ(reason(HttpFailure(r499, {})),
              QStringLiteral("Ο διακομιστής απέρριψε τη φωτογραφία (σφάλμα 499)."));
}

} // namespace
