/*
 * Checks the two JSON forms a Trip is read from and written to. The server form, read by
 * fromApiJson, uses snake_case keys and falls back to defaults for missing or null members. The
 * cache form, written by toCacheJson and read by fromCacheJson, must give back an equal trip.
 * Parameterised suites list accepted and rejected inputs case by case, and every rejected input
 * must throw JsonTypeError. smallTrip supplies a fixed trip that the cache tests serialise, edit
 * as JSON and compare against, and the copyWith tests check that only the named fields change.
 */
#include "core/models/trip.h"
#include "model_printers.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Turns a raw string literal into the Json value the readers take, so each case can state its
// input as plain text.
Json parse(const char* text) {
    return Json::parse(text);
}

// Dates are built from ISO text so that fractional seconds such as smallTrip's six digits are
// given exactly.
LocalDateTime dateTime(const char* text) {
    return LocalDateTime::fromIsoString(text);
}

// A small trip that exercises every kind of member of the cache form: set and unset optionals,
// a whole-degree coordinate, one day, one photo and a date-time with microseconds.
Trip smallTrip() {
    // Designated initialisers leave every other member at its default. The exact-text test below
    // expects those defaults as null, as empty text, or as kind "photo".
    return Trip{
        .id = "t1",
        .title = "Κέρκυρα",
        .travelers = 2,
        .transport = "car",
        .destinationName = "Corfu",
        .destinationNameEl = "Κέρκυρα",
        .startDate = "2024-08-01",
        .coordinates = Coordinates{39.62, 23.0},
        .days = {PlanDay{.day = 1, .title = "Άφιξη"}},
        .photos = {TripPhoto{.id = "p1", .url = "/m/p1.jpg"}},
        .role = "owner",
        .isOwner = true,
        .dirty = true,
        .localUpdatedAt = dateTime("2024-07-31T10:15:30.123456"),
    };
}

// ---- Server form ----------------------------------------------------------------------------

TEST(TripFromApiJson, ReadsEveryMember) {
    // The server form nests the days under plan, and the plan's other keys such as tips are
    // dropped. The integer lat 37 must come back equal to 37.0.
    const Trip trip = Trip::fromApiJson(parse(R"({
        "id": "t9", "title": "Ζάκυνθος", "travelers": 4, "transport": "ferry",
        "destination_name": "Zakynthos", "destination_name_el": "Ζάκυνθος",
        "start_date": "2024-06-01", "end_date": "2024-06-05", "notes": "Αντηλιακό",
        "coordinates": {"lat": 37, "lng": 20.9},
        "plan": {"days": [{"day": 1, "title": "Λιμάνι"}], "tips": ["ignored"]},
        "photos": [{"id": "p1", "url": "/m/p1.jpg"}, {"id": "p2", "kind": "video"}],
        "role": "editor", "is_owner": 1, "dirty": true, "localUpdatedAt": "2024-01-01T00:00:00"
    })"));
    // No dirty, localUpdatedAt or downloadedAt is set here, so the server's keys of those names
    // must leave them at their defaults. is_owner 1 must become true.
    const Trip expected{
        .id = "t9",
        .title = "Ζάκυνθος",
        .travelers = 4,
        .transport = "ferry",
        .destinationName = "Zakynthos",
        .destinationNameEl = "Ζάκυνθος",
        .startDate = "2024-06-01",
        .endDate = "2024-06-05",
        .notes = "Αντηλιακό",
        .coordinates = Coordinates{37.0, 20.9},
        .days = {PlanDay{.day = 1, .title = "Λιμάνι"}},
        .photos = {TripPhoto{.id = "p1", .url = "/m/p1.jpg"},
                   TripPhoto{.id = "p2", .kind = "video"}},
        .role = "editor",
        .isOwner = true,
    };
    // The local markers never come from the server, even when it sends keys that look alike.
    EXPECT_EQ(trip, expected);
}

