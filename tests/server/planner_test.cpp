/*
 * Exercises the trip planner endpoint end to end against a running TestServer: each test posts
 * wizard answers built by answers() and checks the plan that comes back. The catalog's destination
 * files are parsed once and reduced by contentOf() into StopFacts keyed by stop label. forEachPlan
 * uses those facts to judge every stop of every table-generated plan against its area, kind,
 * listed time and season. The remaining tests cover answer validation, the naturist age gate per
 * device and per account, and how a signed-in plan is stored as a trip, replaced through its
 * tripId and extended with a beach.
 */
#include "test_server.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace voyalto::test {
namespace {

// Builds a valid wizard body with two travellers. The pace key is written only when a pace is
// given, so a nullopt pace lets the server choose its own. The table names that case "middle", and
// the tests expect four stops a day for it.
Json answers(const std::string& slug, int days, const std::string& season = "summer",
             const std::optional<std::string>& pace = std::nullopt,
             const std::string& transport = "car") {
    Json body{{"destinationSlug", slug},
              {"travelers", 2},
              {"transport", transport},
              {"days", days},
              {"season", season}};
    if (pace)
        body["pace"] = *pace;
    return body;
}

// What the catalog content says about each stop of a destination, by label: the plan is read
// against it the way a traveller would read it against a map and a clock.
struct StopFacts {
    std::string area, kind;
    // Parsed from the stop's listed "HH:MM" by minutesOf, so "13:30" becomes 810.
    int time = 0; // minutes after midnight
    // Stays true unless the season rule in contentOf drops the stop: a beach in winter, or a stop
    // whose own seasons list lacks the asked season.
    bool inSeason = true;
};

// Assumes a two-digit hour, a separator and two-digit minutes. For example, "09:05" gives 9*60+5 =
// 545. A string shorter than that makes substr or stoi throw.
int minutesOf(const std::string& hhmm) {
    return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2));
}

const std::vector<Json>& catalogContent() {
    // A function-local static, so the destinations directory is read and parsed only on the first
    // call in the test binary. Each file must hold a JSON array of destinations, and a parse error
    // throws out of this initialiser.
    static const std::vector<Json> destinations = [] {
        std::vector<Json> out;
        for (const auto& entry :
             std::filesystem::directory_iterator(Config{}.contentDir / "destinations")) {
            std::ifstream file(entry.path());
            for (auto& destination : Json::parse(file))
                out.push_back(std::move(destination));
        }
        return out;
    }();
    return destinations;
}

// Each stop is a positional array: [0] label, [1] kind, [2] "HH:MM" time, and an optional [5] list
// of seasons. Keying by label means that a label appearing twice keeps the facts of the last one
// read.
std::map<std::string, StopFacts> contentOf(const std::string& slug, const std::string& season) {
    std::map<std::string, StopFacts> out;
    {
        for (const auto& destination : catalogContent()) {
            if (destination["slug"] != slug)
                continue;
            for (const auto& area : destination["areas"])
                for (const auto& stop : area["stops"]) {
                    const std::string kind = stop[1];
                    // The default rule: only beaches drop out, and only in winter.
                    bool inSeason = !(kind == "beach" && season == "winter");
                    // An explicit seasons list replaces the default rule entirely. A beach that
                    // lists "winter" counts as in season then, and any stop without the asked
                    // season in its list does not.
                    if (stop.size() > 5) {
                        const auto& seasons = stop[5];
                        inSeason =
                            std::find(seasons.begin(), seasons.end(), season) != seasons.end();
                    }
                    out[stop[0]] = {area["name"], kind, minutesOf(stop[2]), inSeason};
                }
        }
    }
    // Only an EXPECT, so an unknown slug returns an empty map and the caller goes on. forEachPlan
    // then fails on the first stop label, which the map cannot contain.
    EXPECT_FALSE(out.empty()) << slug;
    return out;
}

struct PlanCase {
    std::string slug;
    int days;
    std::optional<std::string> pace;
    std::string season, transport;
    // Text for SCOPED_TRACE, e.g. "naxos 4 full winter car". An absent pace prints as "middle".
    std::string name() const {
        return slug + " " + std::to_string(days) + " " + pace.value_or("middle") + " " + season +
               " " + transport;
    }
};

