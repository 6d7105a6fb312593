// Platform pieces the stores rely on: atomic file replacement and connectivity reports.

#include "core/platform/atomic_file.h"
#include "core/platform/connectivity_monitor.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(AtomicFile, ReplacesWholeContentAndLeavesNoTemporaryFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("queue.json"));
    // A second write replaces the first entirely and applies the requested mode 0600. Afterwards
    // the folder holds only the target file, with hidden files counted too.
    writeFileAtomically(path, "[1,2,3]");
    writeFileAtomically(path, "[]", 0600);
    EXPECT_EQ(readWholeFile(path), QByteArray("[]"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("queue.json")});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the permission bits are compared, so the file-type bits of st_mode play no part.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trip.json"));
    writeFileAtomically(path, "old");
    // A folder where the new file should go: the rename cannot replace it.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QDir().mkpath(blocked + QStringLiteral("/inside"));
    // The target path is a non-empty folder, so the write must throw std::system_error. The other
    // file must keep its content, and no temporary file may be left behind.
    EXPECT_THROW(writeFileAtomically(blocked, "new"), std::system_error);
    EXPECT_EQ(readWholeFile(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("trip.json")});
    EXPECT_THROW(readWholeFile(dir.filePath(QStringLiteral("missing"))), std::system_error);
}

TEST(ConnectivityMonitor, PassesOnOnlyChangedReports)
{
    ConnectivityMonitor monitor;
    QSignalSpy reports(&monitor, &ConnectivityMonitor::connectivityChanged);
    monitor.report({QStringLiteral("wifi")});
    monitor.report({QStringLiteral("wifi")});
    monitor.report({QStringLiteral("none")});
    monitor.report({QStringLiteral("wifi"), QStringLiteral("mobile")});
    // Four reports with one repeat must give three signals, because the second wifi report matches
    // the first and is dropped.
    EXPECT_EQ(reports.count(), 3);
}

TEST(ConnectivityMonitor, AnyKindButNoneIsAConnection)
{
    // An empty list and a list holding only none mean no connection; any other kind, even an
    // unknown one, counts.
    EXPECT_FALSE(ConnectivityMonitor::anyConnection({}));
    EXPECT_FALSE(ConnectivityMonitor::anyConnection({QStringLiteral("none")}));
    EXPECT_TRUE(ConnectivityMonitor::anyConnection({QStringLiteral("none"), QStringLiteral("ethernet")}));
    EXPECT_TRUE(ConnectivityMonitor::anyConnection({QStringLiteral("other")}));
}

} // namespace
