#include "service_process.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <stdexcept>

namespace {
constexpr int startTimeoutMs = 15'000;
constexpr int stopTimeoutMs = 10'000;
} // namespace

ServiceProcess::ServiceProcess(const QString& program, const QString& dataDir, int port) {
    // Line reads below come from stderr, where the start line is written.
    process_.setReadChannel(QProcess::StandardError);
    process_.start(program,
                   {"--data-dir", dataDir, "--port", QString::number(port), "--bind", "127.0.0.1"});
    if (!process_.waitForStarted(startTimeoutMs))
        throw std::runtime_error("cannot start " + program.toStdString() + ": " +
                                 process_.errorString().toStdString());

    // Port 0 lets the kernel choose, so the only way to learn the port is the start line.
    static const QRegularExpression listening(
        QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)"));
    // One deadline covers the whole wait, so a server writing many lines before the start line
    // still cannot hold the constructor past 15 seconds.
    const QDeadlineTimer deadline(startTimeoutMs);
    while (port_ == 0) {
        if (!process_.canReadLine() && !process_.waitForReadyRead(int(deadline.remainingTime())))
            throw std::runtime_error("voyalto-server did not report its port; stderr:\n" +
                                     (log_ + process_.readAll()).toStdString());
        // Reading stops at the start line; later lines stay in the process buffer until log()
        // collects them.
        while (port_ == 0 && process_.canReadLine()) {
            const QByteArray line = process_.readLine();
            log_ += line;
            const auto match = listening.match(QString::fromUtf8(line));
            if (match.hasMatch())
                port_ = match.captured(1).toInt();
        }
    }
}

// Only a process still running is killed; after a successful stop() there is nothing to do.
ServiceProcess::~ServiceProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(stopTimeoutMs);
    }
}

QString ServiceProcess::apiBaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/api").arg(port_);
}

bool ServiceProcess::stop() {
    process_.terminate(); // SIGTERM
    // A process still alive after 10 seconds counts as an unclean stop.
    if (!process_.waitForFinished(stopTimeoutMs))
        return false;
    // A crash, or a normal exit with a nonzero code, both count as unclean.
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

QByteArray ServiceProcess::log() {
    // Appends whatever stderr holds now to the lines already read during start, so repeated calls
    // return a growing log.
    log_ += process_.readAllStandardError();
    return log_;
}
