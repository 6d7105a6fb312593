// The app's account and storage services against the real service: the session lives in the
// client's cookie jar, refusals reach the user as the service's own Greek texts.

#include "core/api/api_exception.h"
#include "real_service_fixture.h"
#include "run_task.h"

#include <QRegularExpression>

namespace {

using AccountE2e = RealServiceTest;

// Returns the ApiException message when the task is refused. A task that succeeds yields the fixed
// "(no refusal)" text, so a comparison with a service text fails and shows that. Any other
// exception passes through to the test.
QString refusalOf(QCoro::Task<OrvUser> task) {
    try {
        runTask(std::move(task));
    } catch (const ApiException& e) {
        return e.message;
    }
    return QStringLiteral("(no refusal)");
}

TEST_F(AccountE2e, SignUpMeLogoutAndLoginAgain) {
    // The spaces and capitals in the address must be gone in the stored e-mail.
    const OrvUser user = signUp(QStringLiteral(" Eleni@Example.GR "));
    EXPECT_FALSE(user.id.isEmpty());
    EXPECT_EQ(user.email, "eleni@example.gr");
    EXPECT_EQ(user.displayName, "Ελένη");
    EXPECT_EQ(user.defaultMediaSync, "sync");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ORV-[A-HJ-NP-Z2-9]{8}$"))
                    .match(user.friendCode)
                    .hasMatch())
        << user.friendCode.toStdString();
    EXPECT_EQ(runTask(auth.me()), user);

    runTask(auth.logout());
    // Without a session, me() yields no user instead of throwing.
    EXPECT_EQ(runTask(auth.me()), std::nullopt);

    EXPECT_EQ(
        refusalOf(auth.login(QStringLiteral("eleni@example.gr"), QStringLiteral("wrong pass"))),
        "Λάθος e-mail ή κωδικός.");
    // Login matches the e-mail without regard to case and returns the same user as at sign-up.
    EXPECT_EQ(
        runTask(auth.login(QStringLiteral("ELENI@example.gr"), QStringLiteral("correct horse"))),
        user);
    EXPECT_EQ(runTask(auth.me()), user);
}

TEST_F(AccountE2e, SignupRefusalsCarryTheServiceText) {
    signUp(QStringLiteral("eleni@example.gr"));
    EXPECT_EQ(refusalOf(auth.signup(QStringLiteral("Άλλη"), QStringLiteral("eleni@example.gr"),
                                    QStringLiteral("another password"))),
              "Υπάρχει ήδη λογαριασμός με αυτό το e-mail.");
    EXPECT_EQ(refusalOf(auth.signup(QStringLiteral("Νίκος"), QStringLiteral("nikos@example.gr"),
                                    QStringLiteral("short"))),
              "Ο κωδικός πρέπει να έχει τουλάχιστον 8 χαρακτήρες.");
}

TEST_F(AccountE2e, StorageStartsEmptyAndCountsAnUpload) {
    signUp(QStringLiteral("eleni@example.gr"));
    const StorageStatus empty = runTask(storage.fetch());
    // The quota is 1 GiB, that is 1024 × 1024 × 1024 = 1073741824 bytes.
    EXPECT_EQ(empty.quotaBytes, 1024LL * 1024 * 1024);
    EXPECT_EQ(empty.usedBytes, 0);
    EXPECT_EQ(empty.remainingBytes, empty.quotaBytes);

    uploadLibraryPhoto();
    const StorageStatus used = runTask(storage.fetch());
    EXPECT_GT(used.usedBytes, 0);
    // After an upload, used plus remaining must still add up to the quota.
    EXPECT_EQ(used.usedBytes + used.remainingBytes, used.quotaBytes);
    EXPECT_GT(used.percentUsed, 0.0);
}

// There is no signUp here, so no session exists. The refusal arrives as an HttpFailure carrying
// status 401, not as an ApiException.
TEST_F(AccountE2e, WithoutASessionStorageIsRefused) {
    try {
        runTask(storage.fetch());
        FAIL() << "expected HttpFailure";
    } catch (const HttpFailure& failure) {
        ASSERT_TRUE(failure.response);
        EXPECT_EQ(failure.response->status, 401);
    }
}

} // namespace
