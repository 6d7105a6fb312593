/*
 * Checks the photo and video endpoints through real HTTP: uploads, the served bytes, edits applied
 * to what is served, ranged video, content checks, pixel and storage limits, idempotency keys and
 * access by other users. MediaTest signs up one user and creates a trip for each test, then
 * uploads through that user's cookie. It fetches media with a separate client that has no cookie,
 * as an image view would. Some checks look past the API into the server's database and its media
 * directory, counting files to show that edits and refusals leave exactly the expected files
 * behind.
 */
#include "test_server.h"

#include <atomic>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <set>

namespace voyalto::test {
namespace {

// Counts regular files at any depth, skipping directories.
std::size_t filesUnder(const std::filesystem::path& dir) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        count += entry.is_regular_file();
    return count;
}

class MediaTest : public ::testing::Test {
protected:
    // Each test starts with one signed-up user who owns one trip; tripId is the id that createTrip
    // returned.
    explicit MediaTest(Config config = {}) : server(config) {
        user = alice.signup("alice@example.com");
        tripId = server.createTrip(user["id"]);
    }

    // All trip photo calls go through this query, with &photoId= appended to address a single
    // photo.
    std::string tripPath() const { return "/api/trip-photos.php?tripId=" + tripId; }

    // Expects 201 and returns the photo record from the reply.
    Json uploadPhoto(const std::string& bytes, const httplib::Headers& headers = {}) {
        auto reply = alice.upload(tripPath(), {photoPart(bytes)}, headers);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.json["photo"];
    }

    // What an image view fetches: no cookie, the app's version suffix.
    Reply fetch(const Json& photo, const std::string& suffix = "?v=1700000000000") {
        // A new client for every fetch, so no cookie is ever sent.
        Client anonymous(server.port());
        return anonymous.get("/api" + photo["url"].get<std::string>() + suffix);
    }

    // The bytes counted against the signed-in user's storage.
    std::int64_t used(Client& client) {
        return client.get("/api/storage.php").json["storage"]["usedBytes"].get<std::int64_t>();
    }

    TestServer server;
    Client alice{server.port()};
    Json user;
    std::string tripId;
};

TEST_F(MediaTest, UploadedPhotoIsRecordedServedAndCounted) {
    const auto jpeg = gradientJpeg(40, 30);
    auto reply =
        alice.upload(tripPath(), {textPart("caption", "Σούρουπο"), textPart("lat", "35.5"),
                                  textPart("lng", "24.0"), textPart("takenAt", "2026-07-02"),
                                  photoPart(jpeg, "sunset.txt")});
    ASSERT_EQ(reply.status, 201) << reply.body;
    const auto photo = reply.json["photo"];
    EXPECT_TRUE(photo["id"].is_string());
    EXPECT_TRUE(photo["url"].get<std::string>().starts_with("/media/"));
    EXPECT_EQ(photo["kind"], "photo");
    EXPECT_EQ(photo["mime"], "image/jpeg");
    EXPECT_EQ(photo["caption"], "Σούρουπο");
    EXPECT_EQ(photo["lat"], 35.5);
    EXPECT_EQ(photo["lng"], 24.0);
    EXPECT_EQ(photo["taken_at"], "2026-07-02");
    EXPECT_TRUE(photo["group_label"].is_null());

    auto served = fetch(photo);
    ASSERT_EQ(served.status, 200);
    EXPECT_EQ(served.header("Content-Type"), "image/jpeg");
    // Length and body match the upload exactly, so an unedited photo is served as it was stored.
    EXPECT_EQ(served.header("Content-Length"), std::to_string(jpeg.size()));
    EXPECT_EQ(served.body, jpeg);

    const auto trips = alice.get("/api/trips.php").json["trips"];
    // The trip listing carries the same record that the upload returned.
    EXPECT_EQ(trips[0]["photos"], Json::array({photo}));
    // Storage used equals the upload's size in bytes.
    EXPECT_EQ(used(alice), static_cast<std::int64_t>(jpeg.size()));
}

TEST_F(MediaTest, ExifOrientationIsAppliedAtUpload) {
    // Orientation 6: the camera was turned; the stored 40x30 pixels show upright as 30x40.
    const auto photo = uploadPhoto(gradientJpeg(40, 30, 6));
    const auto shown = decodeAt(fetch(photo).body, 0, 0);
    EXPECT_EQ(shown.width, 30);
    EXPECT_EQ(shown.height, 40);
}

// One parameter set: the edits applied in order, the expected size of the served image, and the
// expected red and green at its top-left.
struct EditCase {
    const char* label;
    std::vector<Json> patches;
    int width, height;
    // Colour at the served image's top-left pixel: where that pixel was in the original.
    double red, green;
};

// Lets gtest print a case by its label.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.label;
}

