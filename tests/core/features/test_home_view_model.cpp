// The home screen's view model over the real app state and a scripted catalog: which requests a
// load, a search and the clear button make, the count line, loads that fail or overlap, the
// feedback and suggestion rules with their snack bars, the cards as a list model, and a screen
// closed while its requests run.

#include "../models/model_printers.h"
#include "core/api/api_client.h"
#include "core/app_state/app_state.h"
#include "core/platform/connectivity_monitor.h"
#include "features/home/destination_cards_model.h"
#include "features/home/home_view_model.h"
#include "run_task.h"
#include "scripted_server.h"
#include "test_device.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

namespace {

using nlohmann::json;

// `n` catalog entries named "Place 1" ... "Place n", every one with a cover.
json places(int first, int last) {
    json items = json::array();
    for (int i = first; i <= last; ++i)
        items.push_back({{"slug", "place-" + std::to_string(i)},
                         {"name", "Place " + std::to_string(i)},
                         {"photo", {{"url", "/media/" + std::to_string(i) + ".jpg"}}}});
    return items;
}

// A catalog of 250 places served 200 a page, and a search that knows one word.
void serveCatalog(const httplib::Request& req, httplib::Response& res) {
    json body;
    if (req.has_param("q")) {
        body["items"] = req.get_param_value("q") == "Λευκάδα" ? places(1, 3) : json::array();
        body["total"] = body["items"].size();
    } else {
        const int page = std::stoi(req.get_param_value("page"));
        body["items"] = page == 1 ? places(1, 200) : page == 2 ? places(201, 250) : json::array();
        body["total"] = 250;
    }
    res.set_content(body.dump(), "application/json");
}

class HomeViewModelTest : public ::testing::Test, protected TestDevice {
protected:
    HomeViewModelTest() {
        server()->on("GET", "/api/destinations.php", serveCatalog);
        viewModel->setAppState(state());
    }

    std::vector<ScriptedServer::Request> catalogRequests() const {
        return server()->requestsTo("/api/destinations.php");
    }
    // Waits until the running load has shown its result.
    void waitUntilLoaded() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !viewModel->loading(); }));
    }

    std::unique_ptr<HomeViewModel> viewModel = std::make_unique<HomeViewModel>();
};

// ---- loads, searches and the count line ----------------------------------------------------

struct LoadCase {
    const char* name;
    // Submitted search texts in order; an empty optional stands for the clear button.
    std::vector<std::optional<QString>> actions;
    // What the last load asked for: its search word (none for the whole catalog), its page size
    // and how many pages.
    std::optional<std::string> q;
    const char* pageSize;
    size_t pages;
    int cards;
    QString countLine;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeLoads : public HomeViewModelTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HomeLoads, AskForTheRightPagesAndCountWhatCame) {
    const LoadCase& c = GetParam();
    runTask(viewModel->loadAsync()); // the screen's first load
    for (const std::optional<QString>& action : c.actions) {
        server()->clearRequests();
        if (action)
            viewModel->submitSearch(*action);
        else
            viewModel->clearSearch();
        EXPECT_TRUE(viewModel->loading()) << "a load shows the progress until it is done";
        waitUntilLoaded();
    }

    const auto requests = catalogRequests();
    ASSERT_EQ(requests.size(), c.pages);
    for (size_t i = 0; i < requests.size(); ++i) {
        httplib::Request parsed;
        httplib::detail::parse_query_text(
            requests[i].target.substr(requests[i].target.find('?') + 1), parsed.params);
        EXPECT_EQ(parsed.get_param_value("pageSize"), c.pageSize);
        EXPECT_EQ(parsed.get_param_value("page"), std::to_string(i + 1));
        EXPECT_EQ(parsed.has_param("q"), c.q.has_value());
        if (c.q) {
            EXPECT_EQ(parsed.get_param_value("q"), *c.q);
        }
    }
    EXPECT_FALSE(viewModel->loading());
    EXPECT_EQ(viewModel->cards()->count(), c.cards);
    EXPECT_EQ(viewModel->countLine(), c.countLine);
}