// Destinations large and small, on an island, in the mountains and in cities; every length of
// trip from a day to two weeks; every pace; a summer with day trips and a winter without
// beaches; with and without a car.
std::vector<PlanCase> planTable() {
    // Gives 7 slugs × 5 lengths × 3 paces × 2 seasons = 210 cases. Even lengths (4, 14) travel by
    // car and odd ones (1, 3, 7) by plane.
    std::vector<PlanCase> out;
    const std::vector<std::optional<std::string>> paces{"relaxed", std::nullopt, "full"};
    for (const char* slug : {"lefkada", "chania", "naxos", "athens", "zagori", "rome", "prague"})
        for (int days : {1, 3, 4, 7, 14})
            for (const auto& pace : paces)
                for (const char* season : {"summer", "winter"})
                    out.push_back(
                        {slug, days, pace, season, days % 2 == 0 ? "car" : std::string("plane")});
    return out;
}

// The prefix that a repeat visit's note must start with, and that a first visit's note must not.
constexpr const char* againNote = "Ξανά, γιατί αξίζει.";

// The types the app's readers insist on, checked wherever a plan comes back.
void expectReadableBeach(const Json& beach) {
    // Each of these fields must be a string, not merely present, so an empty value still passes
    // but a null or number fails.
    for (const char* key :
         {"name", "area", "description", "etiquette", "access", "bestTime", "parking", "sunbeds",
          "beachBar", "shade", "mustKnow", "localTip", "avoid"})
        EXPECT_TRUE(beach[key].is_string()) << key;
    EXPECT_TRUE(beach["officialStatus"]["designation"].is_string());
    const auto& source = beach["officialStatus"]["source"];
    EXPECT_TRUE(source["name"].is_string());
    // A source may carry no link, so null is accepted here alongside a string.
    EXPECT_TRUE(source["url"].is_string() || source["url"].is_null());
    EXPECT_TRUE(beach["yoga"]["available"].is_boolean());
    // get<std::string> throws when url is not a string, which fails the test as well.
    EXPECT_TRUE(beach["photo"]["url"].get<std::string>().starts_with("/media/"));
    EXPECT_EQ(beach["photo"]["author"], "Voyalto");
    EXPECT_TRUE(beach["photo"]["license"].is_string());
}

class PlannerTest : public ::testing::Test {
protected:
    // Expects HTTP 200 but still returns the parsed reply on failure, so the caller's own checks
    // report too.
    Json plan(Client& client, const Json& body) {
        auto reply = client.post("/api/wizard.php", body);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json;
    }
    // Counts rows in the trips table directly through the server's database rather than through
    // the API, so a plan stored by any route would show.
    std::int64_t tripCount() {
        return server.db().transaction([](Connection& conn) {
            auto row = conn.query("SELECT count(*) FROM trips");
            row.next();
            return row.int64(0);
        });
    }

    // Must stay declared before visitor: members initialise in declaration order, and visitor
    // takes the port of a server that already exists.
    TestServer server;
    Client visitor{server.port()};

    // Plans every case of the table and hands each to `check` with the content it came from.
    void
    forEachPlan(const std::function<void(const PlanCase&, const Json& days,
                                         const std::map<std::string, StopFacts>& content)>& check) {
        // About 210 requests. An ASSERT failing here or in a check returns from forEachPlan, so
        // the remaining cases of the table are skipped.
        for (const auto& c : planTable()) {
            SCOPED_TRACE(c.name());
            const auto content = contentOf(c.slug, c.season);
            const auto reply =
                plan(visitor, answers(c.slug, c.days, c.season, c.pace, c.transport));
            const auto& days = reply["plan"]["days"];
            // The day count and label membership are asserted before check runs, because the
            // checks look stops up with content.at(), which would throw on an unknown label.
            ASSERT_EQ(days.size(), static_cast<std::size_t>(c.days));
            for (const auto& day : days)
                for (const auto& stop : day["stops"])
                    ASSERT_TRUE(content.contains(stop["label"])) << stop["label"];
            check(c, days, content);
        }
    }
};

