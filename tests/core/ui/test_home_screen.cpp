// The home screen in the real root window over a real app state: searching from the field, the
// clear button, the feedback buttons on cards without a photo and a feedback sent from its
// dialog, the suggestion dialog, and where the app bar and a card lead.

#include "../models/model_printers.h"
#include "qml_root.h"
#include "run_task.h"
#include "test_device.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>

namespace {

const char* const catalog = R"({"items":[
    {"slug":"lefkada","name":"Lefkada","name_el":"Λευκάδα","country_name_el":"Ελλάδα","photo":{"url":"/media/lefkada.jpg"}},
    {"slug":"porto","name":"Porto","country_name":"Portugal"},
    {"slug":"pelion","name":"Pelion","name_el":"Πήλιο","photo":{"url":"/media/pelion.jpg"}}],"total":3})";
const char* const lefkadaOnly = R"({"items":[
    {"slug":"lefkada","name":"Lefkada","name_el":"Λευκάδα","country_name_el":"Ελλάδα","photo":{"url":"/media/lefkada.jpg"}}],"total":1})";

class HomeScreen : public ::testing::Test, protected TestDevice {
protected:
    HomeScreen() {
        server()->on("GET", "/api/destinations.php",
                  [](const httplib::Request& req, httplib::Response& res) {
                      res.set_content(req.has_param("q") ? lefkadaOnly : catalog,
                                      "application/json");
                  });
        server()->onJson("POST", "/api/destination-feedback.php", 200, R"({"ok":true})");
        server()->onJson("POST", "/api/suggestions.php", 200, R"({"ok":true})");
        ui.emplace(state());
        window = ui->window();
    }
    ~HomeScreen() override {
        if (window)
            QMetaObject::invokeMethod(window, "popToRoot");
    }

    template <typename T = QQuickItem> T* find(const QString& name) const {
        return window ? window->findChild<T*>(name) : nullptr;
    }
    // A tile of the grid: tiles are found through the visual tree, as the grid makes them
    // without an object parent.
    QQuickItem* card(int index) const {
        const QString name = QStringLiteral("destinationCard%1").arg(index);
        const std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* item) {
            if (item->objectName() == name)
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = search(child))
                    return found;
            return static_cast<QQuickItem*>(nullptr);
        };
        return window ? search(window->contentItem()) : nullptr;
    }
    QQuickItem* topScreen() const {
        auto* stack = find<QObject>(QStringLiteral("rootStack"));
        return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    }
    bool stackSettled(const QString& top) const {
        auto* stack = find<QObject>(QStringLiteral("rootStack"));
        return QTest::qWaitFor([&] {
            return topScreen() && topScreen()->objectName() == top &&
                   !stack->property("busy").toBool();
        });
    }
    size_t catalogLoads() const { return server()->requestsTo("/api/destinations.php").size(); }
    int shownCards() const {
        return find(QStringLiteral("catalogGrid"))->property("count").toInt();
    }
    QString countLine() const {
        return find(QStringLiteral("countLine"))->property("text").toString();
    }
    // Waits until the grid shows the answer to the `n`th catalog request.
    bool loaded(size_t n) const {
        auto* line = find(QStringLiteral("countLine"));
        return QTest::qWaitFor([&] { return catalogLoads() == n && line->isVisible(); });
    }

    // Clicks the middle of `item`, scrolling the page first when `item` lies outside the window.
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible());
        const qreal y = item->mapToScene(QPointF(0, item->height() / 2)).y();
        if (y < 80 || y > window->height() - 20)
            scrollTo(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    void type(QQuickItem* field, const QString& text) {
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Scrolls the page to the first row of cards, which makes the first tiles.
    void showCards() {
        QMetaObject::invokeMethod(find(QStringLiteral("catalogGrid")), "positionViewAtIndex",
                                  Q_ARG(int, 0), Q_ARG(int, 1 /* GridView.Beginning */));
        QTest::qWait(50);
    }
    // Scrolls the page so that `item` is in view.
    void scrollTo(QQuickItem* item) {
        auto* grid = find(QStringLiteral("catalogGrid"));
        const QPointF inGrid = item->mapToItem(grid, QPointF(0, 0));
        grid->setProperty("contentY", grid->property("contentY").toReal() + inGrid.y() - 120);
        QTest::qWait(50);
    }

    std::optional<QmlRoot> ui; // loaded once the server answers the first requests
    QQuickWindow* window = nullptr;
};

// Typing shows the clear button and loads nothing; submitting searches for the trimmed text;
// the clear button empties the field and loads the whole catalog; emptying the field by hand
// hides the button and loads nothing.
TEST_F(HomeScreen, SearchOnSubmitAndTheClearButton) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(loaded(1));
    EXPECT_EQ(shownCards(), 3);
    EXPECT_EQ(countLine(), QStringLiteral("3 προορισμοί"));

    auto* field = find(QStringLiteral("searchField"));
    auto* clear = find(QStringLiteral("clearSearchButton"));
    ASSERT_TRUE(field && clear);
    scrollTo(field);
    EXPECT_FALSE(clear->isVisible());
    type(field, QStringLiteral(" Λευκάδα "));
    EXPECT_TRUE(clear->isVisible());
    QTest::qWait(200);
    EXPECT_EQ(catalogLoads(), 1u);

    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(loaded(2));
    EXPECT_EQ(shownCards(), 1);
    EXPECT_EQ(countLine(), QStringLiteral("1 αποτελέσματα για \"Λευκάδα\""));
    const std::string target = server()->requestsTo("/api/destinations.php").back().target;
    EXPECT_NE(target.find("pageSize=30"), std::string::npos) << target;
    EXPECT_NE(target.find("q=%CE%9B%CE%B5%CF%85%CE%BA%CE%AC%CE%B4%CE%B1"), std::string::npos)
        << target; // the word alone, without the spaces around it

    click(clear);
    ASSERT_TRUE(loaded(3));
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(shownCards(), 3);
    EXPECT_EQ(countLine(), QStringLiteral("3 προορισμοί"));

    type(field, QStringLiteral("ab"));
    EXPECT_TRUE(clear->isVisible());
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Backspace);
    EXPECT_FALSE(clear->isVisible());
    QTest::qWait(200);
    EXPECT_EQ(catalogLoads(), 3u);
}