INSTANTIATE_TEST_SUITE_P(
    Home, HomeLoads,
    ::testing::Values(LoadCase{"FirstLoadIsTheWholeCatalogPageByPage",
                               {},
                               std::nullopt,
                               "200",
                               2,
                               250,
                               QStringLiteral("250 προορισμοί")},
                      LoadCase{"ASearchIsTrimmedAndAsksForOnePage",
                               {QStringLiteral("  Λευκάδα \t")},
                               "Λευκάδα",
                               "30",
                               1,
                               3,
                               QStringLiteral("3 αποτελέσματα για \"Λευκάδα\"")},
                      LoadCase{"SpacesAloneLoadTheWholeCatalog",
                               {QStringLiteral("   ")},
                               std::nullopt,
                               "200",
                               2,
                               250,
                               QStringLiteral("250 προορισμοί")},
                      LoadCase{"ASearchWithoutMatchesCountsZero",
                               {QStringLiteral("Ατλαντίδα")},
                               "Ατλαντίδα",
                               "30",
                               1,
                               0,
                               QStringLiteral("0 αποτελέσματα για \"Ατλαντίδα\"")},
                      LoadCase{"ClearingASearchLoadsTheWholeCatalog",
                               {QStringLiteral("Λευκάδα"), std::nullopt},
                               std::nullopt,
                               "200",
                               2,
                               250,
                               QStringLiteral("250 προορισμοί")}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed load shows no message and keeps the progress; pulling down tries again, and the
// pull's own flag ends with each attempt either way.
TEST_F(HomeViewModelTest, AFailedLoadKeepsTheProgressUntilARefreshGetsThrough) {
    EXPECT_TRUE(viewModel->loading()) << "the screen starts loading";
    server()->onJson("GET", "/api/destinations.php", 503, R"({"error":"down"})");
    QSignalSpy snackBars(viewModel.get(), &HomeViewModel::snackBarRequested);
    runTask(viewModel->loadAsync());
    EXPECT_TRUE(viewModel->loading());
    EXPECT_EQ(viewModel->cards()->count(), 0);

    viewModel->refresh();
    EXPECT_TRUE(viewModel->refreshing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewModel->refreshing(); }));
    EXPECT_TRUE(viewModel->loading());

    // A page that does not parse is a failure too, and it leaves the cards of the last good load.
    server()->on("GET", "/api/destinations.php", serveCatalog);
    viewModel->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewModel->refreshing(); }));
    EXPECT_FALSE(viewModel->loading());
    EXPECT_EQ(viewModel->cards()->count(), 250);
    server()->onJson("GET", "/api/destinations.php", 200, R"({"items":[{"slug":"x"}]})");
    runTask(viewModel->loadAsync());
    EXPECT_TRUE(viewModel->loading());
    EXPECT_EQ(viewModel->cards()->count(), 250);
    EXPECT_EQ(snackBars.size(), 0);
}

// A search submitted while the slow whole catalog is still on its way: the search is what stays
// on the screen, whichever answer comes last; and when the latest load fails, the earlier one's
// late answer does not take its place.
TEST_F(HomeViewModelTest, TheLatestLoadWins) {
    for (const bool searchFails : {false, true}) {
        SCOPED_TRACE(searchFails ? "the search fails" : "the search succeeds");
        viewModel = std::make_unique<HomeViewModel>();
        viewModel->setAppState(state());
        std::atomic<int> slowPagesAnswered = 0;
        server()->on("GET", "/api/destinations.php",
                  [&, searchFails](const httplib::Request& req, httplib::Response& res) {
                      if (req.has_param("q")) {
                          if (searchFails)
                              res.status = 500;
                          else
                              serveCatalog(req, res);
                          return;
                      }
                      std::this_thread::sleep_for(std::chrono::milliseconds(500));
                      serveCatalog(req, res);
                      ++slowPagesAnswered;
                  });
        server()->clearRequests();
        viewModel->load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return catalogRequests().size() == 1; }));
        viewModel->submitSearch(QStringLiteral("Λευκάδα"));
        // Both pages of the slow load and the search have been answered; give the client time to
        // take in the last answer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return slowPagesAnswered == 2; }));
        QTest::qWait(300);
        EXPECT_EQ(catalogRequests().size(), 3u);

        if (searchFails) {
            EXPECT_TRUE(viewModel->loading());
            EXPECT_EQ(viewModel->cards()->count(), 0);
        } else {
            EXPECT_FALSE(viewModel->loading());
            EXPECT_EQ(viewModel->cards()->count(), 3);
            EXPECT_EQ(viewModel->countLine(), QStringLiteral("3 αποτελέσματα για \"Λευκάδα\""));
        }
    }
}

// ---- the cards -----------------------------------------------------------------------------

