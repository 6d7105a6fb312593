// The planner's service against a scripted server: the destination search and the countries
// made from it, the plan request and how strictly its answer is read, adding a naturist beach,
// and the error-text rule of the two operations that show server texts.

#include "../models/model_printers.h"
#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/wizard_service.h"
#include "core/platform/persistent_cookie_jar.h"
#include "run_task.h"
#include "scripted_client.h"
#include "scripted_server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Same arrangement as the catalog fixture: the wizard service is built on the inherited `client`,
// and tests script the inherited `server`.
class WizardServiceTest : public ::testing::Test, protected ScriptedClient {
protected:
    WizardService wizard{client};
};

// A complete, valid search item, with the id as a string. It is reused to build both accepted and
// rejected answers.
const char* const lefkada =
    R"({"id":"7","slug":"lefkada","name":"Lefkada","name_el":"Λευκάδα","country_slug":"greece",)"
    R"("country_name":"Greece","country_name_el":"Ελλάδα"})";

// ---- destination search ------------------------------------------------------------------

struct SearchFormCase {
    const char* name;
    QString query;
    // `std::nullopt` and an empty string are distinct cases here, though the instantiation below
    // expects neither to send `country`.
    std::optional<QString> country;
    int pageSize;
    // The exact target expected, with parameters in the order status, pageSize, q, country.
    const char* target;
};

void PrintTo(const SearchFormCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchForm : public WizardServiceTest,
                   public ::testing::WithParamInterface<SearchFormCase> {};

TEST_P(SearchForm, SendsItsParametersInOrder) {
    const SearchFormCase& c = GetParam();
    server.onJson("GET", "/api/destinations.php", 200, R"({"items":[]})");
    // The answer has no items, so only the request itself is under test.
    runTask(wizard.searchDestinations(c.query, c.country, c.pageSize));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].target, c.target);
}

// An empty query leaves out `q`. A query of two spaces is sent as `%20%20`. The Greek query is
// percent-encoded UTF-8, and a given country follows `q`.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchForm,
    ::testing::Values(SearchFormCase{"EmptyQueryNoCountry", "", std::nullopt, 100,
                                     "/api/destinations.php?status=writing&pageSize=100"},
                      SearchFormCase{
                          "QueryAndCountry", "Λευκάδα", "greece", 20,
                          "/api/destinations.php?status=writing&pageSize=20"
                          "&q=%CE%9B%CE%B5%CF%85%CE%BA%CE%AC%CE%B4%CE%B1&country=greece"},
                      SearchFormCase{"EmptyCountryIsNotSent", "naxos", "", 100,
                                     "/api/destinations.php?status=writing&pageSize=100&q=naxos"},
                      SearchFormCase{"SpacesAreAQuery", "  ", std::nullopt, 100,
                                     "/api/destinations.php?status=writing&pageSize=100&q=%20%20"}),
    [](const auto& info) { return std::string(info.param.name); });

// With only a query argument, the request matches an explicit empty country and a page size of
// 100. A body of "{}" with no items reads as an empty list.
TEST_F(WizardServiceTest, SearchUsesTheDefaultsOfNoCountryAndAHundred) {
    server.onJson("GET", "/api/destinations.php", 200, "{}");
    EXPECT_TRUE(runTask(wizard.searchDestinations("")).isEmpty());
    EXPECT_EQ(server.requests().at(0).target, "/api/destinations.php?status=writing&pageSize=100");
}

struct SearchAnswerCase {
    const char* name;
    // A std::string rather than a literal, so cases can splice in `lefkada`.
    std::string body;
    std::vector<Destination> expected; // ignored when rejected
    // When true, the search must throw JsonTypeError.
    bool rejected;
};

