// The public catalog's service against a scripted server: what each page request and post sends,
// how strictly a page is read, and how the whole catalog is gathered page by page.

#include "../models/model_printers.h"
#include "core/api/api_client.h"
#include "core/api/http_failure.h"
#include "core/api/public_catalog_service.h"
#include "core/platform/persistent_cookie_jar.h"
#include "run_task.h"
#include "scripted_client.h"
#include "scripted_server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The fixture builds the catalog service on the `client` it inherits from ScriptedClient. Base
// classes are constructed before members, so `client` already exists when `catalog` is
// initialised. Each test scripts answers on the inherited `server` and reads back what it
// received.
class CatalogServiceTest : public ::testing::Test, protected ScriptedClient {
protected:
    PublicCatalogService catalog{client};
};

// ---- what each operation sends -----------------------------------------------------------

struct RequestCase {
    // Used as the instantiation name and in failure messages, so it must be a valid test-name
    // identifier.
    const char* name;
    // Captureless lambdas convert to this pointer. Operations that return data wrap their task in
    // discardResult so that every case has the same `Task<void>` type.
    QCoro::Task<void> (*call)(PublicCatalogService&);
    // Used both to script the server route and to check the method that was actually sent.
    const char* method;
    const char* path;
    // The full request target, query included. The parameters must appear in exactly this order
    // and with this percent-encoding.
    const char* target;
    // The exact body expected. It is empty for GETs, which also turns off the Content-Type check
    // below.
    const char* body;
};

// Gives gtest the case name to print instead of dumping the struct's bytes.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class CatalogRequest : public CatalogServiceTest,
                       public ::testing::WithParamInterface<RequestCase> {};

// Answers are scripted as plain text for the posts: their bodies are never read.
TEST_P(CatalogRequest, SendsItsFormAndLetsAFailureThroughUntranslated) {
    const RequestCase& c = GetParam();
    // GETs are answered with an empty page so that the search result can be read. Posts get plain
    // text, which would fail JSON reading if their answers were read.
    const bool isGet = std::string(c.method) == "GET";
    server.on(c.method, c.path, [isGet](const httplib::Request&, httplib::Response& res) {
        if (isGet)
            res.set_content(R"({"items":[],"total":0})", "application/json");
        else
            res.set_content("ok", "text/plain");
    });
    // The first run must succeed against the scripted answer. Only then are the request's method,
    // target and body compared.
    runTask(c.call(catalog));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, c.method);
    EXPECT_EQ(sent[0].target, c.target);
    EXPECT_EQ(sent[0].body, c.body);
    // For a GET, `*c.body` is the terminating '\0', so only posts have their Content-Type checked.
    if (*c.body) {
        EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    }

    // The second run is answered with 429. It must surface as the HttpFailure itself, carrying
    // that status, rather than as any other exception type.
    server.onJson(c.method, c.path, 429, R"({"error":"Πολλά αιτήματα."})");
    try {
        runTask(c.call(catalog));
        FAIL() << "expected HttpFailure";
    } catch (const HttpFailure& failure) {
        // The response is checked to be present before it is dereferenced, so a failure without
        // one ends the test instead of crashing it.
        ASSERT_TRUE(failure.response);
        EXPECT_EQ(failure.response->status, 429);
    }
}