// Each row shows the Greek names when there are any, the country line only when there is one,
// and the cover at its full address: a server path joined to the API base URL, an absolute
// address as it is.
TEST_F(HomeViewModelTest, CardsFollowTheDisplayRule) {
    DestinationCardsModel* cards = viewModel->cards();
    QAbstractItemModelTester tester(cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy counts(cards, &DestinationCardsModel::countChanged);
    server()->onJson("GET", "/api/destinations.php", 200, R"({"items":[
        {"slug":"lefkada","name":"Lefkada","name_el":"Λευκάδα","country_name":"Greece","country_name_el":"Ελλάδα","photo":{"url":"/media/lefkada.jpg","author":null}},
        {"slug":"porto","name":"Porto","country_name":"Portugal","photo":{"url":"https://cdn.example.org/porto.jpg"}},
        {"slug":"nowhere","name":"Nowhere","photo":null}],"total":3})");
    runTask(viewModel->loadAsync());
    ASSERT_EQ(cards->rowCount(), 3);
    EXPECT_EQ(counts.size(), 1);

    struct Row {
        const char* slug;
        const char* title;
        const char* country;
        bool hasPhoto;
        QString photoUrl;
    };
    const Row expected[] = {
        {"lefkada", "Λευκάδα", "Ελλάδα", true, server()->baseUrl() + "/media/lefkada.jpg"},
        {"porto", "Porto", "Portugal", true, QStringLiteral("https://cdn.example.org/porto.jpg")},
        {"nowhere", "Nowhere", "", false, QString()},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = cards->index(row);
        const auto role = [&](DestinationCardsModel::Role r) { return cards->data(index, r); };
        EXPECT_EQ(role(DestinationCardsModel::SlugRole).toString(), expected[row].slug);
        EXPECT_EQ(role(DestinationCardsModel::TitleRole).toString(), expected[row].title);
        EXPECT_EQ(role(DestinationCardsModel::CountryLineRole).toString(), expected[row].country);
        EXPECT_EQ(role(DestinationCardsModel::HasPhotoRole).toBool(), expected[row].hasPhoto);
        EXPECT_EQ(role(DestinationCardsModel::PhotoUrlRole).toString(), expected[row].photoUrl);
    }

    // The next load replaces the rows as a whole.
    server()->on("GET", "/api/destinations.php", serveCatalog);
    viewModel->submitSearch(QStringLiteral("Λευκάδα"));
    waitUntilLoaded();
    EXPECT_EQ(cards->rowCount(), 3);
    EXPECT_EQ(cards->data(cards->index(0), DestinationCardsModel::SlugRole).toString(),
              QStringLiteral("place-1"));
}

// ---- feedback and suggestions --------------------------------------------------------------

struct SendCase {
    const char* name;
    bool suggestion; // the suggestion dialog, else feedback on a card
    QString first;   // the feedback message, or the suggested destination
    QString second;  // the suggestion's extra text (unused for feedback)
    QString email;
    int status;               // the server's answer
    const char* expectedBody; // null: nothing may be sent
    QString snackBar;         // empty: no message
};