void PrintTo(const SearchAnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchAnswer : public WizardServiceTest,
                     public ::testing::WithParamInterface<SearchAnswerCase> {};

TEST_P(SearchAnswer, ReadsDestinationsStrictly) {
    const SearchAnswerCase& c = GetParam();
    server.onJson("GET", "/api/destinations.php", 200, c.body);
    if (c.rejected) {
        // Any malformed item rejects the whole search rather than being skipped.
        EXPECT_THROW(runTask(wizard.searchDestinations("x")), JsonTypeError);
        return;
    }
    const QList<Destination> got = runTask(wizard.searchDestinations("x"));
    ASSERT_EQ(got.size(), qsizetype(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(got[i].slug, c.expected[i].slug);
        EXPECT_EQ(got[i].name, c.expected[i].name);
        EXPECT_EQ(got[i].nameEl, c.expected[i].nameEl);
        EXPECT_EQ(got[i].countrySlug, c.expected[i].countrySlug);
        EXPECT_EQ(got[i].countryName, c.expected[i].countryName);
        EXPECT_EQ(got[i].countryNameEl, c.expected[i].countryNameEl);
    }
}

// Every item needs string "id", "slug" and "name", and a numeric id of 7 is rejected. The other
// members may be absent or null and then read as nullopt. The order of the list follows the
// server's order, and a list nested in an object or a bare array body is rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchAnswer,
    ::testing::Values(
        SearchAnswerCase{"NoItems", R"({"total":3})", {}, false},
        SearchAnswerCase{"NullItems", R"({"items":null})", {}, false},
        SearchAnswerCase{
            "InServerOrderWithNullsAsNone",
            std::string(R"({"items":[)") + lefkada +
                R"(,{"id":"9","slug":"lisbon","name":"Lisbon","name_el":null,"country_slug":null}]})",
            {Destination{"lefkada", "Lefkada", "Λευκάδα", "greece", "Greece", "Ελλάδα"},
             Destination{"lisbon", "Lisbon", std::nullopt, std::nullopt, std::nullopt,
                         std::nullopt}},
            false},
        SearchAnswerCase{"NumericId", R"({"items":[{"id":7,"slug":"a","name":"A"}]})", {}, true},
        SearchAnswerCase{"MissingId", R"({"items":[{"slug":"a","name":"A"}]})", {}, true},
        SearchAnswerCase{"MissingSlug", R"({"items":[{"id":"7","name":"A"}]})", {}, true},
        SearchAnswerCase{"MissingName", R"({"items":[{"id":"7","slug":"a"}]})", {}, true},
        SearchAnswerCase{"GreekNameNotText",
                         R"({"items":[{"id":"7","slug":"a","name":"A","name_el":1}]})",
                         {},
                         true},
        SearchAnswerCase{"CountrySlugNotText",
                         R"({"items":[{"id":"7","slug":"a","name":"A","country_slug":false}]})",
                         {},
                         true},
        SearchAnswerCase{"OneBadItemSpoilsTheSearch",
                         std::string(R"({"items":[)") + lefkada + R"(,{"id":"8","slug":"b"}]})",
                         {},
                         true},
        SearchAnswerCase{"ItemNotObject", R"({"items":["lefkada"]})", {}, true},
        SearchAnswerCase{"ItemsNotList", std::string(R"({"items":)") + lefkada + "}", {}, true},
        SearchAnswerCase{"BodyNotObject", R"([])", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A 500 reaches callers of both the search and the country list as HttpFailure, since both ask the
// same endpoint.
TEST_F(WizardServiceTest, SearchFailureReachesTheCallerUntranslated) {
    server.onJson("GET", "/api/destinations.php", 500, R"({"error":"Σφάλμα."})");
    EXPECT_THROW(runTask(wizard.searchDestinations("x")), HttpFailure);
    EXPECT_THROW(runTask(wizard.fetchCountries()), HttpFailure);
}

// ---- countries -----------------------------------------------------------------------------

TEST_F(WizardServiceTest, CountriesComeFromTheFirstDestinationOfEachCountrySortedByCode) {
    // Worked through: greece takes Naxos's names, not Crete's "Hellas". France has no names on
    // Nice, so it takes Paris's. Nowhere has no country_slug and yields no country. Spain and
    // aland have no Greek name, so their nameEl is nullopt.
    server.onJson("GET", "/api/destinations.php", 200,
                  R"({"items":[
          {"id":"1","slug":"rome","name":"Rome","country_slug":"italy","country_name":"Italy","country_name_el":"Ιταλία"},
          {"id":"2","slug":"naxos","name":"Naxos","country_slug":"greece","country_name":"Greece","country_name_el":"Ελλάδα"},
          {"id":"3","slug":"crete","name":"Crete","country_slug":"greece","country_name":"Hellas","country_name_el":"Ελλάς"},
          {"id":"4","slug":"seville","name":"Seville","country_slug":"spain","country_name":"Spain"},
          {"id":"5","slug":"mariehamn","name":"Mariehamn","country_slug":"aland","country_name":"Åland","country_name_el":null},
          {"id":"6","slug":"nice","name":"Nice","country_slug":"france"},
          {"id":"7","slug":"paris","name":"Paris","country_slug":"france","country_name":"France","country_name_el":"Γαλλία"},
          {"id":"8","slug":"nowhere","name":"Nowhere","country_name":"Atlantis"},
          {"id":"9","slug":"split","name":"Split","country_slug":"croatia","country_name":"Croatia","country_name_el":"Κροατία"}
        ]})");

    // The expected order matches sorting on the Greek name where there is one and otherwise on the
    // name, by character code. Spain and Åland therefore come before Γαλλία, Ελλάδα, Ιταλία and
    // Κροατία.
    const QList<CountryOption> countries = runTask(wizard.fetchCountries());

    // Character codes, not a collation: Latin before Greek, "Å" after "S", "Γ" before "Ε".
    const QList<CountryOption> expected{
        {"spain", "Spain", std::nullopt}, {"aland", "Åland", std::nullopt},
        {"france", "France", "Γαλλία"},   {"greece", "Greece", "Ελλάδα"},
        {"italy", "Italy", "Ιταλία"},     {"croatia", "Croatia", "Κροατία"}};
    ASSERT_EQ(countries.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(countries[i].slug, expected[i].slug) << i;
        EXPECT_EQ(countries[i].name, expected[i].name) << i;
        EXPECT_EQ(countries[i].nameEl, expected[i].nameEl) << i;
    }
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // The countries come from a single search of up to 300 destinations, with no query and no
    // country.
    EXPECT_EQ(sent[0].target, "/api/destinations.php?status=writing&pageSize=300");
}

// ---- plan: the request -------------------------------------------------------------------

const char* const minimalPlan = R"({"plan":{}})";

struct PlanFormCase {
    const char* name;
    // Left out of the body entirely when nullopt.
    std::optional<QString> pace;
    std::optional<QString> tripId;
    // The exact JSON body expected, so member order matters.
    const char* body;
};

void PrintTo(const PlanFormCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanForm : public WizardServiceTest, public ::testing::WithParamInterface<PlanFormCase> {};

// Only the optional members vary; the fixed arguments are the same for every case.
TEST_P(PlanForm, SendsTheAnswersInOrderAndLeavesOutWhatIsNotGiven) {
    const PlanFormCase& c = GetParam();
    server.onJson("POST", "/api/wizard.php", 200, minimalPlan);
    // The second argument is days and the third is travelers: (5, 2) is sent as "travelers":2
    // before "days":5. Pace and tripId, when given, come after season and in that order.
    runTask(wizard.plan("lefkada", 5, 2, "car", "summer", c.pace, c.tripId));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/api/wizard.php");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].body, c.body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanForm,
    ::testing::Values(
        PlanFormCase{
            "Neither", std::nullopt, std::nullopt,
            R"({"destinationSlug":"lefkada","travelers":2,"transport":"car","days":5,"season":"summer"})"},
        PlanFormCase{
            "PaceOnly", "relaxed", std::nullopt,
            R"({"destinationSlug":"lefkada","travelers":2,"transport":"car","days":5,"season":"summer","pace":"relaxed"})"},
        PlanFormCase{
            "TripIdOnly", std::nullopt, "41",
            R"({"destinationSlug":"lefkada","travelers":2,"transport":"car","days":5,"season":"summer","tripId":"41"})"},
        PlanFormCase{
            "Both", "full", "41",
            R"({"destinationSlug":"lefkada","travelers":2,"transport":"car","days":5,"season":"summer","pace":"full","tripId":"41"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- plan: reading the answer ------------------------------------------------------------

TEST_F(WizardServiceTest, PlanReadsEveryMemberOfAFullAnswer) {
    // A complete answer in which every read member is present. Nested objects such as
    // officialStatus, yoga and contentAdvisory exercise the flattening checked below.
    server.onJson("POST", "/api/wizard.php", 200, R"({
      "destination":{"slug":"lefkada","name":"Lefkada","nameEl":"Λευκάδα"},
      "plan":{"title":"Λευκάδα · 2 μέρες","seasonWarning":"Το νερό είναι κρύο τον χειμώνα.",
        "days":[
          {"day":1,"title":"Χώρα","summary":"Βόλτα στην πόλη.","highlight":"Κάστρο",
           "highlightPhoto":{"url":"/media/a","title":"Κάστρο","author":"Voyalto","license":"CC BY 4.0","sourceUrl":""},
           "stops":[{"time":"09:30","label":"Κάστρο της Αγίας Μαύρας","note":"Νωρίς."}],"area":"Χώρα"},
          {"day":2,"title":"Δυτική ακτή","summary":"Παραλίες.","stops":[]}]},
      "saved":true,"tripId":"41",
      "kidsActivities":[{"name":"Καγιάκ","category":"θάλασσα","description":"Ήρεμα νερά.","ageRange":"8+","tip":"Πρωί."}],
      "nightlife":[{"name":"Μπαρ στο λιμάνι","category":"μπαρ","description":"Κοκτέιλ."}],
      "hasNaturistContent":true,"naturistGateRequired":false,
      "naturistBeaches":[{
        "name":"Γιαλός","area":"Δυτική ακτή","description":"Απόμερη παραλία.",
        "officialStatus":{"designation":"ανεκτή","source":{"name":"Δήμος","url":null}},
        "clothingOptionalLevel":"μικτή","etiquette":"Διακριτικότητα.",
        "yoga":{"available":true,"description":"Πρωινή γιόγκα.","instructorCredential":null},
        "access":"Μονοπάτι 10'.","bestTime":"Απόγευμα","parking":"Στον δρόμο","sunbeds":"Όχι",
        "beachBar":"Όχι","shade":"Λίγη","mustKnow":"Κύμα με μαΐστρο.","localTip":"Νερό μαζί.",
        "avoid":"Αύγουστο μεσημέρι",
        "photo":{"url":"/media/b","author":"Voyalto","license":"CC BY 4.0","title":"Γιαλός","caption":null}}],
      "contentAdvisory":{"summary":"Περιέχει πληροφορίες για naturist παραλίες."}})");

    // The arguments only form the request; what is checked comes from the scripted answer.
    const PlanResult r = runTask(wizard.plan("lefkada", 2, 2, "car", "winter"));

    ASSERT_EQ(r.days.size(), 2);
    EXPECT_EQ(
        r.days[0],
        (PlanDay{.day = 1,
                 .title = "Χώρα",
                 .summary = "Βόλτα στην πόλη.",
                 .highlight = "Κάστρο",
                 .highlightPhoto = HighlightPhoto{"/media/a", "Κάστρο", "Voyalto", "CC BY 4.0", ""},
                 .stops = {PlanStop{"09:30", "Κάστρο της Αγίας Μαύρας", "Νωρίς."}}}));
    // Day 2 has no highlight or highlight photo and an empty stops list. It equals a PlanDay whose
    // other members are default.
    EXPECT_EQ(r.days[1], (PlanDay{.day = 2, .title = "Δυτική ακτή", .summary = "Παραλίες."}));
    EXPECT_EQ(r.tripId, "41");
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.seasonWarning, "Το νερό είναι κρύο τον χειμώνα.");
    // The nightlife entry has no ageRange or tip, so those read as nullopt.
    const QList<TravellerActivity> kids{{"Καγιάκ", "θάλασσα", "Ήρεμα νερά.", "8+", "Πρωί."}};
    const QList<TravellerActivity> nightlife{
        {"Μπαρ στο λιμάνι", "μπαρ", "Κοκτέιλ.", std::nullopt, std::nullopt}};
    EXPECT_TRUE(r.kidsActivities == kids);
    EXPECT_TRUE(r.nightlife == nightlife);
    EXPECT_TRUE(r.hasNaturistContent);
    EXPECT_FALSE(r.naturistGateRequired);
    // The summary is taken from contentAdvisory.summary, not from the plan object.
    EXPECT_EQ(r.summary, "Περιέχει πληροφορίες για naturist παραλίες.");

    ASSERT_EQ(r.naturistBeaches.size(), 1);
    const NaturistBeach& b = r.naturistBeaches[0];
    EXPECT_EQ(b.name, "Γιαλός");
    EXPECT_EQ(b.area, "Δυτική ακτή");
    EXPECT_EQ(b.description, "Απόμερη παραλία.");
    // The designation comes from the nested officialStatus object.
    EXPECT_EQ(b.designation, "ανεκτή");
    EXPECT_EQ(b.etiquette, "Διακριτικότητα.");
    // The yoga object's "available" and "description" are flattened into two members of the beach.
    EXPECT_TRUE(b.yogaAvailable);
    EXPECT_EQ(b.yogaDescription, "Πρωινή γιόγκα.");
    EXPECT_EQ(b.access, "Μονοπάτι 10'.");
    EXPECT_EQ(b.bestTime, "Απόγευμα");
    EXPECT_EQ(b.parking, "Στον δρόμο");
    EXPECT_EQ(b.sunbeds, "Όχι");
    EXPECT_EQ(b.beachBar, "Όχι");
    EXPECT_EQ(b.shade, "Λίγη");
    EXPECT_EQ(b.mustKnow, "Κύμα με μαΐστρο.");
    EXPECT_EQ(b.localTip, "Νερό μαζί.");
    EXPECT_EQ(b.avoid, "Αύγουστο μεσημέρι");
    // Checked before the dereferences below, so a missing photo ends the test instead of crashing
    // it.
    ASSERT_TRUE(b.photo);
    EXPECT_EQ(b.photo->url, "/media/b");
    EXPECT_EQ(b.photo->author, "Voyalto");
    EXPECT_EQ(b.photo->license, "CC BY 4.0");
}

// Answers the reader accepts, each checked on the members it is about.
struct PlanAnswerCase {
    const char* name;
    const char* body;
    // Each case checks only the members it is about, through its own captureless lambda.
    void (*check)(const PlanResult&);
};

void PrintTo(const PlanAnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanAnswer : public WizardServiceTest,
                   public ::testing::WithParamInterface<PlanAnswerCase> {};

TEST_P(PlanAnswer, IsReadWithItsDefaults) {
    server.onJson("POST", "/api/wizard.php", 200, GetParam().body);
    // The answer is read and handed to the case's check. Any exception from reading fails the
    // test.
    GetParam().check(runTask(wizard.plan("lefkada", 3, 1, "car", "summer")));
}

// Only {"plan":{}} is required, and null anywhere reads the same as absent, giving a default
// PlanResult. An empty contentAdvisory leaves the summary nullopt. An empty activity object yields
// a default activity, and a beach may carry just a name.
INSTANTIATE_TEST_SUITE_P(
    Accepted, PlanAnswer,
    ::testing::Values(
        PlanAnswerCase{"OnlyAPlan", R"({"plan":{}})",
                       [](const PlanResult& r) { EXPECT_EQ(r, PlanResult{}); }},
        PlanAnswerCase{"NullsAreAbsent",
                       R"({"plan":{"days":null,"seasonWarning":null},"tripId":null,"saved":null,
                           "kidsActivities":null,"nightlife":null,"naturistBeaches":null,
                           "destination":null,"contentAdvisory":null,"hasNaturistContent":null})",
                       [](const PlanResult& r) { EXPECT_EQ(r, PlanResult{}); }},
        // Flags are set only by JSON true; no other value fails the plan.
        PlanAnswerCase{"FlagsOnlyFromLiteralTrue",
                       R"({"plan":{},"saved":"true","hasNaturistContent":1,
                           "naturistGateRequired":{"v":true}})",
                       [](const PlanResult& r) {
                           // "true" as text, 1 and an object holding true are all read as false
                           // without failing the plan.
                           EXPECT_FALSE(r.saved);
                           EXPECT_FALSE(r.hasNaturistContent);
                           EXPECT_FALSE(r.naturistGateRequired);
                       }},
        PlanAnswerCase{"GateRequiredWithoutBeaches",
                       R"({"plan":{},"saved":false,"tripId":null,"hasNaturistContent":true,
                           "naturistGateRequired":true,"naturistBeaches":[]})",
                       [](const PlanResult& r) {
                           // An explicit false and a null tripId read the same as absent ones.
                           EXPECT_FALSE(r.saved);
                           EXPECT_EQ(r.tripId, std::nullopt);
                           EXPECT_TRUE(r.hasNaturistContent);
                           // The gate can be required while the beach list is empty.
                           EXPECT_TRUE(r.naturistGateRequired);
                           EXPECT_TRUE(r.naturistBeaches.isEmpty());
                           EXPECT_EQ(r.summary, std::nullopt);
                       }},
        PlanAnswerCase{"AdvisoryWithoutSummary", R"({"plan":{},"contentAdvisory":{}})",
                       [](const PlanResult& r) { EXPECT_EQ(r.summary, std::nullopt); }},
        PlanAnswerCase{
            "ActivityWithNothingButAnObject", R"({"plan":{},"nightlife":[{}]})",
            [](const PlanResult& r) { EXPECT_TRUE(r.nightlife == QList<TravellerActivity>{{}}); }},
        PlanAnswerCase{"BareBeach", R"({"plan":{},"naturistBeaches":[{"name":"Γιαλός"}]})",
                       [](const PlanResult& r) {
                           ASSERT_EQ(r.naturistBeaches.size(), 1);
                           EXPECT_EQ(r.naturistBeaches[0], NaturistBeach{.name = "Γιαλός"});
                       }},
        PlanAnswerCase{"BeachStatusAndYogaWithoutTheirMembers",
                       R"({"plan":{},"naturistBeaches":[{"officialStatus":{"source":null},
                           "yoga":{"available":"yes"},"photo":{}}]})",
                       [](const PlanResult& r) {
                           // A null source and an empty photo object are accepted, but the photo
                           // is then present with default members. An available of "yes" is not
                           // true, so yogaAvailable stays false.
                           ASSERT_EQ(r.naturistBeaches.size(), 1);
                           EXPECT_EQ(r.naturistBeaches[0],
                                     NaturistBeach{.photo = NaturistBeachPhoto{}});
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers with a wrong type anywhere in what is read: a type error, never an ApiException.
struct RejectedPlanCase {
    const char* name;
    // A JSON answer that is well-formed but has a wrong type somewhere.
    const char* body;
};

void PrintTo(const RejectedPlanCase& c, std::ostream* os) {
    *os << c.name;
}

class RejectedPlan : public WizardServiceTest,
                     public ::testing::WithParamInterface<RejectedPlanCase> {};

TEST_P(RejectedPlan, FailsWithATypeError) {
    server.onJson("POST", "/api/wizard.php", 200, GetParam().body);
    // Every case is answered with status 200, so the failure can only come from reading the body.
    EXPECT_THROW(runTask(wizard.plan("lefkada", 3, 1, "car", "summer")), JsonTypeError);
}

// The plan must be present as an object, and tripId must be text (41 is rejected). A wrong type at
// any depth, down to a beach photo's caption or a yoga credential, rejects the whole answer. So do
// a day, activity or beach that is not an object, a list given as an object, and a body that is a
// JSON string.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedPlan,
    ::testing::Values(
        RejectedPlanCase{"NoPlan", R"({"saved":true,"tripId":"4"})"},
        RejectedPlanCase{"NullPlan", R"({"plan":null})"},
        RejectedPlanCase{"PlanNotObject", R"({"plan":[]})"},
        RejectedPlanCase{"DaysNotList", R"({"plan":{"days":{"day":1}}})"},
        RejectedPlanCase{"DayNotObject", R"({"plan":{"days":["Χώρα"]}})"},
        RejectedPlanCase{"DayMemberWrongType", R"({"plan":{"days":[{"day":1,"title":5}]}})"},
        RejectedPlanCase{"SeasonWarningNotText", R"({"plan":{"seasonWarning":true}})"},
        RejectedPlanCase{"NumericTripId", R"({"plan":{},"tripId":41})"},
        RejectedPlanCase{"DestinationNotObject", R"({"plan":{},"destination":"lefkada"})"},
        RejectedPlanCase{"DestinationGreekNameNotText",
                         R"({"plan":{},"destination":{"name":"Lefkada","nameEl":7}})"},
        RejectedPlanCase{"AdvisoryNotObject", R"({"plan":{},"contentAdvisory":"18+"})"},
        RejectedPlanCase{"AdvisorySummaryNotText",
                         R"({"plan":{},"contentAdvisory":{"summary":["a"]}})"},
        RejectedPlanCase{"KidsNotList", R"({"plan":{},"kidsActivities":{"name":"a"}})"},
        RejectedPlanCase{"ActivityNotObject", R"({"plan":{},"nightlife":["μπαρ"]})"},
        RejectedPlanCase{"ActivityNameNotText", R"({"plan":{},"kidsActivities":[{"name":1}]})"},
        RejectedPlanCase{"ActivityAgeRangeNotText",
                         R"({"plan":{},"kidsActivities":[{"ageRange":8}]})"},
        RejectedPlanCase{"BeachNotObject", R"({"plan":{},"naturistBeaches":["Γιαλός"]})"},
        RejectedPlanCase{"BeachStatusNotObject",
                         R"({"plan":{},"naturistBeaches":[{"officialStatus":"επίσημη"}]})"},
        RejectedPlanCase{"BeachDesignationNotText",
                         R"({"plan":{},"naturistBeaches":[{"officialStatus":{"designation":1}}]})"},
        RejectedPlanCase{
            "BeachSourceNotObject",
            R"({"plan":{},"naturistBeaches":[{"officialStatus":{"source":"Δήμος"}}]})"},
        RejectedPlanCase{
            "BeachSourceUrlNotText",
            R"({"plan":{},"naturistBeaches":[{"officialStatus":{"source":{"name":"Δήμος","url":3}}}]})"},
        RejectedPlanCase{"BeachClothingLevelNotText",
                         R"({"plan":{},"naturistBeaches":[{"clothingOptionalLevel":2}]})"},
        RejectedPlanCase{"BeachYogaNotObject", R"({"plan":{},"naturistBeaches":[{"yoga":true}]})"},
        RejectedPlanCase{
            "BeachYogaCredentialNotText",
            R"({"plan":{},"naturistBeaches":[{"yoga":{"available":true,"instructorCredential":{}}}]})"},
        RejectedPlanCase{"BeachTipNotText", R"({"plan":{},"naturistBeaches":[{"localTip":0}]})"},
        RejectedPlanCase{"BeachPhotoNotObject",
                         R"({"plan":{},"naturistBeaches":[{"photo":"/media/b"}]})"},
        RejectedPlanCase{"BeachPhotoCaptionNotText",
                         R"({"plan":{},"naturistBeaches":[{"photo":{"url":"/m","caption":1}}]})"},
        RejectedPlanCase{"BodyNotObject", R"("ok")"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 200 answer that is HTML rather than JSON also fails as JsonTypeError.
TEST_F(WizardServiceTest, PlanAnswerThatIsNotJsonIsATypeError) {
    server.on("POST", "/api/wizard.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>maintenance</html>", "text/html");
    });
    EXPECT_THROW(runTask(wizard.plan("lefkada", 3, 1, "car", "summer")), JsonTypeError);
}

// ---- adding a naturist beach -------------------------------------------------------------

TEST_F(WizardServiceTest, AddBeachSendsTripBeachAndAreaAndIgnoresTheAnswer) {
    // The plain-text answer would fail JSON reading, so a successful run shows that the answer is
    // not read.
    server.on("POST", "/api/trip-naturist-note.php",
              [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("added", "text/plain");
              });
    // The arguments go in as area, beach, trip.
    runTask(wizard.addNaturistBeachToPlan("Δυτική ακτή", "Γιαλός", "41"));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/api/trip-naturist-note.php");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    // The body reverses the argument order: tripId first, then beachName, then area.
    EXPECT_EQ(sent[0].body, R"({"tripId":"41","beachName":"Γιαλός","area":"Δυτική ακτή"})");
}

// ---- the error-text rule -----------------------------------------------------------------

struct FailureCase {
    const char* name;
    int status;
    // Given to the server handler as the answer's content type, so non-JSON bodies can be served.
    const char* contentType;
    const char* body;
    const char* serverText; // nullptr: the client's own description is expected
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Both operations are wrapped to the same `Task<void>` signature so they can share one
// function-pointer loop. The plan result is discarded.
QCoro::Task<void> planOnce(WizardService& wizard) {
    co_await wizard.plan("lefkada", 3, 1, "car", "summer");
}

QCoro::Task<void> addBeachOnce(WizardService& wizard) {
    co_await wizard.addNaturistBeachToPlan("Δυτική ακτή", "Γιαλός", "41");
}

// Runs `call` and returns the ApiException's text; fails the test on anything else.
QString apiErrorText(QCoro::Task<void> call) {
    // The task is moved in, so `call` is used once.
    try {
        runTask(std::move(call));
    } catch (const ApiException& e) {
        // Catch clauses are tried in order, so an ApiException is taken here before the general
        // handler below sees it.
        return e.message;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "expected ApiException, got " << e.what();
        // The empty text makes the caller's comparison fail as well, on top of the recorded
        // failure.
        return {};
    }
    // A call that succeeds is also a failure.
    ADD_FAILURE() << "expected ApiException, the call succeeded";
    return {};
}

class RefusedPlanning : public WizardServiceTest,
                        public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RefusedPlanning, BothOperationsShowTheServerTextElseTheClientsDescription) {
    const FailureCase& c = GetParam();
    // Copied into locals so the `[=]` handler owns its values rather than pointing into the test
    // parameter.
    const std::string type = c.contentType, body = c.body;
    const int status = c.status;
    // The same handler answers both routes, so both operations face an identical refusal.
    const auto answer = [=](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, type.c_str());
    };
    server.on("POST", "/api/wizard.php", answer);
    server.on("POST", "/api/trip-naturist-note.php", answer);

    // Each operation is run in turn against the same refusal and must follow the same rule.
    for (QCoro::Task<void> (*call)(WizardService&) : {&planOnce, &addBeachOnce}) {
        const QString text = apiErrorText(call(wizard));
        if (c.serverText) {
            EXPECT_EQ(text, QString::fromUtf8(c.serverText));
        } else {
            // The client's description names the status; it is neither a server text nor a
            // fallback.
            EXPECT_TRUE(text.contains(QString::number(status))) << text.toStdString();
        }
    }
}

