/*
 * Shared helpers for route handlers: JSON in and out, id parsing, and the wrapper that turns a
 * thrown HttpError into an error response while letting other exceptions reach the server's
 * exception handler, which answers 500.
 */
#include "http/request_util.h"

#include "http/http_error.h"
#include "http/messages.h"

#include <charconv>
#include <utility>

namespace voyalto {

void sendJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    // Replace rather than throw on invalid UTF-8 stored by older data or odd clients.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void sendError(httplib::Response& res, int status, std::string_view message) {
    sendJson(res, status, Json{{"error", message}});
}

Json jsonBody(const httplib::Request& req) {
    // Passing false for allow_exceptions makes a parse error return a discarded value instead of
    // throwing.
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw HttpError(400, messages::badJson);
    return body;
}

std::optional<std::int64_t> parseId(std::string_view text) {
    // Eighteen digits always fit in int64, so from_chars cannot overflow; a leading zero, as in
    // "07" or "0", is refused so that each id has one spelling.
    if (text.empty() || text.size() > 18 || text.front() == '0')
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

std::int64_t requireIdParam(const httplib::Request& req, const char* name) {
    if (auto id = parseId(req.get_param_value(name)))
        return *id;
    throw HttpError(404, messages::notFound);
}

httplib::Ranges takeRanges(const httplib::Request& req) {
    // Handlers receive the request as const, but it is the server's own mutable object for the
    // duration of the exchange.
    return std::exchange(const_cast<httplib::Request&>(req).ranges, {});
}

httplib::Server::Handler guarded(httplib::Server::Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        try {
            handler(req, res);
        } catch (const HttpError& e) {
            sendError(res, e.status, e.what());
        }
    };
}

httplib::Server::Handler route(Context& ctx, ContextHandler handler) {
    // ctx is captured by reference, since the Context outlives every request.
    return guarded([&ctx, handler](const httplib::Request& req, httplib::Response& res) {
        handler(ctx, req, res);
    });
}

} // namespace voyalto