// Each parameter runs with a fresh MediaTest setup: a new server, user and trip.
class PhotoEditTest : public MediaTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PhotoEditTest, ServedImageFollowsTheEdits) {
    const auto photo = uploadPhoto(gradientJpeg(200, 100));
    const std::string path = tripPath() + "&photoId=" + photo["id"].get<std::string>();
    // Each patch is a separate request, so later edits apply to the result of earlier ones.
    for (const auto& patch : GetParam().patches)
        ASSERT_EQ(alice.patch(path, patch).status, 200) << patch;

    const auto served = fetch(photo, "?v=2");
    ASSERT_EQ(served.status, 200);
    EXPECT_EQ(served.header("Content-Type"), "image/jpeg");
    // Sampling at (0, 0) reads the top-left pixel. After a right turn of the 200x100 original,
    // that pixel is the original's bottom-left: red 0 and green 255.
    const auto shown = decodeAt(served.body, 0, 0);
    EXPECT_EQ(shown.width, GetParam().width);
    EXPECT_EQ(shown.height, GetParam().height);
    // A tolerance of 12 allows for JPEG loss in the gradient.
    EXPECT_NEAR(shown.red, GetParam().red, 12);
    EXPECT_NEAR(shown.green, GetParam().green, 12);
}

// Quarter turns: positive turns right and negative turns left.
const Json right{{"rotate", 90}};
const Json left{{"rotate", -90}};
// The crop rectangle is given as fractions of the displayed image, so (0.5, 0, 0.5, 1) is the
// right half. In CropTwice, the second crop starts halfway into that 100x100 half, so its top-left
// lands at the original's (150, 50): red about 192 and green about 128.
Json crop(double x, double y, double w, double h) {
    return Json{{"crop", Json{{"x", x}, {"y", y}, {"width", w}, {"height", h}}}};
}

// The original is 200x100; its top-left is black, red grows to the right, green downwards.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PhotoEditTest,
    ::testing::Values(
        EditCase{"RotateRight", {right}, 100, 200, 0, 255},
        EditCase{"RotateLeft", {left}, 100, 200, 255, 0},
        EditCase{"RightThenLeftIsTheOriginal", {right, left}, 200, 100, 0, 0},
        EditCase{"FourTurns", {right, right, right, right}, 200, 100, 0, 0},
        EditCase{"CropRightHalf", {crop(0.5, 0, 0.5, 1)}, 100, 100, 128, 0},
        // A crop of a crop is taken from what the first one showed.
        EditCase{"CropTwice", {crop(0.5, 0, 0.5, 1), crop(0.5, 0.5, 0.5, 0.5)}, 50, 50, 192, 128},
        // After a right turn the displayed left half is the original's bottom half.
        EditCase{"RotateThenCrop", {right, crop(0, 0, 0.5, 1)}, 50, 200, 0, 255},
        EditCase{"CropThenRotate", {crop(0.5, 0, 0.5, 1), right}, 100, 100, 128, 255}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MediaTest, EditsKeepTheOriginalUntouched) {
    const auto jpeg = gradientJpeg(60, 40);
    const auto photo = uploadPhoto(jpeg);
    const std::string path = tripPath() + "&photoId=" + photo["id"].get<std::string>();
    ASSERT_EQ(alice.patch(path, crop(0, 0, 0.5, 0.5)).status, 200);
    ASSERT_EQ(alice.patch(path, right).status, 200);
    // Reads the stored original's file name straight from the media table, which holds only this
    // test's one row.
    const auto original = server.db().transaction([&](Connection& conn) {
        auto row = conn.query("SELECT original_file FROM media");
        row.next();
        return row.text(0);
    });
    std::ifstream in(server.dataDir() / "data" / "media" / original, std::ios::binary);
    // The original file on disk still holds the uploaded bytes after a crop and a rotation.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), jpeg);
    // One rendered file beside the original: replaced renderings are removed.
    EXPECT_EQ(filesUnder(server.dataDir() / "data" / "media"), 2u);
}

