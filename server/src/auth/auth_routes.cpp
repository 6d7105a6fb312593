/*
 * Provides the HTTP handlers for signup, login, the current user, logout and profile changes. Each
 * handler reads a JSON body, validates it, does its database work inside `ctx.db.transaction` and
 * answers with `sendJson`. A failure is thrown as an HttpError carrying a status and a message
 * text. A session is an opaque token held in a cookie: `startSession` issues it after signup or
 * login, and `currentUser` resolves it on later requests.
 */
#include "auth/auth_routes.h"

#include "auth/passwords.h"
#include "auth/rate_limiter.h"
#include "auth/sessions.h"
#include "db/database.h"
#include "http/http_error.h"
#include "http/messages.h"
#include "http/request_util.h"

namespace voyalto {

namespace {

constexpr std::size_t maxDisplayNameBytes = 200;

// A missing or null member reads as "", so an absent field fails the same validation as an empty
// one. A present member that is not a string is answered with 400.
std::string stringMember(const Json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw HttpError(400, messages::badJson);
    return it->get<std::string>();
}

void startSession(Context& ctx, httplib::Response& res, const User& user) {
    // The session is written in its own transaction, after the user's row has already been
    // committed.
    const auto token =
        ctx.db.transaction([&](Connection& conn) { return createSession(conn, user.id); });
    res.set_header("Set-Cookie", sessionCookie(token, ctx.config.secureCookies));
    sendJson(res, 200, Json{{"user", userJson(user)}});
}

void signup(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto body = jsonBody(req);
    const auto email = normaliseEmail(stringMember(body, "email"));
    const auto password = stringMember(body, "password");
    auto name = stringMember(body, "displayName");
    // Checks run in this order, so a request with both a bad e-mail and a bad password reports
    // only the e-mail.
    if (!looksLikeEmail(email))
        throw HttpError(400, messages::invalidEmail);
    if (auto problem = passwordProblem(password))
        throw HttpError(400, *problem);
    // The limit counts bytes, not characters, so names in multi-byte scripts reach it sooner.
    if (name.size() > maxDisplayNameBytes)
        throw HttpError(400, messages::invalidName);
    // The slow argon2 hash is computed before the transaction opens, so the database is not held
    // while it runs.
    const auto hash = hashPassword(password);
    const auto user = ctx.db.transaction([&](Connection& conn) {
        return createUser(conn, email, hash,
                          name.empty() ? std::nullopt : std::optional<std::string>(name));
    });
    if (!user)
        throw HttpError(409, messages::emailTaken);
    startSession(ctx, res, *user);
}

void login(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto body = jsonBody(req);
    const auto email = normaliseEmail(stringMember(body, "email"));
    const auto password = stringMember(body, "password");
    // The limit is checked before any lookup or hash, so blocked attempts cost no verification.
    // 900 seconds equals the default 15-minute window.
    if (ctx.loginLimiter.blocked(email, req.remote_addr)) {
        res.set_header("Retry-After", "900");
        throw HttpError(429, messages::tooManyAttempts);
    }
    const auto found =
        ctx.db.transaction([&](Connection& conn) { return findUserForLogin(conn, email); });
    const bool ok =
        found ? verifyPassword(found->second, password) : (verifyAgainstDummy(password), false);
    if (!ok) {
        ctx.loginLimiter.recordFailure(email, req.remote_addr);
        throw HttpError(401, messages::wrongCredentials);
    }
    // Clears only this e-mail's failures; the address keeps its count.
    ctx.loginLimiter.recordSuccess(email);
    startSession(ctx, res, found->first);
}

void me(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = currentUser(ctx, req);
    sendJson(res, 200, Json{{"user", user ? userJson(*user) : Json(nullptr)}});
}

void logout(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    // Logout works without a session: the cookie is expired in every case, and the row is deleted
    // only when a token was sent.
    const auto token = sessionToken(req);
    if (!token.empty())
        ctx.db.transaction([&](Connection& conn) { deleteSession(conn, token); });
    res.set_header("Set-Cookie", expiredSessionCookie(ctx.config.secureCookies));
    sendJson(res, 200, Json{{"ok", true}});
}

void patchProfile(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto body = jsonBody(req);
    auto updated = user;
    // Only defaultMediaSync can be changed; without it the user is returned as stored. A null
    // value reads as "" and is rejected with 400.
    if (body.contains("defaultMediaSync")) {
        const auto value = stringMember(body, "defaultMediaSync");
        if (value != "sync" && value != "device_only")
            throw HttpError(400, messages::invalidMediaSync);
        ctx.db.transaction([&](Connection& conn) { setDefaultMediaSync(conn, user.id, value); });
        updated.defaultMediaSync = value;
    }
    sendJson(res, 200, Json{{"user", userJson(updated)}});
}

} // namespace

std::optional<User> currentUser(Context& ctx, const httplib::Request& req) {
    const auto token = sessionToken(req);
    // Without a cookie, no database work is done.
    if (token.empty())
        return std::nullopt;
    return ctx.db.transaction([&](Connection& conn) { return userForSession(conn, token); });
}

User requireUser(Context& ctx, const httplib::Request& req) {
    if (auto user = currentUser(ctx, req))
        return *user;
    throw HttpError(401, messages::notSignedIn);
}

void registerAuthRoutes(httplib::Server& server, Context& ctx) {
    server.Post("/api/auth/signup.php", route(ctx, signup));
    server.Post("/api/auth/login.php", route(ctx, login));
    server.Get("/api/auth/me.php", route(ctx, me));
    server.Post("/api/auth/logout.php", route(ctx, logout));
    server.Patch("/api/profile.php", route(ctx, patchProfile));
}

} // namespace voyalto