void PrintTo(const SendCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeSends : public HomeViewModelTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(HomeSends, SendTrimmedTextsOrNothing) {
    const SendCase& c = GetParam();
    const char* path = c.suggestion ? "/api/suggestions.php" : "/api/destination-feedback.php";
    server()->onJson("POST", path, c.status, c.status == 200 ? R"({"ok":true})" : R"({"error":"x"})");
    QSignalSpy snackBars(viewModel.get(), &HomeViewModel::snackBarRequested);
    if (c.suggestion)
        runTask(viewModel->suggestDestinationAsync(c.first, c.second, c.email));
    else
        runTask(viewModel->sendFeedbackAsync(QStringLiteral("lefkada"), QStringLiteral("photo"),
                                             c.first, c.email));

    const auto sent = server()->requestsTo(path);
    if (!c.expectedBody) {
        EXPECT_TRUE(sent.empty());
    } else {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(json::parse(sent[0].body), json::parse(c.expectedBody));
    }
    if (c.snackBar.isEmpty()) {
        EXPECT_EQ(snackBars.size(), 0);
    } else {
        ASSERT_EQ(snackBars.size(), 1);
        EXPECT_EQ(snackBars[0][0].toString(), c.snackBar);
    }
}

const QString thanks = QStringLiteral("Ευχαριστούμε! Το είδαμε.");
const QString failed = QStringLiteral("Κάτι πήγε στραβά, δοκίμασε ξανά.");

INSTANTIATE_TEST_SUITE_P(
    Home, HomeSends,
    ::testing::Values(
        SendCase{
            "FeedbackIsTrimmed",
            false,
            QStringLiteral("  Έχω μια από το Πόρτο Κατσίκι\n"),
            {},
            QStringLiteral(" maria@example.gr "),
            200,
            R"({"destinationSlug":"lefkada","type":"photo","message":"Έχω μια από το Πόρτο Κατσίκι","email":"maria@example.gr","website":""})",
            thanks},
        SendCase{
            "FeedbackWithoutEmailLeavesTheKeyOut",
            false,
            QStringLiteral("Νέα παραλία"),
            {},
            QStringLiteral("   "),
            200,
            R"({"destinationSlug":"lefkada","type":"photo","message":"Νέα παραλία","website":""})",
            thanks},
        SendCase{"FeedbackWithAnEmptyMessageSendsNothing",
                 false,
                 QStringLiteral(" \n "),
                 {},
                 QStringLiteral("maria@example.gr"),
                 200,
                 nullptr,
                 {}},
        SendCase{
            "FeedbackRefusedSaysSo",
            false,
            QStringLiteral("Νέα παραλία"),
            {},
            {},
            500,
            R"({"destinationSlug":"lefkada","type":"photo","message":"Νέα παραλία","website":""})",
            failed},
        SendCase{
            "SuggestionIsTrimmed", true, QStringLiteral("  Ζαγόρι "),
            QStringLiteral(" Τα γεφύρια "), QStringLiteral(" nikos@example.gr"), 200,
            R"({"destination":"Ζαγόρι","message":"Τα γεφύρια","email":"nikos@example.gr","website":""})",
            thanks},
        SendCase{"SuggestionOfTwoLettersWithNothingElse",
                 true,
                 QStringLiteral("Ίος"),
                 QStringLiteral("  "),
                 {},
                 200,
                 R"({"destination":"Ίος","website":""})",
                 thanks},
        SendCase{"SuggestionOfOneLetterSendsNothing",
                 true,
                 QStringLiteral(" Ζ "),
                 QStringLiteral("κάτι"),
                 QStringLiteral("nikos@example.gr"),
                 200,
                 nullptr,
                 {}},
        SendCase{"SuggestionRefusedSaysSo",
                 true,
                 QStringLiteral("Ζαγόρι"),
                 {},
                 {},
                 429,
                 R"({"destination":"Ζαγόρι","website":""})",
                 failed}),
    [](const auto& info) { return std::string(info.param.name); });

// The question of the feedback dialog names the card.
TEST(HomeFeedbackPrompt, NamesTheCardForEachType) {
    HomeViewModel viewModel;
    EXPECT_EQ(viewModel.feedbackPrompt(QStringLiteral("Λευκάδα"), QStringLiteral("photo")),
              QStringLiteral("Έχεις φωτογραφία από Λευκάδα; Πες μας πού μπορούμε να τη βρούμε ή "
                             "περιέγραψέ τη."));
    EXPECT_EQ(viewModel.feedbackPrompt(QStringLiteral("Πόρτο"), QStringLiteral("info")),
              QStringLiteral("Τι πρέπει να ενημερώσουμε για Πόρτο;"));
}

// ---- a screen closed while it waits ---------------------------------------------------------

// The view model goes away (the visitor signed in and the root switched screens) while a load
// and a feedback are on their way; their answers arrive later and must touch nothing.
TEST_F(HomeViewModelTest, AnswersAfterTheScreenClosedAreDropped) {
    const auto slowly = [](const char* body) {
        return [body](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content(body, "application/json");
        };
    };
    server()->on("GET", "/api/destinations.php", slowly(R"({"items":[],"total":0})"));
    server()->on("POST", "/api/destination-feedback.php", slowly("{}"));
    server()->on("POST", "/api/suggestions.php", slowly("{}"));

    QCoro::Task<void> load = viewModel->loadAsync();
    QCoro::Task<void> feedback = viewModel->sendFeedbackAsync(
        QStringLiteral("lefkada"), QStringLiteral("info"), QStringLiteral("Νέα"), {});
    QCoro::Task<void> suggestion =
        viewModel->suggestDestinationAsync(QStringLiteral("Ζαγόρι"), {}, {});
    int snackBars = 0;
    QObject::connect(viewModel.get(), &HomeViewModel::snackBarRequested, [&] { ++snackBars; });
    viewModel.reset();

    runTask(std::move(load));
    runTask(std::move(feedback));
    runTask(std::move(suggestion));
    EXPECT_EQ(catalogRequests().size(), 1u);
    EXPECT_EQ(server()->requestsTo("/api/destination-feedback.php").size(), 1u);
    EXPECT_EQ(server()->requestsTo("/api/suggestions.php").size(), 1u);
    EXPECT_EQ(snackBars, 0);
}

} // namespace