TEST_F(MediaTest, InvalidEditsAreRefused) {
    const auto photo = uploadPhoto(gradientJpeg(20, 20));
    const std::string path = tripPath() + "&photoId=" + photo["id"].get<std::string>();
    // Refused edits: a rotation that is not a quarter turn, a rotation given as a string, a crop
    // past the right edge (0.6 + 0.5 > 1), a crop of zero width, a negative origin, and a crop
    // without all four values.
    for (const auto& patch :
         {Json{{"rotate", 45}}, Json{{"rotate", "90"}}, crop(0.6, 0, 0.5, 1), crop(0, 0, 0, 1),
          crop(-0.1, 0, 0.5, 0.5), Json{{"crop", Json{{"x", 0}}}}}) {
        auto reply = alice.patch(path, patch);
        EXPECT_EQ(reply.status, 400) << patch;
        EXPECT_TRUE(reply.json["error"].is_string());
    }
    // The served image keeps its original width, so no refused edit took effect.
    EXPECT_EQ(decodeAt(fetch(photo).body, 0, 0).width, 20);
}

TEST_F(MediaTest, GroupLabelIsSetAndCleared) {
    const auto photo = uploadPhoto(gradientJpeg(8, 8));
    const std::string path = tripPath() + "&photoId=" + photo["id"].get<std::string>();
    // Reads the label from the trip listing each time, not from the patch reply.
    auto label = [&] {
        return alice.get("/api/trips.php").json["trips"][0]["photos"][0]["group_label"];
    };
    ASSERT_EQ(alice.patch(path, Json{{"groupLabel", "Μέρα 1"}}).status, 200);
    EXPECT_EQ(label(), "Μέρα 1");
    ASSERT_EQ(alice.patch(path, Json{{"rotate", 90}}).status, 200);
    EXPECT_EQ(label(), "Μέρα 1") << "a rotation leaves the label alone";
    // A null groupLabel clears the label.
    ASSERT_EQ(alice.patch(path, Json{{"groupLabel", nullptr}}).status, 200);
    EXPECT_TRUE(label().is_null());
}

TEST_F(MediaTest, VideoIsServedWithRanges) {
    // The Range cases below rely on this video being 5000 bytes long.
    const auto video = fakeMp4(5000);
    auto reply = alice.upload(tripPath(), {textPart("takenAt", "2026-07-03"), videoPart(video)});
    ASSERT_EQ(reply.status, 201) << reply.body;
    const auto photo = reply.json["photo"];
    EXPECT_EQ(photo["kind"], "video");
    EXPECT_EQ(photo["mime"], "video/mp4");

    Client anonymous(server.port());
    const auto url = "/api" + photo["url"].get<std::string>();
    auto whole = anonymous.get(url);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, video);
    EXPECT_EQ(whole.header("Accept-Ranges"), "bytes");

    struct RangeCase {
        std::string range;
        int status;
        std::size_t offset, length;
    };
    // Ranges against 5000 bytes: a closed range, an open end, the last 7 bytes (offset 5000 − 7 =
    // 4993), and an end past the size, cut to byte 4999. A start at the size and a reversed range
    // are refused with 416.
    for (const auto& c :
         {RangeCase{"bytes=10-19", 206, 10, 10}, RangeCase{"bytes=4990-", 206, 4990, 10},
          RangeCase{"bytes=-7", 206, 4993, 7}, RangeCase{"bytes=4990-99999", 206, 4990, 10},
          RangeCase{"bytes=5000-", 416, 0, 0}, RangeCase{"bytes=20-10", 416, 0, 0}}) {
        auto part = anonymous.get(url, {{"Range", c.range}});
        EXPECT_EQ(part.status, c.status) << c.range;
        if (c.status == 206) {
            EXPECT_EQ(part.body, video.substr(c.offset, c.length)) << c.range;
            // Content-Range names the first and last byte inclusively: offset 10 with length 10
            // gives 10-19.
            EXPECT_EQ(part.header("Content-Range"), "bytes " + std::to_string(c.offset) + "-" +
                                                        std::to_string(c.offset + c.length - 1) +
                                                        "/5000");
            EXPECT_EQ(part.header("Content-Type"), "video/mp4");
        } else if (c.range == "bytes=5000-") {
            EXPECT_EQ(part.header("Content-Range"), "bytes */5000");
        }
    }

    // A video cannot be rotated.
    auto rotate = alice.patch(tripPath() + "&photoId=" + photo["id"].get<std::string>(), right);
    EXPECT_EQ(rotate.status, 400);
}

