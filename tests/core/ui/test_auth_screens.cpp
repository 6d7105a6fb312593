// The login, signup and help screens loaded for real inside the root window, over a real app
// state and a scripted server: typed into, clicked by object name, and checked on screen.

#include "qml_root.h"
#include "run_task.h"
#include "test_device.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// Loads the real root window over a live app state and scripted auth, me and trips endpoints, then
// pushes the auth and help screens onto rootStack and drives them by object name. The constructor
// scripts the default answers before ui is created, and each test replaces an answer with a later
// onJson on the same route. The helpers child, type, click and shows record a missing object as a
// test failure and then return without touching it, so a wrong name fails the test without a null
// dereference in the helper.
class AuthScreens : public ::testing::Test, protected TestDevice {
protected:
    AuthScreens() {
        server()->onJson("POST", "/api/auth/login.php", 200, "{}");
        server()->onJson("POST", "/api/auth/signup.php", 201, "{}");
        server()->onJson("GET", "/api/auth/me.php", 200,
                         R"({"user":{"id":"u1","email":"maria@example.gr","display_name":"Μαρία"}})");
        server()->onJson("GET", "/api/trips.php", 200, R"({"trips":[]})");
        ui.emplace(state());
        root = ui->root();
        stack = ui->find(QStringLiteral("rootStack"));
    }

    // depth includes the root screen, so 1 means only the root is on the stack and 2 means one
    // pushed screen.
    QObject* topScreen() const { return stack->property("currentItem").value<QObject*>(); }
    int depth() const { return stack->property("depth").toInt(); }

    // findChild searches the whole object tree under parent, not only its direct children.
    static QObject* child(QObject* parent, const char* name) {
        QObject* found = parent->findChild<QObject*>(QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no child named " << name;
        return found;
    }

    // Sets the text property directly; no key presses are sent.
    static void type(QObject* screen, const char* field, const QString& text) {
        if (QObject* input = child(screen, field))
            input->setProperty("text", text);
    }

    // Invokes the clicked signal as a method, which runs the control's click handlers without any
    // mouse event.
    static void click(QObject* parent, const char* button) {
        if (QObject* control = child(parent, button))
            QMetaObject::invokeMethod(control, "clicked");
    }

    // Returns false both when the object is missing, which also records a failure, and when it
    // exists but is hidden.
    static bool shows(QObject* screen, const char* name) {
        QObject* item = child(screen, name);
        return item && item->property("visible").toBool();
    }

    // List rows belong to the list's visual tree, not to its object tree.
    static QQuickItem* findItem(QQuickItem* item, const QString& name) {
        // Searches depth-first through childItems. The first match wins, and null means no item by
        // that name exists yet.
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findItem(child, name))
                return found;
        return nullptr;
    }

    // Parses the body of the newest request to path. It gives a null json when no request has been
    // made.
    nlohmann::json lastBody(const std::string& path) const {
        const auto requests = server()->requestsTo(path);
        return requests.empty() ? nlohmann::json() : nlohmann::json::parse(requests.back().body);
    }

    std::optional<QmlRoot> ui; // loaded once the server answers the first requests
    QObject* root = nullptr;
    QObject* stack = nullptr;
};

