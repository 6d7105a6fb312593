// Killing the program while it writes the upload queue and the trip cache leaves files that
// read: every write replaces a file whole or not at all.
//
// The test binary doubles as the writer: started with VOYALTO_CRASH_WRITER=<folder>, it writes
// into that folder in a loop before any test runs, until it is killed.

#include "core/storage/account_files.h"
#include "core/storage/pending_uploads_cache.h"
#include "core/storage/trip_cache.h"
#include "storage_helpers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const char* const writerVariable = "VOYALTO_CRASH_WRITER";
const char* const switcherVariable = "VOYALTO_CRASH_SWITCHER";

[[noreturn]] void writeForever(const QString& docs) {
    const PendingUploadsCache queue(docs);
    const TripCache cache(docs);
    const QString source = docs + QStringLiteral("/source.jpg");
    for (quint64 round = 0;; ++round) {
        // Trip files of changing sizes, large enough for a write to take a while.
        const QString notes =
            QString(int(20'000 + (round * 7919) % 200'000), QChar(char16_t(u'α' + round % 20)));
        cache.save(sampleTrip(QStringLiteral("t%1").arg(round % 3), notes, round % 2 == 0));

        const PendingUpload item =
            queue.enqueue(QStringLiteral("round %1").arg(round), source,
                          QStringLiteral("2024-07-31"), QStringLiteral("t1"));
        queue.markBlocked(item.localId, QStringLiteral("reason %1 ").repeated(int(round % 50)));
        const QList<PendingUpload> items = queue.all();
        if (items.size() > 40)
            queue.remove(items.first().localId);
    }
}

// Two accounts take turns on the device, each keeping one trip of its own.
[[noreturn]] void switchForever(const QString& docs) {
    const AccountFiles accounts(docs);
    const TripCache cache(docs);
    for (quint64 round = 0;; ++round) {
        const QString who = round % 2 ? QStringLiteral("B") : QStringLiteral("A");
        accounts.switchTo(QStringLiteral("user-") + who);
        cache.save(sampleTrip(who + QStringLiteral("-trip-%1").arg(round % 4)));
    }
}

// Runs before main() in a writer process only; a normal test run passes straight through.
const bool writerStarted = [] {
    if (const char* folder = std::getenv(writerVariable))
        writeForever(QString::fromLocal8Bit(folder));
    if (const char* folder = std::getenv(switcherVariable))
        switchForever(QString::fromLocal8Bit(folder));
    return false;
}();

// Starts this binary as a writer into `docs`, lets it run for a random moment, kills it.
bool runAndKill(const char* variable, const QString& docs) {
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), docs);
    writer.setProcessEnvironment(env);
    writer.setProgram(QCoreApplication::applicationFilePath());
    writer.setArguments({QStringLiteral("--gtest_filter=-*")});
    writer.start();
    if (!writer.waitForStarted(5000))
        return false;
    QThread::msleep(20 + QRandomGenerator::global()->bounded(130));
    writer.kill(); // SIGKILL: no chance to finish a write
    return writer.waitForFinished(5000) && writer.exitStatus() == QProcess::CrashExit;
}

TEST(CrashSafety, KilledWriterAlwaysLeavesReadableFiles) {
    ASSERT_FALSE(writerStarted);
    QTemporaryDir dir;
    const QString docs = dir.path();
    putFile(docs + QStringLiteral("/source.jpg"), QByteArray(2048, 'j'));

    constexpr int kills = 30;
    for (int i = 0; i < kills; ++i) {
        ASSERT_TRUE(runAndKill(writerVariable, docs)) << "the writer ended on its own";
        SCOPED_TRACE(i);
        ASSERT_NO_THROW(PendingUploadsCache(docs).all())
            << fileBytes(docs + "/pending-uploads/queue.json").left(200).toStdString();
        ASSERT_NO_THROW(TripCache(docs).all());
    }

    // The writer got far enough to leave both kinds of files behind.
    EXPECT_FALSE(PendingUploadsCache(docs).all().isEmpty());
    EXPECT_EQ(TripCache(docs).all().size(), 3);
    EXPECT_TRUE(entriesStartingWith(docs + QStringLiteral("/pending-uploads"),
                                    QStringLiteral("queue.json.unreadable"))
                    .isEmpty());
}

// However a switch is cut short, each account afterwards sees its own trips only.
TEST(CrashSafety, KilledAccountSwitchNeverMixesAccounts) {
    ASSERT_FALSE(writerStarted);
    QTemporaryDir dir;
    const QString docs = dir.path();
    const AccountFiles accounts(docs);
    const TripCache cache(docs);
    const auto tripOwners = [&cache] {
        QSet<QChar> owners;
        for (const Trip& trip : cache.all())
            owners.insert(trip.id.at(0));
        return owners;
    };

    constexpr int kills = 20;
    for (int i = 0; i < kills; ++i) {
        ASSERT_TRUE(runAndKill(switcherVariable, docs)) << "the switcher ended on its own";
        SCOPED_TRACE(i);
        accounts.switchTo(QStringLiteral("user-A"));
        const auto ofA = tripOwners();
        accounts.switchTo(QStringLiteral("user-B"));
        const auto ofB = tripOwners();
        ASSERT_FALSE(ofA.contains(QLatin1Char('B'))) << "A sees B's trips";
        ASSERT_FALSE(ofB.contains(QLatin1Char('A'))) << "B sees A's trips";
    }
    accounts.switchTo(QStringLiteral("user-A"));
    EXPECT_EQ(tripOwners(), QSet<QChar>{QLatin1Char('A')});
}

} // namespace
