#pragma once

#include "core/models/user.h"

#include <QCoro/QCoroTask>
#include <optional>

class ApiClient;

// Sign-in, sign-up, who is signed in, sign-out and the account's media setting. The session is
// the cookie the server sets; the client's cookie jar keeps it.
class AuthService {
public:
    explicit AuthService(ApiClient& client) : client_(client) {}

    // Both throw ApiException with the server's text (or a fallback) when the server refuses.
    QCoro::Task<OrvUser> login(QString email, QString password);
    QCoro::Task<OrvUser> signup(QString displayName, QString email, QString password);
    // None when nobody is signed in.
    QCoro::Task<std::optional<OrvUser>> me();
    // Clears the local session only after the server has ended it.
    QCoro::Task<void> logout();
    QCoro::Task<void> updateDefaultMediaSync(QString value);

private:
    QCoro::Task<OrvUser> signIn(QString path, Json body, QString noSessionText);

    ApiClient& client_;
};
