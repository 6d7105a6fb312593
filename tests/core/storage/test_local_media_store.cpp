// Media kept on the device only: a copy per file and a manifest per trip.

#include "core/storage/local_media_store.h"
#include "storage_helpers.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The store is rooted at root/docs, while picked sources live in root/picked, outside docs, so
// tests can check that a source stays in place after being copied.
class LocalMedia : public ::testing::Test {
protected:
    QString docs() const { return root.path() + QStringLiteral("/docs"); }
    QString folder(const QString& trip) const {
        return docs() + QStringLiteral("/local-media/") + trip;
    }
    QString manifest(const QString& trip) const {
        return folder(trip) + QStringLiteral("/manifest.json");
    }
    // This writes the bytes at root/picked/<relative>, where relative may include folders, and
    // returns that path for add() to copy.
    QString source(const QString& relative, const QByteArray& bytes = "media") const {
        const QString path = root.path() + QStringLiteral("/picked/") + relative;
        putFile(path, bytes);
        return path;
    }

    QTemporaryDir root;
    LocalMediaStore store{docs()};
};

// Name becomes the test-name suffix, file is the picked path, isVideo is passed to add(), and
// extension is what the copy's name must end with.
struct ExtensionCase {
    const char* name;
    const char* file;
    bool isVideo;
    const char* extension;
};

class CopyExtension : public LocalMedia, public ::testing::WithParamInterface<ExtensionCase> {};

// The copy is named <id>.<extension>. A file-name extension is kept with its case (PNG), and only
// the last dot counts, so clip.final.mov gives mov. With no extension, photos get jpg and videos
// get mp4, and a dot in a folder such as album.2024 does not count.
TEST_P(CopyExtension, FollowsTheFileNameOrTheKind) {
    const QString file = source(QString::fromUtf8(GetParam().file), "abc");
    const TripPhoto record = store.add(QStringLiteral("t1"), file, {}, GetParam().isVideo, {});
    EXPECT_EQ(record.localPath, folder(QStringLiteral("t1")) + QLatin1Char('/') + record.id +
                                    QLatin1Char('.') + QString::fromUtf8(GetParam().extension));
    EXPECT_EQ(fileBytes(*record.localPath), "abc");
    // The source still exists, so add() copies and does not move.
    EXPECT_TRUE(QFile::exists(file));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyExtension,
    ::testing::Values(ExtensionCase{"PhotoNoDot", "IMG_0001", false, "jpg"},
                      ExtensionCase{"VideoNoDot", "VID_0001", true, "mp4"},
                      ExtensionCase{"PhotoExtensionKept", "shot.PNG", false, "PNG"},
                      ExtensionCase{"VideoExtensionKept", "clip.final.mov", true, "mov"},
                      ExtensionCase{"DotInFolderOnly", "album.2024/IMG_0002", false, "jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalMedia, AddRecordsTheCopyInTheManifest) {
    const TripPhoto photo =
        store.add(QStringLiteral("t1"), source(QStringLiteral("a.jpg")),
                  QStringLiteral("Ηλιοβασίλεμα"), false, QStringLiteral("2024-07-31"));
    const TripPhoto video =
        store.add(QStringLiteral("t1"), source(QStringLiteral("b.mp4")), {}, true, {});
    // The id must be a lowercase version-4 UUID: groups of 8-4-4-4-12 hex digits, a 4 as the
    // version digit, and 8, 9, a or b as the variant digit.
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(photo.id)
            .hasMatch());
    EXPECT_NE(photo.id, video.id);
    EXPECT_EQ(photo.url, QString());
    EXPECT_EQ(photo.kind, QStringLiteral("photo"));
    EXPECT_EQ(video.kind, QStringLiteral("video"));
    EXPECT_EQ(photo.caption, QStringLiteral("Ηλιοβασίλεμα"));
    EXPECT_EQ(photo.takenAt, QStringLiteral("2024-07-31"));
    // Fields that add() does not take stay unset.
    EXPECT_FALSE(photo.mime || photo.lat || photo.lng || photo.groupLabel);

    // The manifest holds the records in the order they were added, in json::dump form. list()
    // returns the same records, and a trip with nothing added lists as empty.
    EXPECT_EQ(fileBytes(manifest(QStringLiteral("t1"))),
              json::dump(Json::array({photo.toJson(), video.toJson()})));
    EXPECT_EQ(store.list(QStringLiteral("t1")), (QList<TripPhoto>{photo, video}));
    EXPECT_TRUE(store.list(QStringLiteral("t2")).isEmpty());
}

// Deleting b's copy outside the store makes list() drop b, keep the order a, c, and rewrite the
// manifest to match.
TEST_F(LocalMedia, CopyDeletedByHandIsDroppedAndTheManifestRewritten) {
    const TripPhoto a =
        store.add(QStringLiteral("t1"), source(QStringLiteral("a.jpg")), {}, false, {});
    const TripPhoto b =
        store.add(QStringLiteral("t1"), source(QStringLiteral("b.jpg")), {}, false, {});
    const TripPhoto c =
        store.add(QStringLiteral("t1"), source(QStringLiteral("c.jpg")), {}, false, {});
    QFile::remove(*b.localPath);
    EXPECT_EQ(store.list(QStringLiteral("t1")), (QList<TripPhoto>{a, c}));
    EXPECT_EQ(fileBytes(manifest(QStringLiteral("t1"))),
              json::dump(Json::array({a.toJson(), c.toJson()})));
}

class UnreadableManifest : public LocalMedia, public ::testing::WithParamInterface<QByteArray> {};

// List() answers empty but leaves the unreadable manifest untouched. The next add() moves it aside
// to a manifest.json.* file with the same bytes and starts a new manifest holding only the new
// record.
TEST_P(UnreadableManifest, ReadsEmptyAndIsSetAsideBeforeTheNextAdd) {
    putFile(manifest(QStringLiteral("t1")), GetParam());
    EXPECT_TRUE(store.list(QStringLiteral("t1")).isEmpty());
    EXPECT_EQ(fileBytes(manifest(QStringLiteral("t1"))), GetParam());

    const TripPhoto added =
        store.add(QStringLiteral("t1"), source(QStringLiteral("n.jpg")), {}, false, {});
    EXPECT_EQ(store.list(QStringLiteral("t1")), QList<TripPhoto>{added});
    const QStringList aside =
        entriesStartingWith(folder(QStringLiteral("t1")), QStringLiteral("manifest.json."));
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(folder(QStringLiteral("t1")) + QLatin1Char('/') + aside[0]), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableManifest,
                         ::testing::Values(QByteArray(""), QByteArray("[{\"id\":\"a\",\"url\":"),
                                           QByteArray("not json"), QByteArray(R"({"id":"a"})"),
                                           QByteArray(R"([{"url":""}])")));

// The first add of t1 creates the store's folders, so any stray write would show up in the
// snapshot. For every unsafe trip id, add() must throw and list() must answer empty, with nothing
// created anywhere under the root.
TEST_F(LocalMedia, UnsafeTripIdsNeverFormAPath) {
    const QString file = source(QStringLiteral("a.jpg"));
    store.add(QStringLiteral("t1"), file, {}, false, {});
    const auto before = snapshot(root.path());
    for (const QString& id : unsafeIds()) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_ANY_THROW(store.add(id, file, {}, false, {}));
        EXPECT_TRUE(store.list(id).isEmpty());
    }
    EXPECT_EQ(snapshot(root.path()), before);
}

} // namespace
