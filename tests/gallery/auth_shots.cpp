// The login and signup forms: empty, refused, waiting for the server, and the signup form filled.

#include "gallery.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Finds the field by objectName and sets its text. A missing field is ignored silently, so a
// renamed field shows up only as an empty input in the shot.
void type(QQuickItem* screen, const char* field, const QString& text) {
    if (QObject* input = screen->findChild<QObject*>(QString::fromLatin1(field)))
        input->setProperty("text", text);
}

void click(QQuickItem* screen, const char* button) {
    // Invokes "clicked" by name, as a tap would; a missing control is ignored.
    if (QObject* control = screen->findChild<QObject*>(QString::fromLatin1(button)))
        QMetaObject::invokeMethod(control, "clicked");
}

bool submitting(QQuickItem* screen, const char* viewModel) {
    QObject* vm = screen->findChild<QObject*>(QString::fromLatin1(viewModel));
    // A missing view model counts as not submitting, which ends any wait at once.
    return vm && vm->property("submitting").toBool();
}

// Lets the window run until the form's request has ended.
void waitForAnswer(Gallery& g, QQuickItem* screen) {
    // Up to 250 rounds of 20 ms give about five seconds. It always checks loginViewModel, so it
    // only suits the login screen.
    for (int i = 0; i < 250 && submitting(screen, "loginViewModel"); ++i)
        g.settle(20);
}

const char* const refusal = R"({"error":"Λάθος e-mail ή κωδικός."})";

} // namespace

GALLERY_SHOT("login-empty") {
    g.signOut();
    g.push(QStringLiteral("features/auth/LoginScreen.qml"));
    g.shoot();
}

GALLERY_SHOT("login-error") {
    g.signOut();
    // The login call is refused with 401 and the refusal body.
    g.server().onJson("POST", "/api/auth/login.php", 401, refusal);
    QQuickItem* screen = g.push(QStringLiteral("features/auth/LoginScreen.qml"));
    type(screen, "emailField", QStringLiteral("maria@example.gr"));
    type(screen, "passwordField", QStringLiteral("12345"));
    click(screen, "loginButton");
    waitForAnswer(g, screen);
    g.shoot();
    // Restores the default answer so later shots are not refused.
    g.server().onJson("POST", "/api/auth/login.php", 200, "{}");
}

GALLERY_SHOT("login-submitting") {
    g.signOut();
    // The server holds its answer (a refusal, so nobody is signed in) until the shot is taken.
    auto release = std::make_shared<std::atomic<bool>>(false);
    g.server().on("POST", "/api/auth/login.php",
                  [release](const httplib::Request&, httplib::Response& res) {
                      while (!*release)
                          std::this_thread::sleep_for(std::chrono::milliseconds(10));
                      res.status = 401;
                      res.set_content(refusal, "application/json");
                  });
    QQuickItem* screen = g.push(QStringLiteral("features/auth/LoginScreen.qml"));
    type(screen, "emailField", QStringLiteral("maria@example.gr"));
    type(screen, "passwordField", QStringLiteral("12345678"));
    click(screen, "loginButton");
    // The shot is taken while the handler still holds the answer, so the screen shows its waiting
    // state. Releasing and waiting afterwards lets the request end before the default answer
    // returns.
    g.shoot();
    *release = true;
    waitForAnswer(g, screen);
    g.server().onJson("POST", "/api/auth/login.php", 200, "{}");
}

GALLERY_SHOT("signup") {
    g.signOut();
    // Only the name and e-mail are filled, and nothing is submitted.
    QQuickItem* screen = g.push(QStringLiteral("features/auth/SignupScreen.qml"));
    type(screen, "nameField", QStringLiteral("Μαρία"));
    type(screen, "emailField", QStringLiteral("maria@example.gr"));
    g.shoot();
}
