/*
 * Serves the public catalog endpoints: a paged destination search and three visitor forms
 * (destination feedback, suggested destinations, and the naturist age confirmation). Handlers read
 * query parameters or a JSON body through small helpers that trim, cap and type-check input,
 * throwing HttpError with a status and message on anything malformed. The feedback and suggestion
 * forms first go through isBotOrThrottled and answer a honeypot hit with the same {"ok": true} as
 * a stored submission. All database work runs inside ctx.db.transaction, and registerCatalogRoutes
 * binds each handler to its path through route().
 */
#include "catalog/catalog_routes.h"

#include "auth/accounts.h"
#include "auth/auth_routes.h"
#include "catalog/catalog_repo.h"
#include "common/window_limiter.h"
#include "db/database.h"
#include "http/http_error.h"
#include "http/messages.h"
#include "http/request_util.h"
#include "planner/naturist_gate.h"

#include <charconv>
#include <ctime>

namespace voyalto {

namespace {

// Larger requested page sizes are clamped to this value, not refused.
constexpr int maxPageSize = 300;
// Limits are in bytes, not characters; the q parameter is measured untrimmed, body text members
// after trimming.
constexpr std::size_t maxQueryBytes = 200;
constexpr std::size_t maxMessageBytes = 5000;
constexpr std::size_t maxShortTextBytes = 200;

// Seconds since the epoch, stored as created_at.
std::int64_t now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// A positive decimal integer parameter; `fallback` when absent.
int positiveParam(const httplib::Request& req, const char* name, int fallback) {
    // Every failure gives 400 invalidPage: "page=" fails to parse, "12abc" fails the end check,
    // "-3" parses but is below 1, "+3" is refused because from_chars takes no plus sign, and a
    // value beyond int range sets an error code.
    if (!req.has_param(name))
        return fallback;
    const auto text = req.get_param_value(name);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        throw HttpError(400, messages::invalidPage);
    return value;
}

// Only "1" and "true" count, so "TRUE", "yes" and an absent parameter are all false.
bool flagParam(const httplib::Request& req, const char* name) {
    const auto value = req.get_param_value(name);
    return value == "1" || value == "true";
}

// An empty parameter counts as absent, so "?status=" applies no status filter.
std::optional<std::string> nonEmptyParam(const httplib::Request& req, const char* name) {
    auto value = req.get_param_value(name);
    if (value.empty())
        return std::nullopt;
    return value;
}

// Strips spaces, tabs, CR and LF from both ends; an all-whitespace text gives "".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A text member: absent or null gives "", another type is a malformed request.
std::string textMember(const Json& body, const char* key, std::size_t maxBytes) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw HttpError(400, messages::badJson);
    // The cap applies after trimming, so surrounding whitespace does not count against maxBytes.
    auto text = trimmed(it->get<std::string>());
    if (text.size() > maxBytes)
        throw HttpError(400, messages::textTooLong);
    return text;
}

// An absent, null or blank email is allowed and becomes nullopt; a non-empty one must pass
// looksLikeEmail after normalising.
std::optional<std::string> optionalEmail(const Json& body) {
    auto email = normaliseEmail(textMember(body, "email", maxShortTextBytes));
    if (email.empty())
        return std::nullopt;
    if (!looksLikeEmail(email))
        throw HttpError(400, messages::invalidEmail);
    return email;
}

// The shared front of the visitor forms: a rate limit per connecting address, and the
// `website` field that people never see and bots fill in. True when the request is to be
// answered as if it were stored, and dropped.
bool isBotOrThrottled(Context& ctx, const httplib::Request& req, const Json& body) {
    // The limit is checked before the honeypot, so a throttled bot gets 429 rather than the quiet
    // success.
    if (!ctx.submissionLimiter.allow(req.remote_addr)) {
        throw HttpError(429, messages::tooManySubmissions);
    }
    // The honeypot goes through textMember, so a non-string website value is a 400 rather than a
    // quiet drop.
    return !textMember(body, "website", maxMessageBytes).empty();
}

void listDestinations(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    DestinationQuery query;
    query.status = nonEmptyParam(req, "status");
    query.country = nonEmptyParam(req, "country");
    query.text = req.get_param_value("q");
    if (query.text.size() > maxQueryBytes)
        throw HttpError(400, messages::textTooLong);
    query.naturistOnly = flagParam(req, "has_naturist_content");
    query.withPhoto = flagParam(req, "with_photo");
    query.page = positiveParam(req, "page", 1);
    // pageSize=1000 becomes 300, while pageSize=0 is a 400 from positiveParam.
    query.pageSize = std::min(positiveParam(req, "pageSize", 20), maxPageSize);
    // Far past the end there is nothing to find; refusing keeps the offset arithmetic small.
    if (query.page > 100000)
        throw HttpError(400, messages::invalidPage);
    // Builds one page through destinationPage inside a transaction and sends it as JSON with
    // status 200.
    auto page = ctx.db.transaction([&](Connection& conn) { return destinationPage(conn, query); });
    sendJson(res, 200, page);
}

// All fields are checked before the transaction; the destination lookup runs in the same
// transaction as the insert, so an unknown slug gives 404 and stores nothing.
void sendFeedback(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto body = jsonBody(req);
    if (isBotOrThrottled(ctx, req, body))
        return sendJson(res, 200, Json{{"ok", true}});
    const auto slug = textMember(body, "destinationSlug", maxShortTextBytes);
    const auto type = textMember(body, "type", maxShortTextBytes);
    const auto message = textMember(body, "message", maxMessageBytes);
    const auto email = optionalEmail(body);
    // The type is compared after trimming; an absent type reads as "" and is refused.
    if (type != "info" && type != "photo")
        throw HttpError(400, messages::invalidFeedbackType);
    if (message.empty())
        throw HttpError(400, messages::emptyMessage);
    ctx.db.transaction([&](Connection& conn) {
        if (!findDestination(conn, slug))
            throw HttpError(404, messages::unknownDestination);
        conn.exec("INSERT INTO destination_feedback (destination_slug, type, message, email, "
                  "address, created_at) VALUES (?, ?, ?, ?, ?, ?)",
                  slug, type, message, email, req.remote_addr, now());
    });
    sendJson(res, 200, Json{{"ok", true}});
}

// Unlike feedback, the message is optional here and the destination is free text that is not
// looked up in the catalog.
void suggestDestination(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto body = jsonBody(req);
    if (isBotOrThrottled(ctx, req, body))
        return sendJson(res, 200, Json{{"ok", true}});
    const auto destination = textMember(body, "destination", maxShortTextBytes);
    const auto message = textMember(body, "message", maxMessageBytes);
    const auto email = optionalEmail(body);
    // Two characters at least, counted as characters rather than bytes (Greek takes two each).
    const auto characters = std::count_if(destination.begin(), destination.end(),
                                          [](unsigned char c) { return (c & 0xC0) != 0x80; });
    // A byte counts unless it is a UTF-8 continuation byte: "Ab" gives 2 and passes, while a
    // single Greek letter is two bytes but one character and fails.
    if (characters < 2)
        throw HttpError(400, messages::emptyDestination);
    ctx.db.transaction([&](Connection& conn) {
        // An empty message is stored as NULL.
        conn.exec("INSERT INTO suggestions (destination, message, email, address, created_at) "
                  "VALUES (?, ?, ?, ?, ?)",
                  destination, message.empty() ? std::nullopt : std::optional(message), email,
                  req.remote_addr, now());
    });
    sendJson(res, 200, Json{{"ok", true}});
}

// Only the honeypot is checked here, not the submission limiter. confirm18 must be the JSON
// boolean true; the string "true" or an absent member is a 400.
void confirmAge(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto body = jsonBody(req);
    if (!textMember(body, "website", maxMessageBytes).empty())
        return sendJson(res, 200, Json{{"ok", true}});
    const auto confirm = body.find("confirm18");
    if (confirm == body.end() || *confirm != true)
        throw HttpError(400, messages::ageNotConfirmed);
    // The confirmation is recorded for the current user, and the returned token goes into the
    // adult cookie, with the Secure flag following ctx.config.secureCookies.
    const auto user = currentUser(ctx, req);
    const auto token =
        ctx.db.transaction([&](Connection& conn) { return recordAdultConfirmation(conn, user); });
    res.set_header("Set-Cookie", adultCookie(token, ctx.config.secureCookies));
    sendJson(res, 200, Json{{"ok", true}});
}

} // namespace

void registerCatalogRoutes(httplib::Server& server, Context& ctx) {
    server.Get("/api/destinations.php", route(ctx, listDestinations));
    server.Post("/api/destination-feedback.php", route(ctx, sendFeedback));
    server.Post("/api/suggestions.php", route(ctx, suggestDestination));
    server.Post("/api/naturist-gate.php", route(ctx, confirmAge));
}

} // namespace voyalto