TEST_F(MediaTest, FilesAreJudgedByContentNotName) {
    const auto jpeg = gradientJpeg(30, 30);
    // Every case except the PNG must be refused with 400: text under an image name, half a JPEG,
    // an MP4 in the photo field, a JPEG in the video field, an SVG, and a form without a file.
    struct Case {
        const char* label;
        FormField part;
        int status;
    } cases[] = {
        {"text named .jpg", photoPart("just some text, not pixels", "x.jpg"), 400},
        {"truncated jpeg", photoPart(jpeg.substr(0, jpeg.size() / 2)), 400},
        {"video in the photo part", photoPart(fakeMp4(100), "clip.jpg"), 400},
        {"jpeg in the video part", FormField{"video", jpeg, "clip.mp4", "video/mp4"}, 400},
        {"svg", photoPart("<svg xmlns='http://www.w3.org/2000/svg'/>", "a.png"), 400},
        {"no file", textPart("caption", "nothing"), 400},
        {"png", FormField{"photo", gradientPng(10, 10), "a.jpg", "image/jpeg"}, 201},
    };
    for (const auto& c : cases) {
        auto reply = alice.upload(tripPath(), {c.part});
        EXPECT_EQ(reply.status, c.status) << c.label << ": " << reply.body;
        if (c.status != 201) {
            EXPECT_TRUE(reply.json["error"].is_string()) << c.label;
        }
    }
    // Only the PNG was stored, and its record says image/png although its part declared
    // image/jpeg.
    EXPECT_EQ(alice.get("/api/trips.php").json["trips"][0]["photos"].size(), 1u);
    EXPECT_EQ(alice.get("/api/trips.php").json["trips"][0]["photos"][0]["mime"], "image/png");
    EXPECT_EQ(filesUnder(server.dataDir() / "data" / "media"), 1u) << "refused files leave nothing";
}