TEST_F(PlannerTest, DaysFollowTheAnswers) {
    // stopsPerDay follows pace: relaxed 3, absent 4, full 5. warning tells whether the plan must
    // carry a seasonWarning string.
    struct Case {
        std::string slug;
        int days;
        std::optional<std::string> pace;
        std::string season, transport;
        int stopsPerDay;
        bool warning;
    };
    const std::vector<Case> cases = {
        {"lefkada", 3, "relaxed", "summer", "car", 3, false},
        {"lefkada", 5, "full", "winter", "plane", 5, true},      // no swimming, closed venues
        {"athens", 2, std::nullopt, "summer", "plane", 4, true}, // heat at the Acropolis
        {"zagori", 14, "full", "winter", "bus", 5, true},        // snow on the mountain roads
        {"prague", 1, "relaxed", "spring", "train", 3, false},
        {"sifnos", 14, "relaxed", "autumn", "boat", 3, false}, // more days than places
    };
    // Accepts 00:00 to 23:59, with the hour always written with two digits.
    const std::regex hhmm("([01][0-9]|2[0-3]):[0-5][0-9]");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slug + " " + std::to_string(c.days) + " " + c.season);
        const auto reply = plan(visitor, answers(c.slug, c.days, c.season, c.pace, c.transport));
        const auto& days = reply["plan"]["days"];
        ASSERT_EQ(days.size(), static_cast<std::size_t>(c.days));
        EXPECT_EQ(reply["plan"]["seasonWarning"].is_string(), c.warning);
        for (int i = 0; i < c.days; ++i) {
            const auto& day = days[i];
            EXPECT_EQ(day["day"], i + 1);
            EXPECT_FALSE(day["title"].get<std::string>().empty());
            EXPECT_FALSE(day["summary"].get<std::string>().empty());
            EXPECT_TRUE(day["highlight"].is_string());
            EXPECT_TRUE(day["highlightPhoto"]["url"].get<std::string>().starts_with("/media/"));
            EXPECT_EQ(day["highlightPhoto"]["author"], "Voyalto");
            ASSERT_EQ(day["stops"].size(), static_cast<std::size_t>(c.stopsPerDay)) << "day " << i;
            // Starts empty so the first time always compares greater. String order matches clock
            // order only because times are zero-padded, e.g. "09:30" < "10:00".
            std::string previous;
            std::set<std::string> labels;
            for (const auto& stop : day["stops"]) {
                const std::string time = stop["time"];
                EXPECT_TRUE(std::regex_match(time, hhmm)) << time;
                EXPECT_GT(time, previous) << "stops run forward in time";
                previous = time;
                // insert reports false in .second when the label was already seen that day.
                EXPECT_TRUE(labels.insert(stop["label"].get<std::string>()).second)
                    << "one visit per place a day: " << stop["label"];
                EXPECT_TRUE(stop["note"].is_string());
            }
        }
    }
}

TEST_F(PlannerTest, NothingComesBackWhileUnseenPlacesRemain) {
    forEachPlan(
        [](const PlanCase&, const Json& days, const std::map<std::string, StopFacts>& content) {
            std::set<std::string> seen;
            bool repeats = false;
            for (const auto& day : days) {
                std::set<std::string> today;
                for (const auto& stop : day["stops"]) {
                    const std::string label = stop["label"];
                    EXPECT_TRUE(today.insert(label).second)
                        << "twice on day " << day["day"] << ": " << label;
                    // seen holds only earlier days, since today's labels are merged after the day
                    // ends. A same-day duplicate is therefore caught by today, and again means a
                    // visit on a previous day.
                    const bool again = seen.contains(label);
                    repeats = repeats || again;
                    // A second visit says so; a first one never pretends to be a second.
                    EXPECT_EQ(stop["note"].get<std::string>().starts_with(againNote), again)
                        << "day " << day["day"] << ": " << label;
                }
                seen.insert(today.begin(), today.end());
            }
            // Going back is for when the content runs out: by then every place in season has had
            // its visit (a day trip only fits its own area's day, so it may be left for later).
            if (repeats) {
                // Checked only once a repeat happened: every in-season non-daytrip label must
                // already have been visited by then.
                for (const auto& [label, facts] : content) {
                    if (facts.inSeason && facts.kind != "daytrip") {
                        EXPECT_TRUE(seen.contains(label)) << "repeats while unseen: " << label;
                    }
                }
            }
        });
}

