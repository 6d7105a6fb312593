// Account-owned files: a switch parks the previous owner's files and brings back the signing-in
// account's own; nothing is ever deleted.

#include "core/storage/account_files.h"
#include "core/storage/pending_uploads_cache.h"
#include "core/storage/trip_cache.h"
#include "storage_helpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AccountFilesTest : public ::testing::Test {
protected:
    // Each test works in its own temporary documents folder, and the account switcher, trip cache
    // and upload queue are all rooted there.
    QString docs() const { return dir.path(); }

    // One file in each folder an account owns, marked with the account's name.
    void writeAccountData(const QString& who) {
        // The test then counts seven owned files, while source.jpg itself sits at the root,
        // outside the owned folders.
        cache.save(sampleTrip(who + QStringLiteral("-trip"), who, true));
        putFile(docs() + QStringLiteral("/source.jpg"), who.toUtf8());
        queue.enqueue({}, docs() + QStringLiteral("/source.jpg"), {},
                      who + QStringLiteral("-trip"));
        putFile(docs() + QStringLiteral("/photos/") + who + QStringLiteral("-trip/p.jpg"),
                who.toUtf8());
        putFile(docs() + QStringLiteral("/user-photos/manifest.json"), "[]");
        putFile(docs() + QStringLiteral("/user-photos/") + who + QStringLiteral(".jpg"),
                who.toUtf8());
        putFile(docs() + QStringLiteral("/local-media/") + who +
                    QStringLiteral("-trip/manifest.json"),
                "[]");
    }

    // The files of the owned folders as they are in place now.
    QMap<QString, QByteArray> liveFiles() const {
        // Only files under the owned folders count, so source.jpg and anything the switcher keeps
        // elsewhere are left out.
        QMap<QString, QByteArray> files;
        const auto all = snapshot(docs());
        for (auto it = all.begin(); it != all.end(); ++it) {
            for (const char* folder :
                 {"trips/", "photos/", "pending-uploads/", "user-photos/", "local-media/"})
                if (it.key().startsWith(QLatin1String(folder)))
                    files.insert(it.key(), it.value());
        }
        return files;
    }

    QTemporaryDir dir;
    AccountFiles accounts{docs()};
    TripCache cache{docs()};
    PendingUploadsCache queue{docs()};
};

TEST_F(AccountFilesTest, SwitchingAwayAndBackRestoresEachAccountsFiles) {
    EXPECT_FALSE(accounts.owner());
    accounts.switchTo(QStringLiteral("user-a"));
    EXPECT_EQ(accounts.owner(), QStringLiteral("user-a"));
    writeAccountData(QStringLiteral("A"));
    const auto filesOfA = liveFiles();
    ASSERT_EQ(filesOfA.size(), 7);

    // Switching to a new account must empty every owned folder, and both stores must then read as
    // empty.
    accounts.switchTo(QStringLiteral("user-b"));
    EXPECT_EQ(accounts.owner(), QStringLiteral("user-b"));
    EXPECT_TRUE(liveFiles().isEmpty());
    EXPECT_TRUE(cache.all().isEmpty());
    EXPECT_TRUE(queue.all().isEmpty());
    writeAccountData(QStringLiteral("B"));
    const auto filesOfB = liveFiles();

    accounts.switchTo(QStringLiteral("user-a"));
    // Back on A, the owned files must match byte for byte, and the queued upload must point at a
    // file that exists.
    EXPECT_EQ(liveFiles(), filesOfA);
    ASSERT_EQ(queue.all().size(), 1);
    EXPECT_EQ(queue.all()[0].tripId, QStringLiteral("A-trip"));
    EXPECT_TRUE(QFile::exists(queue.all()[0].localFilePath));

    accounts.switchTo(QStringLiteral("user-b"));
    EXPECT_EQ(liveFiles(), filesOfB);

    // Nothing was deleted on the way: both accounts' files exist somewhere on the device.
    QList<QByteArray> everything = snapshot(docs()).values();
    // Each content is removed once from the whole snapshot, so every file of both accounts must
    // still exist somewhere.
    for (const auto& files : {filesOfA, filesOfB})
        for (const QByteArray& content : files)
            EXPECT_TRUE(everything.removeOne(content));
}

TEST_F(AccountFilesTest, SameAccountAgainMovesNothing) {
    accounts.switchTo(QStringLiteral("user-a"));
    writeAccountData(QStringLiteral("A"));
    const auto before = snapshot(docs());
    // A switch to the current owner must leave every file, parked or live, untouched.
    accounts.switchTo(QStringLiteral("user-a"));
    EXPECT_EQ(snapshot(docs()), before);
}

TEST_F(AccountFilesTest, AccountIdsNeverReachOutsideTheDocumentsFolder) {
    QTemporaryDir outer;
    const QString inner = outer.path() + QStringLiteral("/docs");
    AccountFiles files(inner);
    putFile(inner + QStringLiteral("/trips/t.json"), "{}");
    // Ids with .. or a leading slash must create nothing outside docs. Switching back to the same
    // id must restore the trip file.
    files.switchTo(QStringLiteral("../../escape"));
    files.switchTo(QStringLiteral("/etc"));
    for (const QString& path : snapshot(outer.path()).keys())
        EXPECT_TRUE(path.startsWith(QStringLiteral("docs/"))) << path.toStdString();
    files.switchTo(QStringLiteral("../../escape"));
    EXPECT_EQ(fileBytes(inner + QStringLiteral("/trips/t.json")), "{}");
}

} // namespace
