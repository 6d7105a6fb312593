/*
 * Turns Qt's network information into lists of connection kinds and passes changes to listeners
 * through one process-wide monitor. platform() connects the backend's change signals to report(),
 * which drops repeated readings before emitting connectivityChanged.
 */
#include "core/platform/connectivity_monitor.h"

#include <QCoreApplication>
#include <QNetworkInformation>

namespace {
QStringList kindsFrom(const QNetworkInformation& info)
{
    // Reachability is checked first, so a disconnected Wi-Fi medium still gives ["none"]. Every
    // list has exactly one entry.
    if (info.reachability() == QNetworkInformation::Reachability::Disconnected)
        return {QStringLiteral("none")};
    switch (info.transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Ethernet:
        return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {QStringLiteral("bluetooth")};
    default:
        return {QStringLiteral("other")};
    }
}
} // namespace

ConnectivityMonitor& ConnectivityMonitor::platform()
{
    // The lambda runs once, on the first call. The monitor is parented to the application object,
    // which deletes it.
    static ConnectivityMonitor* monitor = [] {
        auto* m = new ConnectivityMonitor(QCoreApplication::instance());
        // Without a backend (no network manager on this machine) nothing is ever reported:
        // the app then only syncs when the user asks for it.
        if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance()) {
            QNetworkInformation* info = QNetworkInformation::instance();
            // This function makes no initial report; the first reading arrives with the first
            // change signal.
            const auto update = [m, info] { m->report(kindsFrom(*info)); };
            QObject::connect(info, &QNetworkInformation::reachabilityChanged, m, update);
            QObject::connect(info, &QNetworkInformation::transportMediumChanged, m, update);
        }
        return m;
    }();
    return *monitor;
}

// An empty list gives false, and so does ["none"]; any other entry gives true.
bool ConnectivityMonitor::anyConnection(const QStringList& kinds)
{
    for (const QString& kind : kinds) {
        if (kind != QLatin1String("none"))
            return true;
    }
    return false;
}

void ConnectivityMonitor::report(const QStringList& kinds)
{
    // The flag lets the very first reading through even if it equals the empty default list. After
    // that, ["wifi"] followed by ["wifi"] emits only once.
    if (reported_ && kinds == last_)
        return;
    reported_ = true;
    last_ = kinds;
    Q_EMIT connectivityChanged(kinds);
}