// Only the card without a photo has the two feedback buttons; the photo one opens the dialog
// with its title and question, and sending it posts the feedback and shows the thanks.
TEST_F(HomeScreen, FeedbackFromACardWithoutPhoto) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(loaded(1));
    showCards();
    for (int i = 0; i < 3; ++i) {
        QQuickItem* tile = card(i);
        ASSERT_TRUE(tile) << i;
        auto* buttons = tile->findChild<QQuickItem*>(QStringLiteral("feedbackButtons"));
        ASSERT_TRUE(buttons);
        EXPECT_EQ(buttons->isVisible(), i == 1) << i;
    }
    auto* porto = card(1);
    scrollTo(porto);
    auto* dialog = find<QObject>(QStringLiteral("feedbackDialog"));
    ASSERT_TRUE(dialog);
    click(porto->findChild<QQuickItem*>(QStringLiteral("photoFeedbackButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Πρότεινε φωτογραφία"));
    EXPECT_EQ(find(QStringLiteral("feedbackPrompt"))->property("text").toString(),
              QStringLiteral("Έχεις φωτογραφία από Porto; Πες μας πού μπορούμε να τη βρούμε ή "
                             "περιέγραψέ τη."));

    type(find(QStringLiteral("feedbackMessage")), QStringLiteral("Στο Ribeira, το σούρουπο"));
    click(find(QStringLiteral("feedbackSendButton")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server()->requestsTo("/api/destination-feedback.php").size() == 1; }));
    const auto body =
        nlohmann::json::parse(server()->requestsTo("/api/destination-feedback.php")[0].body);
    EXPECT_EQ(body, nlohmann::json::parse(R"({"destinationSlug":"porto","type":"photo",
        "message":"Στο Ribeira, το σούρουπο","website":""})"));
    auto* snackBar = find(QStringLiteral("snackBarText"));
    ASSERT_TRUE(snackBar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackBar->isVisible(); }));
    EXPECT_EQ(snackBar->property("text").toString(), QStringLiteral("Ευχαριστούμε! Το είδαμε."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));

    // Opened again, it starts empty; the information button asks its own question.
    click(porto->findChild<QQuickItem*>(QStringLiteral("infoFeedbackButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Ενημέρωσε πληροφορίες"));
    EXPECT_EQ(find(QStringLiteral("feedbackPrompt"))->property("text").toString(),
              QStringLiteral("Τι πρέπει να ενημερώσουμε για Porto;"));
    EXPECT_EQ(find(QStringLiteral("feedbackMessage"))->property("text").toString(), QString());
    click(find(QStringLiteral("feedbackCancelButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));
    QTest::qWait(100);
    EXPECT_EQ(server()->requestsTo("/api/destination-feedback.php").size(), 1u);
}

// The outlined button at the end opens the suggestion dialog; a one-letter destination sends
// nothing, a real one is sent.
TEST_F(HomeScreen, SuggestionDialog) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(loaded(1));
    auto* button = find(QStringLiteral("suggestButton"));
    ASSERT_TRUE(button);
    scrollTo(button);
    auto* dialog = find<QObject>(QStringLiteral("suggestDialog"));
    ASSERT_TRUE(dialog);

    for (const QString& destination : {QStringLiteral("Ζ"), QStringLiteral("Ζαγόρι")}) {
        click(button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
        EXPECT_EQ(find(QStringLiteral("suggestDestination"))->property("text").toString(),
                  QString());
        type(find(QStringLiteral("suggestDestination")), destination);
        type(find(QStringLiteral("suggestEmail")), QStringLiteral("nikos@example.gr "));
        click(find(QStringLiteral("suggestSendButton")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));
        QTest::qWait(200);
    }
    const auto sent = server()->requestsTo("/api/suggestions.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sent[0].body),
              nlohmann::json::parse(
                  R"({"destination":"Ζαγόρι","email":"nikos@example.gr","website":""})"));
}

// A catalog of hundreds of cards builds the tiles near the view, not all of them; the last one
// is made once the page is scrolled to it.
TEST_F(HomeScreen, TilesAreBuiltAsTheyScrollIntoView) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(loaded(1));
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < 300; ++i)
        items.push_back({{"slug", "p" + std::to_string(i)}, {"name", "P" + std::to_string(i)}});
    server()->onJson("GET", "/api/destinations.php", 200,
                  nlohmann::json{{"items", items}, {"total", 300}}.dump());
    QMetaObject::invokeMethod(find<QObject>(QStringLiteral("homeViewModel")), "load");
    ASSERT_TRUE(loaded(2));
    EXPECT_EQ(shownCards(), 300);
    EXPECT_EQ(countLine(), QStringLiteral("300 προορισμοί"));
    showCards();
    EXPECT_TRUE(card(0));
    EXPECT_FALSE(card(299));
    QMetaObject::invokeMethod(find(QStringLiteral("catalogGrid")), "positionViewAtEnd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(299) != nullptr; }));
}

// "Σύνδεση" and "Εγγραφή" open their forms, the information button the About dialog, and a card
// the plan preview under the card's display name.
TEST_F(HomeScreen, AppBarAndCardsLeadToTheirScreens) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(loaded(1));
    const struct {
        const char* button;
        const char* screen;
    } routes[] = {{"loginButton", "loginScreen"}, {"signupButton", "signupScreen"}};
    for (const auto& route : routes) {
        click(find(QString::fromUtf8(route.button)));
        ASSERT_TRUE(stackSettled(QString::fromUtf8(route.screen))) << route.button;
        QMetaObject::invokeMethod(window, "popToRoot");
        ASSERT_TRUE(stackSettled(QStringLiteral("rootScreen")));
    }

    click(find(QStringLiteral("aboutButton")));
    auto* about = find<QObject>(QStringLiteral("aboutDialog"));
    ASSERT_TRUE(about);
    ASSERT_TRUE(QTest::qWaitFor([&] { return about->property("opened").toBool(); }));
    QMetaObject::invokeMethod(about, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !about->property("visible").toBool(); }));

    showCards();
    ASSERT_TRUE(card(2));
    click(card(2));
    ASSERT_TRUE(stackSettled(QStringLiteral("placeholderScreen")));
    EXPECT_EQ(topScreen()->property("title").toString(), QStringLiteral("Πήλιο"));
    EXPECT_EQ(topScreen()->property("params").toMap().value(QStringLiteral("slug")).toString(),
              QStringLiteral("pelion"));
}

} // namespace

namespace {

// The page grows above the grid when the catalog arrives; a visitor who has not scrolled must
// still see it from its first line.
TEST_F(HomeScreen, StaysAtTheTopWhenTheCatalogArrives)
{
    auto* grid = find(QStringLiteral("catalogGrid"));
    ASSERT_TRUE(grid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownCards() == 3; }));
    QTest::qWait(100);
    EXPECT_NEAR(grid->property("contentY").toReal(), grid->property("originY").toReal(), 1.0);
    auto* headline = find(QStringLiteral("headline"));
    ASSERT_TRUE(headline);
    EXPECT_GE(headline->mapToItem(grid, QPointF(0, 0)).y(), 0.0);
}

} // namespace