TEST_F(PlannerTest, ADaysTitleNamesWhereItsStopsAre) {
    forEachPlan(
        [](const PlanCase&, const Json& days, const std::map<std::string, StopFacts>& content) {
            for (const auto& day : days) {
                const std::string title = day["title"];
                // The title must name the day's own area as well as the area of each of its stops.
                // Day-trip stops are exempt because their area can differ from the day's.
                EXPECT_NE(title.find(day["area"].get<std::string>()), std::string::npos) << title;
                for (const auto& stop : day["stops"]) {
                    const auto& facts = content.at(stop["label"]);
                    if (facts.kind != "daytrip") {
                        EXPECT_NE(title.find(facts.area), std::string::npos)
                            << "day " << day["day"] << " \"" << title << "\" holds "
                            << stop["label"] << " of " << facts.area;
                    }
                }
            }
        });
}

TEST_F(PlannerTest, TimesRunForwardAndSuitTheKindOfStop) {
    forEachPlan([](const PlanCase& c, const Json& days,
                   const std::map<std::string, StopFacts>& content) {
        // When the sun sets in these places, give or take the width of the map.
        const auto [sunsetFrom, sunsetTo] = c.season == "winter" ? std::pair{15 * 60 + 30, 18 * 60}
                                                                 : std::pair{19 * 60, 21 * 60 + 30};
        for (const auto& day : days) {
            // -1 lets a stop at 00:00 (minute 0) pass the first comparison.
            int previous = -1;
            for (const auto& stop : day["stops"]) {
                const int at = minutesOf(stop["time"]);
                const auto& facts = content.at(stop["label"]);
                SCOPED_TRACE("day " + day["day"].dump() + " " + stop["time"].get<std::string>() +
                             " " + stop["label"].get<std::string>());
                EXPECT_GT(at, previous) << "stops run forward in time";
                previous = at;
                EXPECT_TRUE(facts.inSeason);
                if (facts.kind == "sunset") {
                    EXPECT_GE(at, sunsetFrom);
                    EXPECT_LE(at, sunsetTo);
                } else if (facts.kind == "food") {
                    // A meal may start at its listed time and run late by up to 90 minutes, or 120
                    // when listed at 18:00 or later. Lunch listed 13:00 (780) may fall from 780 to
                    // 870. Dinner listed 21:00 (1260) may fall from 1260 to 1380, but the next
                    // check caps it at 22:30 (1350).
                    EXPECT_GE(at, facts.time);
                    EXPECT_LE(at, facts.time + (facts.time >= 18 * 60 ? 120 : 90))
                        << "a meal at meal time";
                    EXPECT_LE(at, 22 * 60 + 30);
                } else if (facts.kind == "daytrip") {
                    // A day trip must sit exactly at its listed time, with no slack either way.
                    EXPECT_EQ(at, facts.time) << "the boat leaves when it leaves";
                }
            }
        }
    });
}

TEST_F(PlannerTest, EachDayHoldsAsManyStopsAsThePaceAsks) {
    forEachPlan(
        [](const PlanCase& c, const Json& days, const std::map<std::string, StopFacts>& content) {
            // An absent pace compares unequal to both strings and so expects 4.
            const std::size_t perDay = c.pace == "relaxed" ? 3 : c.pace == "full" ? 5 : 4;
            for (const auto& day : days) {
                // A boat that is out from morning to evening leaves room for one stop fewer.
                const bool dayTrip =
                    std::any_of(day["stops"].begin(), day["stops"].end(), [&](const Json& stop) {
                        return content.at(stop["label"]).kind == "daytrip";
                    });
                // A day holding a day trip may have either the full count or one fewer; any other
                // count fails.
                if (dayTrip && day["stops"].size() == perDay - 1)
                    continue;
                EXPECT_EQ(day["stops"].size(), perDay) << "day " << day["day"];
            }
        });
}

