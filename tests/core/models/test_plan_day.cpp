/*
 * Tests the JSON form of a plan day, its stops and its highlight photo: missing and null members
 * read as defaults, optional members are written only when set, keys are written in a fixed order,
 * a full day reads back equal, and any member of the wrong type makes the whole day throw
 * JsonTypeError. The parse and dump helpers only shorten the calls.
 */
#include "core/models/plan_day.h"
#include "model_printers.h"

#include <gtest/gtest.h>
#include <string>

namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

std::string dump(const Json& json) {
    return json.dump();
}

// An empty object and an object whose every member is null must both equal a default-built day.
TEST(PlanDayJson, DefaultsForMissingAndNullMembers) {
    const PlanDay fromEmpty = PlanDay::fromJson(parse("{}"));
    const PlanDay fromNulls = PlanDay::fromJson(parse(
        R"({"day":null,"title":null,"summary":null,"highlight":null,"highlightPhoto":null,"stops":null})"));
    EXPECT_EQ(fromEmpty, PlanDay{});
    EXPECT_EQ(fromNulls, PlanDay{});
    EXPECT_EQ(fromEmpty.day, 0);
    EXPECT_TRUE(fromEmpty.stops.isEmpty());

    // Stops and highlight photos follow the same rule as the day: a null member reads as its
    // default.
    EXPECT_EQ(PlanStop::fromJson(parse(R"({"time":null})")), PlanStop{});
    EXPECT_EQ(HighlightPhoto::fromJson(parse(R"({"url":null})")), HighlightPhoto{});
}

// An unset highlight, highlightPhoto and note are left out, while a stop's label is always
// written, even when empty.
TEST(PlanDayJson, WritesOptionalMembersOnlyWhenSet) {
    const PlanDay bare{.day = 2, .title = "Λευκάδα", .summary = "s", .stops = {{.time = "09:00"}}};
    EXPECT_EQ(dump(bare.toJson()),
              R"({"day":2,"title":"Λευκάδα","summary":"s","stops":[{"time":"09:00","label":""}]})");

    EXPECT_EQ(dump(PlanDay{}.toJson()), R"({"day":0,"title":"","summary":"","stops":[]})");
}

// The dump is compared as text, so the key order day, title, summary, highlight, highlightPhoto,
// stops, and the order inside each photo and stop, is part of what is checked.
TEST(PlanDayJson, FullDayWritesInOrderAndReadsBackEqual) {
    const PlanDay day{
        .day = 1,
        .title = "Άφιξη",
        .summary = "Βόλτα",
        .highlight = "Ηλιοβασίλεμα",
        .highlightPhoto = HighlightPhoto{.url = "https://img/x.jpg",
                                         .title = "Beach",
                                         .author = "A. B.",
                                         .license = "CC BY-SA 4.0",
                                         .sourceUrl = "https://src/x"},
        .stops = {{.time = "10:00", .label = "Πλοίο", .note = "νωρίς"},
                  {.time = "", .label = "Δείπνο"}},
    };
    const Json json = day.toJson();
    EXPECT_EQ(dump(json),
              R"({"day":1,"title":"Άφιξη","summary":"Βόλτα","highlight":"Ηλιοβασίλεμα",)"
              R"("highlightPhoto":{"url":"https://img/x.jpg","title":"Beach","author":"A. B.",)"
              R"("license":"CC BY-SA 4.0","sourceUrl":"https://src/x"},)"
              R"("stops":[{"time":"10:00","label":"Πλοίο","note":"νωρίς"},)"
              R"({"time":"","label":"Δείπνο"}]})");
    // Reading the written JSON must give an equal day, including the stop whose time is empty and
    // whose note is unset.
    EXPECT_EQ(PlanDay::fromJson(json), day);
}

// Each case breaks one member's type; the whole day must be refused.
class PlanDayRejects : public testing::TestWithParam<const char*> {};

TEST_P(PlanDayRejects, WrongType) {
    EXPECT_THROW(PlanDay::fromJson(parse(GetParam())), JsonTypeError);
}

// A top-level array or string, a day given as text, a fraction or a boolean, and wrong types
// inside the photo or the stops all throw; a null element inside stops is refused, though a null
// member elsewhere reads as its default.
INSTANTIATE_TEST_SUITE_P(
    Members, PlanDayRejects,
    testing::Values(R"([])", R"("day")", R"({"day":"1"})", R"({"day":1.5})", R"({"day":true})",
                    R"({"title":1})", R"({"summary":false})", R"({"highlight":{}})",
                    R"({"highlightPhoto":"x.jpg"})", R"({"highlightPhoto":[]})",
                    R"({"highlightPhoto":{"url":1}})", R"({"highlightPhoto":{"sourceUrl":[]}})",
                    R"({"stops":{}})", R"({"stops":"x"})", R"({"stops":[1]})",
                    R"({"stops":[null]})", R"({"stops":[{"time":9}]})",
                    R"({"stops":[{"label":true}]})", R"({"stops":[{"note":1}]})"));

} // namespace
