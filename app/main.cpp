// Start sequence: toolkit, platform facilities, the app state over one client, the session
// check, and only then the first window.

#include "core/api/api_client.h"
#include "core/app_state/app_state.h"
#include "core/platform/image_network.h"
#include "core/platform/platform_facilities.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QHostAddress>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTimer>
#include <QUrl>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(VoyaltoPlugin)

namespace {

// The session cookie must never travel in the clear: plain HTTP only to this machine.
bool acceptableBaseUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

QCoro::Task<void> start(QQmlApplicationEngine& engine)
{
    AppState* state = nullptr;
    try {
        state = co_await AppState::create();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "voyalto: cannot start: %s\n", e.what());
        QCoreApplication::exit(1);
        co_return;
    }
    co_await state->restoreSession();
    AppState::setQmlInstance(state);
    engine.load(QUrl(QStringLiteral("qrc:/Voyalto/ui/VoyaltoApp.qml")));
    if (engine.rootObjects().isEmpty())
        QCoreApplication::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Voyalto"));
    QCoreApplication::setApplicationName(QStringLiteral("voyalto"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Voyalto"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Voyalto, the travel planner and diary"));
    options.addHelpOption();
    const QCommandLineOption baseUrlOption(QStringLiteral("api-base-url"),
                                           QStringLiteral("The server's API base URL."),
                                           QStringLiteral("url"), ApiClient::defaultBaseUrl());
    options.addOption(baseUrlOption);
    options.process(app);

    const QString baseUrl = options.value(baseUrlOption);
    if (!acceptableBaseUrl(QUrl(baseUrl))) {
        std::fprintf(stderr,
                     "voyalto: refusing API base URL %s: it must be https, or http to this "
                     "machine (127.0.0.1, ::1, localhost)\n",
                     qPrintable(baseUrl));
        return 2;
    }
    ApiClient::setDefaultBaseUrl(baseUrl);

    registerPlatformFacilities();

    ImageNetworkFactory imageNetwork; // outlives the engine that uses it
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/")); // where the app's own QML module lives
    engine.setNetworkAccessManagerFactory(&imageNetwork);
    // Started from the event loop, so that a failing start can end it.
    QTimer::singleShot(0, &app, [&engine] { start(engine); });
    return app.exec();
}