TEST(MediaLimitsTest, TooManyPixelsAreRefusedBeforeDecoding) {
    // A limit of 10,000 pixels: 101 x 100 = 10,100 is over it and refused with 413, while 100 x
    // 100 = 10,000 exactly is accepted.
    TestServer server(configured([&](Config& c) { c.maxImagePixels = 10'000; }));
    Client client(server.port());
    const auto user = client.signup("bomb@example.com");
    auto reply = client.upload("/api/user-photos.php", {photoPart(gradientPng(101, 100))});
    EXPECT_EQ(reply.status, 413);
    EXPECT_TRUE(reply.json["error"].is_string());
    EXPECT_EQ(client.upload("/api/user-photos.php", {photoPart(gradientPng(100, 100))}).status,
              201);
}

TEST(QuotaTest, UploadThatDoesNotFitIsRefusedWithAGreekReason) {
    const auto jpeg = gradientJpeg(64, 64);
    // The quota holds one and a half copies: the first copy fits, and a second would bring usage
    // to two copies, so it is refused.
    TestServer server(configured(
        [&](Config& c) { c.quotaBytes = static_cast<std::int64_t>(jpeg.size() * 3 / 2); }));
    Client client(server.port());
    client.signup("full@example.com");
    EXPECT_EQ(client.upload("/api/user-photos.php", {photoPart(jpeg)}).status, 201);
    auto refused = client.upload("/api/user-photos.php", {photoPart(jpeg)});
    EXPECT_EQ(refused.status, 413);
    // The refusal's error text must contain this Greek word.
    EXPECT_NE(refused.json["error"].get<std::string>().find("αποθηκευτικός"), std::string::npos);
    auto storage = client.get("/api/storage.php").json["storage"];
    // The refused upload added nothing to the used bytes.
    EXPECT_EQ(storage["usedBytes"], jpeg.size());
    EXPECT_EQ(client.get("/api/user-photos.php").json["photos"].size(), 1u);

    // Deleting frees the space again.
    const auto id = client.get("/api/user-photos.php").json["photos"][0]["id"].get<std::string>();
    // Deleting brings usage back to zero and leaves room for the same file again.
    EXPECT_EQ(client.del("/api/user-photos.php?photoId=" + id).status, 200);
    EXPECT_EQ(client.get("/api/storage.php").json["storage"]["usedBytes"], 0);
    EXPECT_EQ(client.upload("/api/user-photos.php", {photoPart(jpeg)}).status, 201);
}

TEST(QuotaTest, ConcurrentUploadsNeverExceedTheQuota) {
    const auto jpeg = gradientJpeg(64, 64);
    // Room for exactly three copies, so exactly three of the eight simultaneous uploads may
    // succeed.
    const auto quota = static_cast<std::int64_t>(jpeg.size() * 3);
    TestServer server(configured([&](Config& c) { c.quotaBytes = quota; }));
    Client owner(server.port());
    owner.signup("race@example.com");
    std::vector<std::future<int>> uploads;
    for (int i = 0; i < 8; ++i)
        uploads.push_back(std::async(std::launch::async, [&] {
            Client client(server.port());
            client.cookie = owner.cookie;
            return client.upload("/api/user-photos.php", {photoPart(jpeg)}).status;
        }));
    int stored = 0;
    for (auto& f : uploads) {
        const int status = f.get();
        EXPECT_TRUE(status == 201 || status == 413) << status;
        stored += status == 201;
    }
    // Used bytes end exactly at the quota: three copies and no more.
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(owner.get("/api/storage.php").json["storage"]["usedBytes"], quota);
}

TEST_F(MediaTest, RepeatedIdempotencyKeyAnswersTheFirstRecord) {
    const auto jpeg = gradientJpeg(32, 32);
    // Both uploads of the same file carry the same key.
    const httplib::Headers key{{"Idempotency-Key", "3f1c-upload-1"}};
    auto first = alice.upload(tripPath(), {photoPart(jpeg)}, key);
    ASSERT_EQ(first.status, 201);
    auto again = alice.upload(tripPath(), {photoPart(jpeg)}, key);
    // The repeat answers 200 with the first reply's JSON and uses no more storage.
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.json, first.json);
    EXPECT_EQ(used(alice), static_cast<std::int64_t>(jpeg.size()));

    // Keys belong to their user: someone else's identical key is a new upload.
    Client bob(server.port());
    bob.signup("bob@example.com");
    // A second user sending the same key to the library endpoint gets a new photo with its own id.
    auto bobs = bob.upload("/api/user-photos.php", {photoPart(jpeg)}, key);
    EXPECT_EQ(bobs.status, 201);
    EXPECT_NE(bobs.json["photo"]["id"], first.json["photo"]["id"]);
}

TEST_F(MediaTest, ConcurrentRepeatsWaitForTheFirstUpload) {
    // Large enough that storing it takes a moment, so the repeats arrive while it is in flight.
    const auto jpeg = gradientJpeg(1500, 1500);
    const httplib::Headers key{{"Idempotency-Key", "same-photo"}};
    std::vector<std::future<Reply>> replies;
    // Four simultaneous uploads share one key: exactly one may create the record, and the others
    // answer 200 with that same record.
    for (int i = 0; i < 4; ++i)
        replies.push_back(std::async(std::launch::async, [&] {
            Client client(server.port());
            client.cookie = alice.cookie;
            return client.upload(tripPath(), {photoPart(jpeg)}, key);
        }));
    // Collects the returned photo records as a set; a single entry means all four replies agree.
    std::set<Json> records;
    int created = 0;
    for (auto& f : replies) {
        auto reply = f.get();
        EXPECT_TRUE(reply.status == 200 || reply.status == 201) << reply.status << reply.body;
        created += reply.status == 201;
        records.insert(reply.json["photo"]);
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(records.size(), 1u);
    // Only one photo lands in the trip.
    EXPECT_EQ(alice.get("/api/trips.php").json["trips"][0]["photos"].size(), 1u);
}

TEST_F(MediaTest, OtherUsersPhotosAnswerNotFoundAndStayUnchanged) {
    const auto tripPhoto = uploadPhoto(gradientJpeg(40, 20));
    auto libraryUpload = alice.upload("/api/user-photos.php", {photoPart(gradientJpeg(40, 20))});
    ASSERT_EQ(libraryUpload.status, 201);
    const auto libraryPhoto = libraryUpload.json["photo"];
    const auto tripPhotoId = tripPhoto["id"].get<std::string>();
    const auto libraryId = libraryPhoto["id"].get<std::string>();

    Client mallory(server.port());
    mallory.signup("mallory@example.com");
    const auto otherTrip = server.createTrip(mallory.get("/api/auth/me.php").json["user"]["id"]);
    // The requests run in this order as the vector is built. They upload to, list, rotate and
    // delete in the first user's trip, then address the same photo through the second user's own
    // trip. Then they rotate and delete the first user's library photo, and finally the uploader
    // deletes a trip photo through the library endpoint.
    const std::vector<Reply> attempts = {
        mallory.upload(tripPath(), {photoPart(gradientJpeg(8, 8))}),
        mallory.get(tripPath()),
        mallory.patch(tripPath() + "&photoId=" + tripPhotoId, right),
        mallory.del(tripPath() + "&photoId=" + tripPhotoId),
        // Her own trip id does not open someone else's photo.
        mallory.patch("/api/trip-photos.php?tripId=" + otherTrip + "&photoId=" + tripPhotoId,
                      right),
        mallory.del("/api/trip-photos.php?tripId=" + otherTrip + "&photoId=" + tripPhotoId),
        mallory.patch("/api/user-photos.php?photoId=" + libraryId, right),
        mallory.del("/api/user-photos.php?photoId=" + libraryId),
        // A trip photo is not reachable through the library endpoint, even by its uploader.
        alice.del("/api/user-photos.php?photoId=" + tripPhotoId),
    };
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        // Every attempt must answer 404 with an error message.
        EXPECT_EQ(attempts[i].status, 404) << "attempt " << i << ": " << attempts[i].body;
        EXPECT_TRUE(attempts[i].json["error"].is_string());
    }
    // Both photos are still served at their uploaded width, so no rotation took effect.
    EXPECT_EQ(decodeAt(fetch(tripPhoto).body, 0, 0).width, 40);
    EXPECT_EQ(decodeAt(fetch(libraryPhoto).body, 0, 0).width, 40);
    EXPECT_EQ(alice.get("/api/user-photos.php").json["photos"].size(), 1u);
    // The second user's library stays empty.
    EXPECT_EQ(mallory.get("/api/user-photos.php").json["photos"], Json::array());
}

TEST_F(MediaTest, LibraryListsNewestFirstAndDeletedMediaIsGone) {
    auto first = alice.upload("/api/user-photos.php", {photoPart(gradientJpeg(8, 8))});
    auto second = alice.upload("/api/user-photos.php", {photoPart(gradientJpeg(9, 9))});
    ASSERT_EQ(second.status, 201);
    // The library lists the later upload first.
    auto list = alice.get("/api/user-photos.php").json["photos"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], second.json["photo"]);
    EXPECT_EQ(list[1], first.json["photo"]);

    ASSERT_EQ(
        alice.del("/api/user-photos.php?photoId=" + first.json["photo"]["id"].get<std::string>())
            .status,
        200);
    // The deleted photo's URL answers 404, the list shrinks to one, and only one file remains on
    // disk.
    EXPECT_EQ(fetch(first.json["photo"]).status, 404);
    EXPECT_EQ(alice.get("/api/user-photos.php").json["photos"].size(), 1u);
    EXPECT_EQ(filesUnder(server.dataDir() / "data" / "media"), 1u);
}

} // namespace
} // namespace voyalto::test
