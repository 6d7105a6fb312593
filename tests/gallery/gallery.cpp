/*
 * Drives the app's real UI against a scripted local server so screens can be captured as PNG
 * files. The constructor installs default answers for login, logout, the current user and trips.
 * It then builds the app state over a client whose cookies live in the app data folder, publishes
 * it to QML, and loads the root window at a fixed size. Shots use signIn and signOut to change
 * what the server reports, push screens through the window's pushScreen function, and call settle
 * to let the event loop run. shoot grabs the window into the output folder.
 */
#include "gallery.h"

#include "core/api/api_client.h"
#include "core/platform/connectivity_monitor.h"
#include "core/platform/image_network.h"
#include "core/platform/persistent_cookie_jar.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QThread>

std::vector<GalleryShot>& galleryShots()
{
    // A function-local static is created on first use, so it exists whatever order other files'
    // static initializers run in.
    static std::vector<GalleryShot> shots;
    return shots;
}

namespace {
// The engine keeps only a pointer to this factory, so it lives at namespace scope and outlives
// every engine.
ImageNetworkFactory imageNetwork;
}

Gallery::Gallery(QString outputDir) : outputDir_(std::move(outputDir))
{
    QDir().mkpath(outputDir_);
    server_ = std::make_unique<ScriptedServer>();
    // The defaults describe a signed-out user with no trips, and any shot may override them.
    server_->onJson("POST", "/api/auth/login.php", 200, "{}");
    server_->onJson("POST", "/api/auth/logout.php", 200, "{}");
    server_->onJson("GET", "/api/auth/me.php", 200, R"({"user":null})");
    server_->onJson("GET", "/api/trips.php", 200, R"({"trips":[]})");
    monitor_ = std::make_unique<ConnectivityMonitor>();
    QDir().mkpath(documentsDir());
    client_ = std::make_unique<ApiClient>(server_->baseUrl(),
                                          new PersistentCookieJar(documentsDir() + "/.cookies"));
    // The state is built only after the server, monitor and client it uses exist.
    state_ = AppState::build(*client_, documentsDir(), *monitor_);
    AppState::setQmlInstance(state_.get());

    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/"));
    engine_->setNetworkAccessManagerFactory(&imageNetwork);
    engine_->load(QUrl(QStringLiteral("qrc:/Voyalto/ui/VoyaltoApp.qml")));
    if (engine_->rootObjects().isEmpty())
        qFatal("the app's root window did not load");
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    // Every shot is taken at 412 by 860.
    window_->resize(412, 860);
}

Gallery::~Gallery()
{
    // The engine, and with it every QML object, is destroyed before the QML instance is cleared.
    engine_.reset();
    AppState::setQmlInstance(nullptr);
}

QString Gallery::documentsDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void Gallery::signIn()
{
    // The current-user answer changes before logging in, then trips are loaded, so screens see a
    // signed-in account.
    server_->onJson("GET", "/api/auth/me.php", 200,
                    R"({"user":{"id":"u1","email":"maria@example.gr","friend_code":"ORV-7KQ2M9XA","display_name":"Μαρία"}})");
    runTask(state_->login(QStringLiteral("maria@example.gr"), QStringLiteral("12345678")));
    runTask(state_->loadTrips());
}

void Gallery::signOut()
{
    runTask(state_->logout());
    server_->onJson("GET", "/api/auth/me.php", 200, R"({"user":null})");
}

QQuickItem* Gallery::push(const QString& qmlPath, const QVariantMap& properties)
{
    QVariant item;
    // Calls the window's QML pushScreen with a URL under qrc:/Voyalto/. The returned item is null
    // when the value is not a QQuickItem.
    QMetaObject::invokeMethod(window_, "pushScreen", Q_RETURN_ARG(QVariant, item),
                              Q_ARG(QVariant, QUrl(QStringLiteral("qrc:/Voyalto/") + qmlPath)),
                              Q_ARG(QVariant, properties));
    settle(100);
    return item.value<QQuickItem*>();
}

void Gallery::popAll()
{
    QMetaObject::invokeMethod(window_, "popToRoot");
    settle(100);
}

void Gallery::settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Runs the event loop in slices of up to 20 ms with short sleeps, so replies, timers and
    // animations advance for the whole span.
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void Gallery::shoot(const QString& suffix)
{
    settle();
    // A suffix is joined with a dash: for example, shot "login-error" with suffix "dark" becomes
    // login-error-dark.png.
    const QString name = currentShot + (suffix.isEmpty() ? QString() : QLatin1Char('-') + suffix);
    const QString path = outputDir_ + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!window_->grabWindow().save(path))
        qFatal("cannot write %s", qPrintable(path));
    // Prints each written path on standard output.
    std::printf("%s\n", qPrintable(path));
}
