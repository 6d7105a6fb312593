// The login and signup forms over the real app state and a scripted server: what they send, the
// error they show, one submission at a time, and a form closed while its request runs.

#include "core/api/api_client.h"
#include "core/app_state/app_state.h"
#include "core/platform/connectivity_monitor.h"
#include "features/auth/login_view_model.h"
#include "features/auth/signup_view_model.h"
#include "run_task.h"
#include "scripted_server.h"
#include "test_device.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

const char* const userJson =
    R"({"user":{"id":"u1","email":"maria@example.gr","display_name":"Μαρία"}})";
const QString fallback = QStringLiteral("Κάτι πήγε στραβά. Δοκίμασε ξανά.");

enum class Form { Login, Signup };

void PrintTo(Form form, std::ostream* out) {
    *out << (form == Form::Login ? "login" : "signup");
}

std::string endpoint(Form form) {
    return form == Form::Login ? "/api/auth/login.php" : "/api/auth/signup.php";
}

// A device with a signed-out app state over a server that accepts any login and signup.
class AuthFormsTest : public ::testing::Test, protected TestDevice {
protected:
    AuthFormsTest() {
        server()->onJson("POST", "/api/auth/login.php", 200, "{}");
        server()->onJson("POST", "/api/auth/signup.php", 201, "{}");
        server()->onJson("GET", "/api/auth/me.php", 200, userJson);
        server()->onJson("POST", "/api/auth/logout.php", 200, "{}");
    }

    // One form of each kind, as its screen would hold it.
    std::unique_ptr<AuthForm> makeForm(Form form) {
        std::unique_ptr<AuthForm> vm;
        if (form == Form::Login)
            vm = std::make_unique<LoginViewModel>();
        else
            vm = std::make_unique<SignupViewModel>();
        vm->setAppState(state());
        return vm;
    }

    static void submit(AuthForm& vm, const QString& email, const QString& password) {
        if (auto* login = qobject_cast<LoginViewModel*>(&vm))
            login->submit(email, password);
        else
            qobject_cast<SignupViewModel*>(&vm)->submit(QStringLiteral("Μαρία"), email, password);
    }

    static QCoro::Task<void> submitAsync(AuthForm& vm, QString email, QString password) {
        if (auto* login = qobject_cast<LoginViewModel*>(&vm))
            return login->submitAsync(email, password);
        return qobject_cast<SignupViewModel*>(&vm)->submitAsync(QStringLiteral("Μαρία"), email,
                                                                password);
    }

    nlohmann::json lastBody(const std::string& path) const {
        const auto requests = server()->requestsTo(path);
        return requests.empty() ? nlohmann::json() : nlohmann::json::parse(requests.back().body);
    }

    // Makes the server hold each answer to `path` for a while, so that a request is still
    // running when the test acts.
    void answerSlowly(const std::string& path, int status, std::string body) {
        server()->on("POST", path,
                  [this, status, body](const httplib::Request&, httplib::Response& res) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(300));
                      res.status = status;
                      res.set_content(body, "application/json");
                      ++slowAnswers;
                  });
    }

    std::atomic<int> slowAnswers = 0;
};

TEST_F(AuthFormsTest, LoginSendsTheEmailTrimmedAndThePasswordAsTypedAndStaysOpen) {
    LoginViewModel vm;
    vm.setAppState(state());
    runTask(vm.submitAsync(QStringLiteral("  maria@example.gr \t"), QStringLiteral(" pass word ")));

    const auto body = lastBody("/api/auth/login.php");
    EXPECT_EQ(body["email"], "maria@example.gr");
    EXPECT_EQ(body["password"], " pass word ");
    ASSERT_TRUE(state()->user());
    EXPECT_EQ(state()->user()->id, QStringLiteral("u1"));
    EXPECT_FALSE(vm.submitting());
    EXPECT_EQ(vm.error(), QString());
}

TEST_F(AuthFormsTest, SignupTrimsEmailAndNameKeepsThePasswordAndClosesItself) {
    SignupViewModel vm;
    vm.setAppState(state());
    QSignalSpy closed(&vm, &SignupViewModel::closeRequested);

    runTask(vm.submitAsync(QStringLiteral("  Μαρία Π. "), QStringLiteral(" maria@example.gr\n"),
                           QStringLiteral("12345678 ")));
    auto body = lastBody("/api/auth/signup.php");
    EXPECT_EQ(body["email"], "maria@example.gr");
    EXPECT_EQ(body["password"], "12345678 ");
    EXPECT_EQ(body["displayName"], "Μαρία Π.");
    EXPECT_TRUE(state()->user());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(vm.submitting());

    // A name of white space only goes out as an empty text, not left out.
    runTask(vm.submitAsync(QStringLiteral("   "), QStringLiteral("b@example.gr"),
                           QStringLiteral("12345678")));
    body = lastBody("/api/auth/signup.php");
    ASSERT_TRUE(body.contains("displayName"));
    EXPECT_EQ(body["displayName"], "");
}

// How a failed submission ends, for both forms.
struct Failure {
    const char* name;
    int status; // the login or signup answer
    const char* body;
    const char* meBody;   // who the server says is signed in afterwards
    const char* expected; // the error text the form shows
};