// A missing key and a null value both give the same defaults: empty title, one traveler, role
// member, and no dates, coordinates, days or photos.
TEST(TripFromApiJson, MissingAndNullMembersTakeDefaults) {
    const Trip expected{.id = "t1", .title = "", .travelers = 1, .role = "member"};
    EXPECT_EQ(Trip::fromApiJson(parse(R"({"id":"t1"})")), expected);
    // Every optional key set to null must give exactly the trip that an absent key gives.
    EXPECT_EQ(Trip::fromApiJson(parse(
                  R"({"id":"t1","title":null,"travelers":null,"transport":null,)"
                  R"("destination_name":null,"destination_name_el":null,"start_date":null,)"
                  R"("end_date":null,"notes":null,"coordinates":null,"plan":null,"photos":null,)"
                  R"("role":null,"is_owner":null})")),
              expected);
}

// One plan input, the number of days fromApiJson must read from it, and a name that becomes the
// test's suffix.
struct PlanCase {
    const char* name;
    const char* json;
    qsizetype dayCount;
};

class TripApiPlan : public testing::TestWithParam<PlanCase> {};

// The plan may arrive as an object or as JSON text holding one, and its days come from the days
// array. Every case here has at most one day, with only day set to 1.
TEST_P(TripApiPlan, ReadsDaysFromEveryAcceptedPlanForm) {
    const Trip trip = Trip::fromApiJson(parse(GetParam().json));
    ASSERT_EQ(trip.days.size(), GetParam().dayCount);
    // Checked only when there is a day, so the zero-day cases test just the count.
    if (!trip.days.isEmpty()) {
        EXPECT_EQ(trip.days.front(), PlanDay{.day = 1});
    }
}

