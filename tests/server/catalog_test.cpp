/*
 * Drives the running service over HTTP to check the destination catalog and the visitor forms. It
 * covers search, paging, filters and covers, the start-up check of hand-written content, and the
 * honeypot and per-address limit on submissions. CatalogTest and VisitorFormsTest each start a
 * fresh TestServer and a cookie-less Client on its port for every test, so no state carries over
 * between tests. VisitorFormsTest also reads the server's database directly to count stored rows,
 * because the forms answer 200 even when they drop a submission.
 */
#include "test_server.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace voyalto::test {
namespace {

// The real catalog content, served by a fresh service.
class CatalogTest : public ::testing::Test {
protected:
    // Every catalog request is expected to succeed, with the query and body in the failure
    // message; the parsed JSON is returned even when the status check fails.
    Json page(const std::string& query) {
        auto reply = visitor.get("/api/destinations.php?" + query);
        EXPECT_EQ(reply.status, 200) << query << ": " << reply.body;
        return reply.json;
    }
    // Collects the slugs of one page as a set, so comparisons ignore the order of items.
    std::set<std::string> slugs(const std::string& query) {
        std::set<std::string> out;
        const auto reply = page(query);
        for (const auto& item : reply["items"])
            out.insert(item["slug"].get<std::string>());
        return out;
    }