TEST_F(PlannerTest, WinterPlansLeaveTheBeachesOut) {
    // The same three-day answers for both seasons, so the only difference between the plans is the
    // season.
    const auto summer = plan(visitor, answers("lefkada", 3, "summer"));
    const auto winter = plan(visitor, answers("lefkada", 3, "winter"));
    const auto labels = [](const Json& reply) {
        std::vector<std::string> out;
        for (const auto& day : reply["plan"]["days"])
            for (const auto& stop : day["stops"])
                out.push_back(stop["label"]);
        return out;
    };
    // Recognises beaches by label, through a Greek prefix and one named place, rather than through
    // the content's kinds.
    const auto isBeach = [](const std::string& label) {
        return label.starts_with("Παραλία") || label == "Πόρτο Κατσίκι";
    };
    const auto summerLabels = labels(summer), winterLabels = labels(winter);
    EXPECT_TRUE(std::any_of(summerLabels.begin(), summerLabels.end(), isBeach));
    EXPECT_FALSE(std::any_of(winterLabels.begin(), winterLabels.end(), isBeach));
}

TEST_F(PlannerTest, TheSameAnswersGiveTheSamePlan) {
    const auto body = answers("corfu", 6, "autumn", "full", "motorbike");
    // The same body asked twice must give identical plans, so planning holds no randomness between
    // calls. A different pace must change the days.
    EXPECT_EQ(plan(visitor, body)["plan"], plan(visitor, body)["plan"]);
    EXPECT_NE(plan(visitor, body)["plan"]["days"],
              plan(visitor, answers("corfu", 6, "autumn", "relaxed", "motorbike"))["plan"]["days"]);
}

TEST_F(PlannerTest, AVisitorsPlanIsNotStored) {
    // Without signing in, the plan is returned but never saved: saved is false, tripId is null and
    // the trips table stays empty.
    const auto reply = plan(visitor, answers("nafplio", 2));
    EXPECT_EQ(reply["saved"], false);
    EXPECT_TRUE(reply["tripId"].is_null());
    EXPECT_EQ(reply["destination"]["nameEl"], "Ναύπλιο");
    EXPECT_EQ(tripCount(), 0);
}

TEST_F(PlannerTest, BadAnswersAreRefusedInGreek) {
    struct Case {
        const char* name;
        const char* key;
        Json value;
        int status;
    };
    const std::vector<Case> cases = {
        {"no days", "days", 0, 400},
        {"too many days", "days", 99, 400},
        {"days as text", "days", "3", 400},
        {"days as a fraction", "days", 2.5, 400},
        {"no travellers", "travelers", 0, 400},
        {"unknown transport", "transport", "rocket", 400},
        {"unknown season", "season", "monsoon", 400},
        {"unknown pace", "pace", "fast", 400},
        {"slug as a number", "destinationSlug", 5, 400},
        {"tripId as a number", "tripId", 5, 400},
        {"unknown destination", "destinationSlug", "atlantis", 404},
    };
    // Each case starts from a valid body and changes a single key, so the status can come only
    // from that key. Malformed values answer 400, and a well-formed but unknown destination
    // answers 404.
    for (const auto& c : cases) {
        auto body = answers("lefkada", 3);
        body[c.key] = c.value;
        const auto reply = visitor.post("/api/wizard.php", body);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_TRUE(reply.json["error"].is_string()) << c.name;
    }
    // A missing required key and a body that is an array rather than an object are refused too.
    auto missing = answers("lefkada", 3);
    missing.erase("season");
    EXPECT_EQ(visitor.post("/api/wizard.php", missing).status, 400);
    EXPECT_EQ(visitor.post("/api/wizard.php", Json::array()).status, 400);
}

