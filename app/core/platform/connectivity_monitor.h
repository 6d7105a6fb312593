#pragma once

#include <QObject>
#include <QStringList>

// Reports the kinds of connection available ("wifi", "ethernet", "mobile", "bluetooth",
// "other", or only "none") whenever they change. A report equal to the one before is not
// passed on.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The platform's monitor, made on first use; lives for the whole process.
    static ConnectivityMonitor& platform();

    static bool anyConnection(const QStringList& kinds);

    // Passes a new reading on to listeners unless it equals the previous one.
    void report(const QStringList& kinds);

Q_SIGNALS:
    void connectivityChanged(const QStringList& kinds);

private:
    QStringList last_;
    bool reported_ = false;
};