// Only a string "error" in an object is shown as the server's text, on 400 and on 404. A numeric
// or object error, an error inside a list, and an HTML 502 page fall back to the client's
// description. For these the check is only that the status, such as "403", appears in the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPlanning,
    ::testing::Values(
        FailureCase{"ServerText", 400, "application/json",
                    R"({"error":"Οι μέρες πρέπει να είναι από 1 έως 14."})",
                    "Οι μέρες πρέπει να είναι από 1 έως 14."},
        FailureCase{"ServerTextOn404", 404, "application/json",
                    R"({"error":"Δεν βρέθηκε ο προορισμός."})", "Δεν βρέθηκε ο προορισμός."},
        FailureCase{"NumericError", 400, "application/json", R"({"error":42})", nullptr},
        FailureCase{"ObjectError", 403, "application/json", R"({"error":{"text":"x"}})", nullptr},
        FailureCase{"ErrorInAList", 400, "application/json", R"([{"error":"x"}])", nullptr},
        FailureCase{"HtmlBody", 502, "text/html", "<h1>Bad Gateway</h1>", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardServiceTest, WithoutAServerBothOperationsGiveTheClientsDescription) {
    // The client points at port 1 on the loopback address, where no server is expected, and keeps
    // its cookies under the fixture's temporary `dir`.
    ApiClient offline(QStringLiteral("http://127.0.0.1:1/api"),
                      new PersistentCookieJar(dir.path() + QStringLiteral("/.offline")));
    WizardService offlineWizard(offline);
    for (QCoro::Task<void> (*call)(WizardService&) : {&planOnce, &addBeachOnce}) {
        const QString text = apiErrorText(call(offlineWizard));
        // The text must be a real description, and not one of the two fixed fallback texts checked
        // below.
        EXPECT_FALSE(text.isEmpty());
        EXPECT_NE(text, "Plan failed");
        EXPECT_NE(text, "Failed to add to plan");
    }
}

} // namespace