const Failure failures[] = {
    {"ServerTextShownAsItIs", 401, R"({"error":"Λάθος e-mail ή κωδικός."})", userJson,
     "Λάθος e-mail ή κωδικός."},
    {"ServerErrorWithoutText", 500, "{}", userJson, nullptr /* the client's own description */},
    {"UnreadableUserGetsTheFixedText", 200, "{}", R"({"user":{"id":5,"email":"m@e.gr"}})",
     "Κάτι πήγε στραβά. Δοκίμασε ξανά."},
};

class AuthFormFailure : public AuthFormsTest,
                        public ::testing::WithParamInterface<std::tuple<Form, Failure>> {};

TEST_P(AuthFormFailure, ShowsTheErrorKeepsTheUserOutAndStaysOpen) {
    const auto [form, failure] = GetParam();
    server()->onJson("POST", endpoint(form), failure.status, failure.body);
    server()->onJson("GET", "/api/auth/me.php", 200, failure.meBody);
    auto vm = makeForm(form);
    int closeRequests = 0;
    if (auto* signup = qobject_cast<SignupViewModel*>(vm.get()))
        QObject::connect(signup, &SignupViewModel::closeRequested, [&] { ++closeRequests; });

    runTask(submitAsync(*vm, QStringLiteral("maria@example.gr"), QStringLiteral("12345678")));

    if (failure.expected) {
        EXPECT_EQ(vm->error(), QString::fromUtf8(failure.expected));
    } else {
        // An ApiException's text, whatever it says, and not the text for other failures.
        EXPECT_FALSE(vm->error().isEmpty());
        EXPECT_NE(vm->error(), fallback);
    }
    EXPECT_FALSE(vm->submitting());
    EXPECT_FALSE(state()->user());
    EXPECT_EQ(closeRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(BothForms, AuthFormFailure,
                         ::testing::Combine(::testing::Values(Form::Login, Form::Signup),
                                            ::testing::ValuesIn(failures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Form::Login ? "Login"
                                                                                       : "Signup") +
                                    std::get<1>(info.param).name;
                         });

class AuthFormBehaviour : public AuthFormsTest, public ::testing::WithParamInterface<Form> {};

// Each step redraws once: the start clears the old error together with setting the flag, and a
// successful retry leaves no error behind.
TEST_P(AuthFormBehaviour, NextAttemptClearsTheErrorFirst) {
    const Form form = GetParam();
    server()->onJson("POST", endpoint(form), 401, R"({"error":"Λάθος e-mail ή κωδικός."})");
    auto vm = makeForm(form);
    std::vector<std::pair<bool, QString>> redraws;
    QObject::connect(vm.get(), &AuthForm::stateChanged,
                     [&] { redraws.emplace_back(vm->submitting(), vm->error()); });

    runTask(submitAsync(*vm, QStringLiteral("maria@example.gr"), QStringLiteral("wrong")));
    server()->onJson("POST", endpoint(form), 200, "{}");
    runTask(submitAsync(*vm, QStringLiteral("maria@example.gr"), QStringLiteral("12345678")));

    const QString refused = QStringLiteral("Λάθος e-mail ή κωδικός.");
    const std::vector<std::pair<bool, QString>> expected = {
        {true, {}}, {false, refused}, {true, {}}, {false, {}}};
    EXPECT_EQ(redraws, expected);
    EXPECT_TRUE(state()->user());
}

TEST_P(AuthFormBehaviour, NoSecondSubmissionWhileOneRuns) {
    const Form form = GetParam();
    answerSlowly(endpoint(form), 200, "{}");
    auto vm = makeForm(form);

    submit(*vm, QStringLiteral("maria@example.gr"), QStringLiteral("12345678"));
    EXPECT_TRUE(vm->submitting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server()->requestsTo(endpoint(form)).empty(); }));
    submit(*vm, QStringLiteral("maria@example.gr"), QStringLiteral("12345678"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->submitting(); }));

    EXPECT_EQ(server()->requestsTo(endpoint(form)).size(), 1u);
    EXPECT_TRUE(state()->user());
}

// The screen is closed (its view model deleted) while the request runs: the request still ends
// as it would, and the form is not touched afterwards. A form that wrote to itself after the wait
// would use freed memory here, which the sanitizer build (or valgrind) reports as a failure.
TEST_P(AuthFormBehaviour, ClosedWhileItsRequestRunsTouchesNothingAfterwards) {
    const Form form = GetParam();
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "succeeds" : "fails");
        slowAnswers = 0;
        answerSlowly(endpoint(form), succeeds ? 200 : 401, R"({"error":"Όχι."})");
        auto* vm = makeForm(form).release();

        submit(*vm, QStringLiteral("maria@example.gr"), QStringLiteral("12345678"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server()->requestsTo(endpoint(form)).empty(); }));
        delete vm;

        ASSERT_TRUE(QTest::qWaitFor([&] { return slowAnswers == 1; }));
        if (succeeds) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return state()->user().has_value(); }));
            runTask(state()->logout());
        } else {
            // A refusal changes nothing observable: give the answer time to reach the form's
            // coroutine.
            QTest::qWait(300);
            EXPECT_FALSE(state()->user());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, AuthFormBehaviour, ::testing::Values(Form::Login, Form::Signup),
                         [](const auto& info) {
                             return info.param == Form::Login ? "Login" : "Signup";
                         });

} // namespace