// Opens the login form over a root still on homeScreen, gets a 401 with error text, then succeeds
// with a corrected password. After that the user is set and the root underneath switches to
// tripsListScreen, while the form stays on top with its fields as typed.
TEST_F(AuthScreens, LoginShowsTheRefusalThenSignsInUnderTheStillOpenForm) {
    ASSERT_TRUE(stack);
    QQuickItem* login = ui->push(QStringLiteral("features/auth/LoginScreen.qml"));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->objectName(), QStringLiteral("loginScreen"));

    // Tab goes down the form in the order it is laid out.
    const char* const focusOrder[] = {"emailField", "passwordField", "loginButton", "signupLink"};
    // Checks neighbouring pairs, so four names give three checks; the condition i + 1 < size keeps
    // focusOrder[i + 1] in range.
    for (size_t i = 0; i + 1 < std::size(focusOrder); ++i) {
        auto* from = qobject_cast<QQuickItem*>(child(login, focusOrder[i]));
        ASSERT_TRUE(from);
        EXPECT_EQ(from->nextItemInFocusChain()->objectName(), QLatin1String(focusOrder[i + 1]))
            << "after " << focusOrder[i];
    }

    // Replaces the default 200 login answer for the first attempt only.
    server()->onJson("POST", "/api/auth/login.php", 401, R"({"error":"Λάθος e-mail ή κωδικός."})");
    type(login, "emailField", QStringLiteral(" maria@example.gr "));
    type(login, "passwordField", QStringLiteral("1234567"));
    click(login, "loginButton");
    // Pressed: the button is out of use until the answer is in.
    EXPECT_FALSE(child(login, "loginButton")->property("enabled").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(login, "errorText"); }));
    EXPECT_EQ(child(login, "errorText")->property("text").toString(),
              QStringLiteral("Λάθος e-mail ή κωδικός."));
    EXPECT_TRUE(child(login, "loginButton")->property("enabled").toBool());
    // A refused login leaves the root on its signed-out screen.
    EXPECT_EQ(ui->shownScreen(), QStringLiteral("homeScreen"));

    server()->onJson("POST", "/api/auth/login.php", 200, "{}");
    type(login, "passwordField", QStringLiteral("12345678 "));
    click(login, "loginButton");
    // Waits for the user to be set, then for the button to come back, so the request has finished
    // before the body and screens are checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state()->user().has_value(); }));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return child(login, "loginButton")->property("enabled").toBool(); }));

    // The email is sent trimmed while the password keeps its trailing space. The field itself
    // still shows the padded email.
    const auto body = lastBody("/api/auth/login.php");
    EXPECT_EQ(body["email"], "maria@example.gr");
    EXPECT_EQ(body["password"], "12345678 ");
    EXPECT_FALSE(shows(login, "errorText"));
    // The form stays open, filled in, over a root that already shows the signed-in view.
    EXPECT_EQ(topScreen(), login);
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(child(login, "emailField")->property("text").toString(),
              QStringLiteral(" maria@example.gr "));
    EXPECT_EQ(ui->shownScreen(), QStringLiteral("tripsListScreen"));

    // Back pops the form and leaves only the root.
    click(login, "backButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return depth() == 1; }));
}

// The signup link pushes the signup form over login, giving depth 3. A 400 keeps the form open
// with its text. A 201 then pops only the signup form, back to a login screen that is signed in
// over a root showing tripsListScreen.
TEST_F(AuthScreens, SignupFromTheLoginScreenReturnsToItSignedIn) {
    ASSERT_TRUE(stack);
    QQuickItem* login = ui->push(QStringLiteral("features/auth/LoginScreen.qml"));
    ASSERT_TRUE(login);
    click(login, "signupLink");
    ASSERT_TRUE(QTest::qWaitFor([&] { return depth() == 3; }));
    QObject* signup = topScreen();
    ASSERT_TRUE(signup);
    EXPECT_EQ(signup->objectName(), QStringLiteral("signupScreen"));

    const char* const focusOrder[] = {"nameField", "emailField", "passwordField", "signupButton"};
    for (size_t i = 0; i + 1 < std::size(focusOrder); ++i) {
        auto* from = qobject_cast<QQuickItem*>(child(signup, focusOrder[i]));
        ASSERT_TRUE(from);
        EXPECT_EQ(from->nextItemInFocusChain()->objectName(), QLatin1String(focusOrder[i + 1]))
            << "after " << focusOrder[i];
    }

    // A refusal keeps the form open with what was typed.
    server()->onJson("POST", "/api/auth/signup.php", 400,
                  R"({"error":"Ο κωδικός πρέπει να έχει τουλάχιστον 8 χαρακτήρες."})");
    type(signup, "nameField", QStringLiteral(" Μαρία "));
    type(signup, "emailField", QStringLiteral("maria@example.gr "));
    type(signup, "passwordField", QStringLiteral("short"));
    click(signup, "signupButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(signup, "errorText"); }));
    EXPECT_EQ(child(signup, "errorText")->property("text").toString(),
              QStringLiteral("Ο κωδικός πρέπει να έχει τουλάχιστον 8 χαρακτήρες."));
    EXPECT_EQ(topScreen(), signup);

    server()->onJson("POST", "/api/auth/signup.php", 201, "{}");
    type(signup, "passwordField", QStringLiteral("long enough"));
    click(signup, "signupButton");
    // Success pops just the signup form, so the login form is on top again and the stack does not
    // return to the root.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == login; }));

    // Each field reached the request under its own name.
    const auto body = lastBody("/api/auth/signup.php");
    // displayName and email are trimmed, while the password is sent exactly as typed.
    EXPECT_EQ(body["displayName"], "Μαρία");
    EXPECT_EQ(body["email"], "maria@example.gr");
    EXPECT_EQ(body["password"], "long enough");
    EXPECT_TRUE(state()->user());
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(ui->shownScreen(), QStringLiteral("tripsListScreen"));
}

// The guide list reports five rows but creates them only near the view. So each row is first
// scrolled to with positionViewAtIndex, then looked up through the visual tree.
TEST_F(AuthScreens, SharingGuideListsItsFiveStepsInOrderAndGoesBack) {
    ASSERT_TRUE(stack);
    QQuickItem* guide = ui->push(QStringLiteral("features/help/SharingGuideScreen.qml"));
    ASSERT_TRUE(guide);
    QObject* list = child(guide, "guideList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 5);
    for (int i = 0; i < 5; ++i) {
        // Rows are made as they scroll into view.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 4));
        const QString name = QStringLiteral("guideStep%1").arg(i);
        ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(guide, name); })) << i;
        QQuickItem* step = findItem(guide, name);
        // Row names count from 0 while titles are numbered from 1, so guideStep0 must start with
        // "1. ".
        EXPECT_TRUE(child(step, "stepTitle")
                        ->property("text")
                        .toString()
                        .startsWith(QStringLiteral("%1. ").arg(i + 1)));
        EXPECT_FALSE(child(step, "stepText")->property("text").toString().isEmpty());
    }
    click(guide, "backButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return depth() == 1; }));
}

