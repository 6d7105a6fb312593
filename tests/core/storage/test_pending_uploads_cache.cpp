// The upload queue: a JSON array beside a copy of each photo, read strictly; an unreadable
// queue fails the operation and is set aside, never overwritten.

#include "core/storage/pending_uploads_cache.h"
#include "storage_helpers.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class QueueTest : public ::testing::Test {
protected:
    // The source photo must exist before any enqueue copies it.
    QueueTest() { putFile(source, "\xff\xd8 photo"); }

    QString docs() const { return root.path() + QStringLiteral("/docs"); }
    QString queueDir() const { return docs() + QStringLiteral("/pending-uploads"); }
    QString queueFile() const { return queueDir() + QStringLiteral("/queue.json"); }

    QTemporaryDir root;
    // The dot in picked.v2 makes sure the copy's extension comes from the file name and not from
    // the folder; root is declared above, so its path is valid here.
    QString source = root.path() + QStringLiteral("/picked.v2/IMG_0042.heic");
    PendingUploadsCache queue{docs()};
};

// With no queue file at all, both listings are empty and raise no error.
TEST_F(QueueTest, MissingQueueIsEmpty) {
    EXPECT_TRUE(queue.all().isEmpty());
    EXPECT_TRUE(queue.blocked().isEmpty());
}

TEST_F(QueueTest, EnqueueCopiesTheFileAndAppendsAWaitingItem) {
    const auto before = LocalDateTime::now();
    const PendingUpload item = queue.enqueue(QStringLiteral("Πορτάρα"), source,
                                             QStringLiteral("2024-07-31"), QStringLiteral("t1"));
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(item.localId)
            .hasMatch())
        << item.localId.toStdString();
    // The copy lands in the queue folder as <localId>.<source extension>, so IMG_0042.heic becomes
    // <uuid>.heic.
    EXPECT_EQ(item.localFilePath,
              queueDir() + QLatin1Char('/') + item.localId + QStringLiteral(".heic"));
    EXPECT_EQ(fileBytes(item.localFilePath), fileBytes(source));
    // The source is kept, so enqueue copies and does not move.
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(item.type, PendingUploadType::tripPhoto);
    EXPECT_EQ(item.tripId, QStringLiteral("t1"));
    EXPECT_EQ(item.caption, QStringLiteral("Πορτάρα"));
    EXPECT_FALSE(item.lat);
    EXPECT_FALSE(item.lng);
    EXPECT_EQ(item.takenAt, QStringLiteral("2024-07-31"));
    EXPECT_FALSE(item.blockedReason);
    EXPECT_GE(item.createdAt, before);
    EXPECT_EQ(queue.all(), QList<PendingUpload>{item});

    // The file holds exactly the documented members, in order, compact.
    const QByteArray expected =
        "[{\"localId\":\"" + item.localId.toUtf8() +
        "\",\"type\":\"tripPhoto\",\"tripId\":\"t1\","
        "\"localFilePath\":\"" +
        item.localFilePath.toUtf8() +
        "\",\"caption\":\"Πορτάρα\","
        "\"lat\":null,\"lng\":null,\"takenAt\":\"2024-07-31\",\"createdAt\":\"" +
        item.createdAt.toIsoString().toUtf8() + "\",\"blockedReason\":null}]";
    EXPECT_EQ(fileBytes(queueFile()), expected);
}

TEST_F(QueueTest, EnqueueKeepsAGivenLocalIdAndNamesTheCopyAfterIt) {
    const QString key = QStringLiteral("0b8f3a9e-1c2d-4e5f-8a7b-6c5d4e3f2a1b");
    // A localId supplied by the caller is used as it is, and the copy is named after it.
    const PendingUpload item = queue.enqueue({}, source, {}, QStringLiteral("t1"), key);
    EXPECT_EQ(item.localId, key);
    EXPECT_TRUE(QFile::exists(queueDir() + QLatin1Char('/') + key + QStringLiteral(".heic")));
}

TEST_F(QueueTest, BlockingUnblockingAndRemovingKeepTheOrder) {
    const PendingUpload a = queue.enqueue({}, source, {}, QStringLiteral("t1"));
    const PendingUpload b = queue.enqueue({}, source, {}, QStringLiteral("t2"));
    const PendingUpload c = queue.enqueue({}, source, {}, QStringLiteral("t3"));

    queue.markBlocked(b.localId, QStringLiteral("Δεν χωράει."));
    // Blocking an id that is not queued neither throws nor changes anything: blocked() still lists
    // only b.
    queue.markBlocked(QStringLiteral("not-queued"), QStringLiteral("x"));
    ASSERT_EQ(queue.blocked().size(), 1);
    EXPECT_EQ(queue.blocked()[0], b.withBlockedReason(QStringLiteral("Δεν χωράει.")));
    EXPECT_EQ(queue.all(),
              (QList<PendingUpload>{a, b.withBlockedReason(QStringLiteral("Δεν χωράει.")), c}));

    // UnblockAll clears every reason, so the items compare equal to the originals again, in their
    // original order.
    queue.unblockAll();
    EXPECT_TRUE(queue.blocked().isEmpty());
    EXPECT_EQ(queue.all(), (QList<PendingUpload>{a, b, c}));

    queue.remove(b.localId);
    // Remove deletes that item's copy only; a's copy stays.
    EXPECT_FALSE(QFile::exists(b.localFilePath));
    EXPECT_TRUE(QFile::exists(a.localFilePath));
    EXPECT_EQ(queue.all(), (QList<PendingUpload>{a, c}));

    QFile::remove(c.localFilePath); // copy already gone: the item still goes
    queue.remove(c.localId);
    EXPECT_EQ(queue.all(), QList<PendingUpload>{a});
}

