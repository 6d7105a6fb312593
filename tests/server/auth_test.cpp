/*
 * Tests the session and account endpoints: signup, me, login, logout, the login rate limits, the
 * profile setting and the storage report. Each test gets a fresh TestServer, so no state leaks
 * between tests. Each Client keeps the session cookie the server sets and clears it when the
 * server expires it. Tests that need a second device or user make another Client on the same port.
 */
#include "common/random.h"
#include "test_server.h"

#include <gtest/gtest.h>
#include <regex>

namespace voyalto::test {
namespace {

class AuthTest : public ::testing::Test {
protected:
    TestServer server;
    Client client{server.port()};
};

// The stored email is trimmed and lowercased. The cookie flags are checked by substring. The
// friend-code pattern allows eight characters from a set without I, L, O, 0 or 1.
TEST_F(AuthTest, SignupStartsASessionThatMeRecognises) {
    auto reply = client.post("/api/auth/signup.php", Json{{"email", "  Maria@Example.COM "},
                                                          {"password", "kalimera!"},
                                                          {"displayName", "Μαρία"}});
    ASSERT_EQ(reply.status, 200) << reply.body;

    const auto cookie = reply.header("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Lax"), std::string::npos);
    EXPECT_NE(cookie.find("Path=/api"), std::string::npos);
    EXPECT_EQ(cookie.find("Secure"), std::string::npos) << "plain HTTP must not mark it Secure";