// JsonText holds the same object as Object, escaped inside a string, and both yield one day.
// TextWithoutDays parses but has no days key, so it yields zero, as do empty text, null and a
// missing plan.
INSTANTIATE_TEST_SUITE_P(
    Forms, TripApiPlan,
    testing::Values(PlanCase{"JsonText", R"({"id":"t","plan":"{\"days\":[{\"day\":1}]}"})", 1},
                    PlanCase{"Object", R"({"id":"t","plan":{"days":[{"day":1}]}})", 1},
                    PlanCase{"EmptyText", R"({"id":"t","plan":""})", 0},
                    PlanCase{"Missing", R"({"id":"t"})", 0},
                    PlanCase{"Null", R"({"id":"t","plan":null})", 0},
                    PlanCase{"TextWithoutDays", R"({"id":"t","plan":"{\"title\":\"x\"}"})", 0},
                    PlanCase{"NullDays", R"({"id":"t","plan":{"days":null}})", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct OwnerCase {
    const char* name;
    const char* json;
    bool isOwner;
};

class TripApiIsOwner : public testing::TestWithParam<OwnerCase> {};

// is_owner is true only for the number one and for true. Strings, other numbers, objects and a
// missing key all give false rather than throwing.
TEST_P(TripApiIsOwner, TrueOnlyForOneOrTrue) {
    EXPECT_EQ(Trip::fromApiJson(parse(GetParam().json)).isOwner, GetParam().isOwner);
}

// RealOne shows that 1.0 counts as one, while StringOne and StringTrue show that text is never
// converted.
INSTANTIATE_TEST_SUITE_P(
    Values, TripApiIsOwner,
    testing::Values(OwnerCase{"IntegerOne", R"({"id":"t","is_owner":1})", true},
                    OwnerCase{"RealOne", R"({"id":"t","is_owner":1.0})", true},
                    OwnerCase{"True", R"({"id":"t","is_owner":true})", true},
                    OwnerCase{"StringOne", R"({"id":"t","is_owner":"1"})", false},
                    OwnerCase{"StringTrue", R"({"id":"t","is_owner":"true"})", false},
                    OwnerCase{"Zero", R"({"id":"t","is_owner":0})", false},
                    OwnerCase{"Two", R"({"id":"t","is_owner":2})", false},
                    OwnerCase{"False", R"({"id":"t","is_owner":false})", false},
                    OwnerCase{"Object", R"({"id":"t","is_owner":{}})", false},
                    OwnerCase{"Missing", R"({"id":"t"})", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    const char* json;
};

class TripApiRejects : public testing::TestWithParam<RejectCase> {};

// Every case here must throw JsonTypeError instead of falling back to a default, unlike the null
// and missing members that are accepted above.
TEST_P(TripApiRejects, WrongType) {
    EXPECT_THROW(Trip::fromApiJson(parse(GetParam().json)), JsonTypeError);
}

// Plan text that parses to an array or fails to parse is rejected, and so is a plan that is a
// number or an array. travelers must be an integer, so 2.5 fails. Coordinates need both lat and
// lng as numbers, and each photo needs an id.
INSTANTIATE_TEST_SUITE_P(
    Members, TripApiRejects,
    testing::Values(
        RejectCase{"NotAnObject", R"([{"id":"t"}])"}, RejectCase{"IdMissing", R"({"title":"x"})"},
        RejectCase{"IdNumber", R"({"id":12})"},
        RejectCase{"PlanTextHoldingArray", R"({"id":"t","plan":"[{\"day\":1}]"})"},
        RejectCase{"PlanTextMalformed", R"({"id":"t","plan":"{\"days\":["})"},
        RejectCase{"PlanNumber", R"({"id":"t","plan":5})"},
        RejectCase{"PlanArray", R"({"id":"t","plan":[]})"},
        RejectCase{"DaysObject", R"({"id":"t","plan":{"days":{}}})"},
        RejectCase{"DayNotObject", R"({"id":"t","plan":{"days":[1]}})"},
        RejectCase{"DayMemberWrong", R"({"id":"t","plan":"{\"days\":[{\"day\":\"1\"}]}"})"},
        RejectCase{"TitleNumber", R"({"id":"t","title":1})"},
        RejectCase{"TravelersString", R"({"id":"t","travelers":"2"})"},
        RejectCase{"TravelersReal", R"({"id":"t","travelers":2.5})"},
        RejectCase{"TransportBool", R"({"id":"t","transport":true})"},
        RejectCase{"DestinationNameNumber", R"({"id":"t","destination_name":3})"},
        RejectCase{"DestinationNameElArray", R"({"id":"t","destination_name_el":[]})"},
        RejectCase{"StartDateNumber", R"({"id":"t","start_date":20240601})"},
        RejectCase{"EndDateObject", R"({"id":"t","end_date":{}})"},
        RejectCase{"NotesNumber", R"({"id":"t","notes":1})"},
        RejectCase{"CoordinatesLatNull", R"({"id":"t","coordinates":{"lat":null,"lng":20}})"},
        RejectCase{"CoordinatesLngMissing", R"({"id":"t","coordinates":{"lat":37}})"},
        RejectCase{"CoordinatesLatString", R"({"id":"t","coordinates":{"lat":"37","lng":20}})"},
        RejectCase{"CoordinatesString", R"({"id":"t","coordinates":"37,20"})"},
        RejectCase{"CoordinatesArray", R"({"id":"t","coordinates":[37,20]})"},
        RejectCase{"PhotosObject", R"({"id":"t","photos":{}})"},
        RejectCase{"PhotoNotObject", R"({"id":"t","photos":["p1"]})"},
        RejectCase{"PhotoWithoutId", R"({"id":"t","photos":[{"url":"/x"}]})"},
        RejectCase{"RoleNumber", R"({"id":"t","role":1})"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Cache form -----------------------------------------------------------------------------

TEST(TripCacheJson, WritesExactText) {
    // The cache form uses camelCase keys and writes every member, nulls included, in a fixed
    // order. Whole-degree coordinates are written as reals, such as 23.0. A day without summary or
    // stops gets "" and []. localUpdatedAt keeps all six fractional digits. Each photo carries the
    // same keys that TripPhoto::toJson writes.
    EXPECT_EQ(json::dump(smallTrip().toCacheJson()).toStdString(),
              R"({"id":"t1","title":"Κέρκυρα","travelers":2,"transport":"car",)"
              R"("destinationName":"Corfu","destinationNameEl":"Κέρκυρα",)"
              R"("startDate":"2024-08-01","endDate":null,"notes":null,)"
              R"("coordinates":{"lat":39.62,"lng":23.0},)"
              R"("days":[{"day":1,"title":"Άφιξη","summary":"","stops":[]}],)"
              R"("photos":[{"id":"p1","url":"/m/p1.jpg","kind":"photo","mime":null,)"
              R"("local_path":null,"lat":null,"lng":null,"caption":null,"taken_at":null,)"
              R"("group_label":null}],)"
              R"("role":"owner","isOwner":true,"dirty":true,)"
              R"("localUpdatedAt":"2024-07-31T10:15:30.123456","downloadedAt":null})");
}

// Unset optionals are written as null rather than dropped.
TEST(TripCacheJson, WritesNullCoordinatesAndWholeMilliseconds) {
    Trip trip = smallTrip();
    trip.coordinates.reset();
    trip.localUpdatedAt.reset();
    // A half second given with one digit must be written with three, so .5 becomes .500.
    // smallTrip's six-digit fraction, by contrast, was kept whole.
    trip.downloadedAt = dateTime("2024-08-02T07:00:00.5");
    const Json json = trip.toCacheJson();
    EXPECT_TRUE(json.at("coordinates").is_null());
    EXPECT_TRUE(json.at("localUpdatedAt").is_null());
    EXPECT_EQ(json.at("downloadedAt"), "2024-08-02T07:00:00.500");
}

// The trip goes through a text round trip with values that could drift. These are multi-line Greek
// notes, a longitude just below 180, a day with a highlight photo and stops, and a video with
// coordinates. It also carries fractions one microsecond away from either end of a second.
TEST(TripCacheJson, RoundTripGivesAnEqualTrip) {
    Trip trip = smallTrip();
    trip.notes = "Σημειώσεις\nμε γραμμές";
    trip.endDate = "2024-08-10";
    trip.coordinates = Coordinates{-0.1, 179.99999999999997};
    trip.days.append(
        PlanDay{.day = 2,
                .highlight = "Κάστρο",
                .highlightPhoto = HighlightPhoto{.url = "/h.jpg", .author = "X"},
                .stops = {{.time = "10:00", .label = "Μουσείο", .note = "κλειστό Δευτ."}}});
    trip.photos.append(
        TripPhoto{.id = "p2", .kind = "video", .lat = 39.0, .lng = 19.9, .groupLabel = "Α"});
    trip.localUpdatedAt = dateTime("2024-07-31T10:15:30.000001");
    trip.downloadedAt = dateTime("2024-07-31T10:15:31.999999");

    // Through text, as the trip cache stores it.
    const Trip read = Trip::fromCacheJson(json::parse(json::dump(trip.toCacheJson())));
    EXPECT_EQ(read, trip);
    // The timestamps are also compared on their own. Their fractions .000001 and .999999 are the
    // edges that must survive writing and reading.
    EXPECT_EQ(read.localUpdatedAt, trip.localUpdatedAt);
    EXPECT_EQ(read.downloadedAt, trip.downloadedAt);
}

TEST(TripCacheJson, ServerTripSurvivesTheCache) {
    // The plan text holds one empty day, so a day built only from defaults must also pass through
    // the cache form unchanged.
    const Trip fromServer = Trip::fromApiJson(parse(
        R"({"id":"t2","coordinates":{"lat":37,"lng":23},"is_owner":true,"plan":"{\"days\":[{}]}"})"));
    EXPECT_EQ(Trip::fromCacheJson(fromServer.toCacheJson()), fromServer);
}

// change edits the cache JSON of smallTrip. expect makes the matching edit to the trip that should
// be read back.
struct AcceptCase {
    const char* name;
    void (*change)(Json&);
    void (*expect)(Trip&);
};

class TripCacheAccepts : public testing::TestWithParam<AcceptCase> {};

// Optional members of the cache form may be null or missing; the trip then has the default.
TEST_P(TripCacheAccepts, DefaultForNullOrMissing) {
    // Both sides start from smallTrip, so only the member each case touches can differ.
    Json json = smallTrip().toCacheJson();
    GetParam().change(json);
    Trip expected = smallTrip();
    GetParam().expect(expected);
    EXPECT_EQ(Trip::fromCacheJson(json), expected);
}

// Only dirty, coordinates, photos and the two timestamps may be null or missing. downloadedAt also
// accepts a space in place of T and no fraction.
INSTANTIATE_TEST_SUITE_P(
    Members, TripCacheAccepts,
    testing::Values(AcceptCase{"DirtyMissing", [](Json& j) { j.erase("dirty"); },
                               [](Trip& t) { t.dirty = false; }},
                    AcceptCase{"DirtyNull", [](Json& j) { j["dirty"] = nullptr; },
                               [](Trip& t) { t.dirty = false; }},
                    AcceptCase{"CoordinatesMissing", [](Json& j) { j.erase("coordinates"); },
                               [](Trip& t) { t.coordinates.reset(); }},
                    AcceptCase{"PhotosMissing", [](Json& j) { j.erase("photos"); },
                               [](Trip& t) { t.photos.clear(); }},
                    AcceptCase{"PhotosNull", [](Json& j) { j["photos"] = nullptr; },
                               [](Trip& t) { t.photos.clear(); }},
                    AcceptCase{"LocalUpdatedAtMissing", [](Json& j) { j.erase("localUpdatedAt"); },
                               [](Trip& t) { t.localUpdatedAt.reset(); }},
                    AcceptCase{"DownloadedAtWithoutFraction",
                               [](Json& j) { j["downloadedAt"] = "2024-08-02 07:00:00"; },
                               [](Trip& t) { t.downloadedAt = dateTime("2024-08-02T07:00:00"); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct CacheCase {
    const char* name;
    void (*change)(Json&);
};

class TripCacheRejects : public testing::TestWithParam<CacheCase> {};

TEST_P(TripCacheRejects, MissingOrWrongType) {
    // Starts from a valid cache form and breaks one member, so the throw can only come from that
    // member.
    Json json = smallTrip().toCacheJson();
    GetParam().change(json);
    EXPECT_THROW(Trip::fromCacheJson(json), JsonTypeError);
}

// The cache form is stricter than the server form. title, travelers, role and isOwner must be
// present with their exact types. endDate and notes must be present even though they may be null.
// dirty must be a bool, and timestamps must be ISO text without a zone.
INSTANTIATE_TEST_SUITE_P(
    Members, TripCacheRejects,
    testing::Values(
        CacheCase{"NotAnObject", [](Json& j) { j = Json::array({j}); }},
        CacheCase{"IdMissing", [](Json& j) { j.erase("id"); }},
        CacheCase{"IdNumber", [](Json& j) { j["id"] = 1; }},
        CacheCase{"TitleNull", [](Json& j) { j["title"] = nullptr; }},
        CacheCase{"TravelersMissing", [](Json& j) { j.erase("travelers"); }},
        CacheCase{"TravelersReal", [](Json& j) { j["travelers"] = 2.0; }},
        CacheCase{"TravelersString", [](Json& j) { j["travelers"] = "2"; }},
        CacheCase{"TransportNull", [](Json& j) { j["transport"] = nullptr; }},
        CacheCase{"DestinationNameMissing", [](Json& j) { j.erase("destinationName"); }},
        CacheCase{"DestinationNameElMissing", [](Json& j) { j.erase("destinationNameEl"); }},
        CacheCase{"DestinationNameElNumber", [](Json& j) { j["destinationNameEl"] = 1; }},
        CacheCase{"StartDateBool", [](Json& j) { j["startDate"] = true; }},
        CacheCase{"EndDateMissing", [](Json& j) { j.erase("endDate"); }},
        CacheCase{"NotesMissing", [](Json& j) { j.erase("notes"); }},
        CacheCase{"NotesNumber", [](Json& j) { j["notes"] = 3; }},
        CacheCase{"CoordinatesIntegers",
                  [](Json& j) {
                      // Whole numbers without a fraction are rejected here, unlike lat 37 in the
                      // server form.
                      j["coordinates"] = {{"lat", 39}, {"lng", 23}};
                  }},
        CacheCase{"CoordinatesLatNull",
                  [](Json& j) {
                      j["coordinates"] = {{"lat", nullptr}, {"lng", 23.0}};
                  }},
        CacheCase{"CoordinatesLngMissing",
                  [](Json& j) {
                      j["coordinates"] = {{"lat", 39.5}};
                  }},
        CacheCase{"CoordinatesString", [](Json& j) { j["coordinates"] = "39.5,23.0"; }},
        CacheCase{"DaysMissing", [](Json& j) { j.erase("days"); }},
        CacheCase{"DaysNull", [](Json& j) { j["days"] = nullptr; }},
        CacheCase{"DaysObject", [](Json& j) { j["days"] = Json::object(); }},
        CacheCase{"DayNotObject", [](Json& j) { j["days"] = {1}; }},
        CacheCase{"PhotosObject", [](Json& j) { j["photos"] = Json::object(); }},
        CacheCase{"PhotoWithoutId", [](Json& j) { j["photos"][0].erase("id"); }},
        CacheCase{"RoleMissing", [](Json& j) { j.erase("role"); }},
        CacheCase{"IsOwnerMissing", [](Json& j) { j.erase("isOwner"); }},
        CacheCase{"IsOwnerNumber", [](Json& j) { j["isOwner"] = 1; }},
        CacheCase{"IsOwnerNull", [](Json& j) { j["isOwner"] = nullptr; }},
        CacheCase{"DirtyString", [](Json& j) { j["dirty"] = "false"; }},
        CacheCase{"DirtyNumber", [](Json& j) { j["dirty"] = 0; }},
        CacheCase{"LocalUpdatedAtNumber", [](Json& j) { j["localUpdatedAt"] = 1722420930; }},
        CacheCase{"LocalUpdatedAtNotIso", [](Json& j) { j["localUpdatedAt"] = "31/07/2024"; }},
        CacheCase{"DownloadedAtWithZone",
                  [](Json& j) { j["downloadedAt"] = "2024-07-31T10:15:30.123Z"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- copyWith -------------------------------------------------------------------------------

TEST(TripCopyWith, NoChangesGivesAnEqualCopy) {
    // copyWith with no argument and with an empty change set must both copy every member.
    EXPECT_EQ(smallTrip().copyWith(), smallTrip());
    EXPECT_EQ(smallTrip().copyWith({}), smallTrip());
}

TEST(TripCopyWith, ReplacesOnlyTheGivenFields) {
    const Trip trip = smallTrip();
    const LocalDateTime later = dateTime("2024-08-01T08:00:00.000250");

    Trip expected = trip;
    expected.dirty = false;
    // Changing only dirty must leave localUpdatedAt alone; a timestamp is replaced only when it is
    // passed.
    EXPECT_EQ(trip.copyWith({.dirty = false}), expected);
    EXPECT_EQ(trip.copyWith({.dirty = false}).localUpdatedAt, trip.localUpdatedAt);

    expected = trip;
    expected.notes = "νέες";
    expected.localUpdatedAt = later;
    // Several fields at once, with a new time carrying a 250-microsecond fraction.
    EXPECT_EQ(trip.copyWith({.notes = "νέες", .localUpdatedAt = later}), expected);

    expected = trip;
    expected.downloadedAt = later;
    EXPECT_EQ(trip.copyWith({.downloadedAt = later}), expected);
}

} // namespace