// The reader accepts a userPhoto item with no tripId and with caption, takenAt and blockedReason
// absent, and it reads the integer 38 as 38.0.
TEST_F(QueueTest, ReadsUserPhotoItemsAndNumbersOfAnyKind) {
    putFile(
        queueFile(),
        R"([{"localId":"u1","type":"userPhoto","localFilePath":"/x/u1.jpg","lat":38,"lng":23.5,)"
        R"("createdAt":"2024-07-31T10:00:00"}])");
    const QList<PendingUpload> items = queue.all();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].type, PendingUploadType::userPhoto);
    EXPECT_FALSE(items[0].tripId);
    EXPECT_EQ(items[0].lat, 38.0);
    EXPECT_EQ(items[0].lng, 23.5);
    EXPECT_FALSE(items[0].blockedReason);
}

// Every unsafe id given as localId throws std::invalid_argument, and the snapshot shows that no
// copy was written for it.
TEST_F(QueueTest, UnsafeLocalIdsNeverFormAPath) {
    queue.enqueue({}, source, {}, QStringLiteral("t1"));
    const auto before = snapshot(root.path());
    for (const QString& id : unsafeIds()) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(queue.enqueue({}, source, {}, QStringLiteral("t1"), id),
                     std::invalid_argument);
    }
    EXPECT_EQ(snapshot(root.path()), before);
}

// A queue that cannot be read: the operation fails, the file is set aside with its bytes, and
// what comes next starts a new queue instead of overwriting it.
struct BadQueueCase {
    const char* name;
    const char* content;
};

class UnreadableQueue : public QueueTest, public ::testing::WithParamInterface<BadQueueCase> {
protected:
    // This lists the set-aside files in the queue folder, those whose names start with
    // queue.json.unreadable-.
    QStringList setAside() const {
        return entriesStartingWith(queueDir(), QStringLiteral("queue.json.unreadable-"));
    }
};

// Enqueue on the bad file throws and leaves no .heic copy, and the file is set aside with its
// bytes. The next enqueue starts a fresh queue holding only its item, and the set-aside file stays
// single and unchanged.
TEST_P(UnreadableQueue, FailsThenIsSetAsideNeverOverwritten) {
    const QByteArray bad(GetParam().content);
    putFile(queueFile(), bad);

    EXPECT_THROW(queue.enqueue({}, source, {}, QStringLiteral("t1")), JsonTypeError);
    // Nothing copied in for an item that was not queued.
    EXPECT_TRUE(
        entriesStartingWith(queueDir(), QString()).filter(QStringLiteral(".heic")).isEmpty());

    const QStringList aside = setAside();
    ASSERT_EQ(aside.size(), 1) << "not set aside";
    EXPECT_EQ(fileBytes(queueDir() + QLatin1Char('/') + aside[0]), bad);

    const PendingUpload item = queue.enqueue({}, source, {}, QStringLiteral("t1"));
    EXPECT_EQ(queue.all(), QList<PendingUpload>{item});
    EXPECT_EQ(setAside(), aside);
    EXPECT_EQ(fileBytes(queueDir() + QLatin1Char('/') + aside[0]), bad);
}

// The bad bytes are written again before each operation because an earlier one may have moved the
// file aside. Each of the four operations must throw JsonTypeError.
TEST_P(UnreadableQueue, EveryChangeFailsWithoutWriting) {
    const QByteArray bad(GetParam().content);
    for (int op = 0; op < 4; ++op) {
        SCOPED_TRACE(op);
        putFile(queueFile(), bad);
        switch (op) {
        case 0:
            EXPECT_THROW(queue.all(), JsonTypeError);
            break;
        case 1:
            EXPECT_THROW(queue.markBlocked(QStringLiteral("a"), QStringLiteral("r")),
                         JsonTypeError);
            break;
        case 2:
            EXPECT_THROW(queue.unblockAll(), JsonTypeError);
            break;
        case 3:
            EXPECT_THROW(queue.remove(QStringLiteral("a")), JsonTypeError);
            break;
        }
        // This passes whether the file was moved aside or left in place; it fails only when
        // queue.json holds bytes other than the bad ones.
        EXPECT_FALSE(QFile::exists(queueFile()) && fileBytes(queueFile()) != bad) << "overwritten";
        for (const QString& name : setAside())
            EXPECT_EQ(fileBytes(queueDir() + QLatin1Char('/') + name), bad);
    }
}

// Strict reading rejects each case instead of skipping or coercing it; for example, lat "38" as a
// string fails, while the number 38 is accepted above.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableQueue,
    ::testing::Values(
        BadQueueCase{"Empty", ""},
        BadQueueCase{"Truncated",
                     R"([{"localId":"a","type":"tripPhoto","localFilePath":"/q/a.jpg","crea)"},
        BadQueueCase{"NotJson", "queue?"}, BadQueueCase{"AnObject", R"({"localId":"a"})"},
        BadQueueCase{"ElementNotObject", R"([1])"},
        BadQueueCase{
            "UnknownType",
            R"([{"localId":"a","type":"video","localFilePath":"/q/a.jpg","createdAt":"2024-07-31T10:00:00"}])"},
        BadQueueCase{
            "BadDate",
            R"([{"localId":"a","type":"tripPhoto","localFilePath":"/q/a.jpg","createdAt":"yesterday"}])"},
        BadQueueCase{"MissingPath",
                     R"([{"localId":"a","type":"tripPhoto","createdAt":"2024-07-31T10:00:00"}])"},
        BadQueueCase{
            "LatAString",
            R"([{"localId":"a","type":"tripPhoto","localFilePath":"/q/a.jpg","lat":"38","createdAt":"2024-07-31T10:00:00"}])"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
