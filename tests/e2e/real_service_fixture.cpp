/*
 * Builds each test's server and client. The constructor starts the server binary on a fresh data
 * folder with a kernel-chosen port, keeps that port, and builds every service over one client
 * whose cookie file sits in the app folder. TearDown drops the client before stopping the server,
 * and stopService and startService let a test restart on the same data folder and port. The
 * remaining helpers act through the shared client: sign up, plan a trip by posting to the planner
 * endpoint, and upload a generated JPEG.
 */
#include "real_service_fixture.h"

#include "core/platform/persistent_cookie_jar.h"
#include "run_task.h"

#include <QImage>

// The initializer list relies on the header's declaration order. dataDir exists before the server
// starts on it, and port and clientCount are set before newClient reads them. The services are
// built last over `*client`.
RealServiceTest::RealServiceTest()
    : service(
          std::make_unique<ServiceProcess>(QStringLiteral(VOYALTO_SERVER_BINARY), dataDir.path())),
      port(service->port()), client(newClient()), auth(*client), storage(*client), albums(*client),
      trips(*client), photoUploads(*client) {}

// The client goes first. The service is stopped only if a test has not already stopped it, because
// stopService leaves service null.
void RealServiceTest::TearDown() {
    client.reset();
    if (service)
        stopService();
}

void RealServiceTest::stopService() {
    // On an unclean stop, the server's stderr log is printed with the failure. Resetting then
    // destroys the process object, which kills the child only if it is still running.
    const bool clean = service->stop();
    EXPECT_TRUE(clean) << "voyalto-server did not stop cleanly on SIGTERM; its log:\n"
                       << service->log().toStdString();
    service.reset();
}

void RealServiceTest::startService() {
    // Reuses the first start's port, so clients built with the old base URL reach the restarted
    // server.
    service = std::make_unique<ServiceProcess>(QStringLiteral(VOYALTO_SERVER_BINARY),
                                               dataDir.path(), port);
}

std::unique_ptr<ApiClient> RealServiceTest::newClient() {
    // The counter gives each client its own cookie file, cookies-1, cookies-2 and so on, so each
    // client holds a separate session.
    const QString cookies = appDir.path() + QStringLiteral("/cookies-%1").arg(++clientCount);
    return std::make_unique<ApiClient>(service->apiBaseUrl(), new PersistentCookieJar(cookies));
}

OrvUser RealServiceTest::signUp(const QString& email, const QString& password) {
    // Every account gets the same display name; only the e-mail and password vary.
    return runTask(auth.signup(QStringLiteral("Ελένη"), email, password));
}

QString RealServiceTest::planTrip(const QString& destinationSlug, int days) {
    Json answers{{"destinationSlug", destinationSlug.toStdString()},
                 {"travelers", 2},
                 {"transport", "car"},
                 {"days", days},
                 {"season", "summer"}};
    const HttpResponse response =
        runTask(client->post(QStringLiteral("/wizard.php"), std::move(answers)));
    const Json& body = json::object(response.body);
    // A missing or non-string tripId, as happens when nobody is signed in, becomes an exception
    // carrying the whole answer.
    if (!body.contains("tripId") || !body["tripId"].is_string())
        throw std::runtime_error("the planner kept no trip: " + body.dump());
    return QString::fromStdString(body["tripId"].get<std::string>());
}

QString RealServiceTest::writeJpeg(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // Numbered file names keep successive images from overwriting each other; an encoder failure
    // throws rather than handing back a missing file.
    const QString file = appDir.path() + QStringLiteral("/picked-%1.jpg").arg(++fileCount);
    if (!image.save(file, "JPEG"))
        throw std::runtime_error("cannot write a test JPEG");
    return file;
}

TripPhoto RealServiceTest::uploadLibraryPhoto(int width, int height) {
    const HttpResponse response = runTask(
        client->uploadPhoto(QStringLiteral("/user-photos.php"), {}, writeJpeg(width, height)));
    const Json& body = json::object(response.body);
    // An answer without "photo" passes a default Json to fromJson instead of indexing a missing
    // key.
    return TripPhoto::fromJson(body.contains("photo") ? body["photo"] : Json());
}