TEST_F(PlannerTest, NaturistBeachesWaitForTheAgeConfirmationOfThisDevice) {
    // A destination without naturist content needs no gate.
    const auto athens = plan(visitor, answers("athens", 2));
    EXPECT_EQ(athens["hasNaturistContent"], false);
    EXPECT_EQ(athens["naturistGateRequired"], false);

    // Before confirmation the plan still reports that naturist content exists. It lists no beaches
    // and carries no advisory.
    const auto before = plan(visitor, answers("lefkada", 2));
    EXPECT_EQ(before["hasNaturistContent"], true);
    EXPECT_EQ(before["naturistGateRequired"], true);
    EXPECT_EQ(before["naturistBeaches"], Json::array());
    EXPECT_FALSE(before.contains("contentAdvisory"));

    // A bot filling the hidden field and a refusal both leave the gate closed.
    EXPECT_EQ(
        visitor.post("/api/naturist-gate.php", Json{{"confirm18", true}, {"website", "x"}}).status,
        200);
    EXPECT_EQ(
        visitor.post("/api/naturist-gate.php", Json{{"confirm18", false}, {"website", ""}}).status,
        400);
    EXPECT_EQ(visitor.post("/api/naturist-gate.php", Json{{"confirm18", "true"}}).status, 400);
    EXPECT_EQ(plan(visitor, answers("lefkada", 2))["naturistGateRequired"], true);

    const auto confirmed =
        visitor.post("/api/naturist-gate.php", Json{{"confirm18", true}, {"website", ""}});
    ASSERT_EQ(confirmed.status, 200);
    // The confirmation is kept in a cookie that scripts cannot read.
    EXPECT_NE(confirmed.header("Set-Cookie").find("HttpOnly"), std::string::npos);

    const auto after = plan(visitor, answers("lefkada", 2));
    EXPECT_EQ(after["naturistGateRequired"], false);
    ASSERT_FALSE(after["naturistBeaches"].empty());
    for (const auto& beach : after["naturistBeaches"])
        expectReadableBeach(beach);
    EXPECT_TRUE(after["contentAdvisory"]["summary"].is_string());

    // A fresh Client starts without that cookie, so a visitor's confirmation holds only on the
    // device that gave it.
    Client otherDevice(server.port());
    EXPECT_EQ(plan(otherDevice, answers("lefkada", 2))["naturistGateRequired"], true);
}

TEST_F(PlannerTest, AnAccountsConfirmationHoldsOnEveryDevice) {
    // The confirmation is given on the phone while signed in, so it should follow the account to
    // the laptop and not reach another account.
    Client phone(server.port()), laptop(server.port()), someoneElse(server.port());
    phone.signup("adult@example.com");
    someoneElse.signup("other@example.com");
    ASSERT_EQ(
        phone.post("/api/naturist-gate.php", Json{{"confirm18", true}, {"website", ""}}).status,
        200);

    ASSERT_EQ(laptop
                  .post("/api/auth/login.php",
                        Json{{"email", "adult@example.com"}, {"password", "correct horse"}})
                  .status,
              200);
    EXPECT_TRUE(laptop.otherCookies.empty());
    // The laptop never confirmed itself: only the account's confirmation can open the gate there.
    EXPECT_EQ(plan(laptop, answers("mykonos", 2))["naturistGateRequired"], false);
    EXPECT_EQ(plan(someoneElse, answers("mykonos", 2))["naturistGateRequired"], true);
}

