#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// The voyalto-server binary run as a child process on 127.0.0.1, on the given port or (0) one
// the system picks. The constructor returns once the service has said where it listens; it
// throws when the service does not start.
class ServiceProcess {
public:
    ServiceProcess(const QString& program, const QString& dataDir, int port = 0);
    ~ServiceProcess();

    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    int port() const { return port_; }
    QString apiBaseUrl() const;

    // Sends SIGTERM and waits; true when the service ended by itself with exit code 0.
    bool stop();

    // Everything the service wrote to stderr so far: its start line and one line per request.
    QByteArray log();

private:
    QProcess process_;
    QByteArray log_;
    int port_ = 0;
};