    auto me = client.get("/api/auth/me.php");
    ASSERT_EQ(me.status, 200);
    const auto& user = me.json["user"];
    EXPECT_TRUE(user["id"].is_string());
    EXPECT_EQ(user["email"], "maria@example.com");
    EXPECT_EQ(user["display_name"], "Μαρία");
    EXPECT_EQ(user["default_media_sync"], "sync");
    EXPECT_TRUE(std::regex_match(user["friend_code"].get<std::string>(),
                                 std::regex("ORV-[A-HJKMNP-Z2-9]{8}")))
        << user["friend_code"];
}

// With no session, me.php answers 200 with an explicit null user, not 401.
TEST_F(AuthTest, MeWithoutSessionAnswersNullUser) {
    auto me = client.get("/api/auth/me.php");
    EXPECT_EQ(me.status, 200);
    EXPECT_TRUE(me.json.contains("user"));
    EXPECT_TRUE(me.json["user"].is_null());
}

TEST_F(AuthTest, FriendCodesDifferBetweenUsers) {
    Client other(server.port());
    EXPECT_NE(client.signup("a@example.com")["friend_code"],
              other.signup("b@example.com")["friend_code"]);
}

// `label` serves both as the generated test name and as the text PrintTo shows.
struct SignupCase {
    const char* label;
    const char* email;
    const char* password;
    int status;
    const char* errorPart; // part of the Greek error text; "" when accepted
};

// GoogleTest calls this overload to print the parameter in failure messages, so only the label
// appears.
void PrintTo(const SignupCase& c, std::ostream* os) {
    *os << c.label;
}

class SignupRulesTest : public AuthTest, public ::testing::WithParamInterface<SignupCase> {};

// The taken account is made with the fixture's `client`, so `fresh` starts without a cookie. A
// refused signup must leave it cookieless, and its error must contain `errorPart`.
TEST_P(SignupRulesTest, AppliesTheRule) {
    client.signup("taken@example.com");
    Client fresh(server.port());
    const auto& c = GetParam();
    auto reply =
        fresh.post("/api/auth/signup.php",
                   Json{{"email", c.email}, {"password", c.password}, {"displayName", "X"}});
    EXPECT_EQ(reply.status, c.status) << reply.body;
    if (c.status == 200) {
        EXPECT_FALSE(fresh.cookie.empty());
    } else {
        EXPECT_TRUE(fresh.cookie.empty());
        EXPECT_NE(reply.json["error"].get<std::string>().find(c.errorPart), std::string::npos)
            << reply.json["error"];
    }
}

// The name generator uses each label as a test name, so every label must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignupRulesTest,
    ::testing::Values(
        SignupCase{"SevenCharacters", "new@example.com", "1234567", 400, "8 χαρακτήρες"},
        // Eight Greek letters are sixteen bytes: the rule counts characters, not bytes.
        SignupCase{"EightGreekLetters", "new@example.com", "αβγδεζηθ", 200, ""},
        SignupCase{"SevenGreekLetters", "new@example.com", "αβγδεζη", 400, "8 χαρακτήρες"},
        SignupCase{"NoAt", "example.com", "long enough", 400, "e-mail"},
        SignupCase{"EmptyEmail", "", "long enough", 400, "e-mail"},
        SignupCase{"TakenInOtherCase", " TAKEN@example.com", "long enough", 409, "Υπάρχει ήδη"},
        SignupCase{"QuoteInAddress", "o'brien@example.com", "long enough", 200, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// A wrong password answers 401 with a fixed message and sets no cookie. A padded, mixed-case email
// with the right password logs in and gets a cookie different from the signup one.
TEST_F(AuthTest, LoginNormalisesEmailAndIssuesAFreshSession) {
    client.signup("nikos@example.com", "password one");
    const auto signupCookie = client.cookie;

    Client phone(server.port());
    auto wrong = phone.post("/api/auth/login.php",
                            Json{{"email", "nikos@example.com"}, {"password", "password two"}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.json["error"], "Λάθος e-mail ή κωδικός.");
    EXPECT_TRUE(phone.cookie.empty());

    auto ok = phone.post("/api/auth/login.php",
                         Json{{"email", " Nikos@Example.com"}, {"password", "password one"}});
    ASSERT_EQ(ok.status, 200) << ok.body;
    EXPECT_NE(phone.cookie, signupCookie);
    EXPECT_EQ(phone.get("/api/auth/me.php").json["user"]["email"], "nikos@example.com");
}

// The token is everything after the first '=' in the cookie. 32 random bytes are 256 bits, and 256
// / 6 rounds up to 43 base64url characters without padding.
TEST_F(AuthTest, SecretsAreStoredOnlyAsHashes) {
    client.signup("hash@example.com", "my secret words");
    const auto token = client.cookie.substr(client.cookie.find('=') + 1);
    EXPECT_EQ(token.size(), 43u) << "256 bits in unpadded base64url";

    // The sessions table holds the SHA-256 hex of the token, and the users table holds an argon2id
    // hash. An ASSERT inside the lambda only leaves the lambda.
    server.db().transaction([&](Connection& conn) {
        auto session = conn.query("SELECT token_hash FROM sessions");
        ASSERT_TRUE(session.next());
        EXPECT_EQ(session.text(0), sha256Hex(token));
        auto user = conn.query("SELECT password_hash FROM users");
        ASSERT_TRUE(user.next());
        EXPECT_TRUE(user.text(0).starts_with("$argon2id$")) << user.text(0);
    });
}

// Logout expires the cookie on the client and also ends the session on the server: a copy kept
// from before sees a null user and gets 401 from trips.php.
TEST_F(AuthTest, LogoutEndsTheSessionOnTheServer) {
    client.signup("bye@example.com");
    const auto stolen = client.cookie;

    auto out = client.post("/api/auth/logout.php", Json::object());
    EXPECT_EQ(out.status, 200);
    EXPECT_TRUE(client.cookie.empty()) << "the cookie is expired on the client";

    // A copy of the cookie taken before logout is worthless afterwards.
    Client thief(server.port());
    thief.cookie = stolen;
    EXPECT_TRUE(thief.get("/api/auth/me.php").json["user"].is_null());
    EXPECT_EQ(thief.get("/api/trips.php").status, 401);
}

// After five wrong passwords, a sixth attempt with the right password and an uppercased email
// answers 429. The limit therefore follows the normalised email, and no cookie is set.
TEST_F(AuthTest, TooManyFailuresForOneEmailAreRefusedEvenWithTheRightPassword) {
    client.signup("target@example.com", "the right one");
    Client attacker(server.port());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(attacker
                      .post("/api/auth/login.php", Json{{"email", "target@example.com"},
                                                        {"password", "guess " + std::to_string(i)}})
                      .status,
                  401);
    auto blocked = attacker.post("/api/auth/login.php", Json{{"email", "TARGET@example.com"},
                                                             {"password", "the right one"}});
    EXPECT_EQ(blocked.status, 429);
    EXPECT_NE(blocked.json["error"].get<std::string>().find("Δοκίμασε ξανά"), std::string::npos);
    EXPECT_TRUE(attacker.cookie.empty());
}

// Twenty failed logins from one client, each for a different unknown email, are enough to refuse a
// correct login for an existing account with 429.
TEST_F(AuthTest, TooManyFailuresFromOneAddressAreRefusedForEveryEmail) {
    client.signup("victim@example.com", "the right one");
    Client attacker(server.port());
    for (int i = 0; i < 20; ++i)
        attacker.post("/api/auth/login.php",
                      Json{{"email", "nobody" + std::to_string(i) + "@example.com"},
                           {"password", "whatever1"}});
    auto blocked = attacker.post("/api/auth/login.php", Json{{"email", "victim@example.com"},
                                                             {"password", "the right one"}});
    EXPECT_EQ(blocked.status, 429);
}

// Without a session the change answers 401. An unknown value answers 400 and leaves the stored
// value as it was.
TEST_F(AuthTest, ProfileChangesDefaultMediaSync) {
    EXPECT_EQ(client.patch("/api/profile.php", Json{{"defaultMediaSync", "device_only"}}).status,
              401);
    client.signup("sync@example.com");
    EXPECT_EQ(client.patch("/api/profile.php", Json{{"defaultMediaSync", "device_only"}}).status,
              200);
    EXPECT_EQ(client.get("/api/auth/me.php").json["user"]["default_media_sync"], "device_only");

    auto bad = client.patch("/api/profile.php", Json{{"defaultMediaSync", "sometimes"}});
    EXPECT_EQ(bad.status, 400);
    EXPECT_TRUE(bad.json["error"].is_string());
    EXPECT_EQ(client.get("/api/auth/me.php").json["user"]["default_media_sync"], "device_only");
}

// `configured` sets a 5000-byte quota. A new user has used nothing, so all of it remains and the
// percentage is zero.
TEST(StorageTest, ReportsTheConfiguredQuota) {
    TestServer server(configured([&](Config& c) { c.quotaBytes = 5000; }));
    Client client(server.port());
    EXPECT_EQ(client.get("/api/storage.php").status, 401);
    client.signup("quota@example.com");
    auto reply = client.get("/api/storage.php");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json["storage"], (Json{{"quotaBytes", 5000},
                                           {"usedBytes", 0},
                                           {"remainingBytes", 5000},
                                           {"percentUsed", 0.0}}));
}

} // namespace
} // namespace voyalto::test
