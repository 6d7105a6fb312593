/*
 * Implements the session calls on top of ApiClient. login and signup post their credentials, then
 * prove that a session cookie now exists by asking me(), and they turn a refused request into
 * ApiException. The other calls let HttpFailure through unchanged.
 */
#include "core/api/auth_service.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"

QCoro::Task<OrvUser> AuthService::login(QString email, QString password)
{
    Json body = Json::object();
    body["email"] = json::toStd(email);
    body["password"] = json::toStd(password);
    co_return co_await signIn(QStringLiteral("/auth/login.php"), std::move(body),
                              QStringLiteral("Login succeeded but no session was returned."));
}

QCoro::Task<OrvUser> AuthService::signup(QString displayName, QString email, QString password)
{
    Json body = Json::object();
    body["email"] = json::toStd(email);
    body["password"] = json::toStd(password);
    body["displayName"] = json::toStd(displayName);
    co_return co_await signIn(QStringLiteral("/auth/signup.php"), std::move(body),
                              QStringLiteral("Signup succeeded but no session was returned."));
}

// The answer's body is not read: what matters is the session cookie the jar has now stored,
// which the following "me" proves.
QCoro::Task<OrvUser> AuthService::signIn(QString path, Json body, QString noSessionText)
{
    try {
        co_await client_.post(path, std::move(body));
    } catch (const HttpFailure& failure) {
        // Only this first request is translated; a failure of the following me() reaches the
        // caller as HttpFailure.
        throw ApiException(errorText(failure, QStringLiteral("Network error")));
    }
    const std::optional<OrvUser> user = co_await me();
    if (!user)
        throw ApiException(noSessionText);
    co_return *user;
}

QCoro::Task<std::optional<OrvUser>> AuthService::me()
{
    const HttpResponse response = co_await client_.get(QStringLiteral("/auth/me.php"));
    const Json& body = json::object(response.body);
    // A body without a usable "user" member means no session, which signIn reports with its own
    // text.
    if (json::isAbsent(body, "user"))
        co_return std::nullopt;
    co_return OrvUser::fromJson(body["user"]);
}

QCoro::Task<void> AuthService::logout()
{
    co_await client_.post(QStringLiteral("/auth/logout.php"));
    // Not reached when the logout request throws, so in that case the cookies stay in the jar.
    client_.clearSession();
}

QCoro::Task<void> AuthService::updateDefaultMediaSync(QString value)
{
    Json body = Json::object();
    body["defaultMediaSync"] = json::toStd(value);
    co_await client_.patch(QStringLiteral("/profile.php"), std::move(body));
}
