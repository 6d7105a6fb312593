#include "real_service_fixture.h"

#include "core/platform/persistent_cookie_jar.h"
#include "run_task.h"

#include <QImage>

RealServiceTest::RealServiceTest()
    : service(QStringLiteral(VOYALTO_SERVER_BINARY), dataDir.path()), client(newClient()),
      auth(*client), storage(*client), albums(*client) {}

void RealServiceTest::TearDown() {
    // The service finishes an idle keep-alive connection only when its keep-alive timeout ends,
    // so the client's connections are closed first to keep the stop quick.
    client.reset();
    const bool clean = service.stop();
    EXPECT_TRUE(clean) << "voyalto-server did not stop cleanly on SIGTERM; its log:\n"
                       << service.log().toStdString();
}

std::unique_ptr<ApiClient> RealServiceTest::newClient() {
    const QString cookies = appDir.path() + QStringLiteral("/cookies-%1").arg(++clientCount);
    return std::make_unique<ApiClient>(service.apiBaseUrl(), new PersistentCookieJar(cookies));
}

OrvUser RealServiceTest::signUp(const QString& email, const QString& password) {
    return runTask(auth.signup(QStringLiteral("Ελένη"), email, password));
}

TripPhoto RealServiceTest::uploadLibraryPhoto(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    const QString file = appDir.path() + QStringLiteral("/picked-%1x%2.jpg").arg(width).arg(height);
    if (!image.save(file, "JPEG"))
        throw std::runtime_error("cannot write a test JPEG");
    const HttpResponse response =
        runTask(client->uploadPhoto(QStringLiteral("/user-photos.php"), {}, file));
    const Json& body = json::object(response.body);
    return TripPhoto::fromJson(body.contains("photo") ? body["photo"] : Json());
}