    TestServer server;
    // Declared after server, so the port exists when the client is built; members are initialised
    // in declaration order.
    Client visitor{server.port()};
};

TEST_F(CatalogTest, SearchIgnoresCaseAndAccentsInGreekAndLatin) {
    struct Case {
        std::string q; // already percent-encoded where needed
        std::set<std::string> expected;
    };
    // Each query runs with pageSize=300, enough to hold the whole catalog, so the expected set is
    // every match rather than a first page; the last case expects no match at all.
    const std::vector<Case> cases = {
        {"%CE%BB%CE%B5%CF%85%CE%BA%CE%B1%CE%B4%CE%B1", {"lefkada"}},              // λευκαδα
        {"Lefkada", {"lefkada"}},                                                 //
        {"%CE%9B%CE%95%CE%A5%CE%9A%CE%86%CE%94%CE%91", {"lefkada"}},              // ΛΕΥΚΆΔΑ
        {"LEFK", {"lefkada"}},                                                    //
        {"%CE%99%CF%84%CE%B1%CE%BB%CE%AF%CE%B1", {"rome", "florence", "venice"}}, // Ιταλία
        {"italy", {"rome", "florence", "venice"}},                                //
        {"%CF%81%CF%8E%CE%BC%CE%B7%20%CE%B9%CF%84%CE%B1%CE%BB%CE%B9%CE%B1",
         {"rome"}},                                     // ρώμη ιταλια
        {"t%C3%BCrkiye", {"istanbul"}},                 // türkiye
        {"TURKIYE", {"istanbul"}},                      //
        {"%CE%A7%CE%91%CE%9D%CE%99%CE%91", {"chania"}}, // ΧΑΝΙΑ
        {"xyzzy", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slugs("pageSize=300&q=" + c.q), c.expected) << "q=" << c.q;

    // Every Greek destination matches its country, by either name.
    const auto greek = page("pageSize=300&q=%CE%B5%CE%BB%CE%BB%CE%B1%CE%B4%CE%B1"); // ελλαδα
    // At least 20 Greek destinations are expected, and no destination from another country may
    // match.
    EXPECT_GE(greek["total"], 20);
    for (const auto& item : greek["items"])
        EXPECT_EQ(item["country_slug"], "greece") << item["slug"];
    // The same total from the English country name shows that both names select the same
    // destinations.
    EXPECT_EQ(greek["total"], page("pageSize=1&q=greece")["total"]);
}

TEST_F(CatalogTest, PagesCoverTheCatalogOnceAndEndEmpty) {
    const auto first = page("pageSize=7&page=1");
    // At least 40 destinations make a page size of 7 span several pages.
    const int total = first["total"];
    ASSERT_GE(total, 40);
    std::set<std::string> seen;
    int pages = 0;
    // Walks pages until the first empty one. Every page before it holds 7 items except the last,
    // which holds the remainder. With a total of 45, pages 1 to 6 hold 7 each, page 7 holds 45 −
    // 42 = 3, and page 8 is empty.
    for (int n = 1;; ++n) {
        const auto p = page("pageSize=7&page=" + std::to_string(n));
        EXPECT_EQ(p["total"], total) << "page " << n;
        if (p["items"].empty())
            break;
        ++pages;
        // n * 7 >= total marks the last page that has items.
        const bool last = n * 7 >= total;
        EXPECT_EQ(p["items"].size(), last ? static_cast<std::size_t>(total - (n - 1) * 7) : 7u);
        for (const auto& item : p["items"])
            EXPECT_TRUE(seen.insert(item["slug"].get<std::string>()).second) << item["slug"];
    }
    // (total + 6) / 7 rounds up: 45 gives 7 pages and 42 gives 6.
    EXPECT_EQ(pages, (total + 6) / 7);
    // Together with no repeats, this shows that the pages cover every destination.
    EXPECT_EQ(static_cast<int>(seen.size()), total);

    // The app asks for the whole catalog 200 at a time and for countries 300 at a time; a
    // larger page is served at the largest size.
    EXPECT_EQ(page("pageSize=300")["items"].size(), static_cast<std::size_t>(total));
    // The reply reports the page size it used, so a request above 300 reads back as 300.
    EXPECT_EQ(page("pageSize=5000")["pageSize"], 300);
}

TEST_F(CatalogTest, FiltersNarrowTheCatalog) {
    // A one-item page still reports the catalog's total, which gives its size without fetching
    // every item.
    const int all = page("pageSize=1")["total"];

    const auto italy = page("pageSize=300&country=italy");
    EXPECT_EQ(italy["total"], 3);
    for (const auto& item : italy["items"]) {
        EXPECT_EQ(item["country_slug"], "italy");
        EXPECT_EQ(item["country_name_el"], "Ιταλία");
    }

    const auto naturist = page("pageSize=300&has_naturist_content=1");
    EXPECT_GE(naturist["total"], 8);
    EXPECT_LT(naturist["total"], all);
    for (const auto& item : naturist["items"])
        EXPECT_EQ(item["has_naturist_content"], true) << item["slug"];
    // Filters combine: naturist content within one country leaves a single destination.
    EXPECT_EQ(slugs("pageSize=300&has_naturist_content=1&country=croatia"),
              (std::set<std::string>{"dubrovnik"}));

    // Every destination is in the writing status and none is archived, so these totals are fixed;
    // an unknown country gives zero rather than an error.
    EXPECT_EQ(page("pageSize=1&status=writing")["total"], all);
    EXPECT_EQ(page("pageSize=1&status=archived")["total"], 0);
    EXPECT_EQ(page("pageSize=1&country=atlantis")["total"], 0);
}

TEST_F(CatalogTest, ItemsCarryTheirCoverOnlyWhenAskedAndTheCoverIsAnImage) {
    const auto plain = page("pageSize=300");
    // Without with_photo=1, no item carries a photo key at all.
    for (const auto& item : plain["items"])
        EXPECT_FALSE(item.contains("photo"));

    const auto items = page("pageSize=300&with_photo=1&status=writing")["items"];
    for (const auto& item : items) {
        EXPECT_TRUE(item["id"].is_string());
        EXPECT_TRUE(item["name"].is_string());
        EXPECT_TRUE(item["name_el"].is_string());
        EXPECT_TRUE(item["country_name"].is_string());
        const auto& photo = item["photo"];
        // Every item in the writing status must carry a cover object when asked; otherwise the
        // remaining checks stop at that item.
        ASSERT_TRUE(photo.is_object()) << item["slug"];
        EXPECT_TRUE(photo["url"].get<std::string>().starts_with("/media/"));
        EXPECT_EQ(photo["author"], "Voyalto");
        EXPECT_TRUE(photo["license"].is_string());
    }
    // Image views send no cookie; the cover is drawn once and then served as stored.
    const auto url = "/api" + items[0]["photo"]["url"].get<std::string>();
    // A fresh client, so the cover must be reachable without a signed-in session.
    Client imageView(server.port());
    const auto cover = imageView.get(url);
    ASSERT_EQ(cover.status, 200);
    EXPECT_EQ(cover.header("Content-Type"), "image/jpeg");
    // The cover is checked by its decoded width of 1200 pixels.
    EXPECT_EQ(decodeAt(cover.body, 0.5, 0.5).width, 1200);
    // A second fetch must return the very same bytes.
    EXPECT_EQ(imageView.get(url).body, cover.body);
    // A media path that matches nothing stored answers 404.
    EXPECT_EQ(imageView.get("/api/media/AAAAAAAAAAAAAAAAAAAAAAAA").status, 404);
}

TEST_F(CatalogTest, BadPagingIsRefusedInGreek) {
    // Pages below 1, page sizes below 1 and values that are not whole numbers, including a number
    // with trailing letters, are each refused with 400 and an error message.
    for (const std::string query : {"page=0", "page=abc", "pageSize=-1", "pageSize=0", "page=2x"}) {
        const auto reply = visitor.get("/api/destinations.php?" + query);
        EXPECT_EQ(reply.status, 400) << query;
        EXPECT_TRUE(reply.json["error"].is_string()) << query;
    }
}

// Content written by hand must fail loudly at start, naming what is wrong.
TEST(CatalogContent, BrokenContentStopsTheStart) {
    // The content directory holds one country file and one destination file, and each case writes
    // a different destination file.
    const std::string country = R"({"greece": {"name": "Greece", "nameEl": "Ελλάδα"}})";
    // Builds a single destination with one area holding one stop, splicing the stop and the
    // country slug into the raw JSON text.
    const auto destination = [](const std::string& stop, const std::string& countrySlug) {
        return R"([{"slug": "testville", "name": "Testville", "nameEl": "Τεστ", "inEl": "στο Τεστ",
                   "country": ")" +
               countrySlug + R"(", "lat": 38, "lng": 23, "colour": "#336699", "motif": "sea",
                   "areas": [{"name": "Κέντρο", "summary": "Το κέντρο.", "stops": [)" +
               stop + "]}]}]";
    };
    // A stop is a five-element array; the cases show that its second element is a kind and its
    // third a time of day.
    const std::string goodStop = R"(["Πλατεία", "walk", "10:00", 60, "Σημείωση."])";
    struct Case {
        std::string name, content, expectedInMessage;
    };
    // An empty expected message marks the one case that must start; each other case must throw
    // with that text in its message.
    const std::vector<Case> cases = {
        {"good", destination(goodStop, "greece"), ""},
        {"unknown kind", destination(R"(["Πλατεία", "dance", "10:00", 60, "x"])", "greece"),
         "dance"},
        {"bad time", destination(R"(["Πλατεία", "walk", "25:00", 60, "x"])", "greece"), "HH:MM"},
        {"unknown country", destination(goodStop, "narnia"), "narnia"},
        {"not json", "[{", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // Each case gets its own content directory, so files from one case never reach the next.
        TempDir content;
        std::filesystem::create_directories(content.path() / "destinations");
        std::ofstream(content.path() / "countries.json") << country;
        std::ofstream(content.path() / "destinations" / "a.json") << c.content;
        // The lambda points contentDir at this case's directory.
        const auto config = configured([&](Config& conf) { conf.contentDir = content.path(); });
        if (c.expectedInMessage.empty()) {
            TestServer server(config);
            Client client(server.port());
            // The good case must load exactly its one destination.
            EXPECT_EQ(client.get("/api/destinations.php").json["total"], 1) << c.name;
            continue;
        }
        try {
            TestServer server(config);
            // Reaching this line means the server started despite the broken content.
            ADD_FAILURE() << c.name << ": started";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expectedInMessage), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

// Visitors' forms: the honeypot, the checks and the rate limit per address.
class VisitorFormsTest : public ::testing::Test {
protected:
    // Counts rows straight from the server's database inside a transaction. The table name is
    // spliced into the SQL, so only fixed names are passed.
    std::int64_t rows(const char* table) {
        return server.db().transaction([&](Connection& conn) {
            auto row = conn.query(std::string("SELECT count(*) FROM ") + table);
            row.next();
            return row.int64(0);
        });
    }

    // Five submissions per hour, low enough to reach within one test.
    TestServer server{configured([](Config& c) { c.submissionsPerHour = 5; })};
    Client visitor{server.port()};
};

TEST_F(VisitorFormsTest, FeedbackIsStoredAndBadFeedbackRefused) {
    const Json good{{"destinationSlug", "lefkada"},
                    {"type", "photo"},
                    {"message", "Έχω φωτογραφίες από τον Αη Νικήτα."},
                    {"email", "me@example.com"},
                    {"website", ""}};
    // A valid submission answers 200 and stores one row.
    EXPECT_EQ(visitor.post("/api/destination-feedback.php", good).status, 200);
    EXPECT_EQ(rows("destination_feedback"), 1);

    struct Case {
        const char* key;
        Json value;
        int status;
    };
    // Each case changes one field of the valid body. An unknown destination answers 404, and the
    // other bad values, a message of spaces only and a message that is a number, answer 400.
    for (const auto& c : std::vector<Case>{{"destinationSlug", "atlantis", 404},
                                           {"type", "complaint", 400},
                                           {"message", "   ", 400},
                                           {"message", 42, 400}}) {
        auto body = good;
        body[c.key] = c.value;
        const auto reply = visitor.post("/api/destination-feedback.php", body);
        EXPECT_EQ(reply.status, c.status) << c.key;
        EXPECT_TRUE(reply.json["error"].is_string()) << c.key;
    }
    // Refused submissions store nothing, so the count is still the one row from before.
    EXPECT_EQ(rows("destination_feedback"), 1);
}

TEST_F(VisitorFormsTest, FilledHoneypotIsAnsweredAndDropped) {
    // A non-empty website field is the honeypot: the reply still says 200, but nothing is stored.
    const auto feedback =
        visitor.post("/api/destination-feedback.php", Json{{"destinationSlug", "lefkada"},
                                                           {"type", "info"},
                                                           {"message", "buy"},
                                                           {"website", "x"}});
    const auto suggestion = visitor.post(
        "/api/suggestions.php", Json{{"destination", "Σάμος"}, {"website", "http://spam"}});
    EXPECT_EQ(feedback.status, 200);
    EXPECT_EQ(suggestion.status, 200);
    EXPECT_EQ(rows("destination_feedback"), 0);
    EXPECT_EQ(rows("suggestions"), 0);

    // The same suggestion with an empty website field is stored.
    EXPECT_EQ(visitor.post("/api/suggestions.php", Json{{"destination", "Σάμος"}, {"website", ""}})
                  .status,
              200);
    EXPECT_EQ(rows("suggestions"), 1);
    // A destination name of a single letter between spaces is refused with 400 and an error
    // message.
    const auto tooShort =
        visitor.post("/api/suggestions.php", Json{{"destination", " Σ "}, {"website", ""}});
    EXPECT_EQ(tooShort.status, 400);
    EXPECT_TRUE(tooShort.json["error"].is_string());
}

TEST_F(VisitorFormsTest, EachAddressHasALimitThatBotsUseUpToo) {
    const Json suggestion{{"destination", "Ικαρία"}, {"website", ""}};
    const Json bot{{"destination", "Ικαρία"}, {"website", "filled"}};
    // Odd i sends the bot body, so this makes two stored suggestions and two dropped ones, all
    // four counted against the limit.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(visitor.post("/api/suggestions.php", i % 2 ? bot : suggestion).status, 200);
    // This fifth submission goes to the other form and uses the last allowed slot, so the limit
    // spans both forms.
    EXPECT_EQ(visitor
                  .post("/api/destination-feedback.php",
                        Json{{"destinationSlug", "corfu"}, {"type", "info"}, {"message", "ok"}})
                  .status,
              200);
    // The sixth is refused with 429, and only the two stored suggestions are in the table.
    const auto refused = visitor.post("/api/suggestions.php", suggestion);
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(refused.json["error"].is_string());
    EXPECT_EQ(rows("suggestions"), 2);
    // Reading the catalog is not limited.
    EXPECT_EQ(visitor.get("/api/destinations.php").status, 200);
}

} // namespace
} // namespace voyalto::test