TEST_F(PlannerTest, ASignedInPlanBecomesATripAndAskingAgainReplacesIt) {
    Client owner(server.port()), other(server.port());
    owner.signup("owner@example.com");
    other.signup("other@example.com");

    const auto first = plan(owner, answers("naxos", 3, "summer", "relaxed"));
    EXPECT_EQ(first["saved"], true);
    ASSERT_TRUE(first["tripId"].is_string());
    // Kept so the later requests can name this trip for replacement.
    const std::string tripId = first["tripId"];

    auto trips = owner.get("/api/trips.php").json["trips"];
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0]["id"], tripId);
    EXPECT_EQ(trips[0]["is_owner"], true);
    EXPECT_EQ(trips[0]["destination_name_el"], "Νάξος");
    EXPECT_EQ(trips[0]["travelers"], 2);
    EXPECT_TRUE(trips[0]["coordinates"]["lat"].is_number());
    // The stored plan must equal the one returned when planning.
    EXPECT_EQ(trips[0]["plan"]["days"], first["plan"]["days"]);

    // Reusing the owner's tripId replaces the trip in place: still one trip, now 5 days of 5 stops
    // at full pace.
    auto again = answers("naxos", 5, "summer", "full");
    again["tripId"] = tripId;
    const auto second = plan(owner, again);
    EXPECT_EQ(second["tripId"], tripId);
    trips = owner.get("/api/trips.php").json["trips"];
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0]["plan"]["days"].size(), 5u);
    EXPECT_EQ(trips[0]["plan"]["days"][0]["stops"].size(), 5u);

    // Someone else's trip id is never planned over: that user gets a trip of their own.
    auto foreign = answers("paros", 2);
    // Another user's tripId is ignored for that user. A new trip is created, and the owner's trip
    // keeps its 5 days.
    foreign["tripId"] = tripId;
    const auto theirs = plan(other, foreign);
    EXPECT_NE(theirs["tripId"], tripId);
    EXPECT_EQ(owner.get("/api/trips.php").json["trips"][0]["plan"]["days"].size(), 5u);
    EXPECT_EQ(other.get("/api/trips.php").json["trips"].size(), 1u);
    // Two rows in total: the owner's replaced trip and the other user's new one.
    EXPECT_EQ(tripCount(), 2);
}

TEST_F(PlannerTest, AConfirmedTravellerAddsABeachToTheTripOnce) {
    Client owner(server.port()), stranger(server.port());
    owner.signup("owner@example.com");
    stranger.signup("stranger@example.com");
    const std::string tripId = plan(owner, answers("chania", 3))["tripId"];
    const auto add = [&](Client& client, const std::string& name, const std::string& area) {
        return client.post("/api/trip-naturist-note.php",
                           Json{{"tripId", tripId}, {"beachName", name}, {"area", area}});
    };

    ASSERT_EQ(
        owner.post("/api/naturist-gate.php", Json{{"confirm18", true}, {"website", ""}}).status,
        200);
    // Planning again over the same trip after confirming is what makes the reply list naturist
    // beaches. The first one is used below.
    auto again = answers("chania", 3);
    again["tripId"] = tripId;
    const auto afterGate = plan(owner, again);
    ASSERT_EQ(afterGate["tripId"], tripId);
    const auto beach = afterGate["naturistBeaches"][0];
    const std::string name = beach["name"], area = beach["area"];

    // A signed-out visitor gets 401. A stranger naming someone else's trip gets 404, just like an
    // unknown beach name.
    EXPECT_EQ(add(visitor, name, area).status, 401);
    EXPECT_EQ(add(stranger, name, area).status, 404);
    EXPECT_EQ(add(owner, "Άγνωστη", area).status, 404);
    ASSERT_EQ(add(owner, name, area).status, 200);
    // Adding the same beach a second time still answers 200.
    ASSERT_EQ(add(owner, name, area).status, 200);

    // Counts stops whose label contains the beach name; the two successful adds must leave exactly
    // one.
    int found = 0;
    const auto trips = owner.get("/api/trips.php").json["trips"];
    ASSERT_EQ(trips.size(), 1u);
    for (const auto& day : trips[0]["plan"]["days"])
        for (const auto& stop : day["stops"])
            if (stop["label"].get<std::string>().find(name) != std::string::npos)
                ++found;
    EXPECT_EQ(found, 1);

    // Without the confirmation, the trip's owner cannot add one either.
    Client unconfirmed(server.port());
    unconfirmed.signup("young@example.com");
    const std::string ownTrip = plan(unconfirmed, answers("chania", 2))["tripId"];
    const auto refused =
        unconfirmed.post("/api/trip-naturist-note.php",
                         Json{{"tripId", ownTrip}, {"beachName", name}, {"area", area}});
    EXPECT_EQ(refused.status, 403);
    EXPECT_TRUE(refused.json["error"].is_string());
}

} // namespace
} // namespace voyalto::test