// The cases cover several rules. The Greek query is sent as percent-encoded UTF-8. An empty query
// drops `q`, but a lone space is sent as `%20`. The whole-catalog and naturist lists ask for 200
// per page, and the naturist list adds `has_naturist_content=1`. Every post body ends with an
// empty "website" member.
INSTANTIATE_TEST_SUITE_P(
    Operations, CatalogRequest,
    ::testing::Values(
        RequestCase{"Search", [](PublicCatalogService& s) { return discardResult(s.search("Λευκάδα")); },
                    "GET", "/api/destinations.php",
                    "/api/destinations.php?status=writing&pageSize=30&page=1&with_photo=1"
                    "&q=%CE%9B%CE%B5%CF%85%CE%BA%CE%AC%CE%B4%CE%B1",
                    ""},
        RequestCase{"SearchEmptySendsNoQuery",
                    [](PublicCatalogService& s) { return discardResult(s.search("")); }, "GET",
                    "/api/destinations.php",
                    "/api/destinations.php?status=writing&pageSize=30&page=1&with_photo=1", ""},
        RequestCase{"SearchSpacesAreSentUnchanged",
                    [](PublicCatalogService& s) { return discardResult(s.search(" ")); }, "GET",
                    "/api/destinations.php",
                    "/api/destinations.php?status=writing&pageSize=30&page=1&with_photo=1&q=%20",
                    ""},
        RequestCase{"AllDestinations",
                    [](PublicCatalogService& s) { return discardResult(s.allDestinations()); }, "GET",
                    "/api/destinations.php",
                    "/api/destinations.php?status=writing&pageSize=200&page=1&with_photo=1", ""},
        RequestCase{"NaturistDestinations",
                    [](PublicCatalogService& s) { return discardResult(s.naturistDestinations()); },
                    "GET", "/api/destinations.php",
                    "/api/destinations.php?status=writing&pageSize=200&page=1&with_photo=1"
                    "&has_naturist_content=1",
                    ""},
        RequestCase{"ConfirmAge", [](PublicCatalogService& s) { return s.confirmNaturistAge(); },
                    "POST", "/api/naturist-gate.php", "/api/naturist-gate.php",
                    R"({"confirm18":true,"website":""})"},
        RequestCase{
            "FeedbackWithEmail",
            [](PublicCatalogService& s) {
                // The message keeps its surrounding spaces: " Λάθος ώρα " is sent untrimmed. An
                // empty email, as in the next case, leaves "email" out while an empty message is
                // still sent.
                return s.sendFeedback("lefkada", "eleni@example.gr", " Λάθος ώρα ", "info");
            },
            "POST", "/api/destination-feedback.php", "/api/destination-feedback.php",
            R"({"destinationSlug":"lefkada","type":"info","message":" Λάθος ώρα ","email":"eleni@example.gr","website":""})"},
        RequestCase{
            "FeedbackWithoutEmailStillSendsMessage",
            [](PublicCatalogService& s) { return s.sendFeedback("naxos", "", "", "photo"); },
            "POST", "/api/destination-feedback.php", "/api/destination-feedback.php",
            R"({"destinationSlug":"naxos","type":"photo","message":"","website":""})"},
        RequestCase{
            "SuggestionWithEverything",
            [](PublicCatalogService& s) {
                // With everything given, the body order is destination, message, email, website.
                // The name-only case below keeps just destination and website.
                return s.suggestDestination("Κύθηρα", "eleni@example.gr", "Καταρράκτες");
            },
            "POST", "/api/suggestions.php", "/api/suggestions.php",
            R"({"destination":"Κύθηρα","message":"Καταρράκτες","email":"eleni@example.gr","website":""})"},
        RequestCase{"SuggestionWithNameOnly",
                    [](PublicCatalogService& s) { return s.suggestDestination("Κύθηρα", "", ""); },
                    "POST", "/api/suggestions.php", "/api/suggestions.php",
                    R"({"destination":"Κύθηρα","website":""})"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- reading a page ----------------------------------------------------------------------

struct PageCase {
    const char* name;
    // The whole JSON answer the server gives to the search.
    const char* body;
    std::vector<DestinationCard> expected; // ignored when rejected
    // When true, the search must throw JsonTypeError, and `expected` is not consulted.
    bool rejected;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class PageAnswer : public CatalogServiceTest, public ::testing::WithParamInterface<PageCase> {};

// Any search reads the same page format, so `search("x")` is only a way to make the service read
// `c.body`.
TEST_P(PageAnswer, IsReadStrictly) {
    const PageCase& c = GetParam();
    server.onJson("GET", "/api/destinations.php", 200, c.body);
    if (c.rejected) {
        // A rejected page yields no partial list: the whole call throws.
        EXPECT_THROW(runTask(catalog.search("x")), JsonTypeError);
        return;
    }
    const QList<DestinationCard> got = runTask(catalog.search("x"));
    // QList sizes are signed, so the vector size is converted before comparing.
    ASSERT_EQ(got.size(), qsizetype(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(got[i].slug, c.expected[i].slug);
        EXPECT_EQ(got[i].name, c.expected[i].name);
        EXPECT_EQ(got[i].nameEl, c.expected[i].nameEl);
        EXPECT_EQ(got[i].countryName, c.expected[i].countryName);
        EXPECT_EQ(got[i].countryNameEl, c.expected[i].countryNameEl);
        // Presence is compared first. The url is compared only when both sides have a photo, so a
        // missing photo is reported once.
        EXPECT_EQ(got[i].photo.has_value(), c.expected[i].photo.has_value());
        if (got[i].photo && c.expected[i].photo) {
            EXPECT_EQ(got[i].photo->url, c.expected[i].photo->url);
        }
    }
}

// Absent or null "items" and "total" read as an empty page, a null name_el or photo as absent, and
// null photo credits are allowed. A total of 12.0 is accepted, but "12" or true is not. A single
// malformed card, such as {"slug":"b"} without a name, rejects the whole page.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageAnswer,
    ::testing::Values(
        PageCase{"NoItems", R"({"total":0})", {}, false},
        PageCase{"NullItemsAndTotal", R"({"items":null,"total":null})", {}, false},
        PageCase{"CardsInOrder",
                 R"({"total":2,"items":[
                     {"slug":"lefkada","name":"Lefkada","name_el":"Λευκάδα","country_name":"Greece",
                      "country_name_el":"Ελλάδα","photo":{"url":"/media/c1","author":"Voyalto","license":"CC BY 4.0"}},
                     {"slug":"lisbon","name":"Lisbon","name_el":null,"photo":null}]})",
                 {DestinationCard{"lefkada", "Lefkada", "Λευκάδα", "Greece", "Ελλάδα",
                                  DestinationPhoto{"/media/c1"}},
                  DestinationCard{"lisbon", "Lisbon"}},
                 false},
        PageCase{
            "PhotoCreditsMayBeNull",
            R"({"items":[{"slug":"a","name":"A","photo":{"url":"/m","author":null,"license":null}}]})",
            {DestinationCard{"a", "A", {}, {}, {}, DestinationPhoto{"/m"}}},
            false},
        PageCase{"TotalAsReal", R"({"total":12.0,"items":[]})", {}, false},
        PageCase{"MissingSlug", R"({"items":[{"name":"A"}]})", {}, true},
        PageCase{"NameNotText", R"({"items":[{"slug":"a","name":5}]})", {}, true},
        PageCase{"GreekCountryNotText",
                 R"({"items":[{"slug":"a","name":"A","country_name_el":[]}]})",
                 {},
                 true},
        PageCase{"PhotoNotObject", R"({"items":[{"slug":"a","name":"A","photo":"/m"}]})", {}, true},
        PageCase{"PhotoWithoutUrl",
                 R"({"items":[{"slug":"a","name":"A","photo":{"author":"Voyalto"}}]})",
                 {},
                 true},
        PageCase{"PhotoAuthorNotText",
                 R"({"items":[{"slug":"a","name":"A","photo":{"url":"/m","author":5}}]})",
                 {},
                 true},
        PageCase{"PhotoLicenseNotText",
                 R"({"items":[{"slug":"a","name":"A","photo":{"url":"/m","license":false}}]})",
                 {},
                 true},
        PageCase{"OneBadCardSpoilsThePage",
                 R"({"items":[{"slug":"a","name":"A"},{"slug":"b"}]})",
                 {},
                 true},
        PageCase{"CardNotObject", R"({"items":["a"]})", {}, true},
        PageCase{"ItemsNotList", R"({"items":{"slug":"a","name":"A"}})", {}, true},
        PageCase{"TotalAsText", R"({"items":[],"total":"12"})", {}, true},
        PageCase{"TotalAsFlag", R"({"items":[],"total":true})", {}, true},
        PageCase{"BodyNotObject", R"([{"slug":"a","name":"A"}])", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the whole catalog -------------------------------------------------------------------

// A page of `count` cards named after the page ("p2-0", "p2-1", ...), with a total or without.
std::string pageJson(int page, int count, const std::string& total) {
    // For example, pageJson(2, 2, "450") gives
    // {"items":[{"slug":"p2-0","name":"p2-0"},{"slug":"p2-1","name":"p2-1"}],"total":450}.
    std::string items;
    for (int i = 0; i < count; ++i) {
        // A comma precedes every card but the first, which keeps the list valid JSON.
        if (i)
            items += ',';
        const std::string slug = "p" + std::to_string(page) + "-" + std::to_string(i);
        items += R"({"slug":")" + slug + R"(","name":")" + slug + R"("})";
    }
    std::string body = R"({"items":[)" + items + "]";
    // The total is inserted verbatim, unquoted, so callers can pass "12.0" to test a real-number
    // total.
    if (!total.empty())
        body += R"(,"total":)" + total;
    return body + "}";
}

struct PagingCase {
    const char* name;
    const char* firstTotal;  // "" leaves "total" out of page 1
    std::vector<int> counts; // cards on pages 1, 2, ...; pages past these are empty
    const char* laterTotal;  // the "total" later pages claim, which must change nothing
    // The number of page requests the service must send, which is also the highest page number
    // asked for.
    int expectedRequests;
    int expectedItems;
};

void PrintTo(const PagingCase& c, std::ostream* os) {
    *os << c.name;
}

class WholeCatalog : public CatalogServiceTest, public ::testing::WithParamInterface<PagingCase> {};

// The parameter's strings and vector are copied into locals so the `[=]` handler holds its own
// copies rather than pointers into the test parameter.
TEST_P(WholeCatalog, FollowsTheFirstPagesTotalUntilAnEmptyPage) {
    const PagingCase& c = GetParam();
    const std::vector<int> counts = c.counts;
    const std::string firstTotal = c.firstTotal, laterTotal = c.laterTotal;
    server.on("GET", "/api/destinations.php",
              [=](const httplib::Request& req, httplib::Response& res) {
                  // Pages are numbered from 1. Any page past `counts` answers with no cards, which
                  // gives the walk an empty page to stop on.
                  const int page = std::stoi(req.get_param_value("page"));
                  const int count = page <= int(counts.size()) ? counts[size_t(page - 1)] : 0;
                  // Only page 1 carries `firstTotal`. Every later page claims `laterTotal`, which
                  // lets a case check that later totals are ignored.
                  res.set_content(pageJson(page, count, page == 1 ? firstTotal : laterTotal),
                                  "application/json");
              });

    const QList<DestinationCard> all = runTask(catalog.allDestinations());

    const auto sent = server.requests();
    ASSERT_EQ(int(sent.size()), c.expectedRequests);
    for (size_t i = 0; i < sent.size(); ++i) {
        // Requests go out one per page, in order from 1, and differ only in the page number.
        EXPECT_EQ(sent[i].target, "/api/destinations.php?status=writing&pageSize=200&page=" +
                                      std::to_string(i + 1) + "&with_photo=1");
    }
    ASSERT_EQ(all.size(), c.expectedItems);
    if (!all.isEmpty()) {
        // Every case with cards has cards on page 1, so the first card is always "p1-0".
        EXPECT_EQ(all.front().slug, "p1-0");
        // In page order: the last card is the last one of the last page that had cards.
        int lastPage = 0;
        // This finds the last requested page with cards. For EmptyThirdPageStops ({200, 200, 0,
        // 50}, 3 requests), page 3 is empty, so lastPage is 2 and the last slug is "p2-199".
        for (int p = 0; p < c.expectedRequests && p < int(counts.size()); ++p)
            if (counts[size_t(p)] > 0)
                lastPage = p + 1;
        EXPECT_EQ(all.back().slug,
                  QStringLiteral("p%1-%2").arg(lastPage).arg(counts[size_t(lastPage - 1)] - 1));
    }
}

// Walk-throughs: without a total only page 1 is read. With 450, pages of 200 + 200 + 50 reach the
// total on page 3. For 12.0, 5 + 5 + 2 = 12 stops before page 4's nine cards. For 300, 200 + 100
// stops at page 2 despite later claims of 1000. With total 5 and an empty page 1, page 2 is still
// asked, and its emptiness ends the walk. A total of 0 ends after page 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeCatalog,
    ::testing::Values(PagingCase{"NoTotalMeansOnePage", "", {3, 5}, "", 1, 3},
                      PagingCase{"ThreeFullPages", "450", {200, 200, 50}, "450", 3, 450},
                      PagingCase{"EmptyThirdPageStops", "450", {200, 200, 0, 50}, "450", 3, 400},
                      PagingCase{"TotalButNoItemsStillAsksPageTwo", "5", {0}, "5", 2, 0},
                      PagingCase{"RealTotal", "12.0", {5, 5, 2, 9}, "12.0", 3, 12},
                      PagingCase{
                          "LaterTotalsChangeNothing", "300", {200, 100, 100}, "1000", 2, 300},
                      PagingCase{"ZeroTotal", "0", {0, 4}, "4", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Page 1 succeeds with 200 of the 450 cards, and page 2 answers 503. The call throws instead of
// returning page 1's cards, and exactly two requests show that page 3 is never asked.
TEST_F(CatalogServiceTest, AFailingLaterPageFailsTheWholeCatalog) {
    server.on("GET", "/api/destinations.php",
              [](const httplib::Request& req, httplib::Response& res) {
                  const int page = std::stoi(req.get_param_value("page"));
                  if (page == 2) {
                      res.status = 503;
                      res.set_content(R"({"error":"busy"})", "application/json");
                      return;
                  }
                  res.set_content(pageJson(page, 200, "450"), "application/json");
              });
    EXPECT_THROW(runTask(catalog.allDestinations()), HttpFailure);
    EXPECT_EQ(server.requests().size(), 2u);

    // A type error in a card fails the whole catalog in the same way, with JsonTypeError
    // propagating out of the page walk.
    server.onJson(
        "GET", "/api/destinations.php", 200,
        R"({"total":450,"items":[{"slug":"a","name":"A","photo":{"url":"/m","author":5}}]})");
    EXPECT_THROW(runTask(catalog.allDestinations()), JsonTypeError);
}

// The total of 400 would call for more pages in allDestinations, but the naturist list stops after
// one request and returns the two cards it got.
TEST_F(CatalogServiceTest, NaturistListIsOnePageEvenWhenTheTotalSaysMore) {
    server.onJson("GET", "/api/destinations.php", 200, pageJson(1, 2, "400"));
    EXPECT_EQ(runTask(catalog.naturistDestinations()).size(), 2);
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
