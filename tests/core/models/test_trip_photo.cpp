/*
 * Checks TripPhoto's single JSON form. fromJson fills defaults for missing or null members, widens
 * integer coordinates to reals and skips unknown keys. toJson writes every key in a fixed order,
 * nulls included, so its output reads back equal. withGroupLabel returns a changed copy and leaves
 * the source as it was. A missing or non-text id, a non-object input and any wrong-typed member
 * must throw JsonTypeError.
 */
#include "core/models/trip_photo.h"
#include "model_printers.h"

#include <gtest/gtest.h>

namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

TEST(TripPhotoJson, MissingAndNullMembersTakeDefaults) {
    // Only id is required; url defaults to empty text and kind to photo.
    const TripPhoto expected{.id = "p1", .url = "", .kind = "photo"};
    EXPECT_EQ(TripPhoto::fromJson(parse(R"({"id":"p1"})")), expected);
    EXPECT_EQ(TripPhoto::fromJson(parse(
                  R"({"id":"p1","url":null,"kind":null,"mime":null,"local_path":null,"lat":null,)"
                  R"("lng":null,"caption":null,"taken_at":null,"group_label":null})")),
              expected);
}

TEST(TripPhotoJson, ReadsEveryMemberAndWidensIntegers) {
    // lat 38 arrives as an integer and must equal 38.0, while the unknown extra key is ignored.
    const TripPhoto photo = TripPhoto::fromJson(
        parse(R"({"id":"p2","url":"/media/p2.mp4","kind":"video","mime":"video/mp4",)"
              R"("local_path":"/data/p2.mp4","lat":38,"lng":20.75,"caption":"Πρωί",)"
              R"("taken_at":"2024-07-31","group_label":"Μέρα 1","extra":[1,2]})"));
    const TripPhoto expected{.id = "p2",
                             .url = "/media/p2.mp4",
                             .kind = "video",
                             .mime = "video/mp4",
                             .localPath = "/data/p2.mp4",
                             .lat = 38.0,
                             .lng = 20.75,
                             .caption = "Πρωί",
                             .takenAt = "2024-07-31",
                             .groupLabel = "Μέρα 1"};
    EXPECT_EQ(photo, expected);
}

TEST(TripPhotoJson, WritesAllKeysInOrderWithRealsAndNulls) {
    const TripPhoto photo{.id = "p3", .url = "/m/p3.jpg", .lat = 38.0, .caption = "Όρμος"};
    const Json json = photo.toJson();
    // Unset optionals are written as null and a whole-degree lat as 38.0, so the reader gets back
    // the same types.
    EXPECT_EQ(json.dump(), R"({"id":"p3","url":"/m/p3.jpg","kind":"photo","mime":null,)"
                           R"("local_path":null,"lat":38.0,"lng":null,"caption":"Όρμος",)"
                           R"("taken_at":null,"group_label":null})");
    EXPECT_EQ(TripPhoto::fromJson(json), photo);
}

TEST(TripPhotoJson, FullRecordReadsBackEqual) {
    // Empty url and caption must stay empty text rather than turn into defaults or nulls. The long
    // latitude must survive dump and parse.
    const TripPhoto photo{.id = "p4",
                          .url = "",
                          .kind = "video",
                          .mime = "video/quicktime",
                          .localPath = "/docs/local-media/t1/x.mov",
                          .lat = -33.868820000000003,
                          .lng = 151.20929,
                          .caption = "",
                          .takenAt = "2024-01-02",
                          .groupLabel = "Α"};
    EXPECT_EQ(TripPhoto::fromJson(Json::parse(photo.toJson().dump())), photo);
}

TEST(TripPhotoWithGroupLabel, ReplacesOrClearsOnlyTheLabel) {
    const TripPhoto photo{.id = "p5", .url = "/m/p5.jpg", .lat = 1.5, .groupLabel = "Παλιό"};

    const TripPhoto relabelled = photo.withGroupLabel(QString("Νέο"));
    TripPhoto expected = photo;
    expected.groupLabel = "Νέο";
    EXPECT_EQ(relabelled, expected);

    const TripPhoto cleared = photo.withGroupLabel(std::nullopt);
    expected.groupLabel.reset();
    EXPECT_EQ(cleared, expected);
    // The source photo keeps its old label after both copies are made.
    EXPECT_EQ(photo.groupLabel, QString("Παλιό"));
}

class TripPhotoRejects : public testing::TestWithParam<const char*> {};

TEST_P(TripPhotoRejects, WrongType) {
    EXPECT_THROW(TripPhoto::fromJson(parse(GetParam())), JsonTypeError);
}

// Non-objects, an empty object, a null or numeric id and any wrong-typed member all throw. A lat
// given as text is not converted.
INSTANTIATE_TEST_SUITE_P(Members, TripPhotoRejects,
                         testing::Values(R"([{"id":"p"}])", R"("p")", R"(null)", R"({})",
                                         R"({"id":null})", R"({"id":7})", R"({"id":"p","url":1})",
                                         R"({"id":"p","kind":false})", R"({"id":"p","mime":{}})",
                                         R"({"id":"p","local_path":[]})",
                                         R"({"id":"p","lat":"38.1"})", R"({"id":"p","lng":true})",
                                         R"({"id":"p","caption":2})",
                                         R"({"id":"p","taken_at":20240731})",
                                         R"({"id":"p","group_label":[]})"));

} // namespace