// Builds an AboutDialog from inline QML on the root's engine. Creation is split into beginCreate
// and completeCreate so the item gets the window's content item as its parent before it completes.
// The unique_ptr deletes it when the test ends.
TEST_F(AuthScreens, AboutDialogOpensTheLicencesAndCloses) {
    ASSERT_TRUE(root);
    auto* window = qobject_cast<QQuickWindow*>(root);
    QQmlComponent component(&ui->engine());
    component.setData("import Voyalto\nAboutDialog {}", QUrl());
    std::unique_ptr<QObject> about(component.beginCreate(ui->engine().rootContext()));
    ASSERT_TRUE(about) << qPrintable(component.errorString());
    qobject_cast<QQuickItem*>(about.get())->setParentItem(window->contentItem());
    component.completeCreate();

    QMetaObject::invokeMethod(about.get(), "open");
    QObject* dialog = child(about.get(), "aboutDialog");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    EXPECT_EQ(child(about.get(), "aboutName")->property("text").toString(),
              QStringLiteral("Voyalto"));
    const QString legalese = child(about.get(), "aboutLegalese")->property("text").toString();
    EXPECT_FALSE(legalese.isEmpty());

    click(about.get(), "viewLicensesButton");
    QObject* licenses = child(about.get(), "licensesPage");
    ASSERT_TRUE(licenses);
    ASSERT_TRUE(QTest::qWaitFor([&] { return licenses->property("opened").toBool(); }));
    // The page repeats the name and the legal line at its top, over one row per library.
    EXPECT_EQ(child(licenses, "licensesAppName")->property("text").toString(),
              QStringLiteral("Voyalto"));
    EXPECT_EQ(child(licenses, "licensesLegalese")->property("text").toString(), legalese);
    // The list shows one row per library, so a change to the library list must change this count.
    EXPECT_EQ(child(licenses, "licensesList")->property("count").toInt(), 8);

    // Back from the licences returns to the dialog; Close closes it.
    click(licenses, "backButton");
    // Back hides the licences page while the dialog stays visible beneath it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !licenses->property("visible").toBool(); }));
    EXPECT_TRUE(dialog->property("visible").toBool());
    click(about.get(), "closeButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !about->property("opened").toBool(); }));
    // The dialog was never pushed, so the stack is still at the root.
    EXPECT_EQ(depth(), 1);
}

} // namespace
